#pragma once

// Shared by the benchmarks that watch the GUI thread: the longest stall
// (the largest gap between beats of a 1 ms timer), measured on the wall
// clock and in the processor time the GUI thread used during the gap. On a
// machine shared with other work the wall gap also counts the waits for a
// processor; the processor-time gap counts only the thread's own work.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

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

// Processor time of each thread of the process by thread id, in
// milliseconds (from /proc/self/task, in clock ticks of 10 ms).
inline QMap<QString, double> threadCpuMs()
{
    QMap<QString, double> times;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the command's closing bracket: state is field 3, utime 14, stime 15.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            times.insert(task, (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / ticks);
    }
    return times;
}

// The largest processor time a single thread used since the snapshot.
inline double busiestThreadMs(const QMap<QString, double>& before)
{
    double busiest = 0;
    const QMap<QString, double> now = threadCpuMs();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        busiest = std::max(busiest, it.value() - before.value(it.key(), 0.0));
    return busiest;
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
    // A beat now: the next gap is counted from here, so a call made right
    // after counts as the stall it is.
    void mark() { onBeat(); }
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
