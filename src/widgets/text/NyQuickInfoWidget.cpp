/*
 * Lays out an information panel from top to bottom: 6 pixels of room, a bold title centred, 6 more
 * pixels, then the message with stretch 10. Each AddBullet call then appends one bullet point
 * below, in call order, with 15 pixels of room before the first one only. The bullets vector
 * records the points in that order.
 */
#include "widgets/text/NyQuickInfoWidget.h"

#include "core/NyLog.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyBulletPointWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

NyQuickInfoWidget::NyQuickInfoWidget(const QString& titleText, const NySafeHtml& text, QWidget* parent,
                                     const QString& picturePath)
    : NySettableColumnWidget(parent)
    , title(new NyLabelWidget(titleText))
    , message(new NyMessageWidget(text, picturePath, false, 0, nullptr))
{
    title->text->setBold(true);
    // Reaches through the message's bubble to its paragraph widget, so the message text is set to
    // 8 points and normal weight here, after the message is built.
    NyParagraphWidget* paragraph = message->bubble->paragraph->paragraph;
    paragraph->setFontSize(8);
    paragraph->setBold(false);
    box->setSpacing(0);
    addSpacing(6);
    addWidget(title, 0, Qt::AlignCenter);
    addSpacing(6);
    addWidget(message, 10);
}

void NyQuickInfoWidget::AddBullet(const NySafeHtml& text)
{
    NyLog::instance()->trace("NyQuickInfoWidget - AddBullet\n");
    NyBulletPointWidget* point = new NyBulletPointWidget(text, this);
    // A little room between the message and the first point only.
    if (bullets.isEmpty())
        addSpacing(15);
    addWidget(point);
    bullets.append(point);
}
