/*
 * Wraps an NyPictureItem for drawing in a list row. setPicture or setPixmap loads the image,
 * scales it to the target size keeping the aspect ratio, and can start a fade from opacity 0. The
 * fade runs on a timer registered with NyKitServices. Each tick raises the opacity and asks the
 * owning row to repaint until the opacity reaches 1, when the timer is unregistered.
 */
#include "widgets/listmodel/NyPictureComponent.h"

#include "look/NyKitServices.h"
#include "look/NyPainterController.h"
#include "widgets/listmodel/NyBaseItem.h"

#include <QPainter>

// Targets stay at 0 here, so a later setPicture with an empty path and size 0x0 returns without
// loading; the other constructors start at -1 so their first call always loads.
NyPictureComponent::NyPictureComponent(NyBaseItem* owner)
    : NyBaseComponent(owner)
    , picture(QString(), QSize(0, 0), Qt::KeepAspectRatio, true, false)
{
}

NyPictureComponent::NyPictureComponent(NyBaseItem* owner, const QPixmap& pixmap, const QSize& size, bool fade,
                                       bool keepCopy)
    : NyBaseComponent(owner)
    , picture(QString(), QSize(0, 0), Qt::KeepAspectRatio, true, false)
    , targetWidth(-1)
    , targetHeight(-1)
{
    setPixmap(pixmap, size, fade, keepCopy);
}

NyPictureComponent::NyPictureComponent(NyBaseItem* owner, const QString& path, const QSize& size, bool fade,
                                       bool keepCopy)
    : NyBaseComponent(owner)
    , picture(QString(), QSize(0, 0), Qt::KeepAspectRatio, true, false)
    , targetWidth(-1)
    , targetHeight(-1)
{
    setPicture(path, size, fade, keepCopy);
}

NyPictureComponent::~NyPictureComponent()
{
    // Only a running fade holds a registered timer.
    if (fading)
        NyKitServices::unregisterTimer(this);
}

void NyPictureComponent::setPicture(const QString& path, const QSize& size, bool fade, bool keepCopy)
{
    if (path == picturePath && size == QSize(targetWidth, targetHeight))
        return;
    picturePath = path;
    picture.setPicture(path, keepCopy);
    // A 0x0 size keeps the previous target size.
    if (size != QSize(0, 0)) {
        targetWidth = size.width();
        targetHeight = size.height();
        picture.setSize(size, Qt::KeepAspectRatio);
    }
    startFade(fade);
}

void NyPictureComponent::setPixmap(const QPixmap& pixmap, const QSize& size, bool fade, bool keepCopy)
{
    picturePath.clear();
    picture.setPixmap(pixmap, QString(), keepCopy);
    if (size != QSize(0, 0)) {
        targetWidth = size.width();
        targetHeight = size.height();
        picture.setSize(size, Qt::KeepAspectRatio);
    }
    startFade(fade);
}

void NyPictureComponent::setSize(const QSize& size)
{
    if (size == QSize(targetWidth, targetHeight))
        return;
    targetWidth = size.width();
    targetHeight = size.height();
    picture.setSize(size, Qt::KeepAspectRatio);
}

void NyPictureComponent::draw(QPainter* painter, const QRect& rect, float drawOpacity)
{
    const QPixmap* pixmap = picture.pixmap();
    // A picture not yet loaded, or an empty one, draws nothing.
    if (!pixmap || pixmap->isNull())
        return;
    NyPainterController::instance()->paintPixmapCentered(*painter, *pixmap, rect,
                                                         drawOpacity == 0.0f ? opacity : drawOpacity);
}

void NyPictureComponent::startFade(bool fade)
{
    if (!fade) {
        opacity = 1.0f;
        return;
    }
    opacity = 0.0f;
    fading = true;
    NyKitServices::registerTimer(this, QStringLiteral("1onFadeUpdate()"));
}

void NyPictureComponent::onFadeUpdate()
{
    if (opacity < 1.0f) {
        // At a tick factor of 1 the opacity rises by 0.015 a tick, so a fade takes 67 ticks.
        opacity += 0.015f * NyKitServices::tickFactor();
        if (owner)
            owner->update();
    }
    // Checked again after the step, so the tick that reaches 1 stops the timer and repaints once
    // more at full opacity.
    if (opacity >= 1.0f) {
        fading = false;
        NyKitServices::unregisterTimer(this);
        if (owner)
            owner->update();
    }
}
