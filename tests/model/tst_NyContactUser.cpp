/*
 * Tests a single contact: its defaults for each contact type, and how its type decides whether it
 * sits in the registry. It also covers the signals, and their order, when its status, picture,
 * list flag and other flags change, and what happens when it, its account or the registry is
 * destroyed first. The helpers log the contact's own signals and the registry's signals into one
 * Recorder, so each test compares a single ordered list of events.
 */
#include "NyTestSupport.h"
#include "NyModelFixture.h"

#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "NyTestAccount.h"

#include <QTest>

using namespace NyModelFixture;

namespace {

// The default pictures that a status change installs for Online and Busy, used to check the
// picture after status changes.
const QString onlinePic = QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png");
const QString busyPic = QStringLiteral("nyData/nyPictures/defaultBusyPicture.png");

NyContactController* registry()
{
    return NyContactController::instance();
}

// The contact's picture and status signals, in arrival order. The log must
// outlive the account: its contacts report their end when it goes.
void record(NyContactUser& contact, Recorder& log)
{
    QObject::connect(&contact, &NyUser::userPictureUpdate, [&log](const QString& p) { log.add("userPicture " + p); });
    QObject::connect(&contact, &NyContactUser::contactPictureUpdate,
                     [&log](const QString& p, NyContactUser&) { log.add("contactPicture " + p); });
    QObject::connect(&contact, &NyUser::userStatusUpdate, [&log](Status s) { log.add(QStringLiteral("userStatus %1").arg(int(s))); });
    QObject::connect(&contact, &NyContactUser::contactStatusUpdate,
                     [&log](Status s, NyContactUser&) { log.add(QStringLiteral("contactStatus %1").arg(int(s))); });
    QObject::connect(&contact, &NyContactUser::contactUserDeleted, [&log](NyContactUser& c) { log.add("deleted " + c.getNick()); });
}

// Connected through context, so these logs stop when the test's context object is destroyed;
// record, by contrast, connects without one.
void recordRegistry(Recorder& log, QObject* context)
{
    QObject::connect(registry(), &NyContactController::contactRegistered, context,
                     [&log](NyContactUser& c) { log.add("registered " + c.getNick()); });
    QObject::connect(registry(), &NyContactController::contactUnregistered, context,
                     [&log](NyContactUser& c, uint i) { log.add(QStringLiteral("unregistered %1 %2").arg(c.getNick()).arg(i)); });
    QObject::connect(registry(), &NyContactController::contactUpdated, context,
                     [&log](NyContactUser& c, uint i) { log.add(QStringLiteral("updated %1 %2").arg(c.getNick()).arg(i)); });
}

}

