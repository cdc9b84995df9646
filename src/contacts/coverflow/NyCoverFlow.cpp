/*
 * Drives a cover-flow row of pictures. The scene holds the slides as picture items made only once
 * a slide comes into sight, a motion object moves them and calls updateAnimation on each tick of
 * its step timer, and a software renderer draws them from paintEvent. Every change goes through
 * triggerRender, which folds any number of requests into one render(). That call marks the
 * renderer dirty and asks for a repaint. Navigation keeps the slide it heads for in pendingFinal
 * and reports it through centerIndexChanged and finalIndexChanged. Prepared squares are cached by
 * file, and cacheTimer, show and hide drop the renderer's surfaces.
 */
#include "contacts/coverflow/NyCoverFlow.h"

#include "contacts/coverflow/NyCoverFlowMotion.h"
#include "contacts/coverflow/NyCoverFlowScene.h"
#include "contacts/coverflow/NyCoverFlowSoftwareRenderer.h"
#include "look/NyPainterController.h"
#include "look/NyPictureItem.h"
#include "widgets/boxes/NySettableLayout.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Longest a showSlide navigation may run, in ms, before onShowTimeout puts its target in the
// centre at once.
const int showInterval = 3000;
// Delay in ms between a picture change and dropping the renderer's surfaces; while the row moves
// the drop is retried every interval.
const int pictureChangeInterval = 1000;
// Delay in ms after a navigation ends before the surfaces are dropped.
const int navigationEndInterval = 5000;
// Ctrl with an arrow jumps this many slides.
const int bigStep = 10;
// Pictures come from other people (their avatars): a picture one pixel wide
// and thousands high would otherwise make a square of gigabytes. No slide
// is ever drawn this large.
const int largestSide = 1024;
// Prepared squares kept by file: a roster shows the same few status
// pictures on most slides, and a shared square is recognised by the
// picture pool without reading its pixels again.
const int preparedPictures = 64;

}

class NyCoverFlow::Private
{
public:
    // Owns the slide items; a null entry is a slide whose item has not been made yet.
    NyCoverFlowScene scene;
    NyCoverFlowMotion* motion = nullptr;
    NyCoverFlowAbstractRenderer* renderer = nullptr;
    // Single-shot with interval 0, so triggerRender folds repeated requests into one render().
    QTimer renderTimer;
    // Keyed by path, time of change and size of the file, so a file written
    // anew is prepared anew.
    QCache<QString, QPixmap> prepared { preparedPictures };
    // The picture path of each slide, in the scene's order, unless a source
    // gives them. A slide's item is made when the slide first comes into
    // sight: a flow of thousands of contacts prepares only the pictures it
    // shows.
    QVector<QString> paths;
    // When set, paths stays empty and the path of slide i is asked of it.
    std::function<QString(int)> source;
};

NyCoverFlow::NyCoverFlow(QWidget* parent)
    : QWidget(parent)
    , d(new Private)
    , overlay(nullptr)
    , announcedCentre(-1)
    , pendingFinal(-1)
{
    d->renderTimer.setSingleShot(true);

    // The scene gets its geometry and rest placement before the renderer and motion are built on
    // it.
    d->scene.recomputeGeometry();
    d->scene.placeAtRest();

    auto* software = new NyCoverFlowSoftwareRenderer;
    software->setScene(&d->scene);
    software->setWidget(this);
    d->renderer = software;
    d->renderer->init();

    d->motion = new NyCoverFlowMotion(&d->scene);
    // Each tick of the motion's step timer advances the animation and may emit the navigation
    // signals.
    connect(d->motion->stepTimer(), &QTimer::timeout, this, &NyCoverFlow::updateAnimation);
    connect(&d->renderTimer, &QTimer::timeout, this, &NyCoverFlow::render);

    // The renderer paints every pixel.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    overlay = new NySettableLayout(this);

    connect(&showTimer, &QTimer::timeout, this, &NyCoverFlow::onShowTimeout);
    connect(&cacheTimer, &QTimer::timeout, this, &NyCoverFlow::onClearCache);
}

NyCoverFlow::~NyCoverFlow()
{
    // Connections are cut first. The renderer and motion both point at the scene, so they are
    // deleted before the scene goes with the private part.
    disconnect();
    delete d->renderer;
    d->renderer = nullptr;
    delete d->motion;
    d->motion = nullptr;
    // The scene goes with the private part and deletes every slide item.
    delete d;
    d = nullptr;
}

int NyCoverFlow::slideCount() const
{
    return d->scene.slideCount();
}

QColor NyCoverFlow::backgroundColor() const
{
    return QColor::fromRgba(d->scene.background);
}

void NyCoverFlow::setBackgroundColor(const QColor& color)
{
    d->scene.background = color.rgba();
    triggerRender();
}

