/*
 * Draws a clickable fixed-size row made of an optional picture, capped at 16 pixels, and an
 * optional text. A press marks the button pressed and darkens it. The matching release opens the
 * popup page if one is set, emits buttonClicked and may start a guard timer that makes presses
 * ignored until it fires. Painting layers a border, a gradient chosen by the enabled and pressed
 * states, and a hover highlight picked against the label's colour.
 */
#include "widgets/controls/NyButtonWidget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/text/NyTextWidget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

const int iconLimit = 16;

// Rounded shapes ask Qt for a relative roundness that gives corners of about
// five pixels whatever the size.
void drawShape(QPainter& painter, const QRect& r, bool rectangular)
{
    if (rectangular) {
        painter.drawRect(r);
        return;
    }
    // Qt::RelativeSize takes percentages of half the side: a 200-pixel width gives 1000/200 = 5,
    // which is 5% of 100, or 5 pixels; below 10 pixels the cap of 100 makes the side fully round.
    painter.drawRoundedRect(r, qMin(100, 1000 / r.width()), qMin(100, 1000 / r.height()), Qt::RelativeSize);
}

}

NyButtonWidget::NyButtonWidget(const QString& text, QWidget* parent, const QString& picturePath)
    : NySettableLineWidget(parent)
{
    // SetFixedSize pins the button to its layout's size hint, so it grows only with its content.
    box->setSizeConstraint(QLayout::SetFixedSize);

    if (!picturePath.isEmpty()) {
        box->setContentsMargins(5, 5, 5, 5);
        box->setSpacing(2);
        pictureWidget = new NyPictureWidget(picturePath, QSize(0, 0), this, true);
        // A 24x24 picture becomes 16x16; a 16x10 one is left as is.
        if (pictureWidget->width() > iconLimit || pictureWidget->height() > iconLimit)
            pictureWidget->setSize(QSize(iconLimit, iconLimit), false);
        addWidget(pictureWidget);
    } else {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(5);
        addSpacing(5);
    }

    if (!text.isEmpty()) {
        textWidget = new NyTextWidget(QString(), this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
        textWidget->setText(text);
        addWidget(textWidget, 0, Qt::AlignCenter);
        addSpacing(5);
        // Connected after the first setText, so the initial text does not reach onTextUpdated.
        connect(textWidget, &NyTextWidget::textUpdate, this, &NyButtonWidget::onTextUpdated);
        connect(textWidget, &NyTextWidget::boldUpdate, this, &NyButtonWidget::onTextUpdated);
        connect(textWidget, &NyTextWidget::italicUpdate, this, &NyButtonWidget::onTextUpdated);
        connect(textWidget, &NyTextWidget::fontUpdate, this, &NyButtonWidget::onTextUpdated);
        connect(textWidget, &NyTextWidget::sizeUpdate, this, &NyButtonWidget::onTextUpdated);
    }

    connect(&guardTimer, &QTimer::timeout, this, &NyButtonWidget::onTimeout);
}

NyButtonWidget::~NyButtonWidget()
{
    disconnect();
    if (popupView)
        popupView->deleteLater();
}

void NyButtonWidget::setText(const QString& text)
{
    if (textWidget)
        textWidget->setText(text);
}

void NyButtonWidget::onTextUpdated()
{
    NyLog::instance()->trace("NyButtonWidget - onTextUpdated\n");
}

void NyButtonWidget::onViewHidden(NyContextualView& view)
{
    // Hide reports from any other view are ignored.
    if (popupView != &view)
        return;
    popupView->deleteLater();
    popupView = nullptr;
}

void NyButtonWidget::onTimeout()
{
    guardActive = false;
    guardTimer.stop();
}

void NyButtonWidget::mousePressEvent(QMouseEvent* event)
{
    NyLog::instance()->trace("--- NyButtonWidget - mousePressEvent ---\n");
    event->accept();
    // A press during the guard leaves pressed false, so its release emits no click.
    if (guardActive)
        return;
    pressed = true;
    if (textWidget)
        textWidget->setColor(pressedColor);
    update();
}

void NyButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NyLog::instance()->trace("--- NyButtonWidget - mouseReleaseEvent ---\n");
    event->accept();
    if (!pressed)
        return;
    pressed = false;
    if (textWidget)
        textWidget->setColor(releasedColor);
    if (!popupView && popupPage)
        openPopup();

    // A listener may delete the button (a panel's close button).
    QPointer<NyButtonWidget> self(this);
    Q_EMIT buttonClicked(*this);
    // The button was deleted by a listener; no member may be touched.
    if (!self)
        return;
    update();
    // With guardTime 500, presses are ignored for 500 ms until onTimeout clears the guard.
    if (guardTime > 0) {
        guardTimer.start(guardTime);
        guardActive = true;
    }
}

void NyButtonWidget::openPopup()
{
    popupView = new NyContextualView(this);
    popupView->placement = 3;
    popupView->setPage(popupPage.data());
    popupView->showAt(*this, 0, 0);
}

void NyButtonWidget::enterEvent(QEnterEvent* event)
{
    NySettableLineWidget::enterEvent(event);
    hover = true;
    update();
}

void NyButtonWidget::leaveEvent(QEvent* event)
{
    NySettableLineWidget::leaveEvent(event);
    hover = false;
    update();
}

void NyButtonWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // Two pixels or fewer leave no room for the one-pixel border around the face.
    if (w <= 2 || h <= 2)
        return;
    NyStyle* style = NyStyle::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    painter.setBrush(style->borderColor);
    // The whole shape is filled in the border colour, then the face is drawn one pixel inside it,
    // leaving a one-pixel border.
    drawShape(painter, QRect(0, 0, w, h), rectangular);

    QLinearGradient gradient(0, 0, 0, h);
    // Disabled takes precedence over pressed in choosing the face.
    if (!isEnabled()) {
        gradient.setColorAt(0, style->gradientTopColor);
        gradient.setColorAt(1, style->gradientBottomColor);
    } else if (pressed) {
        gradient.setColorAt(0, QColor(100, 100, 100));
        gradient.setColorAt(1, QColor(0, 0, 0));
    } else {
        gradient.setColorAt(0, style->getButtonTopColor());
        gradient.setColorAt(1, style->getButtonBottomColor());
    }
    const QRect inner(1, 1, w - 2, h - 2);
    painter.setBrush(gradient);
    drawShape(painter, inner, rectangular);

    if (hover && !pressed) {
        // The highlight takes the face away from the label's colour, so that
        // the label reads at least as well as at rest: lighter under a dark
        // label, darker under a light one (the dark themes' buttons).
        const int strength = rectangular ? 50 : 100;
        // Average grey of the face: button colours of grey 200 and 160 give 180, and a label of
        // grey 230 counts as light, so the highlight darkens.
        const int face = (qGray(style->getButtonTopColor().rgb()) + qGray(style->getButtonBottomColor().rgb())) / 2;
        const bool lightLabel = textWidget && qGray(textWidget->resolvedColor().rgb()) > face;
        painter.setBrush(lightLabel ? QColor(0, 0, 0, strength) : QColor(255, 255, 255, strength));
        drawShape(painter, inner, rectangular);
    }
}
