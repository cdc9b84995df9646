/*
 * Renders the scene in software. frame keeps the buffer in step with the widget's size and the
 * scene's background and reflection, and redraw paints the centre slide, then the left and right
 * places nearest first, each limited to columns not yet covered. drawSlide intersects each
 * column's ray, using slopes precomputed in init, with the slide's plane, picks one scanline of
 * the slide's turned surface and scales it outwards from the middle rows. Surfaces come from
 * slideSurface, which caches them per index with the item they were made from, and from
 * makeSlideSurface, which adds the reflection and can blur it.
 */
#include "contacts/coverflow/NyCoverFlowSoftwareRenderer.h"

#include "contacts/coverflow/NyCoverFlowFixedPoint.h"
#include "look/NyPictureItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace {

// Maximum cost of the surface cache; each surface goes in with cost 1, so this caps how many are
// held.
const int cachedSurfaces = 100;
// The viewer stands this many hundredths of the frame height away.
const int zoom = 100;

inline QRgb withChannels(QRgb pixel, int red, int green, int blue)
{
    // Keeps the pixel's top (alpha) byte and replaces the three colour bytes; the channel values
    // must already lie in 0..255.
    return (pixel & 0xff000000u) | (uint(red) << 16) | (uint(green) << 8) | uint(blue);
}

// The exponential smoothing of one sweep: each pixel moves half-way from
// the running value towards its own, in 1/16 steps.
inline void smooth(int& acc, int value)
{
    // The running value carries 4 fraction bits: starting from black, a 255 pixel gives 2040
    // (written as 127) and a second one 3060 (written as 191).
    acc += ((value << 4) - acc) >> 1;
}

// Sweeps every column of the rectangle from the first row towards the last
// (down when rowStep is 1, up when it is -1). The columns are independent,
// so they run side by side, one row at a time.
void sweepColumns(QImage& image, int left, int right, int rowStep)
{
    const int rows = image.height();
    const int count = right - left + 1;
    if (rows <= 0 || count <= 0)
        return;
    // Three accumulators per column; the first row seeds them and is itself left unchanged.
    std::vector<int> acc(3 * size_t(count));
    const int firstRow = rowStep > 0 ? 0 : rows - 1;
    const QRgb* first = reinterpret_cast<const QRgb*>(image.constScanLine(firstRow)) + left;
    for (int i = 0; i < count; ++i) {
        acc[3 * i] = qRed(first[i]) << 4;
        acc[3 * i + 1] = qGreen(first[i]) << 4;
        acc[3 * i + 2] = qBlue(first[i]) << 4;
    }
    for (int n = 1; n < rows; ++n) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(firstRow + n * rowStep)) + left;
        for (int i = 0; i < count; ++i) {
            int* a = &acc[3 * i];
            smooth(a[0], qRed(line[i]));
            smooth(a[1], qGreen(line[i]));
            smooth(a[2], qBlue(line[i]));
            line[i] = withChannels(line[i], a[0] >> 4, a[1] >> 4, a[2] >> 4);
        }
    }
}

// Sweeps every row of the rectangle, rightwards when step is 1, leftwards
// when it is -1.
void sweepRows(QImage& image, int left, int right, int step)
{
    if (right < left)
        return;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = step > 0 ? left : right;
        const int end = step > 0 ? right : left;
        // The first pixel of the run seeds the values and is not rewritten.
        int r = qRed(line[x]) << 4, g = qGreen(line[x]) << 4, b = qBlue(line[x]) << 4;
        while (x != end) {
            x += step;
            smooth(r, qRed(line[x]));
            smooth(g, qGreen(line[x]));
            smooth(b, qBlue(line[x]));
            line[x] = withChannels(line[x], r >> 4, g >> 4, b >> 4);
        }
    }
}

// Two passes of four sweeps over the surface positions left to right.
void blur(QImage& image, int left, int right)
{
    // The range is clamped to the image width; for a slide surface these are positions within each
    // slide column.
    left = qMax(left, 0);
    right = qMin(right, image.width() - 1);
    // Down, right, up and left in turn, so no direction is favoured; the second pass widens the
    // blur.
    for (int pass = 0; pass < 2; ++pass) {
        sweepColumns(image, left, right, 1);
        sweepRows(image, left, right, 1);
        sweepColumns(image, left, right, -1);
        sweepRows(image, left, right, -1);
    }
}

