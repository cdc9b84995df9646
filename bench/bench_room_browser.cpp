// The room browser with a crowded conference server: a server of the prosody
// fixture holds 2,000 public rooms (made by bench/muc_room_maker.py over one
// connection), and the program's account lists it in the browser of its
// profile, as the program runs it (the library in its thread, the services,
// the browser pages shown). Printed:
//  - for each refresh, the time from the refresh request to the 2,000 rooms
//    shown in order of users (the list painted after the last room came),
//    the time to the first room, and the longest stall of the GUI thread;
//    beside it, the time prosody itself takes to answer the same room list
//    to a bare connection;
//  - one keystroke in the search field over the 2,000 rooms, to the list
//    painted again (a first digit, a second one, erasing the second);
//  - the memory of the process before and after the rooms are listed.
// Targets: the list in under 2 s, a filter keystroke in under 16 ms.
//
// Run as it is, it starts itself again inside a network namespace with
// loopback only, starts the fixture there and stops it at the end.
//   bench_room_browser [runs]    (default: 5 refreshes; 20 keystrokes of each kind)
// In quick mode (NyBenchMode.h) 100 rooms, one refresh and one keystroke of
// each kind.
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_list.h"
#include "chatrooms/NyChatServer_widget.h"
#include "chatrooms/NyChatService_list.h"
#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatRoom_data.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int xmppPort = 5222;
const int componentPort = 5347;
// Quick mode lists 100 rooms: enough for a first digit to open the server
// and a second one to narrow its rooms.
const int roomCount = NyBench::quick() ? 100 : 2000;
const QString server = QStringLiteral("browse.localhost");
const double listTargetS = 2.0;
const double filterTargetMs = 16.0;

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the event loop until the condition holds; false after the timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        usleep(200);
    }
    return true;
}

// Notes the paints of the list's viewport.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

struct Listing
{
    double seconds = -1;
    double firstS = -1;
    double arrivedS = -1;
    double stallMs = -1;
};

class Bench
{
public:
    ~Bench() { stop(); }

