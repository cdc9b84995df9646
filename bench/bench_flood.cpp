// Floods from many senders, as a hostile peer sends them: the fixture's
// external component speaks as any number of distinct addresses.
//
// In this process, with the real library thread, account services, toasts,
// events page and conversations: 300 subscription requests, 300 room
// invitations and 300 first messages, each from its own sender, to one
// connected account; then one message of a single 250,000-character word.
// Printed for each: the longest stall of the GUI thread (the largest gap
// between beats of a 1 ms timer) from the flood until 6 s after its last
// stanza came, and the growth of the resident memory over that time.
// Targets: no stall over 100 ms and less than 20 MB for each flood; under
// 50 ms for the long word.
//
// Then, in a room of the fixture's conference service shown in the
// conversation window, another client (slixmpp, the room's owner) says a
// single 100,000-character word and sets it as the room's subject. Printed
// for each: the longest stall of the GUI thread from the sending until 6 s
// after it arrived (target: under 100 ms).
//
// Then a contact (slixmpp, in the account's list) changes its status
// message five times a second, each time to another 100,000-character
// text, while its row is shown in a contact list. Printed: the longest
// stall of the GUI thread from the first change until 6 s after the last
// arrived (target: under 100 ms).
//
// Then 1,000 and 2,000 first messages from strangers, each from its own
// sender, with the conversation window and its Actions page shown. Printed
// as above; targets: no stall over 100 ms and less than 40 MB for each.
//
// Then capability tags from contacts of the account's list, in the forms
// the library keeps: legacy tags of 300 resources, each question answered
// with 3,000 features and no node; one presence of 3,000 extension tokens,
// each answered with 190 features; 18 legacy tags answered with 130
// features of 140 U+007F characters each (30 KB as sent, which the cache
// file writes as 120 KB); and a table shared by many entries: three
// presences name twelve legacy tokens of one node, each answered with about
// 29 KB, then 180 more resources, 15 at a time, each name one known token
// under a version of its own (the library writes the node's table again
// under each entry). Printed for each: the longest stall, the memory growth
// and the size of the library's cache file once it wrote it (in full mode
// the file is waited for until it holds still, and the memory is read
// then); targets: no stall over 100 ms, less than 20 MB, a file under 1 MB.
//
// Then 20,000 registration forms nobody asked for (20 fields each) and
// 20,000 file offers (200 bytes each), each from its own sender, straight
// to the account's session. Printed for each: the longest stall of the GUI
// thread and the growth of the resident memory, as above (targets: under
// 100 ms and under 20 MB), and how many offers were answered with an error.
//
// Then the built program itself: its profile's account logs in with 1,000
// subscription requests waiting on the server, which replays them all at
// log-in. Printed: the longest time a second start waited for the running
// program to take its hand-over during the 15 s after log-in (target: under
// 2 s), the program's resident memory, and how it ends on SIGTERM (target:
// at once, with status 0).
//
// With NY_BENCH_FLOOD_ONLY=capabilities it runs the capability floods alone
// (after the log-in), and its verdict is theirs.
//
// Run as it is, it starts itself again inside a network namespace with
// loopback only and a mount namespace where the fixture's TLS host name
// resolves to loopback.
//   bench_flood [program]      (default: the built program; quick mode has
//                               100 senders in the first three floods, leaves
//                               out the flood of 2,000 first messages, sends
//                               2,000 forms and offers, watches each flood
//                               for 0.5 s (too short for the capability cache
//                               file's delayed write), changes the status 5
//                               times, has 100 requests wait for the program
//                               and second starts go on for 2 s)
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyMucPeer.h"
#include "NyProgramTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEvent.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/hosts/NyListWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

#include <signal.h>
#include <unistd.h>

