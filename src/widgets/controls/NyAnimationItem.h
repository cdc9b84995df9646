#pragma once

#include "widgets/controls/NyItemWidget.h"

class NyAnimationWidget;
class NyTextWidget;

// A list line with a small running animation followed by a text, such as
// the "Connecting..." line of an account's contact list.
class NyAnimationItem : public NyItemWidget
{
    Q_OBJECT
public:
    NyAnimationItem(const QString& animationPath, const QString& text, QWidget* parent = nullptr);

    NyTextWidget* text;
    NyAnimationWidget* animation;
};
