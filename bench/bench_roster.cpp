// Logging in with a large roster: the time from the connection request to
// the last contact of the roster registered, and the peak memory, for the
// program and, beside it, for a minimal program that uses libpurple alone.
// Then the same log-in with the identity's contacts page shown, in the
// global and in the grouped mode: the time until every contact has its row
// on the page, the longest stall of the GUI thread meanwhile (the largest
// gap between beats of a 1 ms timer) and the peak memory.
// Then each closes the account with the whole roster listed: the time of
// the call on the GUI thread and the longest stall until the page is empty.
// Targets: the page within 1.3x libpurple alone in time and memory at 5,000
// and 20,000 contacts, and no stall over 50 ms, neither while logging in nor
// while closing. Times are taken on the wall
// clock and in processor time. The program runs libpurple in a thread of
// its own and the page in the GUI thread, side by side: the time until the
// last row is bounded by the busier of the two, so the time target is
// judged on the processor time of the busiest thread (libpurple alone has
// one), which waits for a busy machine's processors do not swell; the
// stall target on the GUI thread's processor time between two beats. The
// wall figures and the whole process's processor time are printed beside.
// Each log-in runs in a child process of its own, so that each peak is its
// own. Starts the prosody fixture: run it inside a loopback-only namespace,
//   unshare -n bash -c 'ip link set lo up; build/bench/bench_roster'
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyStallMeter.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "contacts/page/NyContactList.h"
#include "contacts/page/NyServiceContactList.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/hosts/NySplitList_widget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <core.h>
#include <debug.h>
#include <eventloop.h>
#include <prefs.h>
#include <util.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstring>

namespace {

const int timeLimitMs = 600000;
const char* const sizes[] = { "1000", "5000", "20000" };
// The targets hold from this size on.
const int targetFrom = 5000;
const double timeTarget = 1.3;
const double memoryTarget = 1.3;
const double stallTargetMs = 50.0;

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString userOf(int contacts)
{
    return QStringLiteral("roster%1").arg(contacts);
}

// --- The program -----------------------------------------------------------------

// The rows the contacts page shows, over all its lists and views.
int pageRows(const NyContactList* page)
{
    int rows = 0;
    if (!page)
        return rows;
    for (const NyServiceContactList* list : page->getLists())
        for (const NyContactView_widget* view : { list->getOnlineView(), list->getOfflineView(),
                                                  list->getChatUsersView(), list->getNotInListView() })
            if (view)
                rows += int(view->model.contactItems().size());
    return rows;
}

// listMode -1: no page; 0 global list; 1 grouped list.
int runProgram(int argc, char** argv, int contacts, int listMode)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyBridgeTest::registerMetaTypes();
    NyServiceTest::startAccountsAndViews();

    NyMasterUser identity;
    NyServiceInterpreter* account =
        NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), &identity);
    const QString user = userOf(contacts);
    account->setLogin(user + QStringLiteral("@localhost"));
    account->setPassword(user + QStringLiteral("pw"));
    identity.accounts.append(account);
    account->SyncPrivacy();
    NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());

    QEventLoop loop;
    if (listMode < 0) {
        QObject::connect(NyContactController::instance(), &NyContactController::contactRegistered, &loop, [&] {
            if (NyContactController::instance()->count() >= contacts)
                loop.quit();
        });
    } else {
        NyStyle::instance()->init();
        identity.listMode = listMode;
        identity.ShowTab();
        identity.pageArea->resize(320, 700);
        identity.pageArea->show();
    }
    // The page is watched by a 1 ms beat, which also measures the stalls.
    NyBench::StallMeter stalls;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        if (pageRows(identity.contactList) >= contacts)
            loop.quit();
    });
    if (listMode >= 0) {
        beat.start(1);
        stalls.start();
    }
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    const double cpuStart = NyBench::processCpuMs();
    const QMap<QString, double> threadsStart = NyBench::threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    account->Connect();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    const double cpu = NyBench::processCpuMs() - cpuStart;
    const double busiest = NyBench::busiestThreadMs(threadsStart);
    beat.stop();
    stalls.stop();
    const double stallWallMs = stalls.wallMs();
    const double stallCpuMs = stalls.cpuMs();
    const int registered = listMode < 0 ? NyContactController::instance()->count() : pageRows(identity.contactList);
    // Then the account closes with the whole roster listed: every contact
    // leaves the registry and the page. The time of that one call on the GUI
    // thread, and the longest stall until the page is empty.
    double closeCallMs = 0;
    stalls.reset();
    stalls.start();
    stalls.mark();
    const qint64 closeCpu = NyBench::threadCpuNs();
    account->Disconnect();
    closeCallMs = (NyBench::threadCpuNs() - closeCpu) / 1e6;
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::disconnect(&beat, nullptr, &loop, nullptr);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        if (pageRows(identity.contactList) == 0 && !settle.isActive())
            settle.start(200);
    });
    beat.start(1);
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    beat.stop();
    stalls.stop();
    printf("%lld %ld %d %.1f %.1f %.0f %.0f %.1f %.1f %.1f\n", static_cast<long long>(elapsed), peakKilobytes(),
           registered, stallWallMs, stallCpuMs, cpu, busiest, closeCallMs, stalls.cpuMs(), stalls.wallMs());
    fflush(stdout);
    identity.HideTab();
    account->Close();
    identity.accounts.clear();
    NyApiController::kill();
    delete account;
    NyServiceController::kill();
    return registered >= contacts ? 0 : 1;
}