namespace {

// Quick mode's first floods have 100 senders: the server stores every
// subscription request by writing the whole roster again.
const int floodSize = NyBench::quick() ? 100 : 300;
// Quick mode has 100 requests wait for the built program: the server
// rewrites the user's whole roster for each one it stores.
const int pendingSize = NyBench::quick() ? 100 : 1000;
// Quick mode sends a tenth of the unasked forms and offers.
const int unaskedSize = NyBench::quick() ? 2000 : 20000;
const int wordSize = 250000;
const int roomWordSize = 100000;
const int statusSize = 100000;
// Quick mode changes the status five times, for one second.
const int statusChanges = NyBench::quick() ? 5 : 10;
const double stallTargetMs = 100;
const double memoryTargetMb = 20;
const double strangerMemoryTargetMb = 40;
const double wordTargetMs = 50;
const double answerTargetS = 2;
const double cacheFileTargetMb = 1;
// How long each flood is watched after its last stanza came, and the calm
// before it; quick mode watches for half a second only.
const double settleS = NyBench::quick() ? 0.5 : 6;
const double calmS = NyBench::quick() ? 0.25 : 1;
// How long second starts go on after the built program logged in, and how
// long the waiting requests are given to reach the server's store first.
const double secondStartsS = NyBench::quick() ? 2 : 15;
const double storeS = NyBench::quick() ? 1 : 3;
// How long a room just entered is left to bring its history and subject.
const double enteredS = NyBench::quick() ? 0.5 : 2;

const QString floodedLogin = QStringLiteral("flooded@localhost");
const QString floodedPassword = QStringLiteral("floodedpw");
const QString pendingLogin = QStringLiteral("pending@secure.localhost");
const QString pendingPassword = QStringLiteral("pendingpw");

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Runs the event loop until the condition holds; false after the timeout.
bool waitFor(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        usleep(500);
    }
    return true;
}

void runFor(double seconds)
{
    waitFor([] { return false; }, seconds);
}

bool registerUser(const QString& fixture, const QString& user, const QString& host, const QString& password)
{
    return QProcess::execute(QStringLiteral("prosodyctl"), { QStringLiteral("--config"),
                                                             fixture + QStringLiteral("/prosody.cfg.lua"),
                                                             QStringLiteral("register"), user, host, password })
        == 0;
}

// The longest time the GUI thread did not come back to its event loop.
class Beat
{
public:
    Beat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }
    double stop()
    {
        timer.stop();
        return double(longest) / 1e6;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

struct Result
{
    double stallMs = -1;
    double memoryMb = -1;
    double arrivedS = -1;
    // The resident memory before the flood.
    double beforeMb = -1;
};

class InProcess
{
public:
    bool start(const QString& fixture)
    {
        if (!registerUser(fixture, QStringLiteral("flooded"), QStringLiteral("localhost"), floodedPassword))
            return false;
        NyBridgeTest::registerMetaTypes();
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccountsAndViews();
        // The conversation window as the program shows it, Actions page included.
        window = std::make_unique<NyConversationView>();
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());
        // The events page, shown as the home page shows it.
        host = std::make_unique<NyListWidget>();
        host->resize(300, 600);
        host->show();
        host->setPage(&eventsPage);

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Flooded"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(floodedLogin);
        account->setPassword(floodedPassword);
        identity->accounts.append(account);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        if (!waitFor([this] { return account->isConnected(); }, 30)) {
            std::fprintf(stderr, "bench_flood: the account did not connect\n");
            return false;
        }
        QObject::connect(NyEventManager::instance(), &NyEventManager::eventCreated, [this](NyEvent&) { ++records; });
        QObject::connect(NyConversationController::instance(), &NyConversationController::conversationAdded,
                         [this](NyConversation&) { ++conversations; });
        // Every received message, counted on the GUI thread once the account has had it.
        if (auto* api = qobject_cast<NyPurpleApi*>(NyApiController::instance()->getApi()))
            QObject::connect(api, &NyPurpleApi::conversationWrite, &counting,
                             [this](uint, QString, QString, QString, convType type, convMessageType kind) {
                                 if (type == CONV_IM && kind == CONV_MESSAGE_RECEIVED)
                                     ++received;
                             });
        // The quiet period after log-in ends, as it does in the program.
        runFor(1);
        return peer.start();
    }

    // One flood; arrived() counts what the program made of it so far.
    Result flood(const QStringList& command, int expected, const std::function<int()>& arrived)
    {
        return measure([this, &command] { return peer.command(command); }, expected, arrived);
    }

    // What send() starts, measured as a flood is.
    Result measure(const std::function<bool()>& send, int expected, const std::function<int()>& arrived)
    {
        Result result;
        runFor(calmS);
        const double before = residentMb(QCoreApplication::applicationPid());
        result.beforeMb = before;
        const int start = arrived();
        Beat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        if (!send())
            return result;
        if (waitFor([&] { return arrived() - start >= expected; }, 120))
            result.arrivedS = double(clock.elapsed()) / 1000;
        runFor(settleS);
        result.stallMs = beat.stop();
        result.memoryMb = residentMb(QCoreApplication::applicationPid()) - before;
        return result;
    }

    // As the user's "Close all conversations" does.
    void closeConversations()
    {
        NyConversationController::instance()->closeAllConversations();
        runFor(calmS);
    }

    void stop()
    {
        peer.stop();
        if (!account)
            return;
        eventsPage.DeletePage(nullptr);
        NyConversationController::instance()->setConversationWindow(nullptr);
        window.reset();
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
        account = nullptr;
    }

    NyServiceInterpreter* service() const { return account; }
    // The session's full address, resource included.
    QString fullAddress() const
    {
        QString address;
        const uint id = account->getAccountId();
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            PurpleConnection* gc = library ? purple_account_get_connection(library) : nullptr;
            if (gc && purple_connection_get_display_name(gc))
                address = QString::fromUtf8(purple_connection_get_display_name(gc));
        });
        return address;
    }
    NyvoraWindow* mainWindow() const { return window.get(); }

    NyComponentPeer peer;
    int records = 0;
    int conversations = 0;
    int received = 0;

