/*
 * Builds a footer bar of bold text buttons on a gloss background with a grey line along its top.
 * Right buttons are appended after the stretch the constructor adds. Left buttons are inserted in
 * front of the bar's last item, which is the stretch only while no right button exists yet.
 */
#include "widgets/pages/NyFooterWidget.h"

#include "look/NyPainterController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NyFooterWidget::NyFooterWidget(QWidget* parent)
    : NySettableLineWidget(parent)
{
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(2);
    // A factor of 10 pushes the right buttons to the far end of the bar.
    addStretch(10);
}

NyFooterWidget::~NyFooterWidget() = default;

NyButtonWidget* NyFooterWidget::makeButton(const QString& text, const QString& iconPath)
{
    auto* button = new NyButtonWidget(text, this, iconPath);
    button->boxLayout()->setContentsMargins(2, 2, 2, 2);
    // A button with only an icon has no text to embolden.
    if (!text.isEmpty())
        button->textWidget->setBold(true);
    return button;
}

NyButtonWidget* NyFooterWidget::addRightButton(const QString& text, const QString& iconPath)
{
    NyButtonWidget* button = makeButton(text, iconPath);
    addWidget(button, 0, Qt::AlignRight);
    return button;
}

NyButtonWidget* NyFooterWidget::addLeftButton(const QString& text, const QString& iconPath)
{
    NyButtonWidget* button = makeButton(text, iconPath);
    // Example: with only the stretch, count() is 1 and the button goes at 0. With one left button
    // it goes at 1, still before the stretch. qMax keeps the index at 0 on an empty bar.
    insertWidget(uint(qMax(0, count() - 1)), button, 0, Qt::AlignLeft);
    return button;
}

void NyFooterWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    NyPainterController* paint = NyPainterController::instance();
    paint->paintGlossBar(painter, QRectF(0, 0, w, height()), 0, false, QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
    paint->paintRect(painter, QRect(QPoint(0, 0), QPoint(w - 1, 0)), QColor(100, 100, 100, 150), false);
}
