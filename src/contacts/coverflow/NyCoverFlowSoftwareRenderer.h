#pragma once

#include "contacts/coverflow/NyCoverFlowAbstractRenderer.h"
#include "contacts/coverflow/NyCoverFlowScene.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QVector>

class NyPictureItem;

// Draws a cover flow into an RGB32 frame the size of the widget, column by
// column: each column casts a ray against the slides' planes and copies one
// scanline of a prepared slide surface, scaled by the distance, up and down
// from the middle row.
//
// A slide surface is the picture at the slide size stored turned a quarter
// (2h wide, w high), so that one slide column is one scanline: the first h/3
// positions of a row are background, then the picture's column, then its
// reflection. Surfaces are cached by slide index, at most 100 of them.
class NyCoverFlowSoftwareRenderer : public NyCoverFlowAbstractRenderer
{
public:
    NyCoverFlowSoftwareRenderer();
    ~NyCoverFlowSoftwareRenderer() override;

    void init() override;
    void paint() override;
    void clearCache() override;

    // The frame brought up to date as a paint would (size, colours, render
    // when dirty), without drawing it anywhere.
    const QImage& frame();
    // One fixed-point ray slope per buffer column.
    const QVector<int>& slopes() const { return columnSlopes; }
    // The surface of a slide, prepared on need; the placeholder for a slide
    // without picture; none for an index outside the list. Valid until the
    // next surface is prepared or the cache is dropped.
    const QImage* slideSurface(int index);
    bool hasPreparedSurface(int index) const { return preparedSurfaces.contains(index); }
    int preparedSurfaceCount() const { return int(preparedSurfaces.size()); }
    // Bytes held by the prepared surfaces.
    qint64 preparedSurfaceBytes() const;

    // The surface of a picture scaled to w x h, with the reflection setting
    // of the scene (0 none, 1 plain, 2 blurred); null for an empty size.
    static QImage makeSlideSurface(const QImage& image, int w, int h, QRgb background, int reflection);
    // c1 blended over c2: 256 gives c1, 0 gives c2; always opaque.
    static QRgb mixColor(QRgb c1, QRgb c2, int blend);

private:
    void redraw();
    void drawAllSlides();
    // Draws one slide within the columns col1 to col2 (a negative col2 means
    // up to the right edge) and returns the columns it covered.
    QRect drawSlide(const NyCoverFlowScene::SlidePlacement& placement, int col1, int col2);
    void dropSurfaces();

    QSize bufferSize;
    QRgb background = 0;
    // -1 until the first paint, which therefore always starts afresh.
    int reflection = -1;
    QImage buffer;
    QVector<int> columnSlopes;
    // The surface of a slide without picture; kept until the next init.
    QImage* placeholder = nullptr;
    QCache<int, QImage> preparedSurfaces;
    // The item each cached surface was made from: a slide that moved to
    // another index, or another item at an index, gets a new surface.
    QHash<int, NyPictureItem*> surfaceOwners;
    // Bytes of the surface last made for each index, so that the memory
    // held can be told without touching the cache's order of use.
    QHash<int, qint64> surfaceBytes;
};
