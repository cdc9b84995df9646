// A lost connection comes back by itself. The test runs a prosody of its own
// (the fixture's scripts, on ports of its own) so that it can stop and start
// the server under connected accounts without disturbing other tests.
#include "NyBridgeTestSupport.h"
#include "NyMucPeer.h"
#include "NyProgramTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTcpRelay.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "contacts/page/NyConnectWidget.h"
#include "contacts/page/NyServiceContactList.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "core/NyRandom.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneManager.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const int timeout = 20000;
// The server of this test only, on ports no other test uses.
const int serverPort = 5262;
const int componentPort = 5387;
const QString room = QStringLiteral("back@conference.localhost");
const QString roomPassword = QStringLiteral("sesame-4c1f");

// What the account asked of the library, with the time since the recorder
// was made.
class Requests : public QObject
{
public:
    explicit Requests(uint accountId)
    {
        clock.start();
        NyServiceManager* manager = OrvaneManager::instance();
        connect(manager, &NyServiceManager::connectAccount, this, [this, accountId](uint id) {
            if (id == accountId)
                connects.append(clock.elapsed());
        });
        connect(manager, &NyServiceManager::chatOpen, this, [this, accountId](uint id, QString name, QString password) {
            if (id == accountId)
                joins.append(name + QLatin1Char('|') + password);
        });
        connect(manager, &NyServiceManager::updateAccount, this,
                [this, accountId](uint id, QString, Status status, QString statusText, QString) {
                    if (id == accountId)
                        published.append({ status, statusText });
                });
    }

    QElapsedTimer clock;
    QVector<qint64> connects;
    QStringList joins;
    QVector<QPair<Status, QString>> published;
};

QStringList nicks(const NyChat* chat)
{
    QStringList list;
    if (chat)
        for (const NyContactUser* member : chat->getUsers())
            list.append(member->getLogin().section(QLatin1Char('/'), 1));
    list.sort();
    return list;
}

}

class tst_NyAccountReconnect : public QObject
{
    Q_OBJECT

    QTemporaryDir serverRoot;
    QString fixture;
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyConversationView> window;