// Rows of the picture are copied in bands of this many, so that every
// surface row is written in runs instead of one pixel at a time.
const int band = 16;

// Surface positions off to off + h - 1 of row x hold column x of the picture.
void copyPicture(QImage& surface, const QImage& img, int w, int h, int off)
{
    for (int top = 0; top < h; top += band) {
        const int bottom = qMin(top + band, h);
        // Pointers to at most band source rows; only bottom - top of them are filled for a shorter
        // last band.
        const QRgb* rows[band];
        for (int y = top; y < bottom; ++y)
            rows[y - top] = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Row x of the surface is slide column x, so the band's pixels land side by side from
            // off + top; the surface must have at least w rows and off + h positions.
            QRgb* out = reinterpret_cast<QRgb*>(surface.scanLine(x)) + off + top;
            for (int y = top; y < bottom; ++y)
                out[y - top] = rows[y - top][x];
        }
    }
}

// Positions h + off to 2h - 1 of row x hold column x of the picture upside
// down, starting at half strength and fading linearly into the background.
void copyReflection(QImage& surface, const QImage& img, int w, int h, int off, QRgb background)
{
    const int rh = h - off;
    for (int top = 0; top < rh; top += band) {
        const int bottom = qMin(top + band, rh);
        const QRgb* rows[band];
        int blends[band];
        for (int y = top; y < bottom; ++y) {
            rows[y - top] = reinterpret_cast<const QRgb*>(img.constScanLine(img.height() - 1 - y));
            // For h = 200, off is 66 and rh 134: the first reflection row blends at 128, row 67 at
            // 64, and the last rounds to 0, pure background.
            blends[y - top] = 128 * (rh - y) / rh;
        }
        for (int x = 0; x < w; ++x) {
            QRgb* out = reinterpret_cast<QRgb*>(surface.scanLine(x)) + h + off + top;
            for (int y = top; y < bottom; ++y)
                out[y - top] = NyCoverFlowSoftwareRenderer::mixColor(rows[y - top][x], background, blends[y - top]);
        }
    }
}

}

// Sets the cache's maximum cost.
NyCoverFlowSoftwareRenderer::NyCoverFlowSoftwareRenderer()
    : preparedSurfaces(cachedSurfaces)
{
}

NyCoverFlowSoftwareRenderer::~NyCoverFlowSoftwareRenderer()
{
    // Clearing the cache deletes the surfaces it owns; the placeholder is owned here and deleted
    // separately.
    preparedSurfaces.clear();
    buffer = QImage();
    delete placeholder;
}

// Integer blend per channel, rounding down: blend 128 with red 200 over red 100 gives 100 + 50 =
// 150. qRgb makes the result opaque.
QRgb NyCoverFlowSoftwareRenderer::mixColor(QRgb c1, QRgb c2, int blend)
{
    const int keep = 256 - blend;
    const int red = qRed(c1) * blend / 256 + qRed(c2) * keep / 256;
    const int green = qGreen(c1) * blend / 256 + qGreen(c2) * keep / 256;
    const int blue = qBlue(c1) * blend / 256 + qBlue(c2) * keep / 256;
    return qRgb(red, green, blue);
}

void NyCoverFlowSoftwareRenderer::init()
{
    if (!widget)
        return;
    // Each init starts with no prepared surfaces and no placeholder; slideSurface rebuilds them
    // when the next frame needs them.
    dropSurfaces();
    delete placeholder;
    placeholder = nullptr;

    bufferSize = widget->size();
    buffer = QImage(bufferSize, QImage::Format_RGB32);
    buffer.fill(background);

    const int halfWidth = (bufferSize.width() + 1) / 2;
    const int halfHeight = (bufferSize.height() + 1) / 2;
    columnSlopes.fill(0, 2 * qMax(halfWidth, 0));
    for (int i = 0; i < halfWidth; ++i) {
        // The slope of the ray through the column's centre, i + 0.5 pixels from the middle, in
        // 1024ths per row of distance: for a 400 x 300 buffer, columns 199 and 200 get -1 and 1,
        // and columns 0 and 399 get -680 and 680.
        const int g = (512 + 1024 * i) / (2 * halfHeight);
        columnSlopes[halfWidth - 1 - i] = -g;
        columnSlopes[halfWidth + i] = g;
    }
    dirty = true;
}