private:
    QObject counting;
    std::unique_ptr<NyConversationView> window;
    std::unique_ptr<NyListWidget> host;
    NyEventList eventsPage;
    std::unique_ptr<NyMasterUser> identity;
    NyServiceInterpreter* account = nullptr;
};

// Whether only the capability floods run (NY_BENCH_FLOOD_ONLY=capabilities).
bool onlyCapabilities()
{
    return qgetenv("NY_BENCH_FLOOD_ONLY") == "capabilities";
}

// Every step's verdict, for the closing one; a step that could not be
// measured counts as not met.
bool everyTargetMet = true;

bool noteTarget(bool met)
{
    everyTargetMet = everyTargetMet && met;
    return met;
}

bool report(const char* name, const Result& r, double stallTarget, double memoryTarget)
{
    const bool met = r.arrivedS >= 0 && r.stallMs <= stallTarget && (memoryTarget < 0 || r.memoryMb < memoryTarget);
    std::printf("%-32s arrived in %7.2f s, longest GUI stall %8.1f ms (target %.0f), memory %+7.1f MB%s: %s\n",
                name, r.arrivedS, r.stallMs, stallTarget, r.memoryMb,
                memoryTarget < 0 ? "" : qPrintable(QStringLiteral(" (target < %1)").arg(memoryTarget)),
                met ? "met" : "not met");
    std::fflush(stdout);
    return noteTarget(met);
}

