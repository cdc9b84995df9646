#pragma once

// Shared by the benchmarks that watch the GUI thread: the longest stall
// (the largest gap between beats of a 1 ms timer), measured on the wall
// clock and in the processor time the GUI thread used during the gap. On a
// machine shared with other work the wall gap also counts the waits for a
// processor; the processor-time gap counts only the thread's own work.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>
#include <time.h>

namespace NyBench {

// Processor time of the calling thread, in nanoseconds.
inline qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Processor time of the whole process (every thread), in milliseconds.
inline double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class StallMeter : public QObject
{
public:
    StallMeter()
    {
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        connect(&beat, &QTimer::timeout, this, [this] { onBeat(); });
    }

    void start()
    {
        wall.invalidate();
        beat.start();
    }
    void stop()
    {
        onBeat();
        beat.stop();
    }
    void reset()
    {
        worstWallNs = 0;
        worstCpuNs = 0;
        wall.invalidate();
    }
    double wallMs() const { return worstWallNs / 1e6; }
    double cpuMs() const { return worstCpuNs / 1e6; }

private:
    void onBeat()
    {
        const qint64 cpu = threadCpuNs();
        if (wall.isValid()) {
            worstWallNs = std::max(worstWallNs, wall.nsecsElapsed());
            worstCpuNs = std::max(worstCpuNs, cpu - lastCpuNs);
        }
        wall.start();
        lastCpuNs = cpu;
    }

    QTimer beat;
    QElapsedTimer wall;
    qint64 lastCpuNs = 0;
    qint64 worstWallNs = 0;
    qint64 worstCpuNs = 0;
};

}