const QImage& NyCoverFlowSoftwareRenderer::frame()
{
    if (!widget)
        return buffer;
    // A resize reallocates the buffer and the slopes; a new background or reflection drops the
    // surfaces because both are built into them.
    if (widget->size() != bufferSize)
        init();
    if (scene && scene->background != background) {
        background = scene->background;
        dropSurfaces();
    }
    if (scene && scene->reflection != reflection) {
        reflection = scene->reflection;
        dropSurfaces();
    }
    // dirty is set by init and cleared by redraw; while it is clear, the last frame is returned as
    // it is.
    if (dirty)
        redraw();
    return buffer;
}

void NyCoverFlowSoftwareRenderer::paint()
{
    if (!widget)
        return;
    const QImage& current = frame();
    // A QPainter on a widget works only inside that widget's paint event, so paint is meant to run
    // from there.
    QPainter painter(widget);
    painter.drawImage(QPoint(0, 0), current);
}

void NyCoverFlowSoftwareRenderer::clearCache()
{
    dropSurfaces();
}

void NyCoverFlowSoftwareRenderer::dropSurfaces()
{
    preparedSurfaces.clear();
    surfaceBytes.clear();
}

qint64 NyCoverFlowSoftwareRenderer::preparedSurfaceBytes() const
{
    qint64 bytes = 0;
    // Only keys still in the cache count: QCache evicts surfaces on its own and leaves their byte
    // entries behind.
    for (auto it = surfaceBytes.cbegin(); it != surfaceBytes.cend(); ++it) {
        if (preparedSurfaces.contains(it.key()))
            bytes += it.value();
    }
    return bytes;
}

void NyCoverFlowSoftwareRenderer::redraw()
{
    // The scene's current background, or the last one seen when there is no scene.
    buffer.fill(scene ? scene->background : background);
    drawAllSlides();
    dirty = false;
}

void NyCoverFlowSoftwareRenderer::drawAllSlides()
{
    if (!scene || buffer.isNull())
        return;
    // Nearest first: a farther slide only fills the columns outside those
    // drawn already, so a column is as a rule painted once.
    const QRect r = drawSlide(scene->centrePlacement, -1, -1);
    // The centre's -1, -1 opens the full width; c1 and c2 then follow the leftmost and rightmost
    // covered columns, and each side slide may only fill the strip beyond them.
    int c1 = r.left();
    int c2 = r.right();

    const int leftCount = int(scene->leftPlacements.size());
    for (int i = 0; i < leftCount; ++i) {
        const QRect rs = drawSlide(scene->leftPlacements.at(i), 0, c1 - 1);
        if (!rs.isEmpty())
            c1 = rs.left();
    }
    const int rightCount = int(scene->rightPlacements.size());
    for (int i = 0; i < rightCount; ++i) {
        const QRect rs = drawSlide(scene->rightPlacements.at(i), c2 + 1, buffer.width());
        if (!rs.isEmpty())
            c2 = rs.right();
    }
}

