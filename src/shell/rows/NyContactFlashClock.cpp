/*
 * Queues each flash with its end time on an elapsed clock and arms one single-shot timer for the
 * earliest end. Every flash adds the same duration, so pushing at the back keeps the queue sorted,
 * and expiry only ever pops from the front.
 */
#include "shell/rows/NyContactFlashClock.h"

#include "shell/rows/NyContactItem.h"

NyContactFlashClock::NyContactFlashClock(int ms)
    : flashMs(ms)
{
    time.start();
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &NyContactFlashClock::onTimeout);
}

NyContactFlashClock::~NyContactFlashClock()
{
    timer.stop();
}

qint64 NyContactFlashClock::flash(NyContactItem* row)
{
    const qint64 now = time.elapsed();
    const qint64 end = now + flashMs;
    flashes.push_back(Flash { row, end });
    // A running timer is already set for an earlier end, so only an idle clock needs arming.
    if (!timer.isActive())
        schedule(now);
    return end;
}

void NyContactFlashClock::clear()
{
    timer.stop();
    flashes.clear();
}

void NyContactFlashClock::schedule(qint64 now)
{
    if (flashes.empty())
        return;
    // An end that has already passed gives a wait of 0.
    timer.start(int(qMax<qint64>(0, flashes.front().end - now)));
}

void NyContactFlashClock::onTimeout()
{
    const qint64 now = time.elapsed();
    while (!flashes.empty() && flashes.front().end <= now) {
        const Flash done = flashes.front();
        flashes.pop_front();
        // A row flashed again since keeps its colour until its later end;
        // a row that went is skipped.
        auto* row = static_cast<NyContactItem*>(done.row.data());
        // For example, with flashes ending at 500 and 900 for one row, at 500 the row's end reads
        // 900, so the row keeps its colour.
        if (row && row->flashEndsAt() == done.end)
            row->onColorTimeout();
    }
    schedule(now);
}
