// Joining a crowded room over the network: a room of the prosody fixture is
// filled with 300 and then 1,000 occupants, and the program's own account
// (the real library in its thread, the services and the room model as the
// program runs them) joins it. Printed for each size: the time from the join
// request to every occupant being a member of the room, and the longest
// stall of the GUI thread meanwhile (the largest gap between beats of a 1 ms
// timer); also when the room opened, when its first member came (the time
// before is the server's), and the program's processor time in all its
// threads. The room's chat window is open meanwhile, as in the program, and
// also printed is the time until its participants page shows every member,
// with the longest stall up to then. Targets: 1,000 occupants in under 2 s,
// 1,000 members shown in under 2 s, no stall over 50 ms, and a cost growing
// no faster than n log n.
//
// Run as it is, it starts itself again inside a network namespace with
// loopback only, starts the fixture there and stops it at the end.
//   bench_room_join [runs]    (default: 5 measured joins for each size;
//                              quick mode: one join of 100 occupants)
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyChatWidget.h"
#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactView_widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const int xmppPort = 5222;
const int componentPort = 5347;
const QString roomName = QStringLiteral("crowd@conference.localhost");
const double joinTargetS = 2.0;
const double stallTargetMs = 50.0;
const int sizes[] = { 300, 1000 };
// Quick mode's one room: filling a room costs the server the square of its
// occupants, each join being told to everyone already in.
const int quickSize = 100;

struct Join
{
    double seconds = -1;
    double stallMs = -1;
    // When the room opened and when its first member came, from the request.
    double openS = -1;
    double firstS = -1;
    // Processor time of the whole program (all its threads) meanwhile.
    double cpuS = -1;
    // When the participants page showed every member, and the longest stall
    // up to then.
    double shownS = -1;
    double shownStallMs = -1;
};