    bool start()
    {
        fixtureDir = QDir::current().absoluteFilePath(QStringLiteral("xmpp-fixture"));
        QProcess fixture;
        fixture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fixture.start(QStringLiteral("bash"), { QStringLiteral(NY_FIXTURE_SCRIPTS "/prosody-start.sh"), fixtureDir });
        if (!fixture.waitForFinished(120000) || fixture.exitCode() != 0) {
            std::fprintf(stderr, "bench_room_browser: the XMPP fixture did not start\n");
            return false;
        }
        serverStarted = true;

        QElapsedTimer making;
        making.start();
        maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        maker.start(QStringLiteral("python3"), { QStringLiteral(NY_BENCH_SCRIPTS "/muc_room_maker.py"),
                                                 QString::number(componentPort), server, QString::number(roomCount) });
        if (!maker.waitForStarted()) {
            std::fprintf(stderr, "bench_room_browser: python3 did not start\n");
            return false;
        }
        if (readLine(600000) != QStringLiteral("ready %1").arg(roomCount)) {
            std::fprintf(stderr, "bench_room_browser: the rooms were not made\n");
            return false;
        }
        std::printf("%d rooms made over one connection in %.1f s\n", roomCount, double(making.elapsed()) / 1000);

        NyBridgeTest::registerMetaTypes();
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        NyConversationController::instance()->setConversationWindow(window.get());

        profile = std::make_unique<NyGlobalUser>();
        account = profile->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        account->setLogin(QStringLiteral("carol@localhost"));
        account->setPassword(QStringLiteral("carolpw"));
        for (const QString& usual : QVector<QString>(account->getChatServers()))
            account->removeChatServer(usual);
        account->addChatServer(server);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), xmppPort);

        browser = std::make_unique<NyChatServer_widget>(profile.get());
        browser->resize(360, 700);
        browser->show();
        rssBefore = residentKilobytes();
        account->Connect();
        if (!waitFor([this] { return account->isConnected(); }, 30000)) {
            std::fprintf(stderr, "bench_room_browser: the account did not connect\n");
            return false;
        }
        servers = browser->getPage()->serverListOf(account);
        if (!servers || !servers->modelOf(server)) {
            std::fprintf(stderr, "bench_room_browser: no section for the server\n");
            return false;
        }
        // The first listing, asked by the connection: the server's section
        // is opened so that the rooms are on the screen.
        if (!waitFor([this] { return model()->rowCount() == roomCount; }, 60000)) {
            std::fprintf(stderr, "bench_room_browser: %d rooms listed\n", model()->rowCount());
            return false;
        }
        servers->sectionOf(server)->expand();
        view()->viewport()->installEventFilter(&watch);
        waitFor([] { return false; }, 1500);
        rssAfter = residentKilobytes();
        return true;
    }

    NyChatRoom_model* model() { return servers->modelOf(server); }
    // The list of the crowded server, wherever its section stands: the
    // account's own conference service, found on its server, comes first.
    QListView* view()
    {
        for (NyChatRoom_list* list : servers->getRoomLists())
            if (list->getModel() == model())
                return list->getView();
        return nullptr;
    }

    // The rooms, top to bottom, in descending order of users.
    bool sorted()
    {
        uint last = UINT_MAX;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const uint users = qvariant_cast<NyChatRoom_data*>(model()->data(model()->index(row)))->getParticipants();
            if (users > last)
                return false;
            last = users;
        }
        return true;
    }

    // Prosody's answer to the same room list, asked by the maker's bare
    // connection.
    double prosodyAnswer()
    {
        maker.write("items\n");
        const QStringList words = readLine(60000).split(QLatin1Char(' '));
        if (words.size() != 3 || words.at(0) != QStringLiteral("items") || words.at(1).toInt() != roomCount)
            return -1;
        return words.at(2).toDouble();
    }

    Listing refresh()
    {
        Listing result;
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 longestGap = 0;
        qint64 firstAt = -1;
        qint64 arrivedAt = -1;
        bool painted = false;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject context;
        QObject::connect(&beat, &QTimer::timeout, &context, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGap = std::max(longestGap, now - lastBeat);
            lastBeat = now;
        });
        QObject::connect(model(), &QAbstractItemModel::modelReset, &context, [&] {
            const int rows = model()->rowCount();
            if (rows > 0 && firstAt < 0)
                firstAt = clock.nsecsElapsed();
            if (rows == roomCount && arrivedAt < 0) {
                arrivedAt = clock.nsecsElapsed();
                watch.paints = 0;
            }
        });
        clock.start();
        beat.start();
        browser->getPage()->onRefresh();
        const bool done = waitFor(
            [&] {
                painted = arrivedAt >= 0 && watch.paints > 0;
                return painted;
            },
            60000);
        const qint64 shownAt = clock.nsecsElapsed();
        beat.stop();
        longestGap = std::max(longestGap, shownAt - lastBeat);
        if (!done || !sorted())
            return result;
        result.seconds = double(shownAt) / 1e9;
        result.firstS = double(firstAt) / 1e9;
        result.arrivedS = double(arrivedAt) / 1e9;
        result.stallMs = double(longestGap) / 1e6;
        return result;
    }

    // One key typed into the search field, to the list painted again.
    double keystroke(int key, const QString& text)
    {
        NyLineEdit_widget* line = browser->getPage()->getSearch()->lineEdit;
        waitFor([] { return false; }, 20);
        watch.paints = 0;
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(line, &release);
        if (!waitFor([this] { return watch.paints > 0; }, 5000))
            return -1;
        return double(clock.nsecsElapsed()) / 1e6;
    }

    void clearSearch()
    {
        browser->getPage()->getSearch()->lineEdit->clear();
        waitFor([] { return false; }, 20);
    }

    void stop()
    {
        if (account) {
            browser.reset();
            NyConversationController::instance()->setConversationWindow(nullptr);
            NyApiController::kill();
            NyServiceController::kill();
            NyTest::flushDeletes();
            NyChatController::kill();
            NyConversationController::kill();
            NyTest::flushDeletes();
            window.reset();
            profile.reset();
            NyContactController::kill();
            NyEventManager::instance()->Clear();
            NyTest::flushDeletes();
            account = nullptr;
        }
        if (maker.state() == QProcess::Running) {
            maker.write("quit\n");
            maker.closeWriteChannel();
            if (!maker.waitForFinished(5000))
                maker.kill();
            maker.waitForFinished(1000);
        }
        if (serverStarted) {
            QProcess::execute(QStringLiteral("bash"),
                              { QStringLiteral(NY_FIXTURE_SCRIPTS "/prosody-stop.sh"), fixtureDir });
            serverStarted = false;
        }
    }

    long rssBefore = -1;
    long rssAfter = -1;

