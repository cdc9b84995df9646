/*
 * Lays out one button per smiley, as created by the smiley controller, and maps a clicked button
 * back to its code by its position in the list. The close button is kept out of the layout and
 * pinned to the top-right corner on each resize. Both clicks leave as signals for the input area.
 */
#include "widgets/input/NySmileyWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NySmileyController.h"
#include "widgets/boxes/NySmartFrame_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NySmileyWidget::NySmileyWidget(QWidget* parent)
    : NySettableDynamicWidget(parent)
    , smileyButtons(NySmileyController::instance()->createSmileyButtons())
{
    frame->setContentsMargins(5, 5, 5, 5);
    frame->setSpacing(2);
    for (NyButtonWidget* button : std::as_const(smileyButtons)) {
        addWidget(button, 0, Qt::Alignment());
        connect(button, &NyButtonWidget::buttonClicked, this, &NySmileyWidget::onSmileyClick);
    }
    // Made a child but never added to the layout: resizeEvent alone places it.
    closeButton = new NyButtonWidget(tr("x"), this);
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);
    closeButton->rectangular = true;
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NySmileyWidget::onSmileyClose);
}

NySmileyWidget::~NySmileyWidget()
{
    disconnect();
    smileyButtons.clear();
}

void NySmileyWidget::onSmileyClick(NyButtonWidget& button)
{
    NyLog::instance()->trace("NySmileyWidget - onSmileyClick\n");
    const qsizetype index = smileyButtons.indexOf(&button);
    // A button not in the list announces nothing.
    if (index < 0)
        return;
    Q_EMIT smileyUpdate(NySmileyController::instance()->getSmile_from_Index(int(index)));
}

void NySmileyWidget::onSmileyClose()
{
    Q_EMIT smileyClose();
}

void NySmileyWidget::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the smileys first; the close button is then set on top of them.
    NySettableDynamicWidget::resizeEvent(event);
    const QSize size = closeButton->sizeHint();
    closeButton->resize(size);
    // Right-aligned at the top: a 300-pixel panel and a 20-pixel-wide button give x = 280.
    closeButton->move(width() - size.width(), 0);
    // Raised so that the smiley buttons it may overlap do not cover it.
    closeButton->raise();
}

void NySmileyWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NyPainterController* look = NyPainterController::instance();
    const QColor theme(0, 0, 0, 0);
    look->paintGlossBar(painter, QRectF(0, 0, width(), height()), 0, false, theme, theme);
    look->paintRect(painter, QRect(QPoint(0, 0), QPoint(width() - 1, height())), theme, true);
}