// A long word said in a room and set as its subject, by the room's owner,
// while the account has the room open in the conversation window.
void roomWords(InProcess& bench, const QString& fixture)
{
    const QString owner = QStringLiteral("wordowner");
    const QString room = QStringLiteral("words@conference.localhost");
    if (!registerUser(fixture, owner, QStringLiteral("localhost"), owner + QStringLiteral("pw"))) {
        std::fprintf(stderr, "bench_flood: cannot register the room's owner\n");
        noteTarget(false);
        return;
    }
    NyMucPeer peer(owner + QStringLiteral("@localhost"), owner + QStringLiteral("pw"));
    peer.command({ QStringLiteral("create"), room, QStringLiteral("eve") });
    if (!waitFor([&] { return peer.has(QStringLiteral("JOINED\t") + room); }, 60)) {
        std::fprintf(stderr, "bench_flood: the room's owner did not make the room\n");
        noteTarget(false);
        return;
    }
    NyConversationView view;
    NyConversationController::instance()->setConversationWindow(&view);
    view.resize(760, 520);
    view.show();
    NyServiceInterpreter* account = bench.service();
    account->OpenChat(room, QString());
    NyChat* chat = nullptr;
    if (waitFor([&] { return (chat = NyChatController::instance()->findChat(account, room)) != nullptr; }, 30)) {
        runFor(enteredS);
        const QString word(roomWordSize, u'w');
        const auto lines = [chat] { return int(chat->getHistory().size()); };
        const auto say = [&](const QString& command) {
            return [&peer, &room, &word, command] {
                peer.command({ command, room, word });
                return true;
            };
        };
        report("a 100,000-character word in a room", bench.measure(say(QStringLiteral("say")), 1, lines),
               stallTargetMs, -1);
        report("a 100,000-character room subject", bench.measure(say(QStringLiteral("subject")), 1, lines),
               stallTargetMs, -1);
        account->CloseChat(room);
        waitFor([&] { return !NyChatController::instance()->findChat(account, room); }, 10);
    } else {
        std::fprintf(stderr, "bench_flood: the account did not enter the room\n");
        noteTarget(false);
    }
    NyConversationController::instance()->setConversationWindow(bench.mainWindow());
}

// A contact of the account's list publishing a long status, again and again.
void longStatuses(InProcess& bench, const QString& fixture)
{
    const QString name = QStringLiteral("statuspeer");
    const QString login = name + QStringLiteral("@localhost");
    if (!registerUser(fixture, name, QStringLiteral("localhost"), name + QStringLiteral("pw"))) {
        std::fprintf(stderr, "bench_flood: cannot register the contact\n");
        noteTarget(false);
        return;
    }
    NyMucPeer peer(login, name + QStringLiteral("pw"));
    if (!waitFor([&] { return peer.has(QStringLiteral("READY")); }, 30)) {
        std::fprintf(stderr, "bench_flood: the contact did not log in\n");
        noteTarget(false);
        return;
    }
    NyServiceInterpreter* account = bench.service();
    account->RegisterContact(login);
    NyContactUser* contact = nullptr;
    const auto online = [&] {
        contact = account->findContact(login);
        return contact && contact->getStatus() != Offline;
    };
    if (!waitFor(online, 30)) {
        std::fprintf(stderr, "bench_flood: the contact never came online\n");
        noteTarget(false);
        return;
    }
    // The contact's row, as the account's contact list shows it.
    NyContactView_widget list;
    list.resize(300, 200);
    list.show();
    list.model.AddContact(contact, false);
    runFor(calmS);
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(contact, &NyUser::userStatusStringUpdate, [&changes](const QString&) { ++changes; });
    // Words and an ampersand, as people write them: the status arrives as
    // markup.
    const auto status = [](int i) {
        return (QStringLiteral("gone fishing & back soon %1 ").arg(i)).repeated(4000).left(statusSize);
    };
    const auto send = [&] {
        for (int i = 0; i < statusChanges; ++i) {
            peer.command({ QStringLiteral("status"), status(i) });
            runFor(1.0 / 5);
        }
        return true;
    };
    report("a 100,000-character status, five changes a second",
           bench.measure(send, statusChanges, [&] { return changes; }), stallTargetMs, -1);
    QObject::disconnect(counting);
}

