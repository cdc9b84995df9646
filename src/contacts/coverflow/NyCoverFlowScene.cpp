#include "contacts/coverflow/NyCoverFlowScene.h"

#include "contacts/coverflow/NyCoverFlowFixedPoint.h"
#include "look/NyPictureItem.h"

namespace {

// Places on each side of the centre: six fully drawn, a seventh at half
// strength and an eighth invisible, ready to fade in.
const int sidePlaces = 8;

}

NyCoverFlowScene::NyCoverFlowScene() = default;

NyCoverFlowScene::~NyCoverFlowScene()
{
    qDeleteAll(slides);
}

void NyCoverFlowScene::recomputeGeometry()
{
    const int w = slideWidth;
    const int halfWidth = w / 2;
    sideAngle = 199;
    // (w / 2) * (1024 - flowCos(199)) + floor(w / 1.2 * 1024), the second term
    // in its exact integer form floor(2560 * w / 3), so that no floating-point
    // rounding moves a slide by one unit on some machine.
    sideOffset = halfWidth * (1024 - flowCos(sideAngle)) + int(qint64(2560) * w / 3);
    sideDepth = w * 256 + halfWidth * flowSin(sideAngle);
    sideSpacing = 40;
}

void NyCoverFlowScene::placeAtRest()
{
    centrePlacement.slideIndex = centreIndex;
    centrePlacement.angle = 0;
    centrePlacement.x = 0;
    centrePlacement.depth = 0;
    centrePlacement.blend = 256;

    leftPlacements.resize(sidePlaces);
    rightPlacements.resize(sidePlaces);
    for (int i = 0; i < sidePlaces; ++i) {
        const int blend = i == sidePlaces - 1 ? 0 : i == sidePlaces - 2 ? 128 : 256;
        const int x = sideOffset + sideSpacing * i * 1024;

        SlidePlacement& left = leftPlacements[i];
        left.slideIndex = centreIndex - 1 - i;
        left.angle = sideAngle;
        left.x = -x;
        left.depth = sideDepth;
        left.blend = blend;

        SlidePlacement& right = rightPlacements[i];
        right.slideIndex = centreIndex + 1 + i;
        right.angle = -sideAngle;
        right.x = x;
        right.depth = sideDepth;
        right.blend = blend;
    }
}
