// NY_NEEDS_XMPP: two accounts meet in rooms of the prosody fixture's conference server.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyMucPeer.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleConversation.h"
#include "conversations/NyConversationController.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTest>

#include <memory>

#include <cmds.h>

namespace {

// Every wait on the fixture server is bounded by this many milliseconds; the member-details check
// uses a tighter 5000.
const int timeout = 20000;
// Shared by the first three slots in the order they are declared: the first creates it, and the
// next two expect carol still inside it and dave outside.
const QString room1 = QStringLiteral("room1@conference.localhost");

}

// Carol and dave are real accounts on the fixture's XMPP server. They are connected once in
// initTestCase and kept for every slot, so each slot leaves the rooms it opened in a known state
// for the next one.
class tst_NyServiceChatRooms : public QObject
{
    Q_OBJECT

private:
    // Owned here, and each owns the account list that makeAccount appends to; cleanupTestCase
    // resets them only after the service controller has been killed.
    std::unique_ptr<NyMasterUser> identityC;
    std::unique_ptr<NyMasterUser> identityD;
    // Not owned here: CreateService hands these out, and they are not deleted in this class.
    NyServiceInterpreter* carol = nullptr;
    NyServiceInterpreter* dave = nullptr;
    // Installed as the conversation window so that private conversations can open; it is detached
    // again in cleanupTestCase before the controllers go.
    std::unique_ptr<NyvoraWindow> window;
    // Filled by the alert seam installed in initTestCase, one entry per alert raised for a room;
    // slots clear it before counting.
    QVector<NyChat*> alerts;