private:
    QString readLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (clock.elapsed() > timeoutMs || maker.state() != QProcess::Running)
                break;
            if (maker.canReadLine() || maker.waitForReadyRead(100))
                line += maker.readLine();
        }
        return QString::fromUtf8(line.trimmed());
    }

    QString fixtureDir;
    bool serverStarted = false;
    QProcess maker;
    std::unique_ptr<NyvoraWindow> window;
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyChatServer_widget> browser;
    NyServiceInterpreter* account = nullptr;
    NyChatServer_list* servers = nullptr;
    PaintWatch watch;
};

int measure(int argc, char** argv, int runs)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;

    Bench bench;
    if (!bench.start())
        return 1;

    std::vector<double> prosody;
    for (int i = 0; i < runs; ++i)
        prosody.push_back(bench.prosodyAnswer());
    std::printf("prosody's own answer to the room list of %d rooms (bare connection): median %.3f s\n", roomCount,
                median(prosody));

    std::vector<double> lists, firsts;
    double worstStall = 0;
    std::printf("%4s %14s %12s %14s %14s\n", "run", "list shown", "first room", "last room in", "longest stall");
    for (int run = 0; run < runs; ++run) {
        waitFor([] { return false; }, 1200);
        const Listing l = bench.refresh();
        if (l.seconds < 0) {
            std::fprintf(stderr, "bench_room_browser: the refreshed list was not shown in order\n");
            return 1;
        }
        std::printf("%4d %12.3f s %10.3f s %12.3f s %11.1f ms\n", run + 1, l.seconds, l.firstS, l.arrivedS,
                    l.stallMs);
        std::fflush(stdout);
        lists.push_back(l.seconds);
        firsts.push_back(l.firstS);
        worstStall = std::max(worstStall, l.stallMs);
    }

    // A first digit opens the server's section (an empty search closes
    // them all); a second one narrows the rooms shown, erasing it widens them
    // again.
    std::vector<double> opening, narrowing, widening;
    const int keystrokes = NyBench::runsOr(20);
    for (int i = 0; i < keystrokes; ++i) {
        opening.push_back(bench.keystroke(Qt::Key_7, QStringLiteral("7")));
        narrowing.push_back(bench.keystroke(Qt::Key_3, QStringLiteral("3")));
        widening.push_back(bench.keystroke(Qt::Key_Backspace, QString()));
        bench.clearSearch();
    }
    double worstKey = 0;
    for (const auto* series : { &opening, &narrowing, &widening })
        for (double ms : *series)
            worstKey = ms < 0 ? 1e9 : std::max(worstKey, ms);

    const double listS = median(lists);
    const double openMs = median(opening);
    const double narrowMs = median(narrowing);
    const double widenMs = median(widening);
    std::printf("median refresh to the sorted list shown: %.3f s (first room after %.3f s; prosody alone %.3f s; "
                "target under %.1f s)\n",
                listS, median(firsts), median(prosody), listTargetS);
    std::printf("longest GUI-thread stall while listing: %.1f ms\n", worstStall);
    std::printf("filter keystroke over %d rooms, to the list painted: '7' opening the server median %.2f ms, "
                "'73' narrowing %.2f ms, back to '7' widening %.2f ms; worst %.2f ms (target under %.0f ms)\n",
                roomCount, openMs, narrowMs, widenMs, worstKey, filterTargetMs);
    std::printf("resident memory: %ld kB before listing, %ld kB with %d rooms listed (%.0f bytes a room)\n",
                bench.rssBefore, bench.rssAfter, roomCount,
                double(bench.rssAfter - bench.rssBefore) * 1024 / roomCount);
    const bool met = listS < listTargetS && std::max({ openMs, narrowMs, widenMs }) < filterTargetMs;
    NyBench::printVerdict(met);
    bench.stop();
    return 0;
}

}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : NyBench::runsOr(5);
    if (!getenv("NY_BENCH_ROOMS_INSIDE")) {
        // Start again inside the namespace; fail rather than run on the open
        // network.
        const std::string inner = "ip link set lo up || exit 3; NY_BENCH_ROOMS_INSIDE=1 exec \"$0\" \"$1\"";
        execlp("unshare", "unshare", "-n", "bash", "-c", inner.c_str(), argv[0], std::to_string(runs).c_str(),
               static_cast<char*>(nullptr));
        std::fprintf(stderr, "bench_room_browser: cannot make a loopback-only namespace: %s\n", std::strerror(errno));
        return 1;
    }
    return measure(argc, argv, runs);
}
