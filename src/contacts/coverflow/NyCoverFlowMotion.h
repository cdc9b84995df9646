#pragma once

#include <QTimer>

class NyCoverFlowScene;

// Moves a cover flow's row from slide to slide on a 30-ms timer: about half
// a slide per step while two or more slides away, braking over the last
// one. Every step recomputes the scene's places.
class NyCoverFlowMotion
{
public:
    explicit NyCoverFlowMotion(NyCoverFlowScene* scene = nullptr);
    NyCoverFlowMotion(const NyCoverFlowMotion&) = delete;
    NyCoverFlowMotion& operator=(const NyCoverFlowMotion&) = delete;

    void setScene(NyCoverFlowScene* movedScene) { scene = movedScene; }
    // Starts towards the index from rest; while running, only changes where
    // the motion ends (a step turns it round when needed).
    void moveTo(int index);
    // Stops at once, standing on the index.
    void halt(int index);
    // One step of the motion; nothing while it does not run.
    void advance();

    bool isRunning() const { return timer.isActive(); }
    int target() const { return targetIndex; }
    void setTarget(int index) { targetIndex = index; }
    // -1 towards lower indices, +1 towards higher ones, 0 at rest.
    int direction() const { return movingDirection; }
    // Slide index times 65536 plus the progress towards the next slide.
    int position() const { return currentPosition; }
    // Its timeout() drives the steps; the owner connects it.
    QTimer* stepTimer() { return &timer; }

private:
    NyCoverFlowScene* scene;
    int targetIndex = 0;
    int movingDirection = 0;
    int currentPosition = 0;
    QTimer timer;
};
