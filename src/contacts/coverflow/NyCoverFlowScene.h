#pragma once

#include <QRgb>
#include <QVector>

class NyPictureItem;

// What a cover flow shows: the slides with their size, background and
// reflection, and where each of the seventeen visible places stands. The
// widget writes the settings, the motion moves the places and the renderer
// reads them; this is plain data shared by the three.
class NyCoverFlowScene
{
public:
    // One place in the row. Lengths carry 10 fraction bits, angles are
    // 1024ths of a turn, a blend runs from 0 (not drawn) to 256 (fully drawn).
    struct SlidePlacement {
        // May lie outside the list: nothing is drawn there then.
        int slideIndex = 0;
        // Left side positive, right side negative, 0 facing the viewer.
        int angle = 0;
        // Offset of the slide's centre from the middle of the view.
        int x = 0;
        // Distance behind the plane of a centred slide.
        int depth = 0;
        int blend = 256;
    };

    enum Reflection { NoReflection = 0, PlainReflection = 1, BlurredReflection = 2 };

    NyCoverFlowScene();
    ~NyCoverFlowScene();
    NyCoverFlowScene(const NyCoverFlowScene&) = delete;
    NyCoverFlowScene& operator=(const NyCoverFlowScene&) = delete;

    // The side slides' angle, spacing, offset and depth from the slide width.
    void recomputeGeometry();
    // Every place for a row standing still around centreIndex.
    void placeAtRest();

    int slideCount() const { return int(slides.size()); }

    QRgb background = 0;
    int slideWidth = 150;
    int slideHeight = 200;
    int reflection = BlurredReflection;
    // In display order, index 0 leftmost; the scene owns the items.
    QVector<NyPictureItem*> slides;
    int sideAngle = 0;
    // Whole pixels between neighbouring side slides.
    int sideSpacing = 0;
    int sideOffset = 0;
    int sideDepth = 0;
    SlidePlacement centrePlacement;
    // Nearest first; eight entries each once placed at rest.
    QVector<SlidePlacement> leftPlacements;
    QVector<SlidePlacement> rightPlacements;
    int centreIndex = 0;
};
