/*
 * A frameless tool-tip window that shows one content widget to the left of a master widget and
 * fades in and out. Each panel registers with NyQuickViewController when built, follows its
 * viewMove signal and unregisters when destroyed. onSettableLayoutUpdate shows it, fades it out or
 * hides it at once. Showing hides the other panels, sizes this one to its content and starts the
 * timer whose onUpdateOpacity ticks step the opacity to 1 or 0.
 */
#include "shell/NyQuickView.h"

#include "look/NyStyle.h"
#include "shell/NyQuickViewController.h"

#include <QLayout>
#include <QPainter>
#include <QRegion>

NyQuickView::NyQuickView(QWidget* master)
    : NySettableLayout(nullptr)
{
    setWindowFlags(Qt::ToolTip);
    setFixedWidth(panelWidth);
    layout()->setContentsMargins(0, 0, 0, 0);
    setWindowOpacity(0);
    setMasterWidget(master);
    connect(NyQuickViewController::instance(), &NyQuickViewController::viewMove, this,
            &NyQuickView::onMasterMoveEvent);
    NyQuickViewController::instance()->addQuickView(this);
    connect(&fadeTimer, &NyTimer::timeout, this, &NyQuickView::onUpdateOpacity);
}

NyQuickView::~NyQuickView()
{
    disconnect();
    if (NyQuickViewController::exists())
        NyQuickViewController::instance()->removeQuickView(this);
}

void NyQuickView::setMasterWidget(QWidget* master)
{
    if (masterWidget)
        disconnect(masterWidget, nullptr, this, nullptr);
    masterWidget = master;
}

void NyQuickView::onMasterMoveEvent()
{
    placeBesideMaster();
}

void NyQuickView::placeBesideMaster()
{
    if (!masterWidget)
        return;
    const QPoint corner = masterWidget->mapToGlobal(QPoint(0, 0));
    // The panel's right edge meets the master's left edge, with the tops aligned: a master at
    // global (400, 120) puts the 250-wide panel at (150, 120).
    move(corner.x() - width(), corner.y());
}

void NyQuickView::onSettableLayoutUpdate(dynamicInterfaceOption option)
{
    switch (option) {
    case DYNAMIC_INTERFACE_WIDGET_SHOW:
        if (!contentWidget())
            return;
        NyQuickViewController::instance()->hideOtherQuickViews(this);
        setVisible(true);
        resize(panelWidth, contentWidget()->sizeHint().height() + layout()->contentsMargins().top());
        // Resumes from the current opacity, so a show during a fade-out fades back in from where
        // it was.
        setWindowOpacity(opacity);
        fadingIn = true;
        fadeTimer.start(fadeIntervalMs);
        break;
    case DYNAMIC_INTERFACE_WIDGET_HIDE:
        fadingIn = false;
        // At 0 there is nothing to fade, so the timer is not started.
        if (opacity > 0)
            fadeTimer.start(fadeIntervalMs);
        break;
    case DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE:
        opacity = 0;
        fadeTimer.stop();
        setVisible(false);
        break;
    }
}

void NyQuickView::onUpdateOpacity()
{
    // At a tick factor of 1, 0.015 per 10 ms tick takes 67 ticks, about 670 ms, from 0 to 1; the
    // overshoot to 1.005 is clamped.
    const float step = fadeStep * fadeTimer.tickFactor;
    if (fadingIn) {
        if (opacity < 1.0f)
            opacity += step;
        if (opacity >= 1.0f) {
            opacity = 1.0f;
            fadeTimer.stop();
        }
    } else {
        if (opacity >= 0)
            opacity -= step;
        if (opacity < 0) {
            opacity = 0;
            fadeTimer.stop();
        }
    }
    setWindowOpacity(opacity);
}

void NyQuickView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(NyStyle::instance()->borderColor);
    painter.setBrush(NyStyle::instance()->getBackgroundColor());
    // One pixel less on each side keeps the pen's border inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void NyQuickView::resizeEvent(QResizeEvent* event)
{
    NySettableLayout::resizeEvent(event);
    setMask(QRegion(rect()));
}

void NyQuickView::showEvent(QShowEvent* event)
{
    NySettableLayout::showEvent(event);
    placeBesideMaster();
}