// User and system time of every thread of the process.
double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until the condition holds; false after the timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        usleep(1000);
    }
    return true;
}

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
            std::fprintf(stderr, "bench_room_join: the XMPP fixture did not start\n");
            return false;
        }
        serverStarted = true;

        occupants.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        occupants.start(QStringLiteral("python3"), { QStringLiteral(NY_BENCH_SCRIPTS "/room_occupants.py"),
                                                     QString::number(componentPort), roomName });
        if (!occupants.waitForStarted()) {
            std::fprintf(stderr, "bench_room_join: python3 did not start\n");
            return false;
        }

        NyBridgeTest::registerMetaTypes();
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Carol"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(QStringLiteral("carol@localhost"));
        account->setPassword(QStringLiteral("carolpw"));
        identity->accounts.append(account);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), xmppPort);
        account->Connect();
        if (!waitFor([this] { return account->isConnected(); }, 30000)) {
            std::fprintf(stderr, "bench_room_join: the account did not connect\n");
            return false;
        }
        return true;
    }

    // Brings the room to that many occupants, the program's account not in it.
    bool fill(int count)
    {
        occupants.write(QStringLiteral("fill %1\n").arg(count).toUtf8());
        QElapsedTimer clock;
        clock.start();
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (clock.elapsed() > 900000 || occupants.state() != QProcess::Running)
                break;
            if (occupants.canReadLine() || occupants.waitForReadyRead(100))
                line += occupants.readLine();
            QCoreApplication::processEvents();
        }
        if (line.trimmed() != QStringLiteral("ready %1").arg(count).toUtf8()) {
            std::fprintf(stderr, "bench_room_join: the room did not fill: %s\n", line.constData());
            return false;
        }
        return true;
    }

    Join join(int occupantCount)
    {
        Join result;
        NyChatController* rooms = NyChatController::instance();
        // The occupants and the account's own nick.
        const int expected = occupantCount + 1;
        NyChat* room = nullptr;
        QEventLoop idle;
        QElapsedTimer clock;
        qint64 doneAt = -1;
        qint64 shownAt = -1;
        std::unique_ptr<NyChatWidget> chatWindow;
        qint64 openAt = -1;
        qint64 firstAt = -1;
        double cpuAtDone = -1;
        QObject context;
        QObject::connect(rooms, &NyChatController::chatAdded, &context, [&](NyChat& chat) {
            if (chat.getAccount() != account || chat.getName().compare(roomName, Qt::CaseInsensitive) != 0)
                return;
            room = &chat;
            openAt = clock.nsecsElapsed();
            QObject::connect(&chat, &NyChat::chatUserAdded, &context, [&](NyContactUser&) {
                if (firstAt < 0)
                    firstAt = clock.nsecsElapsed();
                if (doneAt < 0 && room->getUsers().size() >= expected) {
                    doneAt = clock.nsecsElapsed();
                    cpuAtDone = processorSeconds();
                    if (shownAt >= 0)
                        idle.quit();
                }
            });
            // The room's window, as the conversation window opens it.
            chatWindow = std::make_unique<NyChatWidget>(&chat);
            chatWindow->resize(760, 520);
            chatWindow->show();
            NyContactView_widget* members = chatWindow->getUserList()->getView();
            QObject::connect(&members->model, &NyContactModel::contactAdded, &context, [&, members](NyContactItem&) {
                if (shownAt < 0 && members->model.count() >= expected) {
                    shownAt = clock.nsecsElapsed();
                    if (doneAt >= 0)
                        idle.quit();
                }
            });
        });

        // The beat: the largest gap between two of its ticks is the longest
        // time the GUI thread did not get back to its event loop.
        qint64 lastBeat = 0;
        qint64 longestGap = 0;
        qint64 longestShownGap = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, &context, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (doneAt < 0)
                longestGap = std::max(longestGap, now - lastBeat);
            if (shownAt < 0)
                longestShownGap = std::max(longestShownGap, now - lastBeat);
            lastBeat = now;
        });

        const double cpuAtStart = processorSeconds();
        clock.start();
        beat.start();
        account->OpenChat(roomName, QString());
        // The GUI thread waits in its own event loop, as the program's does.
        QTimer::singleShot(60000, &idle, &QEventLoop::quit);
        idle.exec();
        beat.stop();
        const bool complete = doneAt >= 0 && shownAt >= 0;
        if (complete) {
            // The gap the last member ended, if the beat had no turn since.
            longestGap = std::max(longestGap, doneAt - std::min(lastBeat, doneAt));
            longestShownGap = std::max(longestShownGap, shownAt - std::min(lastBeat, shownAt));
            result.shownS = double(shownAt) / 1e9;
            result.shownStallMs = double(longestShownGap) / 1e6;
            result.seconds = double(doneAt) / 1e9;
            result.stallMs = double(longestGap) / 1e6;
            result.openS = double(openAt) / 1e9;
            result.firstS = double(firstAt) / 1e9;
            result.cpuS = cpuAtDone - cpuAtStart;
            // Every occupant by its own name.
            for (int i = 0; i < occupantCount; ++i) {
                const QString login = roomName + QStringLiteral("/bot%1").arg(i, 4, 10, QLatin1Char('0'));
                if (!room->getUser(login)) {
                    std::fprintf(stderr, "bench_room_join: %s is not a member\n", qPrintable(login));
                    result.seconds = -1;
                    break;
                }
            }
        } else {
            std::fprintf(stderr, "bench_room_join: %lld of %d members, %d shown, after 60 s\n",
                         room ? static_cast<long long>(room->getUsers().size()) : 0LL, expected,
                         chatWindow ? chatWindow->getUserList()->getView()->model.count() : 0);
        }
        // The window goes before its room, as the conversation window lets it go.
        chatWindow.reset();

        // The room's subject follows its occupants; leaving before it came
        // would have the library meet it for a room already gone.
        waitFor([] { return false; }, 500);
        account->CloseChat(roomName);
        waitFor([rooms, this] { return !rooms->findChat(account, roomName); }, 30000);
        // The room's leave reaches the server before the next join.
        waitFor([] { return false; }, 1000);
        return result;
    }

    void stop()
    {
        if (account) {
            NyConversationController::instance()->setConversationWindow(nullptr);
            NyApiController::kill();
            NyServiceController::kill();
            NyTest::flushDeletes();
            NyChatController::kill();
            NyConversationController::kill();
            NyTest::flushDeletes();
            window.reset();
            identity.reset();
            NyContactController::kill();
            NyEventManager::instance()->Clear();
            NyTest::flushDeletes();
            account = nullptr;
        }
        if (occupants.state() == QProcess::Running) {
            occupants.write("quit\n");
            if (!occupants.waitForFinished(5000))
                occupants.kill();
            occupants.waitForFinished(1000);
        }
        if (serverStarted) {
            QProcess::execute(QStringLiteral("bash"),
                              { QStringLiteral(NY_FIXTURE_SCRIPTS "/prosody-stop.sh"), fixtureDir });
            serverStarted = false;
        }
    }

private:
    QString fixtureDir;
    bool serverStarted = false;
    QProcess occupants;
    std::unique_ptr<NyvoraWindow> window;
    std::unique_ptr<NyMasterUser> identity;
    NyServiceInterpreter* account = nullptr;
};

