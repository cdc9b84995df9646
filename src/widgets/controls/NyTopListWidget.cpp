/*
 * Hosts one child widget above a 5-pixel spacing and paints a button background behind it, lit
 * while selected or hovered. Any release emits clicked. Through onSelect, the widget selects
 * itself when handed itself and drops its selection when handed any other widget, so peers fed the
 * same widget keep a single selection.
 */
#include "widgets/controls/NyTopListWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"

#include <QMouseEvent>
#include <QPainter>

NyTopListWidget::NyTopListWidget(QWidget* newChild, QWidget* parent)
    : NySettableColumnWidget(parent)
    , child(newChild)
{
    if (newChild)
        addWidget(newChild);
    addSpacing(5);
}

void NyTopListWidget::setChild(QWidget* newChild)
{
    if (child) {
        removeWidget(child);
        // The old child is hidden, not deleted.
        child->hide();
    }
    child = newChild;
    if (newChild) {
        // Index 0 puts the new child above the spacing.
        insertWidget(0, newChild);
        newChild->show();
    }
}

void NyTopListWidget::setSelected(bool on)
{
    selected = on;
    update();
}

void NyTopListWidget::onSelect(QWidget& widget)
{
    NyLog::instance()->trace("NyTopListWidget - onSelect\n");
    if (&widget == this)
        setSelected(true);
    else if (selected)
        setSelected(false);
}

void NyTopListWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NyTopListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release emits clicked, with no check of an earlier press or of where the release
    // happens.
    event->accept();
    Q_EMIT clicked(*this);
}

void NyTopListWidget::enterEvent(QEnterEvent* event)
{
    NySettableColumnWidget::enterEvent(event);
    hover = true;
    update();
}

void NyTopListWidget::leaveEvent(QEvent* event)
{
    NySettableColumnWidget::leaveEvent(event);
    hover = false;
    update();
}

void NyTopListWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top five rows, corners included, lie above the widget.
    NyPainterController::instance()->paintButtonBackground(
        painter, QRect(QPoint(0, -5), QPoint(width() - 1, height() - 1)), (selected || hover) ? 1 : 0);
}
