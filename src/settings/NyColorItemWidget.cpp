/*
 * Builds a palette row: a 16-pixel ball painted in the given colour beside the name, with an
 * arrow. After the base class handles pointer entry or exit, the row emits a signal that carries
 * itself.
 */
#include "settings/NyColorItemWidget.h"

#include "look/NyPainterController.h"

NyColorItemWidget::NyColorItemWidget(const QColor& color, const QString& name, QWidget* parent)
    : NyStandardItemWidget(name, QString(), false, parent)
    , colour(color)
    , label(name)
{
    setPixmap(NyPainterController::instance()->statusBallPixmap(QRectF(0, 0, 16, 16), color));
    setArrowVisible(true);
}

NyColorItemWidget::~NyColorItemWidget()
{
    disconnect();
}

void NyColorItemWidget::enterEvent(QEnterEvent* event)
{
    NyStandardItemWidget::enterEvent(event);
    Q_EMIT colorItemEntered(*this);
}

void NyColorItemWidget::leaveEvent(QEvent* event)
{
    NyStandardItemWidget::leaveEvent(event);
    Q_EMIT colorItemLeft(*this);
}
