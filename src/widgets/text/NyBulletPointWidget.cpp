/*
 * Builds one list point: a 10 by 10 status ball in the border colour, with the paragraph beside it
 * on the same line.
 */
#include "widgets/text/NyBulletPointWidget.h"

#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/controls/NyPictureWidget.h"

NyBulletPointWidget::NyBulletPointWidget(const NySafeHtml& text, QWidget* parent)
    : NySettableLineWidget(parent)
    , bullet(new NyPictureWidget(NyPainterController::instance()->statusBallPixmap(
                                     QRectF(0, 0, 10, 10), NyStyle::instance()->borderColor),
                                 QSize(0, 0), nullptr, true))
    , paragraph(new NyParagraphWidget(text, nullptr))
{
    // The ball is added before the paragraph, so it leads the line.
    addWidget(bullet);
    addWidget(paragraph);
}

NyBulletPointWidget::~NyBulletPointWidget()
{
    // The line's items are cleared before the widget goes.
    NySettableListWidget::clear();
}