// Registration forms and file offers nobody asked for, each from its own
// sender, sent to the session itself. A ping sent after each flood is
// answered once the library has gone through it.
void unaskedFormsAndOffers(InProcess& bench)
{
    const QString to = bench.fullAddress();
    if (!to.contains(QLatin1Char('/'))) {
        std::fprintf(stderr, "bench_flood: the session's address is unknown\n");
        return;
    }
    int pings = 0;
    const auto pingId = [](int i) { return QStringLiteral("flood-ping-%1").arg(i); };
    const auto flood = [&](const QStringList& command) {
        return [&bench, &pings, &pingId, &to, command] {
            const QString ping = pingId(++pings);
            return bench.peer.command(command, 120000)
                && bench.peer.stanza(QStringLiteral("<iq type='get' id='%1' from='pinger@silent.localhost/r' to='%2'>"
                                                    "<ping xmlns='urn:xmpp:ping'/></iq>")
                                         .arg(ping, to));
        };
    };
    // How many of the pings sent so far were answered: a flood has arrived
    // once its own ping is, which the library answers after the flood. (None
    // sent yet counts as none answered, so that the first flood waits for its
    // ping too.)
    const auto answered = [&] {
        int count = 0;
        for (int i = 1; i <= pings; ++i)
            count += bench.peer.hasReceived(QStringLiteral("id=\"%1\"").arg(pingId(i))) ? 1 : 0;
        return count;
    };
    const QString n = QString::number(unaskedSize);
    // The count as the names of the other floods write it: 20,000.
    const QString shown = QLocale(QLocale::English).toString(unaskedSize);
    report(qPrintable(shown + QStringLiteral(" unsolicited forms")),
           bench.measure(flood({ QStringLiteral("forms"), n, to, QStringLiteral("20"), QStringLiteral("70000") }), 1,
                         answered),
           stallTargetMs, memoryTargetMb);
    report(qPrintable(shown + QStringLiteral(" file offers")),
           bench.measure(flood({ QStringLiteral("offers"), n, to, QStringLiteral("200"), QStringLiteral("70000") }),
                         1, answered),
           stallTargetMs, memoryTargetMb);
    const int refused = bench.peer.count(QStringLiteral("offer-"));
    std::printf("file offers answered with an error: %d of %d: %s\n", refused, unaskedSize,
                noteTarget(refused == unaskedSize) ? "met" : "not met");
    std::fflush(stdout);
}

// First messages from many strangers at once, with the conversation window
// shown: each sender is new, none is in the account's list.
void strangerFloods(InProcess& bench)
{
    const struct
    {
        const char* name;
        int size;
        int firstSender;
    } floods[] = { { "1,000 first messages", 1000, 40000 }, { "2,000 first messages", 2000, 50000 } };
    for (const auto& flood : floods) {
        // Quick mode: the smaller flood only.
        if (NyBench::quick() && flood.size != floods[0].size)
            break;
        bench.closeConversations();
        report(flood.name,
               bench.flood({ QStringLiteral("message"), QString::number(flood.size), floodedLogin, QStringLiteral("12"),
                             QString::number(flood.firstSender) },
                           flood.size, [&] { return bench.received; }),
               stallTargetMs, strangerMemoryTargetMb);
    }
}