QRect NyCoverFlowSoftwareRenderer::drawSlide(const NyCoverFlowScene::SlidePlacement& p, int col1, int col2)
{
    // A blend of 0, as for the outermost places at rest, draws nothing and covers no columns, so
    // the caller's covered range stays as it was.
    if (p.blend == 0)
        return QRect();
    const QImage* surface = slideSurface(p.slideIndex);
    if (!surface)
        return QRect();

    // The surface is stored turned: its height is the slide width w, and its width holds the 2h
    // positions of one slide column.
    const int sw = surface->height();
    const int sh = surface->width();
    const int bw = buffer.width();
    const int bh = buffer.height();
    if (bw <= 0 || bh <= 0)
        return QRect();

    // A negative col1 starts at 0, a negative col2 runs to the right edge, and both are clamped to
    // the last column; the centre's -1, -1 becomes 0 to bw - 1.
    if (col1 > col2)
        qSwap(col1, col2);
    if (col1 < 0)
        col1 = 0;
    if (col2 < 0)
        col2 = bw - 1;
    col1 = qMin(col1, bw - 1);
    col2 = qMin(col2, bw - 1);

    // With zoom 100, the viewer stands bh units in front of a centred slide.
    const int distance = bh * zoom / 100;
    const int cs = flowCos(p.angle);
    const int sn = flowSin(p.angle);
    // xs and ys locate the slide's left end: its centre moved back by half the slide width along
    // the turned direction.
    const int xs = p.x - scene->slideWidth * cs / 2;
    const int ys = p.depth - scene->slideWidth * sn / 2;

    // The first column the slide's left end can reach.
    const qint64 nearDivisor = qint64(distance) * 1024 + ys;
    int first = 0;
    if (nearDivisor != 0)
        first = qMax((bw * 512 + flowDiv(qint64(xs) * bh, nearDivisor)) >> 10, 0);
    // A left end beyond the right edge yields an empty rectangle (left 0, right -1).
    if (first >= bw)
        return QRect(QPoint(0, 0), QPoint(-1, -1));

    QRect rect;
    rect.setLeft(first);
    rect.setRight(-1);
    bool found = false;

    const int blend = p.blend;
    const QRgb mixWith = background;
    QRgb* const pixels = reinterpret_cast<QRgb*>(buffer.bits());
    const int stride = int(buffer.bytesPerLine() / int(sizeof(QRgb)));

    // A column whose ray runs parallel to the slide (or a slide seen edge
    // on) has no hit: it is skipped, never divided by zero.
    const qint64 cosOverSin = sn != 0 ? flowDiv(cs, sn) : 0;
    // Per-slide terms of the ray and plane intersection, computed once rather than for every
    // column.
    const qint64 depthTerm = sn != 0 ? qint64(p.depth) * cs / sn : 0;

    for (int x = qMax(first, col1); x <= col2; ++x) {
        const int slope = columnSlopes.at(x);
        qint64 hit = 0;
        if (sn != 0) {
            const qint64 k = slope - cosOverSin;
            if (k == 0)
                continue;
            hit = -flowDiv(qint64(slope) * distance - p.x + depthTerm, k);
        }
        // dist is the ray's depth at the hit; a negative one lies behind the viewer, and that
        // column is skipped.
        const qint64 dist = qint64(distance) * 1024 + hit;
        if (dist < 0)
            continue;
        if (cs == 0)
            continue;
        // along is the hit's offset from the slide's centre along its width, in 10-bit fixed
        // point; shifted and centred, it picks the surface row, which is one slide column.
        const int along = flowDiv(qint64(flowMul(dist, slope)) - p.x, cs);
        const int column = sw / 2 + (along >> 10);
        // Columns run left to right, so the first one past the slide's right end ends the loop,
        // while columns left of its left end are only skipped.
        if (column >= sw)
            break;
        if (column < 0)
            continue;

        rect.setRight(x);
        if (!found)
            rect.setLeft(x);
        found = true;

        int y1 = bh / 2;
        int y2 = y1 + 1;
        // Surface positions per buffer row, in 1024ths: with bh = 300 and a slide at the centred
        // depth, dist is 307200 and step 1024, so the slide shows at full size; twice as far away,
        // step is 2048 and it shows at half size.
        const qint64 step = dist / bh;
        // p1 and p2 start half a step either side of the surface's middle position sh / 2, which
        // lands on the two middle buffer rows; both then move outwards until the buffer or the
        // surface ends.
        qint64 p1 = qint64(sh / 2) * 1024 - step / 2;
        qint64 p2 = qint64(sh / 2) * 1024 + step / 2;
        const QRgb* source = reinterpret_cast<const QRgb*>(surface->constScanLine(column));
        QRgb* upper = pixels + qint64(y1) * stride + x;
        QRgb* lower = pixels + qint64(y2) * stride + x;
        // A partly faded slide is mixed with the background colour, not with what lies behind it;
        // the full-strength branch copies the pixels unchanged.
        if (blend < 256) {
            while (y1 >= 0 && y2 < bh && p1 >= 0 && (p2 >> 10) < sh) {
                *upper = mixColor(source[p1 >> 10], mixWith, blend);
                *lower = mixColor(source[p2 >> 10], mixWith, blend);
                p1 -= step;
                p2 += step;
                upper -= stride;
                lower += stride;
                --y1;
                ++y2;
            }
        } else {
            while (y1 >= 0 && y2 < bh && p1 >= 0 && (p2 >> 10) < sh) {
                *upper = source[p1 >> 10];
                *lower = source[p2 >> 10];
                p1 -= step;
                p2 += step;
                upper -= stride;
                lower += stride;
                --y1;
                ++y2;
            }
        }
    }

    // The rectangle always spans every row; only its columns tell what was covered.
    rect.setTop(0);
    rect.setBottom(bh - 1);
    return rect;
}

