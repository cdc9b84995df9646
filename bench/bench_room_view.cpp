// A room's message page under a steady stream: 2,000 messages (500 in quick
// mode) from 50 occupants at 200 messages per second, delivered as the
// account delivers them (the room's addMessage in the GUI thread). It prints
// the median and the worst time from a message to the first paint of the
// list that shows its row, the longest stall of the GUI thread (the largest
// gap between two turns of a 1 ms heartbeat, less the millisecond), and the
// resident memory as the stream goes on, which should stay flat once the row
// cap holds.
// No network: the messages are made here.
#include "NyBenchMode.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/hosts/NyListWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Quick mode streams 500 messages: still past the 251 rows the page keeps.
const int messageCount = NyBench::quick() ? 500 : 2000;
const int senderCount = 50;
const int intervalMs = 5;

// Processor time of this process so far: on a busy machine the wall-clock
// figures include time the process waited for a processor.
double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Notes the time of every paint of the message list.
class PaintWatch : public QObject
{
public:
    QElapsedTimer* clock = nullptr;
    qint64 lastPaintNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            lastPaintNs = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

QString messageText(QRandomGenerator& random, int i)
{
    static const char* const words[] = { "hello", "room", "how", "are", "you", "today", ":)", "the", "meeting",
                                         "starts", "soon", "&", "<b>bold</b>", "links", "https://example.org", ";)" };
    const int length = 1 + int(random.bounded(40));
    QString text = QStringLiteral("#%1").arg(i);
    for (int w = 0; w < length; ++w)
        text += QLatin1Char(' ') + QString::fromLatin1(words[random.bounded(int(std::size(words)))]);
    return text;
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyStyle::instance()->init();
    NyGlobalController::instance();
    NyContactController::instance()->Creating();

    NyMasterUser identity;
    identity.setNick(QStringLiteral("me"));
    NyTestAccount account(&identity);
    account.setLogin(QStringLiteral("me@localhost"));
    const QString roomName = QStringLiteral("busy@conference.localhost");
    NyChat* room = NyChatController::instance()->addChat(&account, roomName);
    QVector<QString> nicks;
    for (int i = 0; i < senderCount; ++i) {
        nicks.append(QStringLiteral("occupant%1").arg(i));
        room->AddUser(nicks.last(), QString());
    }

    NyListWidget host;
    host.resize(640, 480);
    host.show();
    NyChatList page(room);
    host.setPage(&page);
    NyChatView_widget* view = page.getView();

    QElapsedTimer clock;
    clock.start();
    PaintWatch paints;
    paints.clock = &clock;
    view->viewport()->installEventFilter(&paints);

    // A message's row counts as laid out at the first paint of the list
    // after the message came.
    std::vector<qint64> latencies;
    latencies.reserve(messageCount);
    // The part spent inside the message signal itself: the model's rows made,
    // inserted and measured.
    std::vector<qint64> inside;
    inside.reserve(messageCount);
    qint64 pendingSince = -1;
    qint64 worstLatency = 0;
    auto notePaint = [&] {
        if (pendingSince >= 0 && paints.lastPaintNs >= pendingSince) {
            const qint64 latency = paints.lastPaintNs - pendingSince;
            latencies.push_back(latency);
            worstLatency = std::max(worstLatency, latency);
            pendingSince = -1;
        }
    };

    qint64 lastBeat = -1;
    qint64 longestGap = 0;
    int longestGapAt = 0;
    int sent = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastBeat >= 0 && now - lastBeat > longestGap) {
            longestGap = now - lastBeat;
            longestGapAt = sent;
        }
        lastBeat = now;
        notePaint();
    });

    QRandomGenerator random(35);
    std::vector<std::pair<int, long>> memory;
    QTimer stream;
    stream.setTimerType(Qt::PreciseTimer);
    stream.setInterval(intervalMs);
    QObject::connect(&stream, &QTimer::timeout, [&] {
        notePaint();
        if (sent == messageCount) {
            stream.stop();
            QTimer::singleShot(500, &app, &QApplication::quit);
            return;
        }
        const QString& nick = nicks.at(int(random.bounded(senderCount)));
        NyContactUser* member = room->getUser(roomName + QLatin1Char('/') + nick);
        const QString markup = member->formatMessage(messageText(random, sent));
        // A message that came before the list painted the last one counts
        // from its own arrival.
        if (pendingSince < 0)
            pendingSince = clock.nsecsElapsed();
        const qint64 before = clock.nsecsElapsed();
        room->addMessage(nick, markup, CONV_MESSAGE_RECEIVED);
        inside.push_back(clock.nsecsElapsed() - before);
        ++sent;
        if (sent % 250 == 0)
            memory.emplace_back(sent, residentKb());
    });

    const long startKb = residentKb();
    const qint64 started = clock.nsecsElapsed();
    const double startCpu = processorSeconds();
    heartbeat.start();
    stream.start();
    app.exec();
    const double seconds = double(clock.nsecsElapsed() - started) / 1e9;
    const double cpu = processorSeconds() - startCpu;

    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? 0 : latencies.at(latencies.size() / 2) / 1e6;
    const double p95 = latencies.empty() ? 0 : latencies.at(latencies.size() * 95 / 100) / 1e6;
    std::printf("%d messages from %d occupants at %d per second in %.2f s (%.2f s of processor time)\n",
                messageCount, senderCount, 1000 / intervalMs, seconds, cpu);
    std::printf("message to laid-out row: median %.3f ms, 95th percentile %.3f ms, worst %.3f ms (%zu paints)\n",
                median, p95, worstLatency / 1e6, latencies.size());
    std::sort(inside.begin(), inside.end());
    std::printf("inside the message signal: median %.3f ms, worst %.3f ms\n",
                inside.empty() ? 0 : inside.at(inside.size() / 2) / 1e6, inside.empty() ? 0 : inside.back() / 1e6);
    std::printf("longest GUI stall: %.3f ms (after %d messages)\n", std::max<qint64>(longestGap - 1000000, 0) / 1e6,
                longestGapAt);
    std::printf("rows in the model at the end: %d\n", view->getModel().count());
    std::printf("resident memory: %ld kB before the stream\n", startKb);
    for (const auto& [count, kb] : memory)
        std::printf("  after %4d messages: %ld kB\n", count, kb);

    host.clearList();
    NyChatController::instance()->deleteChat(&account, roomName);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NyChatController::kill();
    NyContactController::kill();
    NyBench::printNoTarget();
    return 0;
}