QSize NyCoverFlow::slideSize() const
{
    return QSize(d->scene.slideWidth, d->scene.slideHeight);
}

void NyCoverFlow::setSlideSize(QSize size)
{
    d->scene.slideWidth = size.width();
    d->scene.slideHeight = size.height();
    d->scene.recomputeGeometry();
    triggerRender();
}

int NyCoverFlow::reflectionEffect() const
{
    return d->scene.reflection;
}

void NyCoverFlow::setReflectionEffect(int effect)
{
    d->scene.reflection = effect;
    triggerRender();
}

int NyCoverFlow::centerIndex() const
{
    return d->scene.centreIndex;
}

QPixmap NyCoverFlow::preparePixmap(QString path)
{
    const QFileInfo file(path);
    // Path, change time in ms and byte size, one per line; a change in any of them misses the
    // cache.
    const QString key = path + QLatin1Char('\n') + QString::number(file.lastModified().toMSecsSinceEpoch())
                        + QLatin1Char('\n') + QString::number(file.size());
    if (const QPixmap* known = d->prepared.object(key))
        return *known;
    const QPixmap square = prepareSquare(path);
    // A picture that failed to load is not cached, so it is tried again at the next request.
    if (!square.isNull())
        d->prepared.insert(key, new QPixmap(square));
    return square;
}

QPixmap NyCoverFlow::prepareSquare(const QString& path) const
{
    QPixmap picture(path);
    if (picture.isNull())
        return QPixmap();
    // Only larger pictures are scaled; for example 2048 × 512 becomes 1024 × 256.
    if (picture.width() > largestSide || picture.height() > largestSide)
        picture = picture.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int w = picture.width();
    const int h = picture.height();
    const int side = w > h ? w : h;
    QPixmap square(side, side);
    square.fill(Qt::white);
    QPainter painter(&square);
    // For example 100 × 300 gives a 300 square with the picture at x 100, y 0, and 300 × 100 puts
    // it at x 0, y 200. A gap of one pixel goes wholly to the left.
    const int left = side - w > 1 ? (side - w) / 2 : side - w;
    painter.drawPixmap(left, side - h, picture);
    return square;
}

void NyCoverFlow::insertSlide(uint index, QString path)
{
    // An index past the end appends: with 5 slides, index 9 inserts at 5.
    const int at = int(qMin<uint>(index, uint(slideCount())));
    // The item stays null until prepareShownSlides makes it.
    d->scene.slides.insert(at, nullptr);
    if (!d->source)
        d->paths.insert(at, path);

    const int centre = centerIndex();
    // For example, centre 3 and an insert at 2 move the centre to 4, keeping the same slide in
    // front. During a motion the index is left as it is.
    if (!isMoving() && centre >= 0 && at <= centre)
        setCenterIndex(centre + 1);

    triggerRender();
    if (slideCount() > 0)
        overlay->setVisible(true);
}

void NyCoverFlow::setPictureSource(std::function<QString(int)> pathOf)
{
    d->source = std::move(pathOf);
    d->paths.clear();
    // Without a source, one entry per slide is kept, so prepareShownSlides can index it for every
    // slide.
    if (!d->source)
        d->paths.resize(slideCount());
}

void NyCoverFlow::addSlide(QString path)
{
    insertSlide(uint(slideCount()), path);
}

void NyCoverFlow::setSlide(int index, QString path)
{
    if (index < 0 || index >= slideCount())
        return;
    if (!d->source)
        d->paths[index] = path;
    NyPictureItem* item = d->scene.slides.at(index);
    // A slide not yet in sight has no item; it will be made from the new path, or from the source,
    // once it comes into sight.
    if (!item)
        return;
    item->setPixmap(preparePixmap(path), QString(), false);
    // The renderer keeps the surface it made from this item until its cache
    // is dropped.
    cacheTimer.start(pictureChangeInterval);
}

void NyCoverFlow::removeSlide(uint index)
{
    if (index >= uint(slideCount()))
        return;
    const int at = int(index);
    // The slide's item, if it was made, is deleted with it.
    delete d->scene.slides.takeAt(at);
    if (!d->source)
        d->paths.removeAt(at);

    const int centre = centerIndex();
    // For example, centre 5 and removing slide 2 give centre 4; a centre now past the end goes
    // back to slide 0.
    if (!isMoving() && centre > 0 && at < centre)
        setCenterIndex(centre - 1);
    else if (centre >= slideCount())
        setCenterIndex(0);
    // A running motion's target or a pending target past the new end is pulled back.
    keepNavigationInList();

    if (slideCount() == 0)
        overlay->setVisible(false);
    triggerRender();
}

