/*
 * Exercises the contact registry, which keeps registered contacts in one list sorted by status
 * from 0 up to 6, then by nick compared case-insensitively by UTF-16 code units. The helpers
 * register contacts through their account-contact type, read the list back by index and find
 * entries by nick. Each test builds its contacts on a stack account, and cleanup expects the
 * registry to be empty once that account is gone. The tests cover insertion order, moves on status
 * and list-flag changes with the old index reported, removal of many contacts at once, search, the
 * static position helpers, room entries, and how contact changes are passed on.
 */
#include "NyTestSupport.h"
#include "NyModelFixture.h"

#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "NyTestAccount.h"

#include <QRandomGenerator>
#include <QTest>

using namespace NyModelFixture;

namespace {

NyContactController* registry()
{
    return NyContactController::instance();
}

// A contact that enters the registry with its nick and status already set,
// as a stored contact does when the server lists it again.
NyContactUser* listed(NyServiceInterpreter* account, const QString& nick, Status status, const QString& login = QString())
{
    // Created as stored, so it stays out of the registry until the contact type is set below; its
    // nick, login and status are therefore in place when it is first placed. With no login given,
    // "Alice" gets "alice@localhost".
    auto* contact = new NyContactUser(account, CONTACT_STORED);
    contact->setNick(nick);
    contact->setLogin(login.isEmpty() ? nick.toLower() + QStringLiteral("@localhost") : login);
    contact->setStatus(status);
    // Switching from the stored type to the account type registers the contact.
    contact->setContactType(CONTACT_ACCOUNT);
    return contact;
}

// "nick:status" entries, registered in the given order.
void registerAll(NyServiceInterpreter* account, const QStringList& entries)
{
    for (const QString& entry : entries) {
        // Splits at the last colon, so "Alice:5" gives nick "Alice" and status 5, and ":5" gives
        // an empty nick.
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        listed(account, entry.left(colon), Status(entry.mid(colon + 1).toInt()));
    }
}

QStringList registryNicks()
{
    QStringList nicks;
    for (int i = 0; i < registry()->count(); ++i)
        nicks.append(registry()->contactAt(i)->getNick());
    return nicks;
}

// The first contact in list order with exactly this nick, or null.
NyContactUser* byNick(const QString& nick)
{
    for (int i = 0; i < registry()->count(); ++i)
        if (registry()->contactAt(i)->getNick() == nick)
            return registry()->contactAt(i);
    return nullptr;
}

}

