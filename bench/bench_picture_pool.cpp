// Pools 1,000 distinct 96 by 96 pictures and asks each for three sizes, the
// way cards, rows and pop-ups show the same photos; prints the time and the
// peak memory of the process.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "look/NyPictureItem.h"
#include "look/NyPicturePool.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const int pictures = 1000;
const QSize sizes[] = { QSize(32, 32), QSize(48, 48), QSize(64, 64) };

// A photo-like picture: a soft gradient with a few shapes and some grain.
QImage makePicture(int seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 1u);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    gradient.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 120));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 180, 200, 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(96), random.bounded(96)), 10 + random.bounded(20),
                            10 + random.bounded(20));
    }
    painter.end();
    for (int i = 0; i < 300; ++i) {
        const int x = random.bounded(96), y = random.bounded(96);
        image.setPixel(x, y, image.pixel(x, y) ^ 0x000f0f0f);
    }
    return image;
}

// Processor time of the whole process: on a busy machine the wall time
// also counts the time spent waiting for a processor.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    // As in the program, tracing is off once the pool exists.
    NyLog::instance()->enabled = false;
    QDir().mkpath(QStringLiteral("nyData/nyTemp/nyPixmap"));
    QDir().mkpath(QStringLiteral("photos"));

    // The photos exist on disk before the run, as identity and contact photos do.
    QVector<QString> paths;
    for (int i = 0; i < pictures; ++i) {
        paths.append(QStringLiteral("photos/%1.png").arg(i));
        makePicture(i).save(paths.last(), "PNG");
    }
    const long before = peakMegabytes();

    std::vector<std::unique_ptr<NyPictureItem>> items;
    items.reserve(pictures * 3);
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuMilliseconds();
    int shown = 0;
    for (int i = 0; i < pictures; ++i) {
        for (const QSize& size : sizes) {
            auto item = std::make_unique<NyPictureItem>(paths.at(i), QSize(0, 0), Qt::KeepAspectRatio, true, false);
            item->setSize(size, Qt::KeepAspectRatio);
            const QPixmap* pixmap = item->pixmap();
            shown += pixmap && pixmap->size() == size;
            items.push_back(std::move(item));
        }
    }
    const double fromFiles = timer.nsecsElapsed() / 1e6;
    const double fromFilesCpu = cpuMilliseconds() - cpu;

    // Pictures that arrive as pixmaps (received photos) have no file of
    // their own; drawing them is not the pool's work and is not timed.
    QVector<QPixmap> arrived;
    for (int i = 0; i < pictures; ++i)
        arrived.append(QPixmap::fromImage(makePicture(pictures + i)));
    std::vector<std::unique_ptr<NyPictureItem>> received;
    received.reserve(pictures * 3);
    timer.restart();
    cpu = cpuMilliseconds();
    for (int i = 0; i < pictures; ++i) {
        const QPixmap& pixmap = arrived.at(i);
        for (const QSize& size : sizes) {
            auto item = std::make_unique<NyPictureItem>(pixmap, QSize(0, 0), Qt::KeepAspectRatio, true, false);
            item->setSize(size, Qt::KeepAspectRatio);
            const QPixmap* scaled = item->pixmap();
            shown += scaled && scaled->size() == size;
            received.push_back(std::move(item));
        }
    }
    const double fromPixmaps = timer.nsecsElapsed() / 1e6;
    const double fromPixmapsCpu = cpuMilliseconds() - cpu;

    NyPicturePool* pool = NyPicturePool::instance();
    printf("pictures: %d of 96x96, sizes 32, 48 and 64, %d copies shown of %d\n", pictures * 2, shown,
           pictures * 6);
    printf("from files:   %.1f ms wall, %.1f ms processor, for %d pictures (target < 1000 ms)\n", fromFiles,
           fromFilesCpu, pictures);
    printf("from pixmaps: %.1f ms wall, %.1f ms processor, for %d pictures; %u temporary names, %d files written "
           "(no target)\n",
           fromPixmaps, fromPixmapsCpu, pictures, pool->tempCounter,
           int(QDir(QStringLiteral("nyData/nyTemp/nyPixmap")).entryList(QDir::Files).size()));
    printf("scaled copies held: %d; keys known: %d\n", pool->scaledCopyCount(), pool->knownPictureCount());
    const long peak = peakMegabytes();
    printf("peak memory: %ld MB (%ld MB before pooling; target < 150 MB)\n", peak, before);
    items.clear();
    received.clear();
    NyPicturePool::kill();
    if (shown != pictures * 6)
        return 1;
    NyBench::printVerdict(fromFiles < 1000.0 && peak < 150);
    return 0;
}