void NyCoverFlow::clear()
{
    qDeleteAll(d->scene.slides);
    d->scene.slides.clear();
    d->paths.clear();
    keepNavigationInList();
    d->scene.placeAtRest();
    triggerRender();
}

void NyCoverFlow::keepNavigationInList()
{
    const int count = slideCount();
    if (count == 0) {
        // Nothing left to move to: a running motion stops where it stands,
        // and no index is reported any more.
        if (isMoving()) {
            d->motion->halt(centerIndex());
            d->scene.placeAtRest();
        }
        showTimer.stop();
        pendingFinal = -1;
        announcedCentre = -1;
        return;
    }
    // For example, a motion headed for 9 with 6 slides left is retargeted to 5.
    if (isMoving() && d->motion->target() > count - 1)
        d->motion->setTarget(count - 1);
    if (pendingFinal > count - 1)
        pendingFinal = count - 1;
}

void NyCoverFlow::showPrevious()
{
    // Clearing announcedCentre lets the new target be announced again by updateAnimation.
    announcedCentre = -1;
    if (slideCount() == 0)
        return;
    const int centre = centerIndex();
    const int direction = isMoving() ? d->motion->direction() : 0;
    // When moving forward it turns back to the current centre, at rest it steps back one, and when
    // already moving back it extends to two before the centre, never below 0.
    if (direction > 0) {
        d->motion->moveTo(centre);
        pendingFinal = centre;
    } else if (direction == 0) {
        if (centre > 0) {
            d->motion->moveTo(centre - 1);
            pendingFinal = centre - 1;
        }
    } else {
        const int target = qMax(0, centre - 2);
        d->motion->setTarget(target);
        pendingFinal = target;
    }
}

void NyCoverFlow::showNext()
{
    announcedCentre = -1;
    const int count = slideCount();
    if (count == 0)
        return;
    const int centre = centerIndex();
    const int direction = isMoving() ? d->motion->direction() : 0;
    // Mirror of showPrevious: for example, moving forward at centre 7 of 10 retargets to 9, and at
    // rest on the last slide nothing moves.
    if (direction < 0) {
        d->motion->moveTo(centre);
        pendingFinal = centre;
    } else if (direction == 0) {
        if (centre < count - 1) {
            d->motion->moveTo(centre + 1);
            pendingFinal = centre + 1;
        }
    } else {
        const int target = qMin(centre + 2, count - 1);
        d->motion->setTarget(target);
        pendingFinal = target;
    }
}

void NyCoverFlow::showSlide(int index)
{
    if (index < 0 || index >= slideCount())
        return;
    announcedCentre = -1;
    pendingFinal = index;
    if (index == centerIndex() && !isMoving())
        return;
    d->motion->moveTo(index);
    // If the motion has not arrived within three seconds, onShowTimeout puts the target in the
    // centre at once.
    showTimer.start(showInterval);
}

void NyCoverFlow::setCenterIndex(int index)
{
    if (index == centerIndex())
        return;
    // For example, 5 slides and index 9 give 4; with no slides the result is 0.
    index = qMax(qMin(index, slideCount() - 1), 0);
    d->scene.centreIndex = index;
    d->scene.placeAtRest();
    d->motion->halt(index);
    triggerRender();
}

bool NyCoverFlow::isMoving() const
{
    return d->motion->isRunning();
}

void NyCoverFlow::render()
{
    // Marks the frame for rendering again and asks Qt for a paint event, in which the renderer
    // draws it.
    d->renderer->setDirty();
    update();
}

void NyCoverFlow::triggerRender()
{
    if (!d->renderTimer.isActive())
        d->renderTimer.start(0);
}

void NyCoverFlow::setLayout(QWidget& widget)
{
    overlay->setWidget(&widget, 0, Qt::Alignment());
    UpdateLayout();
}

void NyCoverFlow::clearLayout()
{
    overlay->clear();
    UpdateLayout();
}

void NyCoverFlow::UpdateLayout()
{
    if (!overlay->contentWidget())
        return;
    // Five pixels of margin on each side; a flow smaller than 10 pixels leaves the overlay as it
    // was.
    const int availableWidth = width() - 10;
    const int availableHeight = height() - 10;
    if (availableWidth < 0 || availableHeight < 0)
        return;
    const QSize hint = overlay->sizeHint();
    // For example, width 800 and a hint 300 wide give an overlay 300 wide at x 250.
    const int w = qMin(hint.width(), availableWidth);
    const int h = qMin(hint.height(), availableHeight);
    overlay->setFixedSize(w, h);
    // Five sixths down, rounded up, less one: height / 1.2 in whole pixels.
    overlay->move(width() / 2 - w / 2, (5 * height() + 5) / 6 - 1);
}

