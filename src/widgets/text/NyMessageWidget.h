#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableColumnWidget.h"

class NyBubbleWidget;
class NyPictureWidget;
class NyUser;
class QHBoxLayout;
class QVBoxLayout;

// One message line: a bubble beside its sender's 32 by 32 picture, at the
// left or the right of the line. It can follow the sender's picture while
// that is a status default.
class NyMessageWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyMessageWidget(const NySafeHtml& html, NyUser* sender, bool rightSide, int stretch, QWidget* parent,
                    bool followPicture);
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
    NyUser* sender = nullptr;

public Q_SLOTS:
    void onUserPictureUpdate(const QString& path);

private:
    void build(int stretch);
};