// --- libpurple alone --------------------------------------------------------------

int buddies = 0;
int wanted = 0;
GMainLoop* purpleLoop = nullptr;

struct Watch
{
    PurpleInputFunction function;
    gpointer data;
};

gboolean onWatch(GIOChannel* channel, GIOCondition condition, gpointer data)
{
    auto* watch = static_cast<Watch*>(data);
    int purpleCondition = 0;
    if (condition & (G_IO_IN | G_IO_HUP | G_IO_ERR))
        purpleCondition |= PURPLE_INPUT_READ;
    if (condition & (G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL))
        purpleCondition |= PURPLE_INPUT_WRITE;
    watch->function(watch->data, g_io_channel_unix_get_fd(channel), PurpleInputCondition(purpleCondition));
    return TRUE;
}

guint addInput(int fd, PurpleInputCondition condition, PurpleInputFunction function, gpointer data)
{
    auto* watch = static_cast<Watch*>(g_malloc0(sizeof(Watch)));
    watch->function = function;
    watch->data = data;
    int watched = 0;
    if (condition & PURPLE_INPUT_READ)
        watched |= G_IO_IN | G_IO_HUP | G_IO_ERR;
    if (condition & PURPLE_INPUT_WRITE)
        watched |= G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL;
    GIOChannel* channel = g_io_channel_unix_new(fd);
    const guint id = g_io_add_watch_full(channel, G_PRIORITY_DEFAULT, GIOCondition(watched), onWatch, watch, g_free);
    g_io_channel_unref(channel);
    return id;
}

PurpleEventLoopUiOps loopOps = { g_timeout_add, g_source_remove, addInput, g_source_remove, nullptr,
                                 g_timeout_add_seconds, nullptr, nullptr, nullptr };

void newNode(PurpleBlistNode* node)
{
    if (purple_blist_node_get_type(node) == PURPLE_BLIST_BUDDY_NODE && ++buddies >= wanted)
        g_main_loop_quit(purpleLoop);
}

