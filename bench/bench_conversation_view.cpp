// Figures of a conversation's message view: a view of 251 rows receives
// 1,000 messages (400 in quick mode) from its conversation as fast as the
// GUI thread takes them, with the global tick typing them out as the program
// does.
//  - from the conversation's message signal to the new row measured by the
//    model, and to the next paint of the view after it;
//  - the longest stall of the GUI thread meanwhile (the largest gap between
//    beats of a 1 ms timer);
//  - frame time while the full view is scrolled from top to bottom once the
//    text is typed out;
//  - heap memory per row (the rows with their documents, against the same
//    program without the view).
// Stalls and frames are printed in wall-clock time and in processor time of
// the GUI thread: on a machine busy with other work only the second is the
// program's own.
// Targets: median under 2 ms, no stall over 50 ms, frames under 8 ms.
#include "NyBenchMode.h"
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "app/NyGlobalController.h"
#include "look/NySmileyController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyMessageModel.h"
#include "shell/NyvoraWindow.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// Quick mode delivers 400: still past the view's 251 rows.
const int messageCount = NyBench::quick() ? 400 : 1000;

// Nine in the morning of a fixed day, in milliseconds since the epoch.
qint64 simulated = QDateTime(QDate(2024, 3, 1), QTime(9, 0)).toMSecsSinceEpoch();

// Seven seconds pass between two messages, so a time row comes every few.
qint64 simulatedClock()
{
    return simulated;
}

// Processor time of the GUI thread: on a busy machine the wall-clock gaps
// also hold the time other processes had the processor.
qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// Texts of several lengths, some with smileys, one in ten a "/me" action.
QString textOf(int i)
{
    static const QStringList words = { QStringLiteral("hello"), QStringLiteral("are"), QStringLiteral("you"),
                                       QStringLiteral("coming"), QStringLiteral("tonight"), QStringLiteral(":-)"),
                                       QStringLiteral("the"), QStringLiteral("train"), QStringLiteral("is"),
                                       QStringLiteral("late"), QStringLiteral(";-)"), QStringLiteral("again") };
    QStringList text;
    const int length = 3 + (i * 7) % 25;
    for (int w = 0; w < length; ++w)
        text.append(words.at((i + w * 5) % words.size()));
    QString joined = text.join(QLatin1Char(' '));
    if (i % 10 == 9)
        joined.prepend(QStringLiteral("/me "));
    return joined;
}

