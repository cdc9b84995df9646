/*
 * Builds the bar: the buttons and the status text are made without a parent and join the row
 * layout in order. Back and next sit on the left, and the bold white status text takes the stretch
 * on the right.
 */
#include "web/NyWebBar_widget.h"

#include "look/NyPainterController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NyWebBar_widget::NyWebBar_widget(QWidget* parent)
    : NySettableLineWidget(parent)
    , backButton(new NyButtonWidget(tr("< Back"), nullptr, QString()))
    , nextButton(new NyButtonWidget(tr("Next >"), nullptr, QString()))
    , statusText(new NyTextWidget(QString(), nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
{
    statusText->setBold(true);
    statusText->setColor(Qt::white);
    statusText->setSize(10);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(3);
    // Both buttons get the same tight margins and bold labels.
    for (NyButtonWidget* button : { backButton, nextButton }) {
        button->boxLayout()->setContentsMargins(2, 2, 2, 2);
        button->textWidget->setBold(true);
    }
    addWidget(backButton, 0, Qt::AlignLeft);
    addWidget(nextButton, 0, Qt::AlignLeft);
    addWidget(statusText, 10, Qt::AlignRight);
}

// Paints only the gloss bar across the whole widget; the child widgets draw over it.
void NyWebBar_widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const QColor themeColour(0, 0, 0, 0);
    NyPainterController::instance()->paintGlossBar(painter, QRectF(0, 0, width(), height()), 0, false, themeColour,
                                                   themeColour);
}