PurpleBlistUiOps blistOps = { nullptr, newNode, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

void offlinePreferences()
{
    purple_prefs_add_none("/purple/network");
    purple_prefs_add_bool("/purple/network/auto_ip", FALSE);
    purple_prefs_add_bool("/purple/network/map_ports", FALSE);
}

PurpleCoreUiOps coreOps = { offlinePreferences, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

int runPurple(int contacts)
{
    QTemporaryDir folder;
    purple_util_set_user_dir(QFile::encodeName(folder.path()).constData());
    purple_debug_set_enabled(FALSE);
    purple_core_set_ui_ops(&coreOps);
    purple_eventloop_set_ui_ops(&loopOps);
    if (!purple_core_init("bench"))
        return 2;
    purple_blist_set_ui_ops(&blistOps);
    purple_set_blist(purple_blist_new());
    purple_prefs_set_bool("/purple/network/auto_ip", FALSE);
    purple_prefs_set_bool("/purple/network/map_ports", FALSE);

    const QByteArray user = userOf(contacts).toUtf8();
    PurpleAccount* account = purple_account_new((user + "@localhost").constData(), "prpl-jabber");
    purple_accounts_add(account);
    purple_account_set_string(account, "connect_server", "127.0.0.1");
    purple_account_set_int(account, "port", NyTest::xmppPort());
    purple_account_set_string(account, "connection_security", "opportunistic_tls");
    purple_account_set_bool(account, "auth_plain_in_clear", TRUE);
    purple_account_set_remember_password(account, FALSE);
    purple_account_set_password(account, (user + "pw").constData());

    wanted = contacts;
    purpleLoop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(timeLimitMs, [](gpointer) -> gboolean {
        g_main_loop_quit(purpleLoop);
        return FALSE;
    }, nullptr);
    const double cpuStart = NyBench::processCpuMs();
    const QMap<QString, double> threadsStart = NyBench::threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    purple_account_set_enabled(account, "bench", TRUE);
    g_main_loop_run(purpleLoop);
    const qint64 elapsed = clock.elapsed();
    const double cpu = NyBench::processCpuMs() - cpuStart;
    const double busiest = NyBench::busiestThreadMs(threadsStart);
    printf("%lld %ld %d 0 0 %.0f %.0f\n", static_cast<long long>(elapsed), peakKilobytes(), buddies, cpu, busiest);
    fflush(stdout);
    purple_core_quit();
    return buddies >= contacts ? 0 : 1;
}

// --- The runner -------------------------------------------------------------------

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeLimitMs + 60000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fprintf(stderr, "%s\n", process.readAllStandardError().right(2000).constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool writeRoster(const QString& dir, const QString& user, int contacts)
{
    const QString path = dir + QStringLiteral("/data/localhost/roster/") + user + QStringLiteral(".dat");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "return {\n\t[false] = {\n\t\t[\"version\"] = 1;\n\t\t[\"pending\"] = {};\n\t};\n";
    for (int i = 0; i < contacts; ++i)
        text += "\t[\"contact" + QByteArray::number(i) + "@localhost\"] = {\n\t\t[\"subscription\"] = \"both\";\n"
                "\t\t[\"groups\"] = { [\"Friends\"] = true; };\n\t};\n";
    text += "};\n";
    return file.write(text) == text.size();
}

struct Figures
{
    double ms = -1;
    double cpuMs = -1;
    double busiestMs = -1;
    double kb = -1;
    double stallMs = -1;
    double stallCpuMs = -1;
    // The account's close afterwards: the call, and the longest stall until the page is empty.
    double closeCallMs = -1;
    double closeStallCpuMs = -1;
    double closeStallMs = -1;
};

double lowest(double known, double value)
{
    return known < 0 || value < known ? value : known;
}

Figures measure(const QString& self, const char* mode, int contacts)
{
    Figures best;
    // Twice each: the first log-in of a user also has the server read its
    // roster (once in quick mode).
    const int rounds = NyBench::runsOr(2);
    for (int round = 0; round < rounds; ++round) {
        QByteArray output;
        if (!run(self, { QStringLiteral("--child"), QLatin1String(mode), QString::number(contacts) }, &output)) {
            fprintf(stderr, "bench_roster: the %s log-in with %d contacts failed: %s\n", mode, contacts, output.constData());
            continue;
        }
        // The figures are the last line: the library may write to standard output before.
        const QList<QByteArray> fields = output.trimmed().split('\n').last().split(' ');
        if (fields.size() < 7)
            continue;
        best.ms = lowest(best.ms, fields.at(0).toDouble());
        best.kb = lowest(best.kb, fields.at(1).toDouble());
        best.cpuMs = lowest(best.cpuMs, fields.at(5).toDouble());
        best.busiestMs = lowest(best.busiestMs, fields.at(6).toDouble());
        // The worst stall of the runs.
        best.stallMs = std::max(best.stallMs, fields.at(3).toDouble());
        best.stallCpuMs = std::max(best.stallCpuMs, fields.at(4).toDouble());
        if (fields.size() >= 10) {
            best.closeCallMs = std::max(best.closeCallMs, fields.at(7).toDouble());
            best.closeStallCpuMs = std::max(best.closeStallCpuMs, fields.at(8).toDouble());
            best.closeStallMs = std::max(best.closeStallMs, fields.at(9).toDouble());
        }
    }
    return best;
}

double ratio(double value, double base)
{
    return base > 0 && value >= 0 ? value / base : 0.0;
}

}

int main(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "--child") == 0) {
        const int contacts = atoi(argv[3]);
        if (strcmp(argv[2], "program") == 0)
            return runProgram(argc, argv, contacts, -1);
        if (strcmp(argv[2], "page-global") == 0)
            return runProgram(argc, argv, contacts, 0);
        if (strcmp(argv[2], "page-grouped") == 0)
            return runProgram(argc, argv, contacts, 1);
        return runPurple(contacts);
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir fixture(QDir::tempPath() + QStringLiteral("/nybench-XXXXXX"));
    const QString dir = fixture.path() + QStringLiteral("/xmpp");
    const QString fixtureScripts = QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/");
    if (!run(QStringLiteral("bash"), { fixtureScripts + QStringLiteral("prosody-start.sh"), dir })) {
        fprintf(stderr, "bench_roster: the prosody fixture did not start (run inside a loopback-only namespace)\n");
        return 1;
    }
    qputenv("NY_XMPP_DIR", dir.toUtf8());
    const QString self = QCoreApplication::applicationFilePath();

    printf("roster log-in: time from the connection request to the last contact registered (wall clock, and\n"
           "processor time of the busiest thread and of the whole process), and peak memory\n");
    printf("%8s  %10s %10s %6s  %10s %10s %6s  %10s %10s  %10s %10s %6s\n", "contacts", "program ms", "purple ms",
           "ratio", "prog busy", "purple", "ratio", "prog cpu", "purple cpu", "program MB", "purple MB", "ratio");
    // NY_BENCH_SIZES chooses other roster sizes, comma-separated.
    QList<int> chosen;
    for (const QByteArray& size : qgetenv("NY_BENCH_SIZES").split(','))
        if (size.toInt() > 0)
            chosen.append(size.toInt());
    // Quick mode: the smallest size only.
    if (chosen.isEmpty())
        for (const char* size : sizes)
            if (chosen.isEmpty() || !NyBench::quick())
                chosen.append(atoi(size));
    bool allMet = true;
    bool judged = false;
    for (const int contacts : chosen) {
        const QString user = userOf(contacts);
        if (!run(QStringLiteral("prosodyctl"), { QStringLiteral("--config"), dir + QStringLiteral("/prosody.cfg.lua"),
                                                 QStringLiteral("register"), user, QStringLiteral("localhost"),
                                                 user + QStringLiteral("pw") })
            || !writeRoster(dir, user, contacts)) {
            fprintf(stderr, "bench_roster: cannot make the user %s\n", qPrintable(user));
            allMet = false;
            continue;
        }
        const Figures purple = measure(self, "purple", contacts);
        const Figures program = measure(self, "program", contacts);
        printf("%8d  %10.0f %10.0f %6.2f  %10.0f %10.0f %6.2f  %10.0f %10.0f  %10.1f %10.1f %6.2f\n", contacts,
               program.ms, purple.ms, ratio(program.ms, purple.ms), program.busiestMs, purple.busiestMs,
               ratio(program.busiestMs, purple.busiestMs), program.cpuMs, purple.cpuMs, program.kb / 1024.0,
               purple.kb / 1024.0, ratio(program.kb, purple.kb));
        Figures closes[2];
        for (const char* mode : { "page-global", "page-grouped" }) {
            const Figures page = measure(self, mode, contacts);
            closes[strcmp(mode, "page-global") == 0 ? 0 : 1] = page;
            const double time = ratio(page.busiestMs, purple.busiestMs);
            const double memory = ratio(page.kb, purple.kb);
            const bool met = page.ms >= 0 && time > 0 && time <= timeTarget && memory > 0 && memory <= memoryTarget
                && page.stallCpuMs <= stallTargetMs;
            printf("%8s  %-12s every row on the contacts page: busiest thread %.0f ms processor (%.2fx purple), "
                   "%.0f ms wall (%.2fx), whole process %.0f ms processor (%.2fx); %.1f MB (%.2fx); longest stall "
                   "%.1f ms processor, %.1f ms wall",
                   "", mode, page.busiestMs, time, page.ms, ratio(page.ms, purple.ms), page.cpuMs,
                   ratio(page.cpuMs, purple.cpuMs), page.kb / 1024.0, memory, page.stallCpuMs, page.stallMs);
            if (contacts < targetFrom) {
                printf("\n");
                continue;
            }
            printf(": %s\n", met ? "met" : "not met");
            allMet = allMet && met;
            judged = true;
        }
        // Closing the account with every contact listed, in each mode: the
        // stall target holds for it too.
        for (const auto& [mode, figures] : { std::pair<const char*, Figures>("program", program),
                                              std::pair<const char*, Figures>("page-global", closes[0]),
                                              std::pair<const char*, Figures>("page-grouped", closes[1]) }) {
            const bool met = figures.closeStallCpuMs >= 0 && figures.closeStallCpuMs <= stallTargetMs;
            printf("%8s  %-12s closing the account: the call %.1f ms processor; longest stall %.1f ms processor, "
                   "%.1f ms wall",
                   "", mode, figures.closeCallMs, figures.closeStallCpuMs, figures.closeStallMs);
            if (contacts < targetFrom) {
                printf("\n");
                continue;
            }
            printf(": %s\n", met ? "met" : "not met");
            allMet = allMet && met;
        }
        fflush(stdout);
    }
    printf("targets (from %d contacts: %.1fx libpurple alone in the busiest thread's processor time and in peak "
           "memory, stall at most %.0f ms of processor time, while logging in and while closing): %s\n",
           targetFrom, timeTarget, stallTargetMs, judged ? (allMet ? "met" : "not met") : "none at these sizes");
    run(QStringLiteral("bash"), { fixtureScripts + QStringLiteral("prosody-stop.sh"), dir });
    if (judged)
        NyBench::printVerdict(allMet);
    else
        NyBench::printNoTarget();
    return 0;
}
