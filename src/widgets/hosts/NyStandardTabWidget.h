#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QSize>

class NyPictureWidget;
class NySettableLineWidget;
class NyTextWidget;

// The tab button of the whole program: a 20 by 20 picture inside a 3-pixel
// margin and, when it has a text, the bold label to the right of the picture.
// It paints itself as a rounded button that shows hover, selection and an
// attention state.
class NyStandardTabWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyStandardTabWidget(const QString& text, const QString& picturePath, QWidget* parent = nullptr);
    ~NyStandardTabWidget() override;

    // 0 not selected, 1 selected, 2 attention (set from outside).
    void setSelected(int state);
    int selectionState() const { return state; }
    void setPictureSize(QSize size);
    QSize pictureSize() const { return pictureSizeSet; }
    bool isHovered() const { return hover; }
    // The background kind the button paints now.
    int backgroundType() const;

    NySettableLineWidget* row;
    NyTextWidget* label;
    NyPictureWidget* picture;

public Q_SLOTS:
    void onSelect(QWidget& tab);
    void onTextUpdated(QString text);
    void onPictureUpdated(QString path);

Q_SIGNALS:
    void clicked(QWidget& self);
    void tabSelected(NyStandardTabWidget& self);
    void tabUnselected(NyStandardTabWidget& self);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hover = false;
    int state = 0;
    QSize pictureSizeSet;
};