void NyCoverFlow::onShowTimeout()
{
    showTimer.stop();
    if (pendingFinal < 0)
        return;
    // setCenterIndex also halts the motion on the target, so the picture and the signal agree.
    setCenterIndex(pendingFinal);
    const int index = pendingFinal;
    // Cleared before the signal, so a slot that navigates again keeps its own new target.
    pendingFinal = -1;
    Q_EMIT finalIndexChanged(index);
}

void NyCoverFlow::onClearCache()
{
    // The repeating timer is left running, so the drop is tried again one interval later.
    if (isMoving())
        return;
    cacheTimer.stop();
    d->renderer->clearCache();
    triggerRender();
}

void NyCoverFlow::updateAnimation()
{
    const int before = centerIndex();
    d->motion->advance();
    triggerRender();

    const int centre = centerIndex();
    // Arrived and stopped: the navigation ends, and the surfaces are dropped five seconds later.
    if (centre == pendingFinal && !isMoving()) {
        cacheTimer.start(navigationEndInterval);
        showTimer.stop();
        const int index = pendingFinal;
        pendingFinal = -1;
        Q_EMIT finalIndexChanged(index);
        return;
    }
    // With no navigation pending, the motion steps without any signal.
    if (pendingFinal == -1)
        return;
    // The motion stopped on another slide short of its target, so that slide is reported.
    if (centre != before && !isMoving()) {
        Q_EMIT centerIndexChanged(centre);
        return;
    }
    const int direction = d->motion->direction();
    if (direction == 0)
        return;
    // For example, moving from 2 to 6: when the centre reaches 5 the next slide is 6, and
    // centerIndexChanged(6) goes out once. finalIndexChanged(6) follows on arrival.
    const int next = centre + direction;
    if (next == pendingFinal && next != announcedCentre) {
        announcedCentre = next;
        Q_EMIT centerIndexChanged(next);
    }
}

void NyCoverFlow::prepareShownSlides()
{
    const NyCoverFlowScene& scene = d->scene;
    // One slide beyond the outermost placement on each side; for example, eight left placements
    // and centre 20 make items 11 to 29.
    const int reach = int(scene.leftPlacements.size()) + 1;
    const int centre = scene.centrePlacement.slideIndex;
    const int first = qMax(0, centre - reach);
    // With no slides, last is -1 and nothing is made.
    const int last = qMin(slideCount() - 1, centre + reach);
    for (int i = first; i <= last; ++i) {
        if (!d->scene.slides.at(i)) {
            const QString path = d->source ? d->source(i) : d->paths.at(i);
            d->scene.slides[i] = new NyPictureItem(preparePixmap(path), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        }
    }
}

void NyCoverFlow::paintEvent(QPaintEvent*)
{
    // Items must exist before the renderer draws the slides in sight.
    prepareShownSlides();
    d->renderer->paint();

    // The row fades into the background over an eighth of the width at
    // each end.
    const int band = width() / 8;
    // For example, width 800 gives 100-pixel bands; a flow narrower than 8 pixels gets none.
    if (band <= 0)
        return;
    QColor opaque = backgroundColor();
    // Both bands use the background colour, fully opaque at the outer edge and clear toward the
    // middle.
    opaque.setAlpha(255);
    QColor clear = opaque;
    clear.setAlpha(0);
    QPainter painter(this);
    NyPainterController* paint = NyPainterController::instance();
    paint->paintGradientRect(painter, QRectF(0, 0, band, height()), opaque, clear, true, false);
    paint->paintGradientRect(painter, QRectF(width() - band, 0, band, height()), clear, opaque, true, false);
}

void NyCoverFlow::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl alone counts, so Ctrl+Shift with an arrow steps one slide. A big step that leaves
    // the list is ignored by showSlide, for example Ctrl+Left at centre 4.
    const bool control = event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_Left) {
        if (control)
            showSlide(centerIndex() - bigStep);
        else
            showPrevious();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        if (control)
            showSlide(centerIndex() + bigStep);
        else
            showNext();
        event->accept();
        return;
    }
    // Other keys go on to the parent.
    event->ignore();
}

void NyCoverFlow::mousePressEvent(QMouseEvent* event)
{
    // A press on the right half moves forward; anywhere else moves back.
    if (event->position().toPoint().x() > width() / 2)
        showNext();
    else
        showPrevious();
}

void NyCoverFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a height of 400 gives 200 × 200 slides.
    const int side = height() / 2;
    setSlideSize(QSize(side, side));
    d->motion->moveTo(centerIndex());
    triggerRender();
    UpdateLayout();
}

void NyCoverFlow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Surfaces prepared before the flow was hidden are dropped, and the frame is drawn again.
    d->renderer->clearCache();
    triggerRender();
}

void NyCoverFlow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The surfaces are dropped right here, so a pending delayed drop is no longer needed.
    cacheTimer.stop();
    d->renderer->clearCache();
}