const QImage* NyCoverFlowSoftwareRenderer::slideSurface(int index)
{
    if (!scene || index < 0 || index >= scene->slides.size())
        return nullptr;
    NyPictureItem* item = scene->slides.at(index);
    const QPixmap* picture = item ? item->pixmap() : nullptr;

    if (!picture || picture->isNull()) {
        // A slide without picture keeps no surface of its own, so a picture that arrives later is
        // prepared afresh.
        preparedSurfaces.remove(index);
        surfaceOwners.remove(index);
        surfaceBytes.remove(index);
        if (!placeholder) {
            const int w = scene->slideWidth;
            const int h = scene->slideHeight;
            if (w <= 0 || h <= 0)
                return nullptr;
            QImage empty(w, h, QImage::Format_RGB32);
            QPainter painter(&empty);
            QLinearGradient gradient(w * 4 / 10, 0, w * 6 / 10, h);
            gradient.setColorAt(0, Qt::black);
            gradient.setColorAt(1, Qt::white);
            painter.fillRect(0, 0, w, h, gradient);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(64, 64, 64), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawRect(2, 2, w - 3, h - 3);
            painter.end();
            // Built once, with the background and reflection of that moment, and shared by every
            // slide without picture.
            placeholder = new QImage(makeSlideSurface(empty, w, h, background, scene->reflection));
        }
        return placeholder;
    }

    // A picture never goes back to none, so a surface made from this very
    // item is still its surface.
    if (surfaceOwners.value(index) == item) {
        // object() also marks the surface as the most recently used, which contains() does not.
        if (const QImage* cached = preparedSurfaces.object(index))
            return cached;
    }

    QImage surface =
        makeSlideSurface(picture->toImage(), scene->slideWidth, scene->slideHeight, background, scene->reflection);
    if (surface.isNull())
        return nullptr;
    auto* prepared = new QImage(std::move(surface));
    surfaceBytes.insert(index, prepared->sizeInBytes());
    // Cost 1 against the maximum of 100: once the cache is full, the insert evicts the least
    // recently used surface, and that surface's byte entry stays until it is overwritten or
    // dropped.
    preparedSurfaces.insert(index, prepared, 1);
    surfaceOwners.insert(index, item);
    return prepared;
}

QImage NyCoverFlowSoftwareRenderer::makeSlideSurface(const QImage& image, int w, int h, QRgb background,
                                                     int reflection)
{
    if (w <= 0 || h <= 0 || image.isNull())
        return QImage();
    // Stretched to exactly w x h regardless of the picture's proportions, and converted to RGB32
    // so that the copy helpers can read its pixels as QRgb.
    const QImage img = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);

    QImage surface(2 * h, w, QImage::Format_RGB32);
    surface.fill(background);
    // For h = 200: positions 0..65 are background, 66..265 the picture and 266..399 the
    // reflection; the blur over 200..399 also reaches the picture's last 66 positions.
    const int off = h / 3;
    copyPicture(surface, img, w, h, off);

    if (reflection != NyCoverFlowScene::NoReflection)
        copyReflection(surface, img, w, h, off, background);

    if (reflection == NyCoverFlowScene::BlurredReflection) {
        blur(surface, h, 2 * h - 1);
        // The blur ran over the picture's lower third too: put it back, so
        // that only the reflection stays soft.
        copyPicture(surface, img, w, h, off);
    }
    return surface;
}
