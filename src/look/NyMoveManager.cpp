/*
 * Owns the running moves: each is created here, and leaves the list when it is cancelled or
 * finished; it is then deleted later through the event loop.
 */
#include "look/NyMoveManager.h"

#include "look/NyMoveItem.h"

void NyMoveManager::moveWidget(QWidget* widget, int dx, int dy, int durationMs, int tickMs)
{
    moves.append(new NyMoveItem(widget, dx, dy, durationMs, tickMs));
}

void NyMoveManager::cancelMoves(QWidget* widget)
{
    for (int i = 0; i < moves.size();) {
        NyMoveItem* move = moves.at(i);
        if (move->getWidget() != widget) {
            ++i;
            continue;
        }
        // The index stays put after a removal, since the next move has taken this place.
        moves.removeAt(i);
        // Stopped now, not when the deferred delete comes: the widget may be
        // gone by then.
        move->cancel();
        move->deleteLater();
    }
}

void NyMoveManager::cancelAllMoves()
{
    for (NyMoveItem* move : std::as_const(moves)) {
        move->cancel();
        move->deleteLater();
    }
    moves.clear();
}

void NyMoveManager::onCleanItem()
{
    for (int i = 0; i < moves.size(); ++i) {
        NyMoveItem* move = moves.at(i);
        if (move->isFinished()) {
            moves.removeAt(i);
            // Deferred, because the call comes from inside that move's own end slot.
            move->deleteLater();
            return;
        }
    }
}
