/*
 * Builds a title bar holding one 11-point bold white text, centred with 3-pixel margins. Its paint
 * fills the whole rectangle with a gloss bar, then draws a translucent grey line along the bottom
 * pixel row. setText only passes the new text on to the inner line.
 */
#include "widgets/text/NyTitle.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NyTitle::NyTitle(const QString& text, QWidget* parent)
    : NySettableLineWidget(parent)
    , title(new NyTextWidget(text, nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
{
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(2);
    title->setSize(11);
    title->setBold(true);
    // Opaque white matches no pseudo colour, so it is drawn as given whatever the style.
    title->setColor(Qt::white);
    addWidget(title, 0, Qt::AlignCenter);
}

NyTitle::~NyTitle()
{
    NyLog::instance()->trace("NyTitle - ~NyTitle\n");
    disconnect();
    NyLog::instance()->trace("NyTitle - ~NyTitle over\n");
}

void NyTitle::setText(const QString& text)
{
    title->setText(text);
}

void NyTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    NyPainterController* painterController = NyPainterController::instance();
    const QColor themeColour(0, 0, 0, 0);
    painterController->paintGlossBar(painter, QRectF(0, 0, width(), height()), 0, false, themeColour, themeColour);
    // The line runs from (0, height-1) to (width-1, height-1), so it is one pixel high; on a bar
    // 30 pixels tall it lies on row 29.
    painterController->paintRect(painter, QRect(QPoint(0, height() - 1), QPoint(width() - 1, height() - 1)),
                                 QColor(100, 100, 100, 150), false);
}
