#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QVector>

class NyMoveItem;
class QWidget;

// Runs widget slides (toasts sliding in and moving up). Owns the running
// moves; never destroyed.
class NyMoveManager : public QObject, public NySingleton<NyMoveManager>
{
    Q_OBJECT
public:
    // Starts at once; moves of one widget add up, each relative to where the widget is.
    void moveWidget(QWidget* widget, int dx, int dy, int durationMs, int tickMs);
    // Stops every move of the widget where it is. Call it before the widget goes.
    void cancelMoves(QWidget* widget);
    void cancelAllMoves();

    const QVector<NyMoveItem*>& getMoves() const { return moves; }

public Q_SLOTS:
    // Releases the first finished move; each finished move calls it for itself.
    void onCleanItem();

private:
    QVector<NyMoveItem*> moves;
};