double median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int measure(int argc, char** argv, int runs)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;

    Bench bench;
    if (!bench.start())
        return 1;

    std::vector<double> medianTime, medianCpu, medianShown;
    double worstStall = 0;
    double worstShownStall = 0;
    std::printf("%-9s %4s %9s %14s %9s %12s %9s %10s %12s\n", "occupants", "run", "join (s)", "longest stall",
                "room open", "first member", "cpu (s)", "shown (s)", "shown stall");
    // Quick mode: one join of a smaller room, without the unmeasured one.
    const bool quick = NyBench::quick();
    const std::vector<int> filled =
        quick ? std::vector<int> { quickSize } : std::vector<int>(std::begin(sizes), std::end(sizes));
    for (int size : filled) {
        if (!bench.fill(size))
            return 1;
        // One join unmeasured first: the server's first answer to a newly
        // filled room is slower than its next ones.
        if (!quick && bench.join(size).seconds < 0)
            return 1;
        std::vector<double> times, cpu, shown;
        for (int run = 0; run < runs; ++run) {
            const Join j = bench.join(size);
            std::printf("%-9d %4d %9.3f %11.1f ms %9.3f %12.3f %9.3f %10.3f %9.1f ms\n", size, run + 1, j.seconds,
                        j.stallMs, j.openS, j.firstS, j.cpuS, j.shownS, j.shownStallMs);
            std::fflush(stdout);
            if (j.seconds < 0)
                return 1;
            times.push_back(j.seconds);
            cpu.push_back(j.cpuS);
            shown.push_back(j.shownS);
            worstStall = std::max(worstStall, j.stallMs);
            worstShownStall = std::max(worstShownStall, j.shownStallMs);
        }
        medianTime.push_back(median(times));
        medianCpu.push_back(median(cpu));
        medianShown.push_back(median(shown));
    }
    bench.stop();

    if (quick) {
        std::printf("%d occupants: join %.3f s, participants page %.3f s (target under %.1f s); longest stalls %.1f ms "
                    "and %.1f ms (target at most %.0f ms)\n",
                    quickSize, medianTime[0], medianShown[0], joinTargetS, worstStall, worstShownStall, stallTargetMs);
        NyBench::printVerdict(medianTime[0] < joinTargetS && medianShown[0] < joinTargetS &&
                              worstStall <= stallTargetMs && worstShownStall <= stallTargetMs);
        return 0;
    }
    const double small = sizes[0], large = sizes[1];
    const double ratio = medianTime[1] / medianTime[0];
    const double cpuRatio = medianCpu[1] / medianCpu[0];
    const double nLogN = (large * std::log(large)) / (small * std::log(small));
    std::printf("median join: %d occupants %.3f s, %d occupants %.3f s (target under %.1f s)\n", sizes[0],
                medianTime[0], sizes[1], medianTime[1], joinTargetS);
    std::printf("median until the participants page shows every member: %d %.3f s, %d %.3f s (target under %.1f s)\n",
                sizes[0], medianShown[0], sizes[1], medianShown[1], joinTargetS);
    std::printf("longest GUI-thread stall: %.1f ms until every member joined, %.1f ms until every member was shown "
                "(target at most %.0f ms)\n",
                worstStall, worstShownStall, stallTargetMs);
    std::printf("growth %d/%d: join time %.2f, program's processor time %.2f, against n log n %.2f\n", sizes[1],
                sizes[0], ratio, cpuRatio, nLogN);
    const bool met = medianTime[1] < joinTargetS && medianShown[1] < joinTargetS && worstStall <= stallTargetMs
        && worstShownStall <= stallTargetMs && ratio <= nLogN;
    NyBench::printVerdict(met);
    return 0;
}

}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : NyBench::runsOr(5);
    if (!getenv("NY_BENCH_ROOM_INSIDE")) {
        // Start again inside the namespace; fail rather than run on the open
        // network.
        const std::string inner = "ip link set lo up || exit 3; NY_BENCH_ROOM_INSIDE=1 exec \"$0\" \"$1\"";
        execlp("unshare", "unshare", "-n", "bash", "-c", inner.c_str(), argv[0], std::to_string(runs).c_str(),
               static_cast<char*>(nullptr));
        std::fprintf(stderr, "bench_room_join: cannot make a loopback-only namespace: %s\n", std::strerror(errno));
        return 1;
    }
    return measure(argc, argv, runs);
}