class tst_NyContactUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }

    // Every test deletes its account and with it its contacts: the registry
    // must be empty again, or a contact left it with a dangling entry.
    void cleanup() { QCOMPARE(registry()->count(), 0); }

    void newContact_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("registered");
        QTest::newRow("account contact") << 0 << true;
        QTest::newRow("room member") << 1 << true;
        // A stored contact stays out of the registry; both of the other kinds register on
        // construction.
        QTest::newRow("stored contact") << 2 << false;
    }

    void newContact()
    {
        QFETCH(int, kind);
        QFETCH(bool, registered);

        NyTestAccount account;
        // contactType maps the row's number to a type, and the account becomes the contact's
        // parent.
        auto* contact = new NyContactUser(&account, contactType(kind));
        QCOMPARE(contact->parent(), &account);
        QCOMPARE(contact->getAccount(), &account);
        QCOMPARE(contact->getContactType(), contactType(kind));
        QCOMPARE(registry()->isRegistered(contact), registered);
        QVERIFY(!contact->isBlocked());
        QVERIFY(contact->isInList());
        QVERIFY(!contact->isInConversation());
        // A new contact has black text, is unblocked, in the list, not in a conversation and
        // Offline, whatever its type.
        QCOMPARE(contact->getTextColor(), QColor(Qt::black));
        QCOMPARE(contact->getStatus(), Offline);
    }

    void storedContactWaitsUntilListed()
    {
        Recorder log;
        NyTestAccount account;
        QObject context;
        recordRegistry(log, &context);

        auto* contact = new NyContactUser(&account, CONTACT_STORED);
        contact->setNick(QStringLiteral("carol"));
        // Neither unregistering a stored contact nor setting the stored type again sends anything.
        contact->unregister();
        contact->setContactType(CONTACT_STORED);
        QCOMPARE(contact->getContactType(), CONTACT_STORED);
        QVERIFY(!registry()->isRegistered(contact));

        contact->setContactType(CONTACT_ACCOUNT);
        QVERIFY(registry()->isRegistered(contact));
        // Once the contact is registered its type stays CONTACT_ACCOUNT, and setting CONTACT_CHAT
        // is ignored.
        contact->setContactType(CONTACT_CHAT);
        QCOMPARE(contact->getContactType(), CONTACT_ACCOUNT);

        contact->unregister();
        QCOMPARE(contact->getContactType(), CONTACT_STORED);
        QVERIFY(!registry()->isRegistered(contact));
        // A second unregister does nothing and sends no signal.
        contact->unregister();

        // From the stored type, the chat type registers the contact just as the account type does.
        contact->setContactType(CONTACT_CHAT);
        QCOMPARE(contact->getContactType(), CONTACT_CHAT);
        QVERIFY(registry()->isRegistered(contact));

        QCOMPARE(log.events, (QStringList { "registered carol", "unregistered carol 0", "registered carol" }));

        // While stored, a status change reaches no registry.
        contact->unregister();
        log.events.clear();
        contact->setStatus(Online);
        QVERIFY(log.events.isEmpty());
    }

    void statusChangeAnnouncesPictureFirst()
    {
        Recorder log;
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        contact->setNick(QStringLiteral("alice"));
        QObject context;
        record(*contact, log);
        recordRegistry(log, &context);

        contact->setStatus(Busy);
        // The same status again sends nothing, so the log holds one set of events; Busy is 2.
        contact->setStatus(Busy);
        // The registry follows contactStatusUpdate from the contact's first
        // moment, so it has moved the contact before later listeners hear it.
        QCOMPARE(log.events, (QStringList { "userPicture " + busyPic, "contactPicture " + busyPic, "userStatus 2", "updated alice 0",
                                            "contactStatus 2" }));
        // The status change left the default busy picture as the contact's picture.
        QCOMPARE(contact->getPicture(), busyPic);
    }

    void statusChangeWithOwnPicture()
    {
        Recorder log;
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        record(*contact, log);
        // Once the contact has its own picture, a status change sends only the status signals and
        // keeps that picture.
        contact->setPicture(ownPicture());
        contact->setStatus(Online);
        QCOMPARE(log.events, (QStringList { "userPicture " + ownPicture(), "contactPicture " + ownPicture(), "userStatus 0", "contactStatus 0" }));
    }

    void refusedPictureEmitsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << "nyData/nyTest/missing.png";
        QTest::newRow("not a picture") << brokenPicture();
        QTest::newRow("empty path") << QString();
        QTest::newRow("current picture") << onlinePic;
    }

    void refusedPictureEmitsNothing()
    {
        Recorder log;
        QFETCH(QString, path);
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        // Online first, so the current picture is the default online one.
        contact->setStatus(Online);
        record(*contact, log);
        // Each of these paths leaves the online status picture in place and sends no signal.
        contact->setPicture(path);
        QVERIFY(log.events.isEmpty());
        QCOMPARE(contact->getPicture(), onlinePic);
    }

    void statusPictureIsCorrected()
    {
        Recorder log;
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        contact->setStatus(Online);
        record(*contact, log);
        // A default picture of another status is not taken; the contact sends the picture for its
        // own status, Online, instead.
        contact->setPicture(busyPic);
        QCOMPARE(log.events, (QStringList { "userPicture " + onlinePic, "contactPicture " + onlinePic }));
    }

    void inListMovesLikeAStatusChange()
    {
        Recorder log;
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        // Away is 1. The contact's nick is empty, hence the doubled space in the registry entries.
        contact->setStatus(Away);
        QObject context;
        record(*contact, log);
        recordRegistry(log, &context);
        contact->setInList(false);
        // Setting the flag to its current value sends nothing. Each real change moves the contact
        // in the registry first and then sends contactStatusUpdate, with no picture or userStatus
        // signal.
        contact->setInList(false);
        contact->setInList(true);
        QCOMPARE(log.events, (QStringList { "updated  0", "contactStatus 1", "updated  0", "contactStatus 1" }));
    }

    void flags()
    {
        Recorder log;
        NyTestAccount account;
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        // Each setter signals only on a real change.
        connect(contact, &NyContactUser::contactUserBlocked, [&log](bool b) { log.add(QStringLiteral("blocked %1").arg(b)); });
        connect(contact, &NyContactUser::contact_in_conversation, [&log](NyContactUser&) { log.add("in conversation"); });
        connect(contact, &NyContactUser::contact_notIn_conversation, [&log](NyContactUser&) { log.add("not in conversation"); });
        connect(contact, &NyContactUser::contact_textUpdate, [&log](QColor c) { log.add("text " + c.name()); });

        contact->setBlocked(true);
        contact->setBlocked(true);
        contact->setBlocked(false);
        // Not being in a conversation is the default, so this call sends nothing, and neither does
        // black text below.
        contact->setInConversation(false);
        contact->setInConversation(true);
        contact->setInConversation(true);
        contact->setInConversation(false);
        contact->setTextColor(Qt::black);
        // The color is sent once, as #0099ff.
        contact->setTextColor(QColor(0, 153, 255));
        contact->setTextColor(QColor(0, 153, 255));
        QCOMPARE(log.events, (QStringList { "blocked 1", "blocked 0", "in conversation", "not in conversation", "text #0099ff" }));
    }

    void destroyedContactLeavesTheRegistry()
    {
        Recorder log;
        NyTestAccount account;
        auto* alice = new NyContactUser(&account, CONTACT_STORED);
        alice->setNick(QStringLiteral("alice"));
        // Each contact is made stored and then switched, so it enters the registry with its nick
        // set, and the three sort as alice, bob, carol.
        alice->setContactType(CONTACT_ACCOUNT);
        auto* bob = new NyContactUser(&account, CONTACT_STORED);
        bob->setNick(QStringLiteral("bob"));
        bob->setContactType(CONTACT_ACCOUNT);
        auto* carol = new NyContactUser(&account, CONTACT_STORED);
        carol->setNick(QStringLiteral("carol"));
        carol->setContactType(CONTACT_ACCOUNT);

        QObject context;
        record(*bob, log);
        recordRegistry(log, &context);
        // The deletion signal comes first, then the removal from index 1.
        delete bob;
        QCOMPARE(log.events, (QStringList { "deleted bob", "unregistered bob 1" }));
        QCOMPARE(registry()->count(), 2);
        // carol has moved up into bob's place.
        QCOMPARE(registry()->contactAt(1), carol);

        // Status changes of the others still move them: the registry lost
        // only the destroyed contact.
        carol->setStatus(Online);
        QCOMPARE(registry()->contactAt(0), carol);
    }

    void accountTakesItsContactsAlong()
    {
        auto* account = new NyTestAccount;
        NyTestAccount other;
        // kept belongs to another account and must be the only contact left.
        auto* kept = new NyContactUser(&other, CONTACT_ACCOUNT);
        new NyContactUser(account, CONTACT_ACCOUNT);
        new NyContactUser(account, CONTACT_CHAT);
        // The stored contact was never registered, so the count is the kept contact plus two.
        new NyContactUser(account, CONTACT_STORED);
        QCOMPARE(registry()->count(), 3);
        // Deleting the account deletes its children, and the registered ones leave the registry
        // with them.
        delete account;
        QCOMPARE(registry()->count(), 1);
        QCOMPARE(registry()->contactAt(0), kept);
    }

    void registryGoneFirst()
    {
        NyTestAccount account;
        new NyContactUser(&account, CONTACT_ACCOUNT);
        NyContactController::kill();
        // Shut-down order: the registry goes before the profiles and their
        // contacts; a contact deleted then must not bring it back.
        QVERIFY(!NyContactController::exists());
        // The remaining contacts are deleted by hand while no registry exists.
        qDeleteAll(account.findChildren<NyContactUser*>());
        QVERIFY(!NyContactController::exists());
    }
};

NY_TEST_MAIN(tst_NyContactUser)
#include "tst_NyContactUser.moc"