// Capability tags of contacts of the account's list, and the answers to
// every question the library asks about them, in each of the forms.
void capabilityFloods(InProcess& bench)
{
    const auto fields = [](const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    const QString to = floodedLogin;
    struct Flood
    {
        const char* name;
        int sender;
        // The component's commands, each sent once the one before was answered.
        QList<QStringList> commands;
    };
    QList<Flood> floods {
        { "legacy tags of 300 resources", 60000,
          { QStringList { QStringLiteral("caps"), QStringLiteral("300"), to, QStringLiteral("60000") }
            + fields("legacy 3000 0 nonode") } },
        { "3,000 extension tokens", 60001,
          { QStringList { QStringLiteral("caps"), QStringLiteral("1"), to, QStringLiteral("60001") }
            + fields("legacy 190 3000 nonode") } },
        { "18 answers of U+007F", 60003,
          { QStringList { QStringLiteral("caps"), QStringLiteral("18"), to, QStringLiteral("60003") }
            + fields("legacy 130 0 fill=7f width=140") } },
    };
    // Three presences name twelve tokens, four each; then 180 resources
    // name one of them, 15 at a time.
    Flood shared { "a table under 184 entries", 60002, {} };
    const auto sharedStep = [&](int resource, int count, const char* tokens) {
        shared.commands.append({ QStringLiteral("shared"), to, QString::number(shared.sender),
                                 QString::number(resource), QString::number(count), QString::fromLatin1(tokens),
                                 QStringLiteral("190") });
    };
    sharedStep(0, 1, "e0 e1 e2 e3");
    sharedStep(1, 1, "e4 e5 e6 e7");
    sharedStep(2, 1, "e8 e9 e10 e11");
    for (int resource = 3; resource < 183; resource += 15)
        sharedStep(resource, 15, "e0");
    floods.append(shared);
    const QString cache = QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml");
    for (const auto& flood : floods) {
        const QString contact = NyComponentPeer::address(flood.sender);
        // The library asks only about the tags of the account's contacts.
        bench.service()->RegisterContact(contact);
        const QString subscribe = QStringLiteral("to=\"%1\"").arg(contact);
        if (!waitFor([&] { return bench.peer.hasReceived(subscribe); }, 30)) {
            std::fprintf(stderr, "bench_flood: %s never became a contact\n", qPrintable(contact));
            noteTarget(false);
            continue;
        }
        // The questions about the contact's tags, counted as they come.
        const QString asked = QStringLiteral("to=\"%1/").arg(contact);
        qsizetype read = bench.peer.received().size();
        int questions = 0;
        const auto count = [&] {
            const QStringList& stanzas = bench.peer.received();
            for (; read < stanzas.size(); ++read)
                questions += stanzas.at(read).contains(asked) && stanzas.at(read).contains(QStringLiteral("disco#info"));
            return questions;
        };
        const auto send = [&] {
            for (const QStringList& command : flood.commands) {
                if (!bench.peer.command(command))
                    return false;
                // Answered before the next step comes.
                if (flood.commands.size() > 1)
                    runFor(calmS);
            }
            return true;
        };
        const Result r = bench.measure(send, 1, count);
        count();
        // The library writes its cache file 5 s after its first change, and
        // again after the next: in full mode it is waited for until it has
        // held still for 6 s (90 s at most). After quick mode's short watch
        // the file read is the one before the flood.
        if (!NyBench::quick()) {
            QElapsedTimer still;
            still.start();
            qint64 size = QFileInfo(cache).size();
            waitFor(
                [&] {
                    const qint64 now = QFileInfo(cache).size();
                    if (now != size) {
                        size = now;
                        still.restart();
                    }
                    return still.elapsed() > 6000;
                },
                90);
        }
        const double memoryMb = residentMb(QCoreApplication::applicationPid()) - r.beforeMb;
        const double fileMb = double(QFileInfo(cache).size()) / (1024.0 * 1024.0);
        const bool met = r.arrivedS >= 0 && r.stallMs <= stallTargetMs && memoryMb < memoryTargetMb
            && fileMb < cacheFileTargetMb;
        std::printf("capabilities, %-29s %d questions, longest GUI stall %8.1f ms (target %.0f), memory %+7.1f MB "
                    "(target < %.0f), cache file %.3f MB (target < %.0f): %s\n",
                    flood.name, questions, r.stallMs, stallTargetMs, memoryMb, memoryTargetMb, fileMb,
                    cacheFileTargetMb, noteTarget(met) ? "met" : "not met");
        std::fflush(stdout);
    }
}

// Writes one profile whose identity has one enabled XMPP account, with the
// program's own model code, into the runnable tree at folder.
int makeProfileHere(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[2])))
        return 1;
    NyStyle::instance()->init();
    NyGlobalController::instance();
    NyServiceTest::startAccounts();
    NyClientController::instance()->create();
    NyServiceTest::addProfileWithAccount(QStringLiteral("pending"), QStringLiteral("Pending"), pendingLogin,
                                         pendingPassword);
    NyServiceTest::stopAccounts();
    NyClientController::kill();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool written = QFile::exists(QStringLiteral("nyData/nyUsers/userList.xml"));
    std::fflush(stdout);
    _exit(written ? 0 : 1);
}

