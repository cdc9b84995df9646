/*
 * Shows one picture through a NyPictureItem that scales it with its aspect ratio kept. setPixmap
 * loads the item and calls setSize, which fits the item inside the requested size minus the frame
 * and shadow and sets the widget's size. paintEvent then centres the item in the area above the
 * shadow. A fade restarts opacity at 0 and raises it on each NyTimer tick until it reaches 1. When
 * the widget is clickable and has a page, a hover adds an expand icon, a release then opens a
 * NyContextualView, and onViewHidden removes both.
 */
#include "widgets/controls/NyPictureWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyPageList.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

const char* const defaultOfflinePicture = "nyData/nyPictures/defaultOfflinePicture.png";
// A fade takes about 450 ms on a steady timer; whatever the timer's factor
// does, it is over once its ticks have reported this much time.
const int fadeLimitMs = 1000;

}

NyPictureWidget::NyPictureWidget(const QString& picturePath, const QSize& size, QWidget* parent, bool pooled)
    : QWidget(parent)
    , item(QString(), QSize(0, 0), Qt::KeepAspectRatio, pooled, false)
{
    NyLog::instance()->trace("NyPictureWidget - ctor %s\n", qPrintable(picturePath));
    // Each tick adds the time it reports, counted as at least 1 ms, so even ticks that report 0
    // move the fade's floor towards 1.
    connect(&fadeTimer, &NyTimer::timeout, this, [this](int elapsedMs) {
        fadeElapsed += qMax(elapsedMs, 1);
        onFadeUpdate();
    });
    // With a fixed policy, layouts keep the widget at sizeHint, which is the w × h that setSize
    // computes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPixmap(picturePath, size, false);
}

NyPictureWidget::NyPictureWidget(const QPixmap& pixmap, const QSize& size, QWidget* parent, bool pooled)
    : QWidget(parent)
    , item(QString(), QSize(0, 0), Qt::KeepAspectRatio, pooled, false)
{
    NyLog::instance()->trace("NyPictureWidget - ctor\n");
    connect(&fadeTimer, &NyTimer::timeout, this, [this](int elapsedMs) {
        fadeElapsed += qMax(elapsedMs, 1);
        onFadeUpdate();
    });
    setPixmap(pixmap, size, false);
}

NyPictureWidget::~NyPictureWidget()
{
    disconnect();
    // Cutting off the timer's lambda keeps a tick from running onFadeUpdate while the widget is
    // torn down.
    disconnect(&fadeTimer, nullptr, this, nullptr);
    // deleteLater makes the pop-up's deletion wait for the event loop.
    if (view)
        view->deleteLater();
    view = nullptr;
}

void NyPictureWidget::setPixmap(const QString& picturePath, const QSize& size, bool fade)
{
    NyLog::instance()->trace("NyPictureWidget - setPixmap\n");
    // A missing or broken photo shows the offline picture, never a hole.
    if (picturePath.isEmpty() || QImage(picturePath).isNull())
        item.setPicture(QString::fromLatin1(defaultOfflinePicture), false);
    else
        item.setPicture(picturePath, false);
    // path keeps the requested path even when the offline picture is shown, so an empty request
    // leaves path empty.
    path = picturePath;
    // With fitToPicture false, the widget takes exactly the requested size unless that size asks
    // for the natural one.
    setSize(size, false);
    if (fade)
        startFade();
}

void NyPictureWidget::setPixmap(const QPixmap& pixmap, const QSize& size, bool fade)
{
    NyLog::instance()->trace("NyPictureWidget - setPixmap B\n");
    item.setPixmap(pixmap, QString(), false);
    path = QString();
    setSize(size, false);
    if (fade)
        startFade();
}

void NyPictureWidget::startFade()
{
    fadeTimer.stop();
    opacity = 0;
    fadeElapsed = 0;
    // Stopping first lets a fade that is already running restart from opacity 0, and ticks then
    // come every 10 ms.
    fadeTimer.start(10);
}

void NyPictureWidget::setSize(const QSize& size, bool fitToPicture)
{
    NyLog::instance()->trace("NyPictureWidget - setSize %s %d %d\n", qPrintable(path), size.width(), size.height());
    // A size of 0 × 0, or an invalid one, asks for the picture's own size.
    if (size.isValid() && size.width() + size.height() != 0) {
        // Example with a frame of 2 and a shadow of 4: a 40 × 30 request gives the item a 38 × 24
        // box. Without fitToPicture the widget stays 40 × 30; with it, the widget hugs the scaled
        // picture plus 2 across and 6 down.
        item.setSize(QSize(size.width() - frameWidth, size.height() - frameWidth - shadowHeight), Qt::KeepAspectRatio);
        if (fitToPicture) {
            w = item.width() + frameWidth;
            h = item.height() + frameWidth + shadowHeight;
        } else {
            w = size.width();
            h = size.height();
        }
    } else {
        item.pixmap();
        // The natural size is the item's own size plus the frame and the shadow.
        w = item.width() + frameWidth;
        h = item.height() + frameWidth + shadowHeight;
    }
    resize(w, h);
    updateGeometry();
    update();
}

