/*
 * Steps a cover-flow row towards a target slide in 16.16 fixed point. moveTo picks a direction and
 * starts the repeating timer, whose timeouts (connected by the owner) call advance; halt stops it
 * on a whole slide. Each advance moves the position by a distance-dependent speed, renumbers the
 * scene's places when the centre slide changes, and rewrites the angle, x, depth and blend of
 * every place in the shared scene. Reaching the target halts the motion and calls placeAtRest.
 */
#include "contacts/coverflow/NyCoverFlowMotion.h"

#include "contacts/coverflow/NyCoverFlowFixedPoint.h"
#include "contacts/coverflow/NyCoverFlowScene.h"

#include <cstdlib>

namespace {

const int stepInterval = 30;
// Position units per slide: the upper 16 bits of currentPosition count slides, the lower 16 the
// way to the next one.
const int oneSlide = 65536;

}

NyCoverFlowMotion::NyCoverFlowMotion(NyCoverFlowScene* movedScene)
    : scene(movedScene)
{
    timer.setSingleShot(false);
    timer.setInterval(stepInterval);
}

void NyCoverFlowMotion::moveTo(int index)
{
    targetIndex = index;
    if (timer.isActive() || !scene)
        return;
    // An index equal to the current centre counts as rightwards; advance turns the direction round
    // when the target lies on the other side.
    movingDirection = index < scene->centrePlacement.slideIndex ? -1 : 1;
    timer.start(stepInterval);
}

void NyCoverFlowMotion::halt(int index)
{
    movingDirection = 0;
    targetIndex = index;
    currentPosition = index * oneSlide;
    timer.stop();
}

void NyCoverFlowMotion::advance()
{
    if (!timer.isActive() || movingDirection == 0 || !scene)
        return;

    // The speed follows a sine of the distance to the target: 512 on it,
    // 16944 one slide away, 33264 from two slides on (65536ths of a slide).
    const int distance = int(qMin<qint64>(std::llabs(qint64(currentPosition) - qint64(targetIndex) * oneSlide),
                                          2 * oneSlide));
    // The clamped distance of 0 to 2 slides becomes a phase of -256 to 256, a quarter turn either
    // side of 0 in 1024ths of a turn; half a slide away gives 1024 * -32768 / 262144 = -128.
    const int phase = (1024 * (distance - oneSlide)) / (4 * oneSlide);
    const int speed = 16896 + 16 * flowSin(phase);
    currentPosition += speed * movingDirection;

    // Moving left, the centre is the slide just above the position: at 3 * 65536 - 100 the shift
    // gives 2, and the added 1 keeps slide 3 centred; frac is then 65436, and rest and tick are
    // 100.
    const int index = (currentPosition >> 16) + (movingDirection < 0 ? 1 : 0);
    const int frac = currentPosition & 65535;
    const int rest = oneSlide - frac;
    const int tick = movingDirection < 0 ? rest : frac;
    const int ftick = (tick * 1024) >> 16;

    NyCoverFlowScene& s = *scene;
    if (index != s.centreIndex) {
        s.centreIndex = index;
        // A new centre drops the overshoot and restarts from that slide's whole position; the side
        // places are renumbered outwards from it.
        currentPosition = index * oneSlide;
        s.centrePlacement.slideIndex = index;
        for (int i = 0; i < s.leftPlacements.size(); ++i)
            s.leftPlacements[i].slideIndex = index - 1 - i;
        for (int i = 0; i < s.rightPlacements.size(); ++i)
            s.rightPlacements[i].slideIndex = index + 1 + i;
    }

    s.centrePlacement.angle = (movingDirection * tick * s.sideAngle) >> 16;
    s.centrePlacement.x = -movingDirection * flowMul(s.sideOffset, ftick);
    s.centrePlacement.depth = flowMul(s.sideDepth, ftick);

    // Checked right after the centre changes, so the row jumps to rest as soon as the target is
    // centred.
    if (s.centreIndex == targetIndex) {
        halt(targetIndex);
        s.placeAtRest();
        return;
    }

    for (int i = 0; i < s.leftPlacements.size(); ++i) {
        NyCoverFlowScene::SlidePlacement& p = s.leftPlacements[i];
        p.angle = s.sideAngle;
        // sideSpacing is whole pixels: times 1024 for the place's own offset, times ftick (already
        // in 1024ths) for the shift that follows the motion.
        p.x = -(s.sideOffset + s.sideSpacing * i * 1024 + movingDirection * s.sideSpacing * ftick);
        p.depth = s.sideDepth;
    }
    for (int i = 0; i < s.rightPlacements.size(); ++i) {
        NyCoverFlowScene::SlidePlacement& p = s.rightPlacements[i];
        p.angle = -s.sideAngle;
        p.x = s.sideOffset + s.sideSpacing * i * 1024 - movingDirection * s.sideSpacing * ftick;
        p.depth = s.sideDepth;
    }

    // The slide coming into the centre turns towards the viewer.
    if (movingDirection > 0) {
        if (!s.rightPlacements.isEmpty()) {
            const int f = (rest * 1024) >> 16;
            NyCoverFlowScene::SlidePlacement& p = s.rightPlacements[0];
            p.angle = (-(rest * s.sideAngle)) >> 16;
            p.x = flowMul(s.sideOffset, f);
            p.depth = flowMul(s.sideDepth, f);
        }
    } else if (!s.leftPlacements.isEmpty()) {
        // frac >> 6 equals (frac * 1024) >> 16, the same 1024ths scale used on the right.
        const int f = frac >> 6;
        NyCoverFlowScene::SlidePlacement& p = s.leftPlacements[0];
        p.angle = (frac * s.sideAngle) >> 16;
        p.x = -flowMul(s.sideOffset, f);
        p.depth = flowMul(s.sideDepth, f);
    }

    if (targetIndex < index && movingDirection > 0)
        movingDirection = -1;
    if (targetIndex > index && movingDirection < 0)
        movingDirection = 1;

    // The outermost places fade in on the side the row moves towards and out
    // on the other.
    const bool movingRight = movingDirection > 0;
    // With frac 32768 moving right, half is 64: left places n-2 and n-3 blend at 64 and 192, and
    // right places m-1 and m-2 at 64 and 192.
    const int fade = frac >> 8;
    const int half = fade / 2;
    const int n = int(s.leftPlacements.size());
    for (int i = 0; i < n; ++i) {
        int blend = 256;
        if (i == n - 1)
            blend = movingRight ? 0 : 128 - half;
        else if (i == n - 2)
            blend = movingRight ? 128 - half : 256 - half;
        else if (i == n - 3)
            blend = movingRight ? 256 - half : 256;
        s.leftPlacements[i].blend = blend;
    }
    const int m = int(s.rightPlacements.size());
    for (int i = 0; i < m; ++i) {
        int blend = 256;
        if (i == m - 1)
            blend = movingRight ? half : 0;
        else if (i == m - 2)
            blend = movingRight ? 128 + half : half;
        else if (i == m - 3)
            blend = movingRight ? 256 : 128 + half;
        s.rightPlacements[i].blend = blend;
    }
}