    // The account gets its login and password, joins its identity's list and syncs privacy before
    // being pointed at the fixture port, which needs the account id CreateService assigned.
    NyServiceInterpreter* makeAccount(NyMasterUser* identity, const QString& login, const QString& password)
    {
        NyServiceInterpreter* account =
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity);
        account->setLogin(login);
        account->setPassword(password);
        identity->accounts.append(account);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        return account;
    }

    // Null until the controller holds the room for that account, so the QTRY waits below poll it
    // for joining and leaving.
    static NyChat* chat(NyServiceInterpreter* account, const QString& name)
    {
        return NyChatController::instance()->findChat(account, name);
    }

    // Sends as the account's own login through its manager, after the identity formats the text;
    // the name can be a room or a member's address inside one.
    static void write(NyServiceInterpreter* account, const QString& name, const QString& text)
    {
        account->getManager()->ConversationWrite(account->getAccountId(), name, account->getLogin(),
                                                 account->getIdentity()->formatMessage(text));
    }

    // Scans every event and keeps the confirmation questions in event order, so the newest
    // question is last.
    static QVector<NyConfirmEvent*> confirms()
    {
        QVector<NyConfirmEvent*> records;
        for (NyEvent* record : NyEventManager::instance()->events)
            if (auto* question = qobject_cast<NyConfirmEvent*>(record))
                records.append(question);
        return records;
    }

    static NyConfirmEvent* lastConfirm()
    {
        const QVector<NyConfirmEvent*> records = confirms();
        // Null when no question is pending, as at the start of a run.
        return records.isEmpty() ? nullptr : records.last();
    }

    // What the record's "Yes" and "No" do: answer, then go.
    static void answer(NyConfirmEvent* question, bool yes)
    {
        if (yes)
            question->confirm();
        else
            question->cancel();
        // Removing the record matters for counting: after "No" the count drops back to before, so
        // the second invitation's wait for before + 1 sees only the new question.
        NyEventManager::instance()->RemoveEvent(question);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // srowner is registered for the room-owner peer used by refusedJoinIsTold.
        for (const char* user : { "srcarol", "srdave", "srowner" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        NyConversationController::instance()->setConversationWindow(window.get());
        // Replaces the real alert with a recorder; the seam is cleared first in cleanupTestCase,
        // before this object goes.
        NyChat::setAlertSeam([this](NyChat& room) { alerts.append(&room); });

        identityC = std::make_unique<NyMasterUser>();
        identityC->setNick(QStringLiteral("Carol"));
        identityD = std::make_unique<NyMasterUser>();
        identityD->setNick(QStringLiteral("Dave"));
        carol = makeAccount(identityC.get(), QStringLiteral("srcarol@localhost"), QStringLiteral("srcarolpw"));
        dave = makeAccount(identityD.get(), QStringLiteral("srdave@localhost"), QStringLiteral("srdavepw"));
        carol->Connect();
        dave->Connect();
        // Both logins must be online before any slot runs, since every slot assumes it.
        QTRY_VERIFY_WITH_TIMEOUT(carol->isConnected() && dave->isConnected(), timeout);
    }

    void cleanupTestCase()
    {
        NyChat::setAlertSeam({});
        NyConversationController::instance()->setConversationWindow(nullptr);
        // Each flushDeletes runs the deletions queued by the kills before it, so the API and
        // services are gone before the room and conversation controllers, and those go before the
        // identities and contacts.
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        identityC.reset();
        identityD.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    // The first to open a room makes it with its defaults; the other joins
    // and appears as a member, with the details the queue asks for.
    void roomIsCreatedAndMembersArrive()
    {
        // The room must not exist yet, so carol's open creates it and carol becomes its first
        // member.
        QVERIFY(!chat(carol, room1));
        carol->OpenChat(room1, QString());
        QTRY_VERIFY_WITH_TIMEOUT(chat(carol, room1), timeout);
        NyChat* atCarol = chat(carol, room1);
        // The library joins with the login's own name, so carol's member is srcarol.
        QTRY_VERIFY_WITH_TIMEOUT(atCarol->getUser(room1 + QStringLiteral("/srcarol")), timeout);

        auto* api = qobject_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        QVERIFY(api);
        // Results cross to this thread queued, as they reach the managers.
        QStringList details;
        // The connection lives only as long as context, so the lambda capturing the local list is
        // never called after this slot returns.
        QObject context;
        connect(api, &NyPurpleApi::contactAdd, &context,
                [&details](contactType type, uint account, QString login, QString, int status, QString, QString, bool) {
                    // Only room members are kept, as "account login status"; for dave seen by
                    // carol that is carol's id, then room1 + "/srdave", then Online as an int.
                    if (type == CONTACT_CHAT)
                        details.append(QStringLiteral("%1 %2 %3").arg(account).arg(login).arg(status));
                });
        dave->OpenChat(room1, QString());
        // Only a room made with its defaults lets a second person in.
        QTRY_VERIFY_WITH_TIMEOUT(chat(dave, room1), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(atCarol->getUser(room1 + QStringLiteral("/srdave")), timeout);
        NyContactUser* daveAtCarol = atCarol->getUser(room1 + QStringLiteral("/srdave"));
        // The member is a room contact, online, and a child of carol's room object.
        QCOMPARE(daveAtCarol->getContactType(), CONTACT_CHAT);
        QCOMPARE(daveAtCarol->getStatus(), Online);
        QCOMPARE(daveAtCarol->parent(), atCarol);

        // Details of dave as carol's member come within a few ticks.
        const QString expected = QStringLiteral("%1 %2/srdave %3").arg(carol->getAccountId()).arg(room1).arg(int(Online));
        QTRY_VERIFY_WITH_TIMEOUT(details.contains(expected), 5000);
    }

    // A member's message naming carol in any case alerts carol's window; a
    // private message never does; a member leaving is removed and closes
    // the private conversation with it.
    void ownNameAlertsAndLeavingCloses()
    {
        NyChat* atCarol = chat(carol, room1);
        QVERIFY(atCarol);
        // Earlier traffic in the room must not count toward the alert checks below.
        alerts.clear();
        write(dave, room1, QStringLiteral("hello there"));
        QTRY_VERIFY_WITH_TIMEOUT(!atCarol->getHistory().isEmpty() &&
                                     atCarol->getHistory().last().contains(QLatin1String("hello there")),
                                 timeout);
        // A message not naming carol raises no alert.
        QVERIFY(alerts.isEmpty());

        // "SrCaRoL" differs from the nick srcarol only in case, so the single alert below shows
        // the match ignores case.
        write(dave, room1, QStringLiteral("ping SrCaRoL"));
        QTRY_VERIFY_WITH_TIMEOUT(atCarol->getHistory().last().contains(QLatin1String("ping SrCaRoL")), timeout);
        QCOMPARE(alerts, QVector<NyChat*>({ atCarol }));

        // A private message to carol's nick in the room.
        const QString carolInRoom = room1 + QStringLiteral("/srcarol");
        const QString daveInRoom = room1 + QStringLiteral("/srdave");
        // Dave writes to carol's room address; carol receives it under dave's room address,
        // daveInRoom.
        dave->OpenConversation(carolInRoom, false);
        QTRY_VERIFY_WITH_TIMEOUT(NyConversationController::instance()->findConversation(carolInRoom, dave), timeout);
        write(dave, carolInRoom, QStringLiteral("carol, privately"));
        QTRY_VERIFY_WITH_TIMEOUT(NyConversationController::instance()->findConversation(daveInRoom, carol), timeout);
        // A guarded pointer, so deleting the conversation when dave leaves shows up as null in the
        // wait below.
        QPointer<NyConversation> privateAtCarol = NyConversationController::instance()->findConversation(daveInRoom, carol);
        QTRY_VERIFY_WITH_TIMEOUT(!privateAtCarol->getHistory().isEmpty(), timeout);
        // Still one alert: the private message added none.
        QCOMPARE(alerts.size(), 1);

        int removed = 0;
        QObject context;
        connect(atCarol, &NyChat::chatUserRemoved, &context, [&removed](NyContactUser&) { ++removed; });
        // Leaving fires chatUserRemoved once at carol's, drops dave from the member list and
        // closes carol's private conversation with him.
        dave->CloseChat(room1);
        QTRY_COMPARE_WITH_TIMEOUT(removed, 1, timeout);
        QVERIFY(!atCarol->getUser(daveInRoom));
        QTRY_VERIFY_WITH_TIMEOUT(!privateAtCarol, timeout);
        QVERIFY(!chat(dave, room1));
    }

    // An invitation asks; "No" joins nothing, "Yes" joins the room.
    void invitationIsAskedAndOnlyYesJoins()
    {
        QVERIFY(chat(carol, room1));
        QVERIFY(!chat(dave, room1));
        // Questions left from earlier slots are counted, so only the new one is compared.
        const int before = int(confirms().size());
        carol->getManager()->ChatInvite(carol->getAccountId(), room1, { QStringLiteral("srdave@localhost") });
        QTRY_COMPARE_WITH_TIMEOUT(int(confirms().size()), before + 1, timeout);
        NyConfirmEvent* question = lastConfirm();
        // The question quotes both the room and who invites.
        QVERIFY2(question->description.html().contains(room1), qPrintable(question->description.html()));
        QVERIFY2(question->description.html().contains(QLatin1String("carol")),
                 qPrintable(question->description.html()));
        answer(question, false);
        // Nothing signals that a join did not happen, so a fixed wait gives one time to appear
        // before the check.
        QTest::qWait(1500);
        QVERIFY(!chat(dave, room1));

        carol->getManager()->ChatInvite(carol->getAccountId(), room1, { QStringLiteral("srdave@localhost") });
        QTRY_COMPARE_WITH_TIMEOUT(int(confirms().size()), before + 1, timeout);
        answer(lastConfirm(), true);
        // "Yes" joins dave; he leaves again so later slots find him outside room1.
        QTRY_VERIFY_WITH_TIMEOUT(chat(dave, room1), timeout);
        dave->CloseChat(room1);
        QTRY_VERIFY_WITH_TIMEOUT(!chat(dave, room1), timeout);
    }

    // A saved room follows joining and leaving with one signal each, and
    // the same name in other capitals is one entry.
    void savedRoomFollowsJoinAndLeave()
    {
        const QString name = QStringLiteral("saved@conference.localhost");
        NyChatContact* saved = dave->addChat(name, true);
        QVERIFY(saved);
        // A second add under other capitals is either refused or leaves the first entry listed
        // exactly once; the loop below counts all entries matching without regard to case.
        QVERIFY(!dave->addChat(QStringLiteral("SAVED@conference.localhost"), true) ||
                dave->getChats().count(saved) == 1);
        int entries = 0;
        for (NyChatContact* entry : dave->getChats())
            entries += entry->getName().compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        QCOMPARE(entries, 1);

        // Each chatJoined carries whether the room is now joined: true on join, false on leave.
        QSignalSpy joined(saved, &NyChatContact::chatJoined);
        // Opening under yet another capitalization still reaches the saved entry.
        dave->OpenChat(QStringLiteral("Saved@conference.localhost"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(joined.count(), 1, timeout);
        QCOMPARE(joined.at(0).at(0).toBool(), true);
        QVERIFY(saved->isJoined());
        dave->CloseChat(name);
        QTRY_COMPARE_WITH_TIMEOUT(joined.count(), 2, timeout);
        QCOMPARE(joined.at(1).at(0).toBool(), false);
        // A short wait before the last count shows no third signal arrives late.
        QTest::qWait(500);
        QCOMPARE(joined.count(), 2);
    }

    // A room name of 1024 characters sends nothing; 1023 joins.
    void roomNameLimit()
    {
        const QString server = QStringLiteral("@conference.localhost");
        // "@conference.localhost" is 21 characters, so tooLong is 1003 'l' plus the server (1024)
        // and longest is 1002 'k' plus the server (1023).
        const QString tooLong = QString(1024 - server.size(), QLatin1Char('l')) + server;
        const QString longest = QString(1023 - server.size(), QLatin1Char('k')) + server;
        QCOMPARE(tooLong.size(), 1024);
        QCOMPARE(longest.size(), 1023);
        dave->OpenChat(tooLong, QString());
        dave->OpenChat(longest, QString());
        // Both are opened in order, and only after the second has joined is the first checked as
        // never joined.
        QTRY_VERIFY_WITH_TIMEOUT(chat(dave, longest), timeout);
        QVERIFY(!chat(dave, tooLong));
        dave->CloseChat(longest);
        QTRY_VERIFY_WITH_TIMEOUT(!chat(dave, longest), timeout);
    }

private:
    // What the library's record of a room holds: its members' names in
    // order, and the names its waiting details requests ask for.
    struct RoomRecord
    {
        // False when the account has no library conversation for the room.
        bool found = false;
        QStringList members;
        // Members that a lookup by their own name finds as that very member; a name held twice, or
        // indexed under an old nick, makes this differ from members.
        QStringList byName;
        // Member names that pending details requests for this room wait on.
        QStringList requests;
    };

    static RoomRecord recordOf(NyServiceInterpreter* account, const QString& room)
    {
        RoomRecord seen;
        // Runs inside the library through inLibrary, reading its conversation and request lists
        // there.
        NyBridgeTest::inLibrary([&seen, account, room](NyPurpleApi* api) {
            PurpleConversation* conversation =
                NyPurpleApi::findNamedConversation(api->libraryAccountOf(account->getAccountId()), room);
            NyPurpleConversation* record = conversation ? api->findConversation(conversation) : nullptr;
            if (!record)
                return;
            seen.found = true;
            for (NyPurpleChatUser* user : std::as_const(record->members)) {
                seen.members.append(user->name);
                if (NyPurpleApi::findUser(record, user->name) == user)
                    seen.byName.append(user->name);
            }
            // Requests for other rooms are skipped by comparing each request's room with this
            // record.
            for (NyPurpleInfoRequest* request : api->getInfoRequests())
                if (request->user->room == record)
                    seen.requests.append(request->userName);
        });
        return seen;
    }

    // Whether the library ran a command typed in the account's room.
    static bool libraryCommand(NyServiceInterpreter* account, const QString& room, const QByteArray& command)
    {
        bool done = false;
        NyBridgeTest::inLibrary([&done, account, room, command](NyPurpleApi* api) {
            PurpleConversation* conversation =
                NyPurpleApi::findNamedConversation(api->libraryAccountOf(account->getAccountId()), room);
            if (!conversation)
                return;
            // The command line serves as both command and markup; done is true only for
            // PURPLE_CMD_STATUS_OK, and any error text is freed.
            gchar* error = nullptr;
            done = purple_cmd_do_command(conversation, command.constData(), command.constData(), &error) ==
                   PURPLE_CMD_STATUS_OK;
            g_free(error);
        });
        return done;
    }

private Q_SLOTS:
    // A member taking another nick is found by the new nick only, in the
    // room and in the library's record of it, and its details are asked
    // under the new nick; after leaving it is found nowhere.
    void renamedMemberIsFoundByItsNewNickOnly()
    {
        const QString room = QStringLiteral("renames@conference.localhost");
        const QString prefix = room + QLatin1Char('/');
        carol->OpenChat(room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(chat(carol, room) && chat(carol, room)->getUser(prefix + QStringLiteral("srcarol")),
                                 timeout);
        NyChat* atCarol = chat(carol, room);
        dave->OpenChat(room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(atCarol->getUser(prefix + QStringLiteral("srdave")), timeout);
        // Members are listed in joining order.
        QTRY_COMPARE_WITH_TIMEOUT(recordOf(carol, room).members, QStringList({ "srcarol", "srdave" }), timeout);

        // The library's nick command, typed in dave's room.
        QVERIFY(libraryCommand(dave, room, "nick srdavide"));
        QTRY_VERIFY_WITH_TIMEOUT(atCarol->getUser(prefix + QStringLiteral("srdavide")), timeout);
        QVERIFY(!atCarol->getUser(prefix + QStringLiteral("srdave")));
        QStringList order;
        for (NyContactUser* member : atCarol->getUsers())
            order.append(member->getLogin());
        // The renamed member keeps its place after srcarol, and the old nick is gone.
        QCOMPARE(order, QStringList({ prefix + "srcarol", prefix + "srdavide" }));

        RoomRecord seen = recordOf(carol, room);
        QVERIFY(seen.found);
        QCOMPARE(seen.members, QStringList({ "srcarol", "srdavide" }));
        QCOMPARE(seen.byName, seen.members);
        // No request waits on a name that is no longer a member, and the new nick has at most one.
        for (const QString& name : seen.requests)
            QVERIFY2(seen.members.contains(name), qPrintable(name));
        QVERIFY(seen.requests.count(QStringLiteral("srdavide")) <= 1);

        // A rename onto a name another member holds leaves one member of it,
        // with at most one request waiting for it.
        NyBridgeTest::inLibrary([room, this](NyPurpleApi* api) {
            PurpleConversation* conversation =
                NyPurpleApi::findNamedConversation(api->libraryAccountOf(carol->getAccountId()), room);
            NyPurpleConversation* record = api->findConversation(conversation);
            api->addChatUser(record, QStringLiteral("srecho"), false);
            api->addChatUser(record, QStringLiteral("srfox"), false);
            api->renameChatUser(record, QStringLiteral("srecho"), QStringLiteral("srfox"));
        });
        seen = recordOf(carol, room);
        QCOMPARE(seen.members, QStringList({ "srcarol", "srdavide", "srfox" }));
        QCOMPARE(seen.byName, seen.members);
        // The surviving srfox has exactly one request, and none remains for the old srecho.
        QCOMPARE(seen.requests.count(QStringLiteral("srfox")), 1);
        QVERIFY(!seen.requests.contains(QStringLiteral("srecho")));
        NyBridgeTest::inLibrary([room, this](NyPurpleApi* api) {
            PurpleConversation* conversation =
                NyPurpleApi::findNamedConversation(api->libraryAccountOf(carol->getAccountId()), room);
            // Removing the added member leaves only carol and dave, so the counts after dave
            // leaves cover real members only.
            api->removeChatUser(api->findConversation(conversation), QStringLiteral("srfox"));
        });

        dave->CloseChat(room);
        QTRY_VERIFY_WITH_TIMEOUT(!atCarol->getUser(prefix + QStringLiteral("srdavide")), timeout);
        // Only carol remains, both in the room and in the library's record.
        QCOMPARE(atCarol->getUsers().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(recordOf(carol, room).members, QStringList({ "srcarol" }), timeout);
        seen = recordOf(carol, room);
        QCOMPARE(seen.byName, seen.members);
        for (const QString& name : seen.requests)
            QCOMPARE(name, QStringLiteral("srcarol"));

        carol->CloseChat(room);
        QTRY_VERIFY_WITH_TIMEOUT(!chat(carol, room), timeout);
        // Closing the room also drops the library's record of it.
        QTRY_VERIFY_WITH_TIMEOUT(!recordOf(carol, room).found, timeout);
    }

    // A room the server will not let the account into opens nothing and is
    // told: the event names the room and gives the server's reason, also
    // in its toast. The room's owner (another client) prepares the room:
    // "%1" stands for the room, "%2" for carol's address.
    void refusedJoinIsTold_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        // The owner's command lines are tab-separated, with %1 and %2 replaced in
        // refusedJoinIsTold; reason is text the refusal must contain.
        QTest::newRow("locked") << QStringList { "lock\t%1\towner" } << QString() << "Item Not Found";
        QTest::newRow("members only")
            << QStringList { "create\t%1\towner", "configure\t%1\tmuc#roomconfig_membersonly=1" } << QString()
            << "Registration Required";
        QTest::newRow("wrong password")
            << QStringList { "create\t%1\towner", "configure\t%1\tmuc#roomconfig_roomsecret=right-pw-5d" }
            << "wrong-pw" << "Not Authorized";
        QTest::newRow("banned") << QStringList { "create\t%1\towner", "ban\t%1\t%2" } << QString() << "Forbidden";
        // The library joins with the login's own name.
        QTest::newRow("nick taken") << QStringList { "create\t%1\tsrcarol" } << QString() << "Conflict";
    }

    void refusedJoinIsTold()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        // A counter and a random hex part give each row and each run its own room, so no row meets
        // a room that an earlier row or run prepared.
        static int rooms = 0;
        const QString room = QStringLiteral("refused%1x%2@conference.localhost")
                                 .arg(++rooms)
                                 .arg(QRandomGenerator::global()->generate(), 0, 16);
        NyMucPeer owner(QStringLiteral("srowner@localhost"), QStringLiteral("srownerpw"));
        QVERIFY(owner.waitReady());
        for (const QString& line : commands) {
            const QStringList fields = QString(line)
                                           .replace(QLatin1String("%1"), room)
                                           .replace(QLatin1String("%2"), carol->getLogin())
                                           .split(QLatin1Char('\t'));
            // The peer prints CONFIGURED after configure, BANNED after ban, and JOINED for other
            // commands such as lock and create.
            const QString done = fields.first() == QLatin1String("configure") ? QStringLiteral("CONFIGURED")
                                 : fields.first() == QLatin1String("ban")     ? QStringLiteral("BANNED")
                                                                              : QStringLiteral("JOINED");
            // The reply is counted before the command, so replies to earlier commands do not
            // satisfy the wait.
            const int before = owner.countOf(done);
            owner.command(fields);
            QTRY_VERIFY2_WITH_TIMEOUT(owner.countOf(done) > before, qPrintable(owner.lines().join(QLatin1Char('|'))),
                                      timeout);
        }
        // Refusals are told apart from other events by their title only.
        const auto refusals = [] {
            QVector<NyEvent*> found;
            for (NyEvent* record : std::as_const(NyEventManager::instance()->events))
                if (record->title == QLatin1String("Chat room refused"))
                    found.append(record);
            return found;
        };
        const int before = int(refusals().size());
        carol->OpenChat(room, password);
        QTRY_COMPARE_WITH_TIMEOUT(int(refusals().size()), before + 1, timeout);
        // Converted to plain text before the room and reason are looked for.
        const QString told = QTextDocumentFragment::fromHtml(refusals().last()->description.html()).toPlainText();
        QVERIFY2(told.contains(room) && told.contains(reason), qPrintable(told));
        QVERIFY(!NyEventManager::instance()->eventWidgets.isEmpty());
        // The newest toast shows the same title.
        QCOMPARE(NyEventManager::instance()->eventWidgets.last()->getTitle(), QStringLiteral("Chat room refused"));
        QVERIFY(!chat(carol, room));
        // Told once, and the room is not joined later on.
        QTest::qWait(1000);
        QCOMPARE(int(refusals().size()), before + 1);
        QVERIFY(!chat(carol, room));
    }

    // In-band registration of a new login succeeds once; the same login
    // again is refused.
    void registrationOutcomes()
    {
        auto identity = std::make_unique<NyMasterUser>();
        // A random login makes the first registration new on the server.
        const QString login =
            QStringLiteral("newbie%1@localhost").arg(QRandomGenerator::global()->generate(), 0, 16);
        NyServiceInterpreter* newbie = makeAccount(identity.get(), login, QStringLiteral("newbiepw"));
        const uint id = newbie->getAccountId();
        QVector<serviceNotify> notified;
        QObject context;
        // Only this account's notifications are recorded, in arrival order.
        connect(qobject_cast<NyPurpleApi*>(NyApiController::instance()->getApi()), &NyPurpleApi::accountNotify,
                &context, [&notified, id](uint account, serviceNotify notify, QString) {
                    if (account == id)
                        notified.append(notify);
                });
        // The account is connecting while the library's connection registers
        // it, and disconnected again once that connection has ended.
        newbie->RegisterOnServer();
        // The status changes to connecting as soon as the call returns.
        QCOMPARE(newbie->getStatus(), SERVICE_CONNECTING);
        QTRY_COMPARE_WITH_TIMEOUT(notified, QVector<serviceNotify>({ SERVICE_REGISTERED }), timeout);
        QTRY_COMPARE_WITH_TIMEOUT(newbie->getStatus(), SERVICE_DISCONNECTED, timeout);
        // The same login again is refused, so SERVICE_NOT_REGISTERED follows the first
        // SERVICE_REGISTERED.
        newbie->RegisterOnServer();
        QTRY_COMPARE_WITH_TIMEOUT(notified, QVector<serviceNotify>({ SERVICE_REGISTERED, SERVICE_NOT_REGISTERED }),
                                  timeout);
        QTRY_COMPARE_WITH_TIMEOUT(newbie->getStatus(), SERVICE_DISCONNECTED, timeout);
        // The account list is emptied before the local identity is destroyed at the end of the
        // slot.
        identity->accounts.clear();
    }
};

NY_TEST_MAIN(tst_NyServiceChatRooms)
#include "tst_NyServiceChatRooms.moc"