void NyPictureWidget::setShadowHeight(int height)
{
    if (height == shadowHeight)
        return;
    shadowHeight = height;
    // The new request is the item's size plus the new shadow, with no frame added back. Without a
    // frame, a 30 × 20 picture and a shadow of 4 give setSize(30 × 24), an item box of 30 × 20 and
    // a 30 × 24 widget.
    setSize(QSize(item.width(), item.height() + height), false);
}

void NyPictureWidget::setFramed(bool framed)
{
    // Re-running setSize with the current w × h keeps the outer size, while the picture's box
    // shrinks by 2 each way to make room for the border.
    frameWidth = framed ? 2 : 0;
    setSize(QSize(w, h), false);
}

void NyPictureWidget::setContextualPage(NyPageList* page)
{
    contextualPage = page;
}

QSize NyPictureWidget::sizeHint() const
{
    return QSize(w, h);
}

void NyPictureWidget::onFadeUpdate()
{
    // Example: with fadeElapsed at 250 the floor is 0.25, so opacity is at least that whatever the
    // factor added; after 1000 reported ms it is 1.
    if (opacity < 1.0f) {
        opacity += 0.015f * fadeTimer.tickFactor;
        // A factor that stalls at 0 (ticks coming early) must not leave the
        // picture half visible for good.
        opacity = qMax(opacity, float(fadeElapsed) / fadeLimitMs);
        if (opacity > 1.0f)
            opacity = 1.0f;
    } else {
        // The timer stops on the first tick after opacity reaches 1, which costs one more repaint.
        fadeTimer.stop();
    }
    update();
}

void NyPictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width();
    const int H = height();
    const int S = shadowHeight;

    // The bottom S rows are left for the shadow. With a frame, the outer rect is filled with the
    // border colour and a white rect inset by 1 covers it, leaving a 1-pixel border.
    QRect area(QPoint(0, 0), QPoint(W - 1, H - 1 - S));
    if (frameWidth) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(NyStyle::instance()->borderColor);
        painter.drawRect(area);
        area = QRect(QPoint(1, 1), QPoint(W - 2, H - 2 - S));
        painter.setBrush(Qt::white);
        painter.drawRect(area);
    }

    int x = area.left();
    int pictureWidth = area.width();
    // Example: in a 40-wide area, a 30-wide picture starts 5 pixels in, while a picture as wide as
    // the area or wider is drawn into the area's width.
    if (item.width() < area.width()) {
        x += (area.width() - item.width()) / 2;
        pictureWidth = item.width();
    }
    int y = area.top();
    int pictureHeight = area.height();
    if (item.height() < area.height()) {
        y += (area.height() - item.height()) / 2;
        pictureHeight = item.height();
    }
    NyPainterController* painterController = NyPainterController::instance();
    if (const QPixmap* pixmap = item.pixmap())
        painterController->paintPixmap(painter, *pixmap, QRect(x, y, pictureWidth, pictureHeight), opacity);
    else
        painter.setOpacity(opacity);
    if (S > 0)
        painterController->paintDropShadow(painter, area, S);
}

void NyPictureWidget::enterEvent(QEnterEvent*)
{
    // The icon is built once per hover, only when a page is set and the widget is clickable. It
    // sits in the bottom-right corner, 2 pixels inside the frame and above the shadow.
    if (!expandIcon && contextualPage && clickable) {
        expandIcon = new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconPhotoExpand.png"), QSize(0, 0), this, true);
        const int f = frameWidth ? 1 : 0;
        expandIcon->move(width() - expandIcon->width() - f - 2, height() - expandIcon->height() - f - shadowHeight - 2);
        expandIcon->show();
    }
    Q_EMIT photoEntered();
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_SHOW);
}

void NyPictureWidget::leaveEvent(QEvent*)
{
    // While the pop-up is open the icon stays, and onViewHidden removes it together with the view.
    if (expandIcon && !view) {
        expandIcon->deleteLater();
        expandIcon = nullptr;
    }
    Q_EMIT photoLeft();
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_HIDE);
}

void NyPictureWidget::mousePressEvent(QMouseEvent* event)
{
    // A picture that is not clickable is not there for the mouse.
    if (!clickable) {
        event->ignore();
        return;
    }
    pressed = true;
    event->accept();
}

void NyPictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    // A release opens nothing until a hover has shown the expand icon.
    if (!expandIcon)
        return;
    pressed = false;
    // An open view is not replaced. A new view takes the widget's placement before the page is set
    // and the view is shown at the picture.
    if (!view && contextualPage) {
        view = new NyContextualView(this);
        view->placement = placement;
        view->setPage(contextualPage);
        view->showAt(*this, 0, -shadowHeight);
    }
    update();
}

void NyPictureWidget::onViewHidden(NyContextualView&)
{
    NyLog::instance()->trace("NyPictureWidget - onViewHidden\n");
    // Both the view and the icon are dropped, so the next hover and release build fresh ones.
    if (view) {
        view->deleteLater();
        view = nullptr;
        if (expandIcon) {
            expandIcon->deleteLater();
            expandIcon = nullptr;
        }
    }
}
