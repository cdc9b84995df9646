#pragma once

#include "core/NyTypes.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>
#include <QSize>
#include <QString>

class NyLabelWidget;
class NyPictureWidget;
class NySettableLineWidget;
class NyUser;

// A card for the hover panel that shows one picture large, framed and with
// a drop shadow, above a label: a stored photo with its name, or a person's
// picture with the nick behind a ball in the status colour. The card keeps
// clicks to itself, so that nothing under it reacts.
class NyBigPhotoWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    // A size of 0 x 0 shows the picture at its own size.
    NyBigPhotoWidget(const QString& picturePath, const QString& labelText, QWidget* parent = nullptr,
                     QSize size = QSize(0, 0));
    NyBigPhotoWidget(NyUser* user, QWidget* parent = nullptr, QSize size = QSize(0, 0));
    ~NyBigPhotoWidget() override;

    void setStatusBall(Status status);

    NyPictureWidget* getPicture() const { return picture; }
    NyLabelWidget* getLabel() const { return label; }
    NySettableLineWidget* getLabelLine() const { return labelLine; }
    NyPictureWidget* getStatusIcon() const { return statusIcon; }
    NyUser* getUser() const { return user.data(); }

public Q_SLOTS:
    void onPictureUpdate(const QString& path);
    void onUserNickUpdate(const QString& nick);
    void onUserStatusUpdate(Status status);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCard(const QString& path);
    // Frames the shown picture and gives it a shadow of a sixth of its height.
    void frame(int width, int height);

    NyPictureWidget* picture = nullptr;
    NyLabelWidget* label;
    QPointer<NyUser> user;
    NySettableLineWidget* labelLine;
    NyPictureWidget* statusIcon = nullptr;
    QSize size;
};
