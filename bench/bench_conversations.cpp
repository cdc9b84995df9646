// 1,000 messages (200 in quick mode) each way between another XMPP client
// (Debian's slixmpp) and an account of the program, through a throw-away
// prosody on loopback.
// Received: from the other client's sending, through the server, to the
// message being in the conversation's history. Sent: from the request to
// write to the library's echo being in the history.
// Start it inside a loopback-only namespace:
//   unshare -n bash -c 'ip link set lo up; build/bench/bench_conversations'
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "shell/NyvoraWindow.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Quick mode sends 200 each way: still a first and a last hundred.
const int messages = NyBench::quick() ? 200 : 1000;

// Received latencies subtract the number after t= in each incoming message from a reading of this
// clock, so the figures hold only if the other client stamps its messages in nanoseconds of the
// same monotonic clock.
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Takes the vector by value, so sorting does not reorder the caller's samples. The index is the
// fraction of the last index, rounded to nearest: for 1,000 values, 0.5 gives 0.5 × 999 + 0.5 =
// 500 and 0.99 gives 989.51, so index 989.
double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

// The first and last hundred are taken in arrival order, so their medians show whether the time
// per message grows as the history grows. With 200 messages the two windows do not overlap; with
// fewer than 100, both are the whole list.
void report(const char* what, const std::vector<double>& ms)
{
    const std::vector<double> first(ms.begin(), ms.begin() + std::min<size_t>(100, ms.size()));
    const std::vector<double> last(ms.end() - std::min<size_t>(100, ms.size()), ms.end());
    printf("%s: %zu messages, median %.3f ms, 99th percentile %.3f ms; median of the first 100 %.3f ms, of the last 100 %.3f ms\n",
           what, ms.size(), percentile(ms, 0.5), percentile(ms, 0.99), percentile(first, 0.5),
           percentile(last, 0.5));
}

// The condition is tested before the deadline, so a condition that already holds returns true even
// with no time left. Otherwise it returns false once the deadline has passed and the condition is
// still false.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyBridgeTest::registerMetaTypes();

    // QTemporaryDir removes its folder when it goes out of scope at the end of main, after the
    // stop script below has run on it.
    QTemporaryDir fixture;
    const QString start = QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-start.sh");
    const QString stop = QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-stop.sh");
    if (QProcess::execute(QStringLiteral("bash"), { start, fixture.path() }) != 0) {
        fprintf(stderr, "the XMPP fixture did not start (run the benchmark inside a loopback-only namespace)\n");
        return 1;
    }

    NyStyle::instance()->init();
    NyServiceTest::startAccountsAndViews();
    NyvoraWindow window;
    NyConversationController::instance()->setConversationWindow(&window);
    NyMasterUser identity;
    NyServiceInterpreter* bob =
        NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), &identity);
    bob->setLogin(QStringLiteral("bob@localhost"));
    bob->setPassword(QStringLiteral("bobpw"));
    identity.accounts.append(bob);
    bob->SyncPrivacy();
    NyBridgeTest::useFixtureServer(bob->getAccountId(), 5222);
    bob->Connect();

    NyXmppPeer peer(QStringLiteral("carol@localhost"), QStringLiteral("carolpw"));
    int result = 0;
    // Failing to connect sets result to 1 but does not return at once, so the teardown at the end
    // still stops the peer, the controllers and the server.
    if (!waitFor([&] { return bob->isConnected() && peer.has(QStringLiteral("READY")); }, 30000)) {
        fprintf(stderr, "the account or the other client did not connect\n");
        result = 1;
    }

    std::vector<double> received;
    std::vector<double> sent;
    NyConversation* conversation = nullptr;
    if (result == 0) {
        // The first message opens the conversation; it is not measured.
        peer.command({ QStringLiteral("plain"), QStringLiteral("bob@localhost"), QStringLiteral("opening") });
        // The wait's own result is ignored: only whether a conversation was found decides whether
        // measuring goes on.
        waitFor([&] {
            conversation = NyConversationController::instance()->findConversation(QStringLiteral("carol@localhost"), bob);
            return conversation && conversation->getHistory().size() == 1;
        }, 20000);
        if (!conversation) {
            fprintf(stderr, "no conversation opened\n");
            result = 1;
        }
    }
    if (result == 0) {
        const QRegularExpression stamp(QStringLiteral("t=(\\d+)"));
        // A connection made with a context object is dropped when that object is destroyed at the
        // end of this block. The lambda captures received and conversation by reference, so it no
        // longer runs during the teardown below.
        QObject context;
        QObject::connect(conversation, &NyConversation::convMessageAdded, &context,
                         [&](NyContactUser&, const NySafeHtml&, convMessageType type) {
                             if (type != CONV_MESSAGE_RECEIVED)
                                 return;
                             const qint64 now = monotonicNs();
                             // The stamp is read from the newest history line, not from the
                             // signal's text argument. A line without a stamp is not counted,
                             // which keeps received short and leaves the wait below to run out.
                             const QRegularExpressionMatch match = stamp.match(conversation->getHistory().last());
                             if (match.hasMatch())
                                 received.push_back(double(now - match.captured(1).toLongLong()) / 1e6);
                         });
        peer.command({ QStringLiteral("burst"), QStringLiteral("bob@localhost"), QString::number(messages), QStringLiteral("5") });
        // The result of this wait is not checked: a shortfall shows up only in the size test after
        // the reports.
        waitFor([&] { return int(received.size()) >= messages; }, 120000);

        // Messages are sent one at a time. Each is timed from the write request until the
        // history's last line changes, so at most one is in flight.
        for (int i = 0; i < messages; ++i) {
            const QString text = identity.formatMessage(QStringLiteral("answer %1").arg(i));
            const qsizetype before = conversation->getHistory().size();
            // Each text differs from the one before it ("answer 3", then "answer 4"), so a change
            // of the last line marks the new echo. An empty history compares against an empty
            // string.
            const QString last = before ? conversation->getHistory().last() : QString();
            const qint64 begin = monotonicNs();
            bob->getManager()->ConversationWrite(bob->getAccountId(), QStringLiteral("carol@localhost"),
                                                 bob->getLogin(), text);
            // A write that brings no change within 10 s stops the loop, and the missing samples
            // make result 1 below.
            if (!waitFor([&] { return conversation->getHistory().last() != last; }, 10000))
                break;
            sent.push_back(double(monotonicNs() - begin) / 1e6);
        }
        report("received", received);
        report("sent", sent);
        if (int(received.size()) < messages || int(sent.size()) < messages)
            result = 1;
    }

    // Teardown order: the other client quits, the conversation window is detached from the
    // controller, the controllers are destroyed, and only then is the server stopped.
    peer.quit();
    NyConversationController::instance()->setConversationWindow(nullptr);
    NyApiController::kill();
    NyServiceController::kill();
    QProcess::execute(QStringLiteral("bash"), { stop, fixture.path() });
    if (result == 0)
        NyBench::printNoTarget();
    return result;
}
