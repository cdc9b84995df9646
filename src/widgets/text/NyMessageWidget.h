#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QColor>

class NyBubbleWidget;
class NyPictureWidget;
class QHBoxLayout;
class QVBoxLayout;

// One message line: a bubble beside its sender's 32 by 32 picture, at the
// left or the right of the line. The bubble wears the sender's colour, or
// none.
class NyMessageWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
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

private:
    void build(int stretch);
};