class tst_NyContactController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    // Each test's contacts are children of a stack account, so by now they must all have left the
    // registry.
    void cleanup() { QCOMPARE(registry()->count(), 0); }

    void order_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected");

        const QStringList abc { "Alice", "bob", "carol" };
        QTest::newRow("Alice bob carol") << QStringList { "Alice:5", "bob:5", "carol:5" } << abc;
        QTest::newRow("Alice carol bob") << QStringList { "Alice:5", "carol:5", "bob:5" } << abc;
        QTest::newRow("bob Alice carol") << QStringList { "bob:5", "Alice:5", "carol:5" } << abc;
        QTest::newRow("bob carol Alice") << QStringList { "bob:5", "carol:5", "Alice:5" } << abc;
        QTest::newRow("carol Alice bob") << QStringList { "carol:5", "Alice:5", "bob:5" } << abc;
        QTest::newRow("carol bob Alice") << QStringList { "carol:5", "bob:5", "Alice:5" } << abc;
        // zed has status 0 and goes before every status-5 contact, whatever its nick.
        QTest::newRow("online zed before the offline ones")
            << QStringList { "bob:5", "zed:0", "Alice:5", "carol:5" } << QStringList { "zed", "Alice", "bob", "carol" };
        // Status decides before the nick: a, with status 6, ends last, and g, with 0, comes first.
        QTest::newRow("status before name, 6 last")
            << QStringList { "a:6", "b:5", "c:4", "d:3", "e:2", "f:1", "g:0" } << QStringList { "g", "f", "e", "d", "c", "b", "a" };
        // "bo" is a prefix of "bob" in lower case, so Bo sorts first.
        QTest::newRow("a prefix goes first") << QStringList { "bob:5", "Bo:5" } << QStringList { "Bo", "bob" };
        QTest::newRow("a longer nick goes after") << QStringList { "bob:5", "bobby:5" } << QStringList { "bob", "bobby" };
        // The contact registered later goes before an equal nick that is already listed.
        QTest::newRow("an equal nick in other capitals goes first") << QStringList { "bob:5", "BOB:5" } << QStringList { "BOB", "bob" };
        QTest::newRow("the empty nick goes first") << QStringList { "alice:5", ":5" } << QStringList { "", "alice" };
        // Compared in lower case by code unit: "eve" < "zoé" < "émile", because é comes after z.
        QTest::newRow("code units, not the alphabet")
            << QStringList { "émile:5", "zoé:5", "Eve:5" } << QStringList { "Eve", "zoé", "émile" };
    }

    void order()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        NyTestAccount account;
        // Each of the first six rows registers the same nicks in a different order, and the result
        // must not depend on it.
        registerAll(&account, entries);
        QCOMPARE(registryNicks(), expected);
    }

    void registeringTwiceInsertsOnce()
    {
        NyTestAccount account;
        int registered = 0;
        QObject context;
        connect(registry(), &NyContactController::contactRegistered, &context, [&registered](NyContactUser&) { ++registered; });
        // Constructing an account contact already registers it and sends contactRegistered. The
        // explicit call then finds it present and null is ignored, so the count stays at one.
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        registry()->registerContact(contact);
        registry()->registerContact(nullptr);
        QCOMPARE(registered, 1);
        QCOMPARE(registry()->count(), 1);

        // Registered once means moved once per status change.
        int updates = 0;
        connect(registry(), &NyContactController::contactUpdated, &context, [&updates](NyContactUser&, uint) { ++updates; });
        contact->setStatus(Online);
        QCOMPARE(updates, 1);
    }

    void unregisteredContactIsNotThere()
    {
        NyTestAccount account;
        // Stored and never registered; alice is listed so that index 0 is filled.
        auto* stored = new NyContactUser(&account, CONTACT_STORED);
        listed(&account, QStringLiteral("alice"), Offline);
        int signals = 0;
        QObject context;
        connect(registry(), &NyContactController::contactUnregistered, &context, [&signals](NyContactUser&, uint) { ++signals; });
        registry()->unregisterContact(stored);
        registry()->unregisterContact(nullptr);
        QCOMPARE(signals, 0);
        QCOMPARE(registry()->indexOf(stored), -1);
        QVERIFY(!registry()->isRegistered(stored));
        // contactAt answers null for any index outside 0 to count - 1.
        QVERIFY(registry()->contactAt(registry()->count()) == nullptr);
        QVERIFY(registry()->contactAt(-1) == nullptr);
        QVERIFY(registry()->contactAt(0) != nullptr);
    }

    // A contact enters with an empty nick (its account names it afterwards)
    // and keeps its place until its status or list flag moves it.
    void nickSetLaterMovesOnlyWithTheStatus()
    {
        NyTestAccount account;
        registerAll(&account, { "alice:5", "bob:5" });
        // Starts with an empty nick and status Offline like the others, so it goes first in their
        // group, at index 0.
        auto* late = new NyContactUser(&account, CONTACT_ACCOUNT);
        QCOMPARE(registry()->indexOf(late), 0);
        late->setNick(QStringLiteral("zed"));
        QCOMPARE(registryNicks(), (QStringList { "zed", "alice", "bob" }));

        // The others are placed by the nicks as they stand now.
        listed(&account, QStringLiteral("aaron"), Offline);
        QCOMPARE(registryNicks(), (QStringList { "aaron", "zed", "alice", "bob" }));

        uint oldIndex = 99;
        QObject context;
        connect(registry(), &NyContactController::contactUpdated, &context, [&oldIndex](NyContactUser&, uint i) { oldIndex = i; });
        // The list-flag change makes the registry take late out from index 1 and place it again by
        // its nick, now zed, after bob.
        late->setInList(false);
        QCOMPARE(oldIndex, 1u);
        QCOMPARE(registryNicks(), (QStringList { "aaron", "alice", "bob", "zed" }));
    }

    void statusChangeMoves_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("status");
        QTest::addColumn<uint>("oldIndex");
        QTest::addColumn<QStringList>("expected");

        // Start: amy dan (Online), Alice bob carol (Offline).
        QTest::newRow("offline to online, alphabetical place") << "carol" << 0 << 4u << QStringList { "amy", "carol", "dan", "Alice", "bob" };
        // amy has status 0 at index 0; as Offline it goes between Alice and bob.
        QTest::newRow("online to offline") << "amy" << 5 << 0u << QStringList { "dan", "Alice", "amy", "bob", "carol" };
        // Group 1 is empty and lies between the two others, so Alice is reinserted where it was,
        // at 2.
        QTest::newRow("into an empty group, same index") << "Alice" << 1 << 2u << QStringList { "amy", "dan", "Alice", "bob", "carol" };
        // Status 6 sorts after every other status, so dan leaves index 1 for the end.
        QTest::newRow("to no status, last") << "dan" << 6 << 1u << QStringList { "amy", "Alice", "bob", "carol", "dan" };
    }

    void statusChangeMoves()
    {
        QFETCH(QString, who);
        QFETCH(int, status);
        QFETCH(uint, oldIndex);
        QFETCH(QStringList, expected);

        NyTestAccount account;
        // The registration order is mixed, so the starting list is built by sorting.
        registerAll(&account, { "Alice:5", "dan:0", "carol:5", "amy:0", "bob:5" });
        QStringList updates;
        QObject context;
        connect(registry(), &NyContactController::contactUpdated, &context,
                [&updates](NyContactUser& c, uint i) { updates.append(QStringLiteral("%1 %2").arg(c.getNick()).arg(i)); });
        byNick(who)->setStatus(Status(status));
        QCOMPARE(updates, QStringList { QStringLiteral("%1 %2").arg(who).arg(oldIndex) });
        QCOMPARE(registryNicks(), expected);
    }

    // Many contacts and many changes, in a scripted random order: the list
    // stays sorted and every move reports where the contact was.
    void manyChangesKeepTheOrder()
    {
        NyTestAccount account;
        // A fixed seed makes the random script the same on every run.
        QRandomGenerator random(7);
        QVector<NyContactUser*> contacts;
        for (int i = 0; i < 300; ++i) {
            QString nick;
            for (int k = random.bounded(1, 6); k > 0; --k)
                nick.append(QChar(u"aAbBcCéz"[random.bounded(8)]));
            contacts.append(listed(&account, nick, Status(random.bounded(7))));
        }
        bool indexRight = true;
        int before = -1;
        QObject context;
        connect(registry(), &NyContactController::contactUpdated, &context,
                [&](NyContactUser&, uint i) { indexRight = indexRight && int(i) == before; });
        for (int n = 0; n < 2000; ++n) {
            NyContactUser* contact = contacts.at(random.bounded(int(contacts.size())));
            // Read before every change. A change to the same status sends no contactUpdated and
            // leaves nothing to check.
            before = registry()->indexOf(contact);
            contact->setStatus(Status(random.bounded(7)));
        }
        QVERIFY(indexRight);
        // Adjacent pairs must be in status order, and within a status in lower-case nick order.
        for (int i = 1; i < registry()->count(); ++i) {
            const NyContactUser* a = registry()->contactAt(i - 1);
            const NyContactUser* b = registry()->contactAt(i);
            QVERIFY2(a->getStatus() < b->getStatus()
                         || (a->getStatus() == b->getStatus() && a->getNick().toLower() <= b->getNick().toLower()),
                     qPrintable(QStringLiteral("%1 before %2").arg(a->getNick(), b->getNick())));
        }
    }

    // An account closing takes all its contacts out as one removal. Each
    // is announced once, at its place in the list as it stands then, so a
    // copy kept in step by the announcements alone stays equal to the
    // registry; the contacts of other accounts keep their order.
    void removalOfManyKeepsTheListInStep_data()
    {
        QTest::addColumn<QStringList>("leaving");
        QTest::addColumn<QStringList>("staying");

        // The statuses are mixed so that the leaving contacts sit in several groups.
        const QStringList some { "ann:5", "Bob:0", "cy:5", "dee:2", "Eve:5", "fay:0" };
        QTest::newRow("every contact") << some << QStringList();
        // The staying nicks interleave with the leaving ones in each status group, and Zed, with
        // status 6, ends the list.
        QTest::newRow("between the others")
            << some << QStringList { "al:5", "bo:0", "Cid:5", "dan:2", "ed:5", "zz:0", "Zed:6" };
        QTest::newRow("the first ones") << QStringList { "a:0", "b:0" } << QStringList { "c:0", "d:5", "e:5" };
        QTest::newRow("the last ones") << QStringList { "y:5", "z:6" } << QStringList { "a:0", "b:0", "c:5" };
        QTest::newRow("one") << QStringList { "m:5" } << QStringList { "a:0", "z:5" };
        // No contact leaves, so no announcement is expected and the list stays unchanged.
        QTest::newRow("none") << QStringList() << QStringList { "a:0", "z:5" };
    }

    void removalOfManyKeepsTheListInStep()
    {
        QFETCH(QStringList, leaving);
        QFETCH(QStringList, staying);

        NyTestAccount closing;
        NyTestAccount other;
        // Registered alternately, as two rosters arriving together.
        QVector<NyContactUser*> gone;
        // Alternating the two accounts while registering spreads the leaving contacts among the
        // others rather than leaving them in one block.
        for (qsizetype i = 0; i < std::max(leaving.size(), staying.size()); ++i) {
            if (i < leaving.size())
                registerAll(&closing, { leaving.at(i) });
            if (i < staying.size())
                registerAll(&other, { staying.at(i) });
        }
        // Snapshots taken before the removal: the contacts that must leave, and the other
        // account's nicks in list order, which is what must remain.
        gone = registry()->contactsOfService(&closing);
        QStringList expected;
        for (NyContactUser* contact : registry()->contactsOfService(&other))
            expected.append(contact->getNick());

        QVector<NyContactUser*> copy;
        for (int i = 0; i < registry()->count(); ++i)
            copy.append(registry()->contactAt(i));
        QStringList faults;
        QVector<NyContactUser*> heard;
        QObject context;
        connect(registry(), &NyContactController::contactUnregistered, &context, [&](NyContactUser& c, uint at) {
            heard.append(&c);
            // The announced index must point at this contact in the copy as it stands. Otherwise
            // the fault is logged and the copy is left alone.
            if (int(at) >= copy.size() || copy.at(int(at)) != &c) {
                faults.append(QStringLiteral("%1 announced at %2").arg(c.getNick()).arg(at));
                return;
            }
            copy.remove(int(at));
            // By the time of the announcement the contact is out of the registry and back to the
            // stored type, and count, contactAt and indexOf all agree with the copy.
            if (registry()->isRegistered(&c) || c.getContactType() != CONTACT_STORED)
                faults.append(c.getNick() + QStringLiteral(" still listed"));
            if (registry()->count() != copy.size())
                faults.append(QStringLiteral("count %1 for %2").arg(registry()->count()).arg(copy.size()));
            for (int i = 0; i < copy.size(); ++i)
                if (registry()->contactAt(i) != copy.at(i) || registry()->indexOf(copy.at(i)) != i)
                    faults.append(QStringLiteral("place %1 after %2").arg(i).arg(c.getNick()));
        });

        // A contact named twice or not listed at all changes nothing more.
        QVector<NyContactUser*> named = gone;
        // With no leaving contacts there is nothing to repeat, and only the null is handed over.
        if (!gone.isEmpty())
            named.append(gone.first());
        named.append(nullptr);
        NyContactUser::unregister(named);

        QCOMPARE(faults, QStringList());
        // One announcement per leaving contact, despite the repeat in the vector handed over.
        QCOMPARE(heard.size(), gone.size());
        for (NyContactUser* contact : std::as_const(gone))
            QVERIFY(heard.contains(contact));
        QCOMPARE(registryNicks(), expected);
        QVERIFY(registry()->contactsOfService(&closing).isEmpty());

        // The list takes new contacts in their places afterwards.
        registerAll(&other, { "mid:5" });
        // indexOf must match the list order when a contact is inserted after the bulk removal.
        QCOMPARE(registry()->indexOf(byNick(QStringLiteral("mid"))), int(registryNicks().indexOf(QStringLiteral("mid"))));
        QVERIFY(registryNicks().contains(QStringLiteral("mid")));
    }

    // A listener may change the list while many leave: it registers one
    // contact and deletes another that was leaving. The removal goes on
    // over the list as it then stands, and every contact is announced once.
    void removalOfManyMeetsAListenerThatChangesTheList()
    {
        NyTestAccount closing;
        NyTestAccount other;
        // Sorted, the list is g h i (status 0) and then a b c d e (status 5).
        registerAll(&closing, { "a:5", "c:5", "e:5", "g:0", "i:0" });
        registerAll(&other, { "b:5", "d:5", "h:0" });
        const QVector<NyContactUser*> gone = registry()->contactsOfService(&closing);
        NyContactUser* deleted = byNick(QStringLiteral("c"));
        QStringList heard;
        bool changed = false;
        QObject context;
        connect(registry(), &NyContactController::contactUnregistered, &context, [&](NyContactUser& c, uint at) {
            heard.append(c.getNick());
            if (registry()->contactAt(int(at)) == &c)
                heard.append(QStringLiteral("still there"));
            if (changed)
                return;
            // Only the first announcement changes the list. Any announcement reached from within
            // it, such as one for the deleted c, returns early at the flag check.
            changed = true;
            // f joins the other account during the removal and must remain afterwards, at the end.
            registerAll(&other, { "f:5" });
            delete deleted;
        });
        NyContactUser::unregister(gone);
        // Five names and no "still there": each leaving contact, c included, is heard once and is
        // already gone from its announced index.
        QCOMPARE(heard.size(), 5);
        heard.sort();
        QCOMPARE(heard, (QStringList { "a", "c", "e", "g", "i" }));
        // What remains is the other account's contacts plus f, placed in its status group after d.
        QCOMPARE(registryNicks(), (QStringList { "h", "b", "d", "f" }));
    }

    void findContact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bobStatus");
        QTest::addColumn<QString>("found");

        // Zoe (Online, zoe@localhost), Alice (a.liddell@localhost), bob (alice@wonder.land).
        QTest::newRow("nick start, Alice first") << "ALI" << 5 << "Alice";
        QTest::newRow("login start, bob first once online") << "ALI" << 0 << "bob";
        QTest::newRow("nick in other capitals") << "zOE" << 5 << "Zoe";
        // Matches text inside a login, not only at its start, ignoring case.
        QTest::newRow("inside a login") << "WONDER" << 5 << "bob";
        // Empty text matches the contact at index 0.
        QTest::newRow("empty text, the first") << "" << 5 << "Zoe";
        // No match gives null, compared here as an empty nick.
        QTest::newRow("nobody") << "carol" << 5 << "";
    }

    void findContact()
    {
        QFETCH(QString, text);
        QFETCH(int, bobStatus);
        QFETCH(QString, found);

        NyTestAccount account;
        listed(&account, QStringLiteral("bob"), Status(bobStatus), QStringLiteral("alice@wonder.land"));
        listed(&account, QStringLiteral("Alice"), Offline, QStringLiteral("a.liddell@localhost"));
        listed(&account, QStringLiteral("Zoe"), Online);
        NyContactUser* contact = registry()->findContact(text);
        QCOMPARE(contact ? contact->getNick() : QString(), found);
    }

    void contactsOfService()
    {
        NyTestAccount first;
        NyTestAccount second;
        listed(&first, QStringLiteral("carol"), Offline);
        listed(&second, QStringLiteral("bob"), Offline);
        listed(&first, QStringLiteral("Alice"), Offline);
        listed(&first, QStringLiteral("zed"), Online);
        QStringList nicks;
        for (NyContactUser* contact : registry()->contactsOfService(&first))
            nicks.append(contact->getNick());
        // Only the first account's contacts, in registry order: zed is online, so it comes before
        // Alice and carol. A null account has no contacts.
        QCOMPARE(nicks, (QStringList { "zed", "Alice", "carol" }));
        QVERIFY(registry()->contactsOfService(nullptr).isEmpty());
    }

    void positions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("statusPosition");
        QTest::addColumn<int>("sortedPosition");

        // The list: ann (0), bea, dora (1), eve (5).
        QTest::newRow("online, before ann") << 0 << "aa" << 0 << 0;
        QTest::newRow("online, after ann") << 0 << "zz" << 0 << 1;
        QTest::newRow("away, between") << 1 << "cat" << 1 << 2;
        // An equal nick in other capitals is placed before dora, at 2.
        QTest::newRow("away, equal nick goes first") << 1 << "DORA" << 1 << 2;
        // No contact has status 2, so its group would start at 3, before eve.
        QTest::newRow("busy, empty group") << 2 << "x" << 3 << 3;
        QTest::newRow("offline, before eve") << 5 << "eva" << 3 << 3;
        QTest::newRow("no status, at the end") << 6 << "a" << 4 << 4;
        // Status 7 gives position 0 from both functions with this list.
        QTest::newRow("beyond the statuses, first") << 7 << "zz" << 0 << 0;
    }

    void positions()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(int, statusPosition);
        QFETCH(int, sortedPosition);

        NyTestAccount account;
        registerAll(&account, { "eve:5", "dora:1", "ann:0", "bea:1" });
        QVector<NyContactUser*> list;
        for (int i = 0; i < registry()->count(); ++i)
            list.append(registry()->contactAt(i));
        QCOMPARE(NyContactController::statusPosition(list, Status(status)), statusPosition);
        QCOMPARE(NyContactController::sortedPosition(list, Status(status), name), sortedPosition);
        // An empty list gives 0 for any status and any name.
        QCOMPARE(NyContactController::statusPosition({}, Status(status)), 0);
        QCOMPARE(NyContactController::sortedPosition({}, Status(status), name), 0);
    }

    void alphaPosition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");

        // The nicks: Bo, bob, bobby.
        QTest::newRow("empty name first") << "" << 0;
        QTest::newRow("before an equal nick") << "BO" << 0;
        // "boa" comes after "bo" as the longer text and before "bob" since a < b, so its position
        // is 1.
        QTest::newRow("between") << "boa" << 1;
        QTest::newRow("equal to the middle one") << "Bob" << 1;
        QTest::newRow("longer than bobby") << "bobbyz" << 3;
        // It is past "bobby" at the first character, so it goes after all three.
        QTest::newRow("after everything") << "c" << 3;
    }

    void alphaPosition()
    {
        QFETCH(QString, name);
        QFETCH(int, position);

        NyTestAccount account;
        // The three contacts are registered too, which this test ignores; only the vector is
        // searched, and it is already in nick order.
        QVector<NyContactUser*> list { listed(&account, QStringLiteral("Bo"), Offline), listed(&account, QStringLiteral("bob"), Offline),
                                       listed(&account, QStringLiteral("bobby"), Offline) };
        QCOMPARE(NyContactController::getAlphaPos(list, name), position);
    }

    void chatContacts()
    {
        NyTestAccount account;
        QStringList log;
        QObject context;
        connect(registry(), &NyContactController::chatContactRegistered, &context,
                [&log](NyChatContact& r) { log.append("+" + r.getName()); });
        connect(registry(), &NyContactController::chatContactUnregistered, &context,
                [&log](NyChatContact& r) { log.append("-" + r.getName()); });

        QVector<NyChatContact*> rooms;
        for (const char* name : { "Lounge@conference.localhost", "alpha@conference.localhost", "lounge@conference.localhost",
                                  "beta@conference.localhost", "lounge" })
            rooms.append(new NyChatContact(&account, QString::fromLatin1(name), true));
        for (NyChatContact* room : rooms)
            registry()->registerChatContact(room);
        // The first room again: no second signal, so five registrations in all.
        registry()->registerChatContact(rooms.first());

        QStringList names;
        for (NyChatContact* room : registry()->getChatContacts())
            names.append(room->getName());
        // Name order without regard to case; a room with an equal name goes after.
        QCOMPARE(names, (QStringList { "alpha@conference.localhost", "beta@conference.localhost", "lounge",
                                       "Lounge@conference.localhost", "lounge@conference.localhost" }));
        QCOMPARE(log.size(), 5);

        log.clear();
        registry()->unregisterChatContact(rooms.at(2));
        // Unregistering twice sends one signal.
        registry()->unregisterChatContact(rooms.at(2));
        QCOMPARE(log, QStringList { "-lounge@conference.localhost" });
        // Unregistering rooms that are already gone, rooms.at(2) among them, is allowed and leaves
        // the list empty.
        for (NyChatContact* room : rooms)
            registry()->unregisterChatContact(room);
        QVERIFY(registry()->getChatContacts().isEmpty());
    }

    // Every change of a contact a list shows is passed on once, for listed
    // and stored contacts alike; a change of status or of the list flag
    // after the registry's own re-sort; a contact going, before it leaves
    // the registry.
    void changesArePassedOn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("nick") << "nick" << false << QStringList { "details" };
        QTest::newRow("nick of a stored contact") << "nick" << true << QStringList { "details" };
        QTest::newRow("login") << "login" << false << QStringList { "details" };
        QTest::newRow("emote") << "emote" << false << QStringList { "details" };
        QTest::newRow("status message") << "message" << false << QStringList { "details" };
        // The status picture is passed on before the details, and the placement comes after the
        // registry's own contactUpdated.
        QTest::newRow("status, with its status picture")
            << "status" << false << QStringList { "picture", "details", "updated", "placement" };
        // A stored contact is not in the registry, so the placement is passed on but no
        // contactUpdated comes.
        QTest::newRow("status of a stored contact") << "status" << true << QStringList { "picture", "details", "placement" };
        QTest::newRow("own picture") << "picture" << false << QStringList { "picture" };
        QTest::newRow("blocked") << "blocked" << false << QStringList { "blocked" };
        QTest::newRow("in a conversation") << "conversation" << false << QStringList { "conversation" };
        QTest::newRow("list flag") << "list" << false << QStringList { "updated", "placement" };
        QTest::newRow("deleted") << "deleted" << false << QStringList { "deleted", "unregistered" };
    }
    void changesArePassedOn()
    {
        QFETCH(QString, change);
        QFETCH(bool, stored);
        QFETCH(QStringList, heard);

        NyTestAccount account;
        NyContactUser* contact = listed(&account, QStringLiteral("ann"), Offline);
        // unregister returns the contact to the stored type and takes it out of the list before
        // the listeners are connected.
        if (stored)
            contact->unregister();
        QStringList log;
        QObject context;
        connect(registry(), &NyContactController::contactUpdated, &context, [&](NyContactUser& c, uint) {
            log.append(&c == contact ? QStringLiteral("updated") : QStringLiteral("other updated"));
        });
        connect(registry(), &NyContactController::contactUnregistered, &context,
                [&](NyContactUser&, uint) { log.append(QStringLiteral("unregistered")); });
        connect(registry(), &NyContactController::contactChanged, &context,
                [&](NyContactUser& c, NyContactController::Change what) {
                    // Looks names up by the Change value, so this table has to follow the enum's
                    // order.
                    static const char* const names[] = { "details", "picture", "blocked", "conversation", "placement",
                                                         "deleted" };
                    // Changes to any other contact are logged as "other", so a stray emission
                    // fails the comparison.
                    log.append(&c == contact ? QString::fromLatin1(names[int(what)]) : QStringLiteral("other"));
                });

        if (change == QLatin1String("nick"))
            contact->setNick(QStringLiteral("anna"));
        else if (change == QLatin1String("login"))
            contact->setLogin(QStringLiteral("anna@localhost"));
        else if (change == QLatin1String("emote"))
            contact->setEmote(QStringLiteral(":)"));
        else if (change == QLatin1String("message"))
            contact->setStatusString(QStringLiteral("out"));
        else if (change == QLatin1String("status"))
            contact->setStatus(Online);
        else if (change == QLatin1String("picture"))
            contact->setPicture(ownPicture());
        else if (change == QLatin1String("blocked"))
            contact->setBlocked(true);
        else if (change == QLatin1String("conversation"))
            contact->setInConversation(true);
        else if (change == QLatin1String("list"))
            contact->setInList(false);
        else if (change == QLatin1String("deleted"))
            delete contact;
        QCOMPARE(log, heard);
    }

    void highlightIsOnlyDeclared()
    {
        // The views connect to it; nothing in the registry sends it.
        NyTestAccount account;
        int highlights = 0;
        QObject context;
        connect(registry(), &NyContactController::contactHighlight, &context, [&highlights](NyContactUser&) { ++highlights; });
        NyContactUser* contact = listed(&account, QStringLiteral("alice"), Offline);
        contact->setStatus(Online);
        contact->setInList(false);
        delete contact;
        // Status, list-flag and deletion changes, and none of them sends the highlight.
        QCOMPARE(highlights, 0);
    }
};

NY_TEST_MAIN(tst_NyContactController)
#include "tst_NyContactController.moc"
