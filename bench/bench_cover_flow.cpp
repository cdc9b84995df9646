// Figures of the cover flow: render time of an 800 x 400 flow showing 17
// slides, at rest and during 15-slide moves, and the memory of 100 prepared
// slide surfaces against their pixel count.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "contacts/coverflow/NyCoverFlow.h"
#include "contacts/coverflow/NyCoverFlowScene.h"
#include "contacts/coverflow/NyCoverFlowSoftwareRenderer.h"
#include "look/NyPictureItem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

// Flow size. In surfaceMemory the slides are half its height on each side, 200 × 200.
const QSize flowSize(800, 400);
// Starting from centre 20, fifteen moves of 15 reach 20 + 15 × 15 = 245 if each move ends on its
// target. That is below 300, so no move meets the slide-count check.
const int slideTotal = 300;
const int moveLength = 15;

// A 96 x 96 photo-like picture, different for every index.
QImage portrait(int i)
{
    // The background hue is (i × 47) mod 360 and the figure's hue is 180° from it (for i = 8: 16
    // and 196). The index is drawn in the top-right corner, so no two pictures are alike.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 47) % 360, 90, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((i * 47 + 180) % 360, 200, 160));
    painter.drawEllipse(QRect(28, 14, 40, 40));
    painter.drawRoundedRect(QRect(16, 58, 64, 50), 20, 20);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 92, 24), Qt::AlignRight | Qt::AlignTop, QString::number(i));
    return image;
}

struct Figures {
    double median = 0;
    double worst = 0;
    int frames = 0;
};

// Sorts its own copy. For even counts the median is the upper middle value: with 200 samples it is
// index 100. An empty list gives all zeros.
Figures summarise(std::vector<double> samples)
{
    Figures f;
    if (samples.empty())
        return f;
    std::sort(samples.begin(), samples.end());
    f.frames = int(samples.size());
    f.median = samples[samples.size() / 2];
    f.worst = samples.back();
    return f;
}

// Processor time of the calling thread only, so a frame's cpu figure leaves out the time other
// processes had the processor.
double threadMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall-clock time and the GUI thread's own processor time of one frame.
struct Frame {
    double wall;
    double cpu;
};

// One frame as the widget shows it: a step of the motion when asked, the
// render, then the paint.
Frame timedFrame(NyCoverFlow& flow, bool step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadMilliseconds();
    if (step)
        QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
    flow.render();
    // repaint() paints at once rather than scheduling a paint, so the measured time includes the
    // paint itself.
    flow.repaint();
    return Frame{ double(clock.nsecsElapsed()) / 1e6, threadMilliseconds() - cpuStart };
}

void report(const char* what, const std::vector<Frame>& frames)
{
    std::vector<double> wall, cpu;
    for (const Frame& f : frames) {
        wall.push_back(f.wall);
        cpu.push_back(f.cpu);
    }
    const Figures w = summarise(wall);
    const Figures c = summarise(cpu);
    std::printf("  %s (%d frames): median %.2f ms, worst %.2f ms; processor time median %.2f ms, worst %.2f ms\n",
                what, w.frames, w.median, w.worst, c.median, c.worst);
}

long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is resident pages. Multiplying by the page size in KiB gives
    // kilobytes: with 4,096-byte pages, pages × 4. If the file cannot be read, the result is 0.
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void runFlow(const QStringList& paths, int reflection, const char* name)
{
    NyCoverFlow flow;
    flow.resize(flowSize);
    flow.setBackgroundColor(QColor(24, 28, 36));
    flow.setReflectionEffect(NyCoverFlowScene::NoReflection);
    for (const QString& path : paths)
        flow.addSlide(path);
    flow.setCenterIndex(20);
    flow.show();
    // Lets the show and its first layout and paint happen before anything is timed.
    QCoreApplication::processEvents();

    // A new reflection setting drops the prepared surfaces: the next frame
    // makes the 17 visible ones again.
    flow.setReflectionEffect(reflection);
    const Frame first = timedFrame(flow, false);

    std::vector<Frame> rest;
    for (int i = 0; i < 200; ++i)
        rest.push_back(timedFrame(flow, false));

    // Moves of 15 slides, each into slides not drawn before.
    std::vector<Frame> moving;
    for (int move = 0; move < 15; ++move) {
        const int target = flow.centerIndex() + moveLength;
        if (target >= flow.slideCount())
            break;
        flow.showSlide(target);
        // Caps each move at 1,000 frames, so a motion that never reports itself stopped still ends
        // the loop.
        int guard = 0;
        while (flow.isMoving() && guard++ < 1000)
            moving.push_back(timedFrame(flow, true));
    }

    std::printf("%s reflection, 800 x 400, 17 slides visible (200 x 200 slides)\n", name);
    std::printf("  first frame, 17 surfaces made: %.2f ms (processor time %.2f ms)\n", first.wall, first.cpu);
    report("at rest", rest);
    report("15-slide moves", moving);
}

