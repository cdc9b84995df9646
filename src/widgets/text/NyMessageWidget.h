#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QColor>
#include <QPointer>

class NyBubbleWidget;
class NyPictureWidget;
class NyUser;
class QHBoxLayout;
class QVBoxLayout;

// One message line: a bubble beside its sender's 32 by 32 picture, at the
// left or the right of the line. The bubble wears the sender's colour, or
// none. A line made for a sender can follow the sender's picture while that
// is a status default.
class NyMessageWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    // The sender's bubble colour and picture (none for a null sender). With
    // followPicture the line shows the sender's picture changes until the
    // first one that is a real photo: a line follows the status pictures of
    // somebody with no photo, and keeps the first photo that comes.
    NyMessageWidget(const NySafeHtml& html, NyUser* sender, bool rightSide, int stretch, QWidget* parent,
                    bool followPicture);
    NyMessageWidget(const NySafeHtml& html, const QColor& colour, const QString& picturePath, bool rightSide,
                    int stretch, QWidget* parent);
    NyMessageWidget(const NySafeHtml& html, const QString& picturePath, bool rightSide, int stretch,
                    QWidget* parent);
    ~NyMessageWidget() override;

    void setText(const NySafeHtml& html, bool animated);
    void setPicture(const QString& path);
    void removeTopSpacing();

    NySafeHtml text;
    bool rightSide;
    NyBubbleWidget* bubble = nullptr;
    QHBoxLayout* row = nullptr;
    QVBoxLayout* column = nullptr;
    NyPictureWidget* picture = nullptr;

public Q_SLOTS:
    void onUserPictureUpdate(const QString& path);

private:
    void build(int stretch);

    // Null for a line without a sender; only read while senderObject, the
    // same user, still lives.
    NyUser* sender = nullptr;
    QPointer<QObject> senderObject;
};
