/*
 * Lays out an animation followed by a text on one line; the text gets stretch 10, so the spare
 * width goes to it.
 */
#include "widgets/controls/NyAnimationItem.h"

#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/text/NyTextWidget.h"

NyAnimationItem::NyAnimationItem(const QString& animationPath, const QString& textLine, QWidget* parent)
    : NyItemWidget(parent)
    , text(new NyTextWidget(textLine, nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , animation(new NyAnimationWidget(animationPath))
{
    addWidget(animation);
    addWidget(text, 10, Qt::AlignLeft);
}