    bool script(const char* name)
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QStringLiteral("bash"), { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/") + QLatin1String(name),
                                            fixture });
        return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    bool prosodyctl(const QStringList& args)
    {
        QProcess run;
        run.start(QStringLiteral("prosodyctl"),
                  QStringList { QStringLiteral("--config"), fixture + QStringLiteral("/prosody.cfg.lua") } + args);
        return run.waitForFinished(20000) && run.exitCode() == 0;
    }

    bool registerUser(const QString& user)
    {
        return prosodyctl({ QStringLiteral("register"), user, QStringLiteral("localhost"), user + QStringLiteral("pw") });
    }

    // An enabled account of this identity on the test's server (or on the
    // relay before it, at that port), connected.
    NyServiceInterpreter* connectedAccount(const QString& user, int port = serverPort)
    {
        NyServiceInterpreter* account =
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(user + QStringLiteral("@localhost"));
        account->setPassword(user + QStringLiteral("pw"));
        account->setEnabled(true);
        identity->accounts.append(account);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), port);
        account->Connect();
        if (!QTest::qWaitFor([account] { return account->isConnected(); }, timeout))
            return nullptr;
        return account;
    }

    void drop(NyServiceInterpreter* account)
    {
        account->setEnabled(false);
        account->Close();
        identity->accounts.removeOne(account);
        delete account;
        NyTest::flushDeletes();
    }

    // The account opens a conversation and makes a room, which it is alone in.
    static bool openConversationAndRoom(NyServiceInterpreter* account, const QString& partner, const QString& name)
    {
        account->OpenConversation(partner, false);
        account->OpenChat(name, QString());
        return QTest::qWaitFor(
            [&] {
                NyChat* chat = NyChatController::instance()->findChat(account, name);
                return NyConversationController::instance()->findConversation(partner, account) && chat
                    && nicks(chat) == QStringList({ account->getLogin().section(QLatin1Char('@'), 0, 0) });
            },
            timeout);
    }

    static QVector<NyEvent*> recordsTitled(const QString& title)
    {
        QVector<NyEvent*> found;
        for (NyEvent* record : std::as_const(NyEventManager::instance()->events))
            if (record->title == title)
                found.append(record);
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(serverRoot.isValid());
        fixture = serverRoot.path() + QStringLiteral("/xmpp");
        qputenv("NY_XMPP_PORT", QByteArray::number(serverPort));
        qputenv("NY_XMPP_COMPONENT_PORT", QByteArray::number(componentPort));
        QVERIFY2(script("prosody-start.sh"), "the test's own XMPP server did not start");
        for (const char* user : { "rita", "ann", "bob", "vera", "walt", "kim", "gail" })
            QVERIFY(registerUser(QLatin1String(user)));

        NyBridgeTest::registerMetaTypes();
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyConversationView>();
        NyConversationController::instance()->setConversationWindow(window.get());
        NyChat::setAlertSeam([](NyChat&) {});
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Rita"));
    }

    void cleanupTestCase()
    {
        NyChat::setAlertSeam({});
        window.reset();
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        identity.reset();
        NyContactController::kill();
        NyEventManager::kill();
        NyTest::flushDeletes();
        script("prosody-stop.sh");
    }

    void cleanup()
    {
        // Whatever a test left, the next finds the server running.
        if (!QFile::exists(fixture + QStringLiteral("/server.pid")))
            QVERIFY(script("prosody-restart.sh"));
        NyEventManager::instance()->Clear();
    }

    // The waits of a lost connection: 3 s doubled up to 5 minutes, each
    // spread by up to a tenth either way.
    void reconnectDelayGrowsToFiveMinutes_data()
    {
        QTest::addColumn<int>("tries");
        QTest::addColumn<int>("base");
        QTest::newRow("first try") << 0 << 3000;
        QTest::newRow("second") << 1 << 6000;
        QTest::newRow("third") << 2 << 12000;
        QTest::newRow("seventh") << 6 << 192000;
        QTest::newRow("eighth, capped") << 7 << 300000;
        QTest::newRow("much later") << 1000 << 300000;
    }

    void reconnectDelayGrowsToFiveMinutes()
    {
        QFETCH(int, tries);
        QFETCH(int, base);
        const int spread = base / 10;
        NyRandom::setSource([] { return quint32(0); });
        const int least = NyServiceInterpreter::reconnectDelay(tries);
        NyRandom::setSource([spread] { return quint32(2 * spread); });
        const int most = NyServiceInterpreter::reconnectDelay(tries);
        NyRandom::setSource({});
        QCOMPARE(least, base - spread);
        QCOMPARE(most, qMin(base + spread, NyServiceInterpreter::reconnectLongestDelay));
    }

    // A server that ends every session right after log-in: the count of
    // tries is kept while connections end at once, so the waits grow as
    // for a server that stays away; a connection that held a minute starts
    // them again from the first.
    void shortConnectionsMeetGrowingWaits()
    {
        static qint64 now = 0;
        const auto steadyClock = NyServiceInterpreter::clock;
        NyServiceInterpreter::clock = [] { return now; };
        // Each wait a tenth shorter than its base.
        NyRandom::setSource([] { return quint32(0); });
        const auto restore = qScopeGuard([steadyClock] {
            NyServiceInterpreter::clock = steadyClock;
            NyRandom::setSource({});
        });
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("kim"));
        QVERIFY(account);
        int losses = 0;
        QObject watch;
        connect(account, &NyServiceInterpreter::serviceStatusUpdated, &watch, [&](serviceStatus status) {
            losses += status == SERVICE_CONNECTING && account->isReconnecting();
        });

        // The waits the account chose, read rather than timed: a loaded
        // machine delays when a loss is seen, not the wait itself.
        QVector<int> waits;
        for (int round = 0; round < 3; ++round) {
            // The last connection held for a minute before this loss.
            if (round == 2)
                now += NyServiceInterpreter::steadyConnection;
            // The server ends the session (a restart closes it with a
            // stream error) and is back before the account tries again.
            QVERIFY(script("prosody-restart.sh"));
            QTRY_COMPARE_WITH_TIMEOUT(losses, round + 1, timeout);
            QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
            waits.append(account->getReconnectWait());
        }
        // 2.7 s, then 5.4 s after a connection that ended at once, then 2.7 s
        // again after one that held.
        QCOMPARE(waits, QVector<int>({ 2700, 5400, 2700 }));
        drop(account);
    }

    // The server goes away under a connected account with a room and a
    // conversation open, and comes back: the account says it is
    // reconnecting and keeps its tick; the conversation and the room stay
    // open and say when the connection goes and comes back; the room is
    // joined again with the same nick and the password the user typed, and
    // lists the members the server has now; the presence is published again.
    void lostConnectionComesBackWithItsRoom()
    {
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("rita"));
        QVERIFY(account);
        identity->setStatus(Busy);
        identity->setStatusString(QStringLiteral("in a meeting"));
        account->UpdateAccount();

        // The account makes the room, which takes the password it was joined
        // with (a room made by another client stays locked until that
        // client configures it), then ann comes in with the password.
        account->OpenConversation(QStringLiteral("bob@localhost"), false);
        account->OpenChat(room, roomPassword);
        QTRY_VERIFY_WITH_TIMEOUT(
            NyConversationController::instance()->findConversation(QStringLiteral("bob@localhost"), account), timeout);
        QTRY_COMPARE_WITH_TIMEOUT(nicks(NyChatController::instance()->findChat(account, room)),
                                  QStringList({ QStringLiteral("rita") }), timeout);
        NyMucPeer ann(QStringLiteral("ann@localhost"), QStringLiteral("annpw"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.has(QStringLiteral("READY")), timeout);
        ann.command({ QStringLiteral("join"), room, QStringLiteral("ann"), roomPassword });
        QTRY_VERIFY2_WITH_TIMEOUT(ann.has(QStringLiteral("JOINED\t") + room), qPrintable(ann.lines().join('|')),
                                  timeout);
        QTRY_COMPARE_WITH_TIMEOUT(nicks(NyChatController::instance()->findChat(account, room)),
                                  QStringList({ QStringLiteral("ann"), QStringLiteral("rita") }), timeout);
        QPointer<NyChat> chat = NyChatController::instance()->findChat(account, room);
        QPointer<NyConversation> conversation =
            NyConversationController::instance()->findConversation(QStringLiteral("bob@localhost"), account);

        NyConnectWidget strip(account);
        NyServiceWidget row(account);
        Requests requests(account->getAccountId());

        // The server stops.
        QVERIFY(script("prosody-stop.sh"));
        QTRY_VERIFY_WITH_TIMEOUT(account->isReconnecting(), timeout);
        const qint64 lostAt = requests.clock.elapsed();
        QCOMPARE(account->getStatus(), SERVICE_CONNECTING);
        QVERIFY(account->isEnabled());
        QCOMPARE(strip.getStateText()->getText(), QStringLiteral("Reconnecting..."));
        QVERIFY(row.checkBox->isChecked());
        QVERIFY(!row.getStateText()->isHidden());
        QCOMPARE(row.getStateText()->getText(), QStringLiteral("Reconnecting..."));
        // Nothing is told as a failure while the account tries again.
        QVERIFY(recordsTitled(QStringLiteral("Connection failed")).isEmpty());
        // The room and the conversation stay, the room without its members.
        QVERIFY(chat);
        QCOMPARE(NyChatController::instance()->findChat(account, room), chat.data());
        QVERIFY(chat->getUsers().isEmpty());
        QVERIFY(conversation);
        const QString lost = QStringLiteral("The connection was lost. Reconnecting...");
        QCOMPARE(chat->getHistory().last(), lost);
        QCOMPARE(conversation->getHistory().last(), lost);

        // A first try about 3 s after the loss, which finds no server.
        QTRY_VERIFY_WITH_TIMEOUT(!requests.connects.isEmpty(), timeout);
        QVERIFY2(requests.connects.first() - lostAt >= 2600, qPrintable(QString::number(requests.connects.first() - lostAt)));

        // The server comes back: within 15 s the account is connected and
        // in the room again, which lists what the server has: ann left with
        // the old server.
        QVERIFY(script("prosody-restart.sh"));
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(nicks(chat), QStringList({ QStringLiteral("rita") }),
                                  qMax(1, 15000 - int(back.elapsed())));
        QVERIFY2(back.elapsed() < 15000, qPrintable(QString::number(back.elapsed())));
        // Then bob comes in, with the password the room was made with
        // again, and the room follows the server again.
        NyMucPeer bob(QStringLiteral("bob@localhost"), QStringLiteral("bobpw"));
        QTRY_VERIFY_WITH_TIMEOUT(bob.has(QStringLiteral("READY")), timeout);
        bob.command({ QStringLiteral("join"), room, QStringLiteral("bob"), roomPassword });
        QTRY_COMPARE_WITH_TIMEOUT(nicks(chat), QStringList({ QStringLiteral("bob"), QStringLiteral("rita") }), timeout);
        QCOMPARE(NyChatController::instance()->getAccountChats(account).size(), 1);
        QVERIFY(!account->isReconnecting());
        QCOMPARE(strip.getStateText()->getText(), QStringLiteral("Connected"));
        QVERIFY(row.getStateText()->isHidden());
        // Each says so once, after the loss (the room's own notices of who
        // came follow).
        const QString again = QStringLiteral("Connected again.");
        QCOMPARE(chat->getHistory().count(again), 1);
        QVERIFY(chat->getHistory().indexOf(again) > chat->getHistory().indexOf(lost));
        QCOMPARE(conversation->getHistory().count(again), 1);
        QVERIFY(conversation->getHistory().indexOf(again) > conversation->getHistory().indexOf(lost));

        // Joined again with the password the user typed, and the presence
        // the user had published again.
        QVERIFY2(requests.joins.contains(room + QLatin1Char('|') + roomPassword), qPrintable(requests.joins.join(',')));
        QCOMPARE(identity->getStatus(), Busy);
        QVERIFY(!requests.published.isEmpty());
        QCOMPARE(requests.published.last().first, Busy);
        QCOMPARE(requests.published.last().second, QStringLiteral("in a meeting"));

        // The room password never reached a file.
        QDirIterator files(QStringLiteral("nyData"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(!NyTest::readFile(path).contains(roomPassword.toUtf8()), qPrintable(path));
        }
        identity->setStatus(Online);
        identity->setStatusString(QString());
        drop(account);
    }

    // The connection goes while the server stays up (the network between
    // them is cut): joined again, the room gets its recent history and its
    // subject from the server once more. Each message shows once; those
    // written while the account was away show, and what comes after.
    void roomShowsEachMessageOnceAfterALostConnection()
    {
        NyTcpRelay relay(serverPort);
        QVERIFY(relay.open());
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("gail"), relay.port());
        QVERIFY(account);
        const QString hall = QStringLiteral("replay@conference.localhost");
        NyMucPeer ann(QStringLiteral("ann@localhost"), QStringLiteral("annpw"));
        QVERIFY(ann.waitReady());
        ann.command({ QStringLiteral("create"), hall, QStringLiteral("ann") });
        QTRY_VERIFY2_WITH_TIMEOUT(ann.has(QStringLiteral("JOINED\t") + hall), qPrintable(ann.lines().join('|')),
                                  timeout);
        QVERIFY(ann.send({ QStringLiteral("subject"), hall, QStringLiteral("Plans for the week") }));
        QVERIFY(ann.send({ QStringLiteral("say"), hall, QStringLiteral("Written before you came") }));

        // Joined, the room shows its history, then what is written in it.
        account->OpenChat(hall, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, hall), timeout);
        QPointer<NyChat> chat = NyChatController::instance()->findChat(account, hall);
        const auto count = [&chat](const QString& text) {
            int found = 0;
            for (const QString& html : chat->getHistory())
                found += QTextDocumentFragment::fromHtml(html).toPlainText().contains(text) ? 1 : 0;
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("Written before you came")), 1, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("Plans for the week")), 1, timeout);
        QVERIFY(ann.send({ QStringLiteral("say"), hall, QStringLiteral("Hello Gail") }));
        account->getManager()->ConversationWrite(account->getAccountId(), hall, account->getLogin(),
                                                 identity->formatMessage(QStringLiteral("Hello Ann")));
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("Hello Gail")), 1, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("Hello Ann")), 1, timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ann.countOf(QStringLiteral("GROUP\tgail\t")) == 1, timeout);

        // The network goes; the server sees the account leave the room, and
        // ann writes meanwhile.
        relay.cut();
        QTRY_VERIFY_WITH_TIMEOUT(account->isReconnecting(), timeout);
        QTRY_VERIFY2_WITH_TIMEOUT(ann.has(QStringLiteral("LEFT\t") + hall + QStringLiteral("\tgail")),
                                  qPrintable(ann.lines().join('|')), timeout);
        QVERIFY(ann.send({ QStringLiteral("say"), hall, QStringLiteral("Written while you were away") }));

        // It comes back and joins the room again, which replays its history.
        QVERIFY(relay.open());
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        QTRY_COMPARE_WITH_TIMEOUT(nicks(chat), QStringList({ QStringLiteral("ann"), QStringLiteral("gail") }),
                                  timeout);
        QVERIFY(ann.send({ QStringLiteral("say"), hall, QStringLiteral("Welcome back") }));
        // Messages of the room come in order: the replay is over once this is in.
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("Welcome back")), 1, timeout);
        QCOMPARE(count(QStringLiteral("Written while you were away")), 1);
        const auto shown = [&chat] {
            QStringList lines;
            for (const QString& html : chat->getHistory())
                lines.append(QTextDocumentFragment::fromHtml(html).toPlainText());
            return lines.join(QLatin1Char('|'));
        };
        for (const char* text : { "Written before you came", "Plans for the week", "Hello Gail", "Hello Ann" })
            QVERIFY2(count(QLatin1String(text)) == 1, qPrintable(QLatin1String(text) + QLatin1String(": ") + shown()));
        // What was written while it was away shows after it came back.
        const QVector<QString>& history = chat->getHistory();
        const qsizetype again = history.indexOf(QStringLiteral("Connected again."));
        QVERIFY(again > 0);
        for (qsizetype i = 0; i < history.size(); ++i)
            if (history.at(i).contains(QLatin1String("Written while you were away")))
                QVERIFY(i > again);
        drop(account);
    }

    // The server will not let the account into a room again once it comes
    // back (its owner banned it meanwhile): the room kept open says which
    // room refused and why, where it would have opened, and no event
    // tells it twice.
    void refusedRejoinIsToldInTheRoom()
    {
        NyTcpRelay relay(serverPort);
        QVERIFY(relay.open());
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("gail"), relay.port());
        QVERIFY(account);
        const QString hall = QStringLiteral("banhall@conference.localhost");
        NyMucPeer ann(QStringLiteral("ann@localhost"), QStringLiteral("annpw"));
        QVERIFY(ann.waitReady());
        ann.command({ QStringLiteral("create"), hall, QStringLiteral("ann") });
        QTRY_VERIFY2_WITH_TIMEOUT(ann.has(QStringLiteral("JOINED\t") + hall), qPrintable(ann.lines().join('|')),
                                  timeout);
        account->OpenChat(hall, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, hall), timeout);
        QPointer<NyChat> chat = NyChatController::instance()->findChat(account, hall);
        QTRY_COMPARE_WITH_TIMEOUT(nicks(chat), QStringList({ QStringLiteral("ann"), QStringLiteral("gail") }),
                                  timeout);

        relay.cut();
        QTRY_VERIFY_WITH_TIMEOUT(account->isReconnecting(), timeout);
        QTRY_VERIFY2_WITH_TIMEOUT(ann.has(QStringLiteral("LEFT\t") + hall + QStringLiteral("\tgail")),
                                  qPrintable(ann.lines().join('|')), timeout);
        ann.command({ QStringLiteral("ban"), hall, QStringLiteral("gail@localhost") });
        QTRY_VERIFY2_WITH_TIMEOUT(ann.countOf(QStringLiteral("BANNED\t")) == 1, qPrintable(ann.lines().join('|')),
                                  timeout);
        const qsizetype events = NyEventManager::instance()->events.size();

        QVERIFY(relay.open());
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        const auto refusal = [&chat, &hall] {
            for (const QString& html : chat->getHistory()) {
                const QString line = QTextDocumentFragment::fromHtml(html).toPlainText();
                if (line.contains(QLatin1String("refused to let you in")) && line.contains(hall))
                    return line;
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!refusal().isEmpty(), timeout);
        QVERIFY2(refusal().contains(QLatin1String("Forbidden")), qPrintable(refusal()));
        QVERIFY(chat);
        QVERIFY(nicks(chat).isEmpty());
        QTest::qWait(500);
        for (qsizetype i = events; i < NyEventManager::instance()->events.size(); ++i)
            QVERIFY(!NyEventManager::instance()->events.at(i)->title.contains(QLatin1String("refused")));
        drop(account);
    }

    // "Cancel" (the user's "Disconnect") stops the tries at once, and the
    // account stays off, whether pressed on the account's strip or on the
    // "Connecting..." line of the contacts page's global list. The rooms
    // close with it: an event on the Home page names them and says why.
    void disconnectStopsTheTries_data()
    {
        QTest::addColumn<bool>("globalList");
        QTest::newRow("strip") << false;
        QTest::newRow("global list") << true;
    }

    void disconnectStopsTheTries()
    {
        QFETCH(bool, globalList);
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("walt"));
        QVERIFY(account);
        const QString partner = QStringLiteral("ann@localhost");
        const QString cancelled = QStringLiteral("cancelled@conference.localhost");
        QVERIFY(openConversationAndRoom(account, partner, cancelled));
        const QString other = QStringLiteral("cancelled2@conference.localhost");
        account->OpenChat(other, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, other), timeout);
        QPointer<NyConversation> conversation =
            NyConversationController::instance()->findConversation(partner, account);
        // What the room said last as it closed.
        QString roomLastLine;
        QObject watch;
        connect(NyChatController::instance(), &NyChatController::chatDeleted, &watch, [&](NyChat& chat) {
            if (chat.getName() == cancelled && !chat.getHistory().isEmpty())
                roomLastLine = chat.getHistory().last();
        });
        NyConnectWidget strip(account);
        // The list of every account, shown as the contacts page shows it in
        // its global mode, for this identity.
        NyExpandWidget host(QStringLiteral("title"), QString());
        NyServiceContactList everyAccount(nullptr);
        host.setPage(everyAccount);
        everyAccount.showConnecting(identity.get());
        host.show();
        QVERIFY(script("prosody-stop.sh"));
        QTRY_VERIFY_WITH_TIMEOUT(account->isReconnecting(), timeout);
        NyButtonWidget* cancel = globalList ? everyAccount.getCancelButton() : strip.getButton();
        QVERIFY(!globalList || (cancel && cancel->isVisible()));
        Requests requests(account->getAccountId());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        // The conversation and, before it closed, the room say the tries
        // stopped and why, after saying the connection was lost.
        const QString stopped = QStringLiteral("Reconnecting was cancelled.");
        QVERIFY(conversation);
        QCOMPARE(conversation->getHistory().last(), stopped);
        QCOMPARE(conversation->getHistory().count(stopped), 1);
        QVERIFY(!NyChatController::instance()->findChat(account, cancelled));
        QVERIFY(!NyChatController::instance()->findChat(account, other));
        QCOMPARE(roomLastLine, stopped);
        const QVector<NyEvent*> closed = recordsTitled(QStringLiteral("Chat rooms closed"));
        QCOMPARE(closed.size(), 1);
        const QString told = QTextDocumentFragment::fromHtml(closed.first()->description.html()).toPlainText();
        QVERIFY2(told.startsWith(QLatin1String("The chat rooms ")) && told.contains(cancelled) && told.contains(other)
                     && told.endsWith(QLatin1String(" were closed. ") + stopped),
                 qPrintable(told));
        QVERIFY(NyEventManager::instance()->FindEvent(QStringLiteral("Chat rooms closed")));
        QVERIFY(!account->isReconnecting());
        QVERIFY(!account->isEnabled());
        QCOMPARE(strip.getStateText()->getText(), QStringLiteral("Disconnected"));
        QVERIFY(!everyAccount.getConnectingItem()->isVisible());
        QVERIFY(script("prosody-restart.sh"));
        QTest::qWait(NyServiceInterpreter::reconnectFirstDelay * 2);
        QVERIFY(requests.connects.isEmpty());
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        drop(account);
    }

    // A connection lost and then refused (the login is gone from the server
    // meanwhile) gets the three tries of any refusal and no more.
    void refusedPasswordIsNotRetriedBeyondThreeTries()
    {
        NyServiceInterpreter* account = connectedAccount(QStringLiteral("vera"));
        QVERIFY(account);
        const QString partner = QStringLiteral("bob@localhost");
        const QString refused = QStringLiteral("refused@conference.localhost");
        QVERIFY(openConversationAndRoom(account, partner, refused));
        QPointer<NyConversation> conversation =
            NyConversationController::instance()->findConversation(partner, account);
        QString roomLastLine;
        QObject watch;
        connect(NyChatController::instance(), &NyChatController::chatDeleted, &watch, [&](NyChat& chat) {
            if (chat.getName() == refused && !chat.getHistory().isEmpty())
                roomLastLine = chat.getHistory().last();
        });
        QVERIFY(script("prosody-stop.sh"));
        QTRY_VERIFY_WITH_TIMEOUT(account->isReconnecting(), timeout);
        QVERIFY(prosodyctl({ QStringLiteral("deluser"), QStringLiteral("vera@localhost") }));
        QVERIFY(script("prosody-restart.sh"));
        // The tries from here on meet the server, which refuses the login.
        Requests requests(account->getAccountId());
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED,
                                  (NyServiceInterpreter::retryCount + 2) * NyServiceInterpreter::retryDelay + timeout);
        QVERIFY(!account->isReconnecting());
        const int tries = int(requests.connects.size());
        // The try that met the refusal, and the three that follow any refusal.
        QCOMPARE(tries, 1 + NyServiceInterpreter::retryCount);
        QTest::qWait(NyServiceInterpreter::reconnectFirstDelay * 3);
        QCOMPARE(int(requests.connects.size()), tries);
        QCOMPARE(recordsTitled(QStringLiteral("Connection failed")).size(), 1);
        // The conversation and, before it closed, the room say the tries
        // stopped because the server refused, with the server's reason,
        // once, as their last line.
        const QString stopped = QStringLiteral("Reconnecting stopped: the server refused the connection");
        QVERIFY(conversation);
        const QString last = conversation->getHistory().last();
        QVERIFY2(last.startsWith(stopped) && last.size() > stopped.size() + 3, qPrintable(last));
        QCOMPARE(int(std::count_if(conversation->getHistory().cbegin(), conversation->getHistory().cend(),
                                   [&](const QString& line) { return line.startsWith(stopped); })),
                 1);
        QVERIFY(!NyChatController::instance()->findChat(account, refused));
        QCOMPARE(roomLastLine, last);
        // The event that outlives the room says the same.
        const QVector<NyEvent*> closed = recordsTitled(QStringLiteral("Chat room closed"));
        QCOMPARE(closed.size(), 1);
        const QString told = QTextDocumentFragment::fromHtml(closed.first()->description.html()).toPlainText();
        QVERIFY2(told.contains(refused) && told.endsWith(QLatin1String(" was closed. ") + last), qPrintable(told));
        drop(account);
    }
};

NY_TEST_MAIN(tst_NyAccountReconnect)
#include "tst_NyAccountReconnect.moc"