void surfaceMemory(const QStringList& paths)
{
    // The renderer draws into a plain widget with a scene built by hand, not into a cover flow.
    QWidget widget;
    widget.resize(flowSize);
    NyCoverFlowScene scene;
    scene.slideWidth = flowSize.height() / 2;
    scene.slideHeight = flowSize.height() / 2;
    scene.reflection = NyCoverFlowScene::PlainReflection;
    scene.recomputeGeometry();
    scene.placeAtRest();
    for (int i = 0; i < 100; ++i)
        scene.slides.append(new NyPictureItem(QPixmap(paths.at(i)), QSize(0, 0), Qt::KeepAspectRatio, true, false));
    NyCoverFlowSoftwareRenderer renderer;
    renderer.setScene(&scene);
    renderer.setWidget(&widget);
    renderer.init();
    renderer.frame();
    // The cache is cleared after one frame, so the resident growth and the time below count only
    // the 100 surfaces that slideSurface makes.
    renderer.clearCache();

    const long before = residentKilobytes();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 100; ++i)
        renderer.slideSurface(i);
    const double making = double(clock.nsecsElapsed()) / 1e6;
    const long after = residentKilobytes();

    // 100 surfaces × 2 × 200 × 200 = 8,000,000 pixels. This is the divisor of the bytes-per-pixel
    // figure, which would be 4 for 32-bit pixels held with no overhead.
    const qint64 pixels = qint64(100) * 2 * scene.slideHeight * scene.slideWidth;
    std::printf("surface cache: %d surfaces of %d x %d, %lld pixels\n", renderer.preparedSurfaceCount(),
                2 * scene.slideHeight, scene.slideWidth, static_cast<long long>(pixels));
    std::printf("  held: %.1f MB (%.2f bytes per pixel); resident memory grew by %.1f MB\n",
                double(renderer.preparedSurfaceBytes()) / 1048576.0, double(renderer.preparedSurfaceBytes()) / pixels,
                double(after - before) / 1024.0);
    std::printf("  making them took %.1f ms (%.2f ms each, plain reflection)\n", making, making / 100);

    // What the machine charges for memory touched the first time, which
    // every newly prepared surface pays.
    std::vector<QImage> fresh;
    clock.restart();
    for (int i = 0; i < 20; ++i) {
        // Each image stays in the vector until the function returns, so no image's memory is freed
        // before the next one is made. fill() writes every pixel, which touches every page.
        fresh.emplace_back(2 * scene.slideHeight, scene.slideWidth, QImage::Format_RGB32);
        fresh.back().fill(0u);
    }
    std::printf("  a new surface's memory touched the first time: %.2f ms\n", double(clock.nsecsElapsed()) / 1e6 / 20);

    const QImage picture = QImage(paths.at(0)).convertToFormat(QImage::Format_RGB32);
    // Settings are passed as plain integers: the report names 1 plain and 2 blurred.
    for (int setting : { 1, 2 }) {
        clock.restart();
        for (int i = 0; i < 20; ++i)
            NyCoverFlowSoftwareRenderer::makeSlideSurface(picture, 200, 200, 0, setting);
        std::printf("  one surface with %s reflection: %.2f ms\n", setting == 1 ? "plain" : "blurred",
                    double(clock.nsecsElapsed()) / 1e6 / 20);
    }
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();

    QDir().mkpath(QStringLiteral("pictures"));
    QStringList paths;
    // All 300 pictures are written as PNG files to the work folder's pictures folder. Both flows
    // load every one; surfaceMemory uses the first 100.
    for (int i = 0; i < slideTotal; ++i) {
        const QString path = QStringLiteral("pictures/p%1.png").arg(i);
        portrait(i).save(path, "PNG");
        paths.append(path);
    }

    // Each runFlow builds its own flow and destroys it on return, so the blurred run starts with
    // no surfaces from the plain one.
    runFlow(paths, NyCoverFlowScene::PlainReflection, "plain");
    runFlow(paths, NyCoverFlowScene::BlurredReflection, "blurred");
    surfaceMemory(paths);
    NyBench::printNoTarget();
    return 0;
}
