/*
 * A pill label whose mouse handling depends on the expandable flag its owner sets. Entering adds
 * an expand icon and leaving removes it. A release while the icon is there opens the pop-up page
 * in a contextual view, at most one at a time, and emits labelClicked. The view is let go when it
 * reports being hidden or when the label is destroyed.
 */
#include "widgets/text/NyLabelWidget.h"

#include "look/NyPainterController.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>
#include <QPainter>

NyLabelWidget::NyLabelWidget(const QString& labelText, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
    , text(new NyTextWidget(labelText, this, QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed),
                            Qt::AlignLeft | Qt::AlignVCenter))
{
    text->setColor(Qt::white);
    box->setContentsMargins(2, 2, 2, 2);
    NySettableListWidget::addSpacing(5);
    NySettableListWidget::addWidget(text, 0, Qt::Alignment());
    NySettableListWidget::addSpacing(5);
}

NyLabelWidget::~NyLabelWidget()
{
    disconnect();
    if (popupView)
        popupView->deleteLater();
}

void NyLabelWidget::onViewHidden(NyContextualView& view)
{
    // A hidden view that is not this label's own pop-up is ignored.
    if (popupView != &view)
        return;
    // Clearing the pointer after deletion is queued lets a later click make a new view.
    popupView->deleteLater();
    popupView = nullptr;
}

void NyLabelWidget::setText(const QString& labelText)
{
    text->setText(labelText);
}

void NyLabelWidget::enterEvent(QEnterEvent*)
{
    hovered = true;
    // The icon is made only for expandable labels, and only when none is there yet.
    if (!icon && expandable) {
        icon = new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconLabelExpand.png"), QSize(0, 0), this, true);
        addWidget(icon, 0, Qt::Alignment());
    }
    update();
}

void NyLabelWidget::leaveEvent(QEvent*)
{
    hovered = false;
    if (icon) {
        removeWidget(icon);
        icon->deleteLater();
        icon = nullptr;
    }
    update();
}

void NyLabelWidget::mousePressEvent(QMouseEvent* event)
{
    // A plain label is not there for the mouse: the card below takes the click.
    if (!expandable) {
        event->ignore();
        return;
    }
    event->accept();
}

void NyLabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!expandable) {
        event->ignore();
        return;
    }
    if (icon) {
        // An open pop-up is not opened again. With no popupPage nothing opens, but the click is
        // still reported.
        if (!popupView && popupPage) {
            popupView = new NyContextualView(this);
            popupView->placement = 1;
            popupView->setPage(popupPage.data());
            popupView->showAt(*this, 0, 0);
        }
        Q_EMIT labelClicked(this);
        update();
    }
}

void NyLabelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Opaque black while an expandable label is hovered, otherwise alpha 150.
    painter.setBrush(QColor(0, 0, 0, hovered && expandable ? 255 : 150));
    painter.drawPath(NyPainterController::instance()->pillPath(QRectF(0, 0, width(), height())));
}