// The built program, logging in with a thousand requests waiting.
bool programRun(const QString& work, const QString& fixture, const QString& program, NyComponentPeer& peer)
{
    const QString app = work + QStringLiteral("/app");
    if (!NyTest::copyTree(QFileInfo(program).absolutePath(), app))
        return false;
    for (const char* writable : { "nyData/nyUsers", "nyData/nyTemp", "nyData/nyPurple" })
        QDir(app + QLatin1Char('/') + QLatin1String(writable)).removeRecursively();
    QFile::remove(app + QStringLiteral("/nyData/nyLog.txt"));
    QFile::remove(app + QStringLiteral("/nyData/nySecretKey"));
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.setStandardOutputFile(QProcess::nullDevice());
    maker.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--make-profile"), app });
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0) {
        std::fprintf(stderr, "bench_flood: cannot write the profile\n");
        return false;
    }
    const QString peers = app + QStringLiteral("/nyData/nyPurple/user/certificates/x509/tls_peers");
    QDir().mkpath(peers);
    QFile::copy(fixture + QStringLiteral("/certs/secure.crt"), peers + QStringLiteral("/secure.localhost"));
    if (!registerUser(fixture, QStringLiteral("pending"), QStringLiteral("secure.localhost"), pendingPassword))
        return false;

    // The requests wait on the server while the account is away.
    if (!peer.command({ QStringLiteral("subscribe"), QString::number(pendingSize), pendingLogin,
                        QStringLiteral("500000") }))
        return false;
    runFor(storeS);

    const QString runtime = work + QStringLiteral("/run");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The run traced: the log-in is read from it.
    env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
    QProcess nyvora;
    nyvora.setProcessEnvironment(env);
    nyvora.setProcessChannelMode(QProcess::MergedChannels);
    nyvora.start(app + QStringLiteral("/nyvora"), QStringList());
    if (!nyvora.waitForStarted(10000))
        return false;
    // The program writes its trace to its file only.
    const QString traceFile = app + QStringLiteral("/nyData/nyLog.txt");
    QByteArray out;
    const auto read = [&] {
        nyvora.waitForReadyRead(20);
        out += nyvora.readAll();
    };
    QElapsedTimer clock;
    clock.start();
    if (!NyTest::waitForTrace(nyvora, traceFile, "NyServiceInterpreter - OnAccountConnected", 60000, &out)) {
        std::fprintf(stderr, "bench_flood: the program's account did not log in\n");
        nyvora.kill();
        nyvora.waitForFinished(5000);
        return false;
    }

    // Second starts, one after another, for 15 s (2 s in quick mode): each
    // waits until the running program's GUI thread takes its hand-over.
    double longestAnswer = 0;
    int answered = 0, starts = 0;
    clock.restart();
    while (clock.elapsed() < secondStartsS * 1000) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer wait;
        wait.start();
        second.start(app + QStringLiteral("/nyvora"), QStringList());
        while (second.state() != QProcess::NotRunning && wait.elapsed() < 30000) {
            second.waitForFinished(10);
            read();
        }
        const double took = double(wait.elapsed()) / 1000;
        ++starts;
        if (second.state() == QProcess::NotRunning && second.exitStatus() == QProcess::NormalExit
            && second.exitCode() == 0)
            ++answered;
        else
            second.kill();
        second.waitForFinished(1000);
        longestAnswer = std::max(longestAnswer, took);
        for (int i = 0; i < 10; ++i)
            read();
    }
    const int requests = int(NyTest::readFile(traceFile).count("NyPurpleApi - accountAuthorize"));
    const double memory = residentMb(nyvora.processId());

    clock.restart();
    ::kill(pid_t(nyvora.processId()), SIGTERM);
    while (nyvora.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        read();
    const bool ended = nyvora.state() == QProcess::NotRunning;
    const double endS = double(clock.elapsed()) / 1000;
    if (!ended) {
        nyvora.kill();
        nyvora.waitForFinished(5000);
    }
    const bool clean = ended && nyvora.exitStatus() == QProcess::NormalExit && nyvora.exitCode() == 0;

    std::printf("log-in with %d waiting requests: %d reached the library; %d of %d second starts answered, "
                "longest wait %.2f s (target under %.0f s): %s\n",
                pendingSize, requests, answered, starts, longestAnswer, answerTargetS,
                noteTarget(answered == starts && longestAnswer < answerTargetS) ? "met" : "not met");
    std::printf("program's resident memory after it: %.1f MB\n", memory);
    std::printf("SIGTERM: %s after %.2f s, status %d: %s\n", ended ? "ended" : "still running", endS,
                nyvora.exitCode(), noteTarget(clean && endS < 5) ? "met" : "not met");
    std::fflush(stdout);
    return true;
}