// Paints of the view's viewport, with their times.
class PaintWatch : public QObject
{
public:
    QElapsedTimer* clock = nullptr;
    qint64 lastPaintNs = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            lastPaintNs = clock->nsecsElapsed();
        return false;
    }
};

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();

    NyModelFixture::prepare();
    NySmileyController::instance()->Creating();
    NyServiceTest::startViews();
    NyGlobalController::instance();
    NyMessageModel::clock = &simulatedClock;
    auto identity = std::make_unique<NyMasterUser>();
    identity->setColor(QColor(58, 177, 222));
    auto account = std::make_unique<NyTestAccount>(identity.get());
    NyvoraWindow conversationWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
    NyConversationController::instance()->setConversationWindow(&conversationWindow);
    NyConversation* conversation =
        NyConversationController::instance()->OpenConversation(account.get(), QStringLiteral("bob@localhost"));
    NyContactUser* bob = conversation->getContact();
    bob->setColor(QColor(250, 200, 40));

    QElapsedTimer clock;
    clock.start();
    qint64 signalNs = 0;
    // Connected before the view's model, so it runs first on each message.
    QObject::connect(conversation, &NyConversation::convMessageAdded, &app,
                     [&](NyContactUser&, const NySafeHtml&, convMessageType) { signalNs = clock.nsecsElapsed(); });

    // The messages the conversation will send, made beforehand.
    std::vector<QString> texts;
    std::vector<convMessageType> kinds;
    for (int i = 0; i < messageCount; ++i) {
        const bool sent = i % 5 == 4;
        texts.push_back(sent ? identity->formatMessage(textOf(i)) : bob->formatMessage(textOf(i)));
        kinds.push_back(i % 97 == 50 ? CONV_MESSAGE_SYSTEM : sent ? CONV_MESSAGE_SENT : CONV_MESSAGE_RECEIVED);
        if (kinds.back() == CONV_MESSAGE_SYSTEM)
            texts.back() = QStringLiteral("bob@localhost is now <b>away</b>");
    }

    const size_t heapBefore = heapInUse();

    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(420, 600);
    auto* view = new NyConversationView_widget(conversation);
    QPointer<NyConversationView_widget> viewAlive = view;
    area.setWidget(view);
    area.show();
    PaintWatch paints;
    paints.clock = &clock;
    view->viewport()->installEventFilter(&paints);
    NyConversationModel* model = view->conversationModel();
    QApplication::processEvents();

    // Beats of 1 ms: the largest gap between two is the longest stall.
    qint64 lastBeat = clock.nsecsElapsed();
    qint64 lastBeatCpu = threadCpuNs();
    qint64 longestGap = 0;
    qint64 longestGapCpu = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 at = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        longestGap = std::max(longestGap, at - lastBeat);
        longestGapCpu = std::max(longestGapCpu, cpu - lastBeatCpu);
        lastBeat = at;
        lastBeatCpu = cpu;
    });

    std::vector<double> toRow;
    std::vector<double> toPaint;
    std::vector<qint64> pendingSignals;
    int delivered = 0;
    QEventLoop loop;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        // A paint since a message came: that message reached the screen.
        for (qint64 at : pendingSignals)
            if (paints.lastPaintNs > at)
                toPaint.push_back(double(paints.lastPaintNs - at) / 1e6);
        pendingSignals.erase(std::remove_if(pendingSignals.begin(), pendingSignals.end(),
                                            [&](qint64 at) { return paints.lastPaintNs > at; }),
                             pendingSignals.end());
        if (delivered == messageCount) {
            if (pendingSignals.empty())
                loop.quit();
            return;
        }
        simulated += 7000;
        conversation->addMessage(QStringLiteral("bob"), texts[size_t(delivered)], kinds[size_t(delivered)]);
        const qint64 measured = clock.nsecsElapsed();
        toRow.push_back(double(measured - signalNs) / 1e6);
        pendingSignals.push_back(signalNs);
        ++delivered;
    });
    const qint64 deliveryStart = clock.nsecsElapsed();
    lastBeat = deliveryStart;
    lastBeatCpu = threadCpuNs();
    beat.start(1);
    feeder.start();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    const double deliveryMs = double(clock.nsecsElapsed() - deliveryStart) / 1e6;
    const double stallDuring = double(longestGap) / 1e6;
    const double stallDuringCpu = double(longestGapCpu) / 1e6;
    feeder.stop();

    // Typing out what is still being typed, with the stalls it causes.
    longestGap = 0;
    longestGapCpu = 0;
    lastBeat = clock.nsecsElapsed();
    lastBeatCpu = threadCpuNs();
    const auto typing = [&] {
        for (NyBaseItem* row : std::as_const(model->items)) {
            if (auto* m = qobject_cast<NyMessageItem*>(row); m && m->text().isTyping())
                return true;
            if (auto* info = qobject_cast<NyInfoItem*>(row); info && info->text().isTyping())
                return true;
        }
        return false;
    };
    QElapsedTimer typingTime;
    typingTime.start();
    while (typing() && typingTime.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double stallTyping = double(longestGap) / 1e6;
    const double stallTypingCpu = double(longestGapCpu) / 1e6;
    beat.stop();

    // Scrolling the whole view, one paint per step.
    QApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    std::vector<double> frames;
    std::vector<double> framesCpu;
    for (int y = 0; y <= bar->maximum(); y += 40) {
        bar->setValue(y);
        QElapsedTimer frame;
        frame.start();
        const qint64 cpu = threadCpuNs();
        area.viewport()->repaint();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        framesCpu.push_back(double(threadCpuNs() - cpu) / 1e6);
    }

    const int rows = model->count();
    const int total = model->totalHeight;
    int measured = 0;
    for (NyBaseItem* row : std::as_const(model->items))
        measured += row->isHidden() ? 0 : row->heightForWidth(view->width());
    const size_t heapWith = heapInUse();
    const long residentWith = residentKb();
    area.takeWidget();
    delete view;
    NyTest::flushDeletes();
    QApplication::processEvents();
    NyTest::flushDeletes();
    const size_t heapAfter = heapInUse();

    std::printf("conversation view, 420x600, %d messages (one in five sent, one in ten an action, some system lines)\n",
                messageCount);
    std::printf("rows at the end: %d (target at most 251), content height %d px (the rows measure %d px at the "
                "view's width of %d px), delivery took %.0f ms\n",
                rows, total, measured, view->width(), deliveryMs);
    std::printf("message signal to row measured: median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms  target "
                "median < 2 ms\n",
                percentile(toRow, 0.5), percentile(toRow, 0.99), percentile(toRow, 1.0));
    std::printf("message signal to the view painted: median %.3f ms, 99th percentile %.3f ms (%zu messages)\n",
                percentile(toPaint, 0.5), percentile(toPaint, 0.99), toPaint.size());
    std::printf("longest GUI stall: %.1f ms while messages came, %.1f ms while the rest was typed out  target <= 50 "
                "ms\n",
                stallDuring, stallTyping);
    std::printf("  the same in processor time of the GUI thread: %.1f ms and %.1f ms\n", stallDuringCpu,
                stallTypingCpu);
    std::printf("scrolling the full view: %zu frames, median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms  "
                "target < 8 ms\n",
                frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), percentile(frames, 1.0));
    std::printf("  the same in processor time of the GUI thread: median %.2f ms, 99th percentile %.2f ms, slowest "
                "%.2f ms\n",
                percentile(framesCpu, 0.5), percentile(framesCpu, 0.99), percentile(framesCpu, 1.0));
    std::printf("heap per row: %.1f KiB (%d rows with their documents: %.0f KiB; after the view went: %+.0f KiB "
                "against before it); resident %ld MiB\n",
                double(heapWith - heapAfter) / 1024.0 / std::max(rows, 1), rows, double(heapWith - heapAfter) / 1024.0,
                (double(heapAfter) - double(heapBefore)) / 1024.0, residentWith / 1024);

    NyConversationController::instance()->setConversationWindow(nullptr);
    account->CloseAllConversation();
    NyTest::flushDeletes();
    NyConversationController::kill();
    account.reset();
    NyBench::printVerdict(rows <= 251 && percentile(toRow, 0.5) < 2.0 && stallDuring <= 50.0 && stallTyping <= 50.0 &&
                          percentile(frames, 0.5) < 8.0);
    return 0;
}