int measure(int argc, char** argv, const QString& program)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    const QString work = NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    QDir().mkpath(work + QStringLiteral("/run"));
    QFile::setPermissions(work + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work + QStringLiteral("/run")));
    // No keyring: the password key goes to the data folder's key file.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nybench-bus");

    const QString fixture = work + QStringLiteral("/xmpp-fixture");
    if (QProcess::execute(QStringLiteral("bash"), { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-start.sh"),
                                                    fixture })
        != 0) {
        std::fprintf(stderr, "bench_flood: the XMPP fixture did not start\n");
        return 1;
    }
    qputenv("NY_XMPP_DIR", QFile::encodeName(fixture));

    int status = 1;
    {
        InProcess bench;
        const bool started = bench.start(fixture);
        if (started && onlyCapabilities()) {
            capabilityFloods(bench);
            status = 0;
            NyBench::printVerdict(everyTargetMet);
        } else if (started) {
            const QString to = floodedLogin;
            const QString n = QString::number(floodSize);
            report(qPrintable(n + QStringLiteral(" subscription requests")),
                   bench.flood({ QStringLiteral("subscribe"), n, to, QStringLiteral("0") }, floodSize,
                               [&] { return bench.records; }),
                   stallTargetMs, memoryTargetMb);
            report(qPrintable(n + QStringLiteral(" room invitations")),
                   bench.flood({ QStringLiteral("invite"), n, to, QStringLiteral("10000") }, floodSize,
                               [&] { return bench.records; }),
                   stallTargetMs, memoryTargetMb);
            report(qPrintable(n + QStringLiteral(" first messages")),
                   bench.flood({ QStringLiteral("message"), n, to, QStringLiteral("12"), QStringLiteral("20000") },
                               floodSize, [&] { return bench.received; }),
                   stallTargetMs, memoryTargetMb);
            // The word comes in a conversation of its own, shown as the first one.
            bench.closeConversations();
            report("one 250,000-character word",
                   bench.flood({ QStringLiteral("message"), QStringLiteral("1"), to, QString::number(wordSize),
                                 QStringLiteral("30000") },
                               1, [&] { return bench.received; }),
                   wordTargetMs, -1);
            roomWords(bench, fixture);
            longStatuses(bench, fixture);
            strangerFloods(bench);
            capabilityFloods(bench);
            unaskedFormsAndOffers(bench);
            status = programRun(work, fixture, program, bench.peer) ? 0 : 1;
            if (status == 0)
                NyBench::printVerdict(everyTargetMet);
        }
        bench.stop();
    }
    QProcess::execute(QStringLiteral("bash"), { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-stop.sh"), fixture });
    return status;
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make-profile") == 0)
        return makeProfileHere(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(NY_RUN_DIR "/nyvora");
    if (!getenv("NY_BENCH_FLOOD_INSIDE")) {
        // Start again inside the namespaces; fail rather than run on the open
        // network. The fixture's TLS host resolves to loopback through a hosts
        // file seen only inside the mount namespace.
        const std::string inner
            = "ip link set lo up || exit 3; hosts=$(mktemp) && cat /etc/hosts > \"$hosts\" && "
              "echo '127.0.0.1 secure.localhost' >> \"$hosts\" && mount --bind \"$hosts\" /etc/hosts && rm -f \"$hosts\" "
              "|| exit 4; NY_BENCH_FLOOD_INSIDE=1 exec \"$0\" \"$1\"";
        const QByteArray path = QFile::encodeName(program);
        execlp("unshare", "unshare", "-n", "-m", "bash", "-c", inner.c_str(), argv[0], path.constData(),
               static_cast<char*>(nullptr));
        std::fprintf(stderr, "bench_flood: cannot make a loopback-only namespace: %s\n", std::strerror(errno));
        return 1;
    }
    return measure(argc, argv, program);
}
