// NY_NEEDS_XMPP: the last tests answer a real subscription request and block contacts on the server.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "core/NyRemoteText.h"
#include "core/pictures/NyPictureDecoder.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyContactPictures.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "services/OrvaneManager.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyConfirmWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QVBoxLayout>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {

const int waitLimit = 20000;

// An account of no particular protocol whose quiet period can be ended at will.
class ContactAccount : public NyServiceInterpreter
{
public:
    ContactAccount(NyServiceManager* manager, NyMasterUser* identity)
        : NyServiceInterpreter(manager, identity)
    {
        setLogin(QStringLiteral("me@localhost"));
    }
    QString ServiceType() override { return QStringLiteral("contacts"); }
    void endQuietPeriod() { quietOver = true; }
};

// A protocol manager that only emits its requests: no library behind it.
class QuietManager : public NyServiceManager
{
public:
    QuietManager()
        : NyServiceManager(nullptr)
    {
    }
    QString protocolName() const override { return QStringLiteral("test"); }
};

// Everything the account tells about its contacts and asks of its manager, in order.
class Journal : public QObject
{
public:
    Journal(NyServiceInterpreter& account, NyServiceManager& manager)
    {
        connect(&account, &NyServiceInterpreter::serviceContactAdded, this,
                [this](NyContactUser& c) { lines.append(QStringLiteral("added ") + c.getLogin()); });
        connect(&account, &NyServiceInterpreter::serviceContactUpdated, this,
                [this](NyContactUser& c) { lines.append(QStringLiteral("updated ") + c.getLogin()); });
        connect(&account, &NyServiceInterpreter::serviceContactRemoved, this,
                [this](NyContactUser& c) { lines.append(QStringLiteral("removed ") + c.getLogin()); });
        connect(&account, &NyServiceInterpreter::serviceContact_statusUpdated, this,
                [this](NyContactUser& c) { lines.append(QStringLiteral("status ") + c.getLogin()); });
        connect(&account, &NyServiceInterpreter::serviceNotified, this,
                [this](serviceNotify n, QString text) { lines.append(QStringLiteral("notified %1 %2").arg(int(n)).arg(text)); });
        connect(&manager, &NyServiceManager::registerContact, this,
                [this](uint, QString login) { lines.append(QStringLiteral("registerContact ") + login); });
        connect(&manager, &NyServiceManager::unregisterContact, this,
                [this](uint, QString login) { lines.append(QStringLiteral("unregisterContact ") + login); });
        connect(&manager, &NyServiceManager::blockContact, this,
                [this](uint, QString login) { lines.append(QStringLiteral("blockContact ") + login); });
        connect(&manager, &NyServiceManager::confirmContact, this, [this](uint, QString login, bool accepted) {
            lines.append(QStringLiteral("confirmContact %1 %2").arg(login).arg(accepted));
        });
        connect(NyEventManager::instance(), &NyEventManager::eventCreated, this,
                [this](NyEvent& e) { lines.append(QStringLiteral("record ") + e.description.html()); });
    }
    QStringList lines;
};

// A page host that keeps the rows in a column.
class Host : public QWidget
{
    Q_OBJECT
public:
    Host() { column = new QVBoxLayout(this); }
    QVBoxLayout* column;

public Q_SLOTS:
    void onInsertWidget(uint index, QWidget& widget, int, Qt::Alignment)
    {
        widget.setParent(this);
        column->insertWidget(int(index), &widget);
        widget.show();
    }
    void onRemoveWidget(QWidget& widget) { column->removeWidget(&widget); }
};

QString rosterText(const QString& owner)
{
    return NyTest::storedText(QStringLiteral("roster"), owner);
}

bool onServerRoster(const QString& owner, const QString& contact)
{
    return NyTest::rosterItemHas(owner, contact, QStringLiteral("subscription"));
}

}

class tst_NyAccountContacts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyServiceManager> manager;
    std::unique_ptr<ContactAccount> account;
    std::unique_ptr<Journal> journal;

    // A connecting XMPP account of the identity for a user of the fixture's
    // server; the caller takes it out of the identity's list before it goes.
    std::unique_ptr<NyServiceInterpreter> fixtureAccount(const QString& user)
    {
        std::unique_ptr<NyServiceInterpreter> created(
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get()));
        created->setLogin(user + QStringLiteral("@localhost"));
        created->setPassword(user + QStringLiteral("pw"));
        // The identity's status follows its listed accounts.
        identity->accounts.append(created.get());
        created->SyncPrivacy();
        NyBridgeTest::useFixtureServer(created->getAccountId(), NyTest::xmppPort());
        created->Connect();
        return created;
    }

    NyContactUser* report(const QString& login, Status status, const QString& alias = QString(),
                          const QString& statusText = QString(), const QString& picture = QString())
    {
        account->OnContactAdd(CONTACT_ACCOUNT, login, alias, status, statusText, picture, false);
        return account->findContact(login);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        // The pictures here are refused by their checks, never by time: a
        // loaded machine may decode a large one slowly.
        NyPictureDecoder::timeLimitMs = 60000;
        NyBridgeTest::registerMetaTypes();
        qRegisterMetaType<serviceNotify>("serviceNotify");
        NyServiceController::instance()->Create();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        identity->setLogin(QStringLiteral("me@localhost"));
    }

    void init()
    {
        manager = std::make_unique<QuietManager>();
        account = std::make_unique<ContactAccount>(manager.get(), identity.get());
        manager->AddService(*account);
        journal = std::make_unique<Journal>(*account, *manager);
    }

    void cleanup()
    {
        journal.reset();
        account.reset();
        manager.reset();
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    // A contact coming online after the quiet period gets one toast, which
    // keeps no record; the same report again gets none.
    void onlineToastOncePerContact()
    {
        account->endQuietPeriod();
        NyContactUser* bob = report(QStringLiteral("bob@localhost"), Online);
        QVERIFY(bob);
        QVERIFY(NyContactController::instance()->isRegistered(bob));
        QCOMPARE(journal->lines, (QStringList{ "status bob@localhost", "added bob@localhost" }));
        NyEventWidget* toast = NyEventManager::instance()->FindEvent(QStringLiteral("bob@localhost"));
        QVERIFY(toast);
        QCOMPARE(NyEventManager::instance()->eventWidgets.size(), 1);
        QVERIFY(NyEventManager::instance()->events.isEmpty());

        report(QStringLiteral("bob@localhost"), Online);
        QCOMPARE(journal->lines.last(), QStringLiteral("updated bob@localhost"));
        QCOMPARE(NyEventManager::instance()->eventWidgets.size(), 1);

        // Offline and back while its toast still shows: still one.
        report(QStringLiteral("bob@localhost"), Offline);
        report(QStringLiteral("bob@localhost"), Online);
        QCOMPARE(NyEventManager::instance()->eventWidgets.size(), 1);
        // Once it has gone, a new one can come.
        toast->Finish();
        report(QStringLiteral("bob@localhost"), Offline);
        report(QStringLiteral("bob@localhost"), Online);
        QCOMPARE(NyEventManager::instance()->eventWidgets.size(), 1);
        QVERIFY(NyEventManager::instance()->FindEvent(QStringLiteral("bob@localhost")) != toast);
    }

    void noToast_data()
    {
        QTest::addColumn<bool>("quietOver");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("during the quiet period") << false << int(Offline) << int(Online);
        QTest::newRow("away to online") << true << int(Away) << int(Online);
        QTest::newRow("online to offline") << true << int(Online) << int(Offline);
        QTest::newRow("offline report") << true << int(Offline) << int(Offline);
    }

    void noToast()
    {
        QFETCH(bool, quietOver);
        QFETCH(int, first);
        QFETCH(int, second);
        report(QStringLiteral("carol@localhost"), Status(first));
        NyEventManager::instance()->Clear();
        if (quietOver)
            account->endQuietPeriod();
        report(QStringLiteral("carol@localhost"), Status(second));
        QVERIFY(NyEventManager::instance()->eventWidgets.isEmpty());
    }

    void aliasNickAndEmote_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("emote");
        QTest::newRow("no alias") << QString() << QStringLiteral("dave") << QStringLiteral("kept");
        QTest::newRow("alias") << QStringLiteral("Dave D.") << QStringLiteral("Dave D.") << QStringLiteral("dave@localhost");
    }

    void aliasNickAndEmote()
    {
        QFETCH(QString, alias);
        QFETCH(QString, nick);
        QFETCH(QString, emote);
        NyContactUser* dave = report(QStringLiteral("dave@localhost"), Offline);
        dave->setEmote(QStringLiteral("kept"));
        report(QStringLiteral("dave@localhost"), Offline, alias);
        QCOMPARE(dave->getNick(), nick);
        QCOMPARE(dave->getEmote(), emote);
    }

    // Waits until the worker of contacts' pictures has nothing left to do.
    static bool picturesSettled()
    {
        QElapsedTimer clock;
        clock.start();
        while (NyContactPictures::instance()->waitingCount() > 0 && clock.elapsed() < waitLimit)
            QTest::qWait(10);
        return NyContactPictures::instance()->waitingCount() == 0;
    }

    void statusTextPictureAndBlocked()
    {
        QDir().mkpath(QStringLiteral("pictures"));
        const QString picture = QStringLiteral("pictures/erin.png");
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "PNG"));
        NyContactUser* erin = report(QStringLiteral("erin@localhost"), Busy, QString(),
                                     QStringLiteral("<b>in a</b> &amp;  <i>meeting</i>"), picture);
        QCOMPARE(erin->getStatusString(true), QStringLiteral("in a & meeting"));
        QVERIFY(picturesSettled());
        const QString shown = erin->getPicture();
        QVERIFY2(shown.startsWith(QLatin1String(NyContactPictures::folder)), qPrintable(shown));
        // The copy of a photo is a JPEG: red within its rounding.
        const QColor middle = QImage(shown).pixelColor(10, 10);
        QVERIFY2(middle.red() > 245 && middle.green() < 10 && middle.blue() < 10, qPrintable(middle.name()));
        report(QStringLiteral("erin@localhost"), Busy, QString(), QStringLiteral("plain words"));
        QCOMPARE(erin->getStatusString(true), QStringLiteral("plain words"));
        QCOMPARE(erin->getPicture(), shown);
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("erin@localhost"), QString(), Busy, QString(), QString(), true);
        QVERIFY(erin->isBlocked());
    }

    // A contact's photo is whatever the contact publishes: the contact shows
    // one small copy of it, made once away from the GUI thread, however many
    // contacts show it and however often it is reported; a photo the check
    // refuses (too large, too many scans) is never taken and the contact
    // keeps its picture.
    void aPhotoIsShownAsOneSmallCopy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        const QString folder = QStringLiteral("pictures/");
        QTest::newRow("2048 by 1024") << folder + QStringLiteral("wide.png") << QSize(256, 128);
        QTest::newRow("flat 2048 PNG") << NyPictureTest::craftedPath("flat-2048.png") << QSize(256, 256);
        QTest::newRow("40 frames of 2048 GIF") << NyPictureTest::craftedPath("frames-2048.gif") << QSize(256, 256);
        QTest::newRow("2100 by 2100") << folder + QStringLiteral("huge.png") << QSize(0, 0);
        QTest::newRow("10,686 scans") << NyPictureTest::craftedPath("scans-10686.jpg") << QSize(0, 0);
    }

    void aPhotoIsShownAsOneSmallCopy()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QDir().mkpath(QStringLiteral("pictures"));
        QFile::remove(QStringLiteral("pictures/wide.png"));
        QFile::remove(QStringLiteral("pictures/huge.png"));
        for (const auto& [name, picture] : { std::pair { "pictures/wide.png", NyPictureTest::greyPng(2048, 1024) },
                                             std::pair { "pictures/huge.png", NyPictureTest::greyPng(2100, 2100) } }) {
            QFile out { QString::fromLatin1(name) };
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(picture);
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        NyContactUser* first = report(QStringLiteral("first%1@localhost").arg(tag), Online, QString(), QString(), file);
        NyContactUser* second = report(QStringLiteral("second%1@localhost").arg(tag), Online, QString(), QString(), file);
        QVERIFY(picturesSettled());
        report(first->getLogin(), Away, QString(), QString(), file);
        QCOMPARE(NyContactPictures::instance()->waitingCount(), 0);
        if (size.isEmpty()) {
            QVERIFY(first->isDefaultPicture());
            QVERIFY(second->isDefaultPicture());
            return;
        }
        QVERIFY2(first->getPicture().startsWith(QLatin1String(NyContactPictures::folder)), qPrintable(first->getPicture()));
        QCOMPARE(second->getPicture(), first->getPicture());
        QCOMPARE(QImage(first->getPicture()).size(), size);
    }

    void storedContactComesBackAsNew()
    {
        NyContactUser* stored = account->newStoredContact();
        stored->setLogin(QStringLiteral("Fay@localhost"));
        QVERIFY(!NyContactController::instance()->isRegistered(stored));
        NyContactUser* fay = report(QStringLiteral("fay@localhost"), Online);
        QCOMPARE(fay, stored);
        QCOMPARE(fay->getContactType(), CONTACT_ACCOUNT);
        QVERIFY(NyContactController::instance()->isRegistered(fay));
        QVERIFY(account->getStoredContacts().isEmpty());
        QCOMPARE(journal->lines.last(), QStringLiteral("added fay@localhost"));
    }

    // Disconnecting: the whole roster leaves the registry and goes back to
    // the stored list in its order, after the ones stored already; the next
    // log-in brings back each stored contact its report names and keeps the
    // others in their order.
    void disconnectingStoresTheRosterInItsOrder()
    {
        NyContactUser* zed = account->newStoredContact();
        zed->setLogin(QStringLiteral("zed@localhost"));
        QVector<NyContactUser*> roster;
        const QStringList logins { "ann@localhost", "bob@localhost", "cy@localhost", "dee@localhost" };
        const Status statuses[] = { Offline, Online, Away, Online };
        for (qsizetype i = 0; i < logins.size(); ++i)
            roster.append(report(logins.at(i), statuses[i]));
        roster.last()->setInList(false);
        journal->lines.clear();
        QSignalSpy unregistered(NyContactController::instance(), &NyContactController::contactUnregistered);

        account->deactivateUsers();
        QCOMPARE(journal->lines, (QStringList { "removed ann@localhost", "removed bob@localhost", "removed cy@localhost",
                                                "removed dee@localhost" }));
        QCOMPARE(unregistered.count(), 4);
        QVERIFY(account->getActiveContacts().isEmpty());
        QCOMPARE(account->getStoredContacts(), (QVector<NyContactUser*> { zed, roster[0], roster[1], roster[2], roster[3] }));
        for (NyContactUser* contact : std::as_const(roster)) {
            QVERIFY(!NyContactController::instance()->isRegistered(contact));
            QCOMPARE(contact->getContactType(), CONTACT_STORED);
        }

        QCOMPARE(report(QStringLiteral("CY@localhost"), Online), roster[2]);
        QCOMPARE(report(QStringLiteral("ann@localhost"), Offline), roster[0]);
        QCOMPARE(account->getStoredContacts(), (QVector<NyContactUser*> { zed, roster[1], roster[3] }));
        // The contact not on the list is reported again by the account itself.
        account->restoreStoredContacts();
        QCOMPARE(account->getStoredContacts(), (QVector<NyContactUser*> { zed, roster[1] }));
        QCOMPARE(account->getActiveContacts(), (QVector<NyContactUser*> { roster[2], roster[0], roster[3] }));
        QCOMPARE(NyContactController::instance()->contactsOfService(account.get()),
                 (QVector<NyContactUser*> { roster[2], roster[0], roster[3] }));
    }

    // The user disconnects while the library is still connecting: its
    // report that it connected, and its last reports of the roster going
    // offline, arrive afterwards and change nothing; its report that the
    // connection ended completes the disconnection.
    void reportsAfterTheUserDisconnectsChangeNothing()
    {
        account->setStatus(SERVICE_CONNECTING);
        NyContactUser* ann = report(QStringLiteral("ann@localhost"), Online);
        account->Disconnect();
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTING);
        QCOMPARE(account->getStoredContacts(), QVector<NyContactUser*> { ann });
        journal->lines.clear();

        account->OnAccountConnected(QStringLiteral("me@localhost/home"));
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("ann@localhost"), QString(), Offline, QString(),
                              QString(), false);
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("new@localhost"), QString(), Offline, QString(),
                              QString(), false);
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTING);
        QVERIFY(journal->lines.isEmpty());
        QVERIFY(account->getActiveContacts().isEmpty());
        QVERIFY(!NyContactController::instance()->isRegistered(ann));

        account->OnAccountDisconnected();
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(account->getStoredContacts(), QVector<NyContactUser*> { ann });
    }

    // Two stored contacts of one login, the first on the list and the
    // second not: bringing back the second brings back the first, and the
    // second leaves the stored list; the others stay in their order.
    void restoringMeetsTwoStoredContactsOfOneLogin()
    {
        QVector<NyContactUser*> stored;
        for (const char* login : { "amy@localhost", "kim@localhost", "lee@localhost", "KIM@localhost", "max@localhost" })
        {
            stored.append(account->newStoredContact());
            stored.last()->setLogin(QString::fromLatin1(login));
        }
        stored[2]->setInList(false);
        stored[3]->setInList(false);
        account->restoreStoredContacts();
        QCOMPARE(account->getActiveContacts(), (QVector<NyContactUser*> { stored[2], stored[1] }));
        QCOMPARE(account->getStoredContacts(), (QVector<NyContactUser*> { stored[0], stored[4] }));
        QCOMPARE(account->findContact(QStringLiteral("kim@localhost")), stored[1]);
    }

    void roomMemberReportsTouchNoContact()
    {
        account->OnContactAdd(CONTACT_CHAT, QStringLiteral("room@conference.localhost/gus"), QString(), Online,
                              QString(), QString(), false);
        QVERIFY(account->getActiveContacts().isEmpty());
        QVERIFY(journal->lines.isEmpty());
    }

    // Removing: the toast and its record first, then the contact goes, then the request.
    void unregisterContact()
    {
        NyContactUser* hal = report(QStringLiteral("hal@localhost"), Online, QStringLiteral("Hal"));
        journal->lines.clear();
        account->UnregisterContact(*hal);
        QCOMPARE(journal->lines, (QStringList{ "record " + NyRemoteText::isolate("Hal") + " deleted.", "removed hal@localhost",
                                               "unregisterContact hal@localhost" }));
        NyEvent* record = NyEventManager::instance()->events.last();
        QVERIFY(record->title.isEmpty());
        QCOMPARE(NyEventManager::instance()->eventWidgets.last()->getTitle(), QStringLiteral("User deleted"));
        QVERIFY(!account->findContact(QStringLiteral("hal@localhost")));

        // A contact that is not active here is left alone.
        NyContactUser* stored = account->newStoredContact();
        stored->setLogin(QStringLiteral("ida@localhost"));
        journal->lines.clear();
        account->UnregisterContact(*stored);
        QVERIFY(journal->lines.isEmpty());
        QCOMPARE(account->getStoredContacts().size(), 1);
    }

    void registerAndBlock()
    {
        NyContactUser* talked = account->addContact(QStringLiteral("jan@localhost"));
        QVERIFY(!talked->isInList());
        QCOMPARE(talked->getNick(), QStringLiteral("jan"));
        journal->lines.clear();
        account->RegisterContact(QStringLiteral("JAN@localhost"));
        QVERIFY(talked->isInList());
        QCOMPARE(journal->lines, (QStringList{ "removed jan@localhost", "added jan@localhost",
                                               "registerContact JAN@localhost" }));
        journal->lines.clear();
        account->RegisterContact(QStringLiteral("jan@localhost"));
        account->BlockContact(QStringLiteral("kim@localhost"));
        account->OnAccountNotify(SERVICE_REGISTERED, QStringLiteral("done"));
        QCOMPARE(journal->lines, (QStringList{ "registerContact jan@localhost", "blockContact kim@localhost",
                                               "notified 0 done" }));

        // An account outside its manager has no id: nothing is sent for it.
        manager->RemoveService(*account);
        journal->lines.clear();
        account->RegisterContact(QStringLiteral("kim@localhost"));
        account->BlockContact(QStringLiteral("kim@localhost"));
        QVERIFY(journal->lines.isEmpty());
    }

    void requestAnsweredOnTheEventsPage_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void requestAnsweredOnTheEventsPage()
    {
        QFETCH(bool, yes);
        NyContactUser* liz = account->addContact(QStringLiteral("liz@localhost"));
        account->OnAccountAdd(QStringLiteral("liz@localhost"), QStringLiteral("hello"));
        // Junk from the library asks nothing.
        account->OnAccountAdd(QStringLiteral("not a login"), QString());
        account->OnAccountAdd(QString(), QString());
        QCOMPARE(NyEventManager::instance()->events.size(), 1);
        auto* record = qobject_cast<NyConfirmEvent*>(NyEventManager::instance()->events.first());
        QVERIFY(record);
        QCOMPARE(record->description.html(), QStringLiteral("liz@localhost wants to be your friend"));
        QCOMPARE(record->title, QStringLiteral("New contact"));
        QCOMPARE(NyEventManager::instance()->eventWidgets.first()->getTitle(), QStringLiteral("New contact"));
        QVERIFY(!journal->lines.join(QLatin1Char(' ')).contains(QLatin1String("confirmContact")));

        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        auto* row = qobject_cast<NyConfirmWidget*>(page.items.first());
        QVERIFY(row);
        // Neither the row nor the toast shows an empty field or a colon
        // that follows nothing.
        QCOMPARE(row->titleText->getText(), NyRemoteText::isolate(QStringLiteral("New contact")) + QStringLiteral(" :"));
        for (QWidget* shown : { static_cast<QWidget*>(row), static_cast<QWidget*>(NyEventManager::instance()->eventWidgets.first()) })
            for (const NyTextWidget* label : shown->findChildren<NyTextWidget*>()) {
                const QString text = label->getText().simplified();
                if (label->isHidden())
                    continue;
                QVERIFY2(!text.isEmpty() || label->parentWidget()->inherits("NyButtonWidget"), qPrintable(text));
                QVERIFY2(!text.startsWith(QLatin1Char(':')) && !text.contains(QLatin1String(": :"))
                             && !text.contains(QLatin1String("::")),
                         qPrintable(text));
            }
        journal->lines.clear();
        QTest::mouseClick(yes ? row->yesButton : row->noButton, Qt::LeftButton);
        if (yes)
            QCOMPARE(journal->lines, (QStringList{ "removed liz@localhost", "added liz@localhost",
                                                   "confirmContact liz@localhost 1" }));
        else
            QCOMPARE(journal->lines, QStringList{ "confirmContact liz@localhost 0" });
        QCOMPARE(liz->isInList(), yes);
        QVERIFY(NyEventManager::instance()->events.isEmpty());
        QVERIFY(page.items.isEmpty());
    }

    // The same request or invitation again, while the first still waits for
    // its answer (the server replays waiting requests at every log-in), asks
    // nothing more; once answered, a new one is asked again.
    void aRepeatedRequestWhileOneWaitsAddsNothing()
    {
        for (int i = 0; i < 3; ++i) {
            account->OnAccountAdd(QStringLiteral("pat@localhost"), QString());
            account->OnChatInvite(QStringLiteral("room@conference.localhost"), QStringLiteral("pat@localhost"));
        }
        account->OnAccountAdd(QStringLiteral("max@localhost"), QString());
        QCOMPARE(NyEventManager::instance()->events.size(), 3);
        QCOMPARE(NyEventManager::instance()->eventWidgets.size(), 3);

        auto* record = qobject_cast<NyConfirmEvent*>(NyEventManager::instance()->events.first());
        QVERIFY(record);
        record->cancel();
        NyEventManager::instance()->RemoveEvent(record);
        account->OnAccountAdd(QStringLiteral("pat@localhost"), QString());
        QCOMPARE(NyEventManager::instance()->events.size(), 3);
        QCOMPARE(NyEventManager::instance()->events.last()->description.html(),
                 QStringLiteral("pat@localhost wants to be your friend"));
    }

    // Against the server: the other user's request shows as a question, and
    // only "Yes" on the events page puts the asker on the server's roster.
    void subscriptionThroughTheEventsPage()
    {
        for (const char* user : { "tina", "theo", "ugo" })
            QVERIFY(NyTest::registerUser(QLatin1String(user)));
        NyApiController::instance()->startThread();
        auto tina = fixtureAccount(QStringLiteral("tina"));
        auto theo = fixtureAccount(QStringLiteral("theo"));
        auto ugo = fixtureAccount(QStringLiteral("ugo"));
        // Whatever ends the test, the accounts leave the identity's list
        // before they are deleted.
        const auto unlist = qScopeGuard([&] {
            for (auto* one : { tina.get(), theo.get(), ugo.get() })
                identity->accounts.removeOne(one);
        });
        for (auto* one : { tina.get(), theo.get(), ugo.get() })
            QTRY_VERIFY_WITH_TIMEOUT(one->isConnected(), waitLimit);

        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();

        tina->RegisterContact(QStringLiteral("theo@localhost"));
        ugo->RegisterContact(QStringLiteral("theo@localhost"));
        QTRY_COMPARE_WITH_TIMEOUT(page.items.size(), 2, waitLimit);
        QStringList questions;
        for (NyEvent* record : NyEventManager::instance()->events)
            questions.append(record->description.html());
        questions.sort();
        QCOMPARE(questions, (QStringList{ "tina@localhost wants to be your friend", "ugo@localhost wants to be your friend" }));
        QTest::qWait(300);
        QVERIFY(!onServerRoster(QStringLiteral("theo"), QStringLiteral("tina@localhost")));

        for (NyEventItemWidget* item : QVector<NyEventItemWidget*>(page.items)) {
            auto* row = qobject_cast<NyConfirmWidget*>(item);
            const bool fromTina = row->event->description.html().startsWith(QLatin1String("tina@"));
            QTest::mouseClick(fromTina ? row->yesButton : row->noButton, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(onServerRoster(QStringLiteral("theo"), QStringLiteral("tina@localhost")), waitLimit);
        // The refusal reaches the server, which forgets the request.
        QTRY_VERIFY_WITH_TIMEOUT(!rosterText(QStringLiteral("theo")).contains(QLatin1String("ugo@localhost")),
                                 waitLimit);
        QVERIFY(!onServerRoster(QStringLiteral("theo"), QStringLiteral("ugo@localhost")));
        // The server's roster push reaches theo's account after the server
        // has stored it.
        QTRY_VERIFY_WITH_TIMEOUT(theo->findContact(QStringLiteral("tina@localhost")), waitLimit);

        page.DeletePage(nullptr);
        for (auto* one : { tina.get(), theo.get(), ugo.get() })
            one->Close();
    }

    // Against the server, a contact who shares presence both ways with the
    // account and stays logged in. While the contact is blocked, the server
    // drops the contact's presence, and answers the account's own (a new
    // status message) with an error from the contact, which shows the
    // contact Offline. After "Unblock" the contact shows its presence as it
    // is then, changed while the block held: away, or gone, never the
    // presence it had before.
    void unblockedContactShowsItsPresenceAgain_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("peerPresence");
        QTest::addColumn<Status>("shownAfter");
        QTest::newRow("turns away") << QStringLiteral("unblamy") << QStringLiteral("away") << Away;
        QTest::newRow("goes offline") << QStringLiteral("unblbea") << QStringLiteral("unavailable") << Offline;
    }

    void unblockedContactShowsItsPresenceAgain()
    {
        QFETCH(QString, user);
        QFETCH(QString, peerPresence);
        QFETCH(Status, shownAfter);
        const QString pal = user + QStringLiteral("pal");
        const QString palLogin = pal + QStringLiteral("@localhost");
        QVERIFY(NyTest::registerUser(user));
        QVERIFY(NyTest::registerUser(pal));
        QVERIFY(NyTest::writeRoster(user, { palLogin }));
        QVERIFY(NyTest::writeRoster(pal, { user + QStringLiteral("@localhost") }));
        NyXmppPeer peer(palLogin, pal + QStringLiteral("pw"));
        QVERIFY(peer.waitReady());
        NyApiController::instance()->startThread();
        auto me = fixtureAccount(user);
        const auto unlist = qScopeGuard([&] {
            identity->accounts.removeOne(me.get());
            identity->setStatusString(QString());
        });
        QTRY_VERIFY_WITH_TIMEOUT(me->isConnected(), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(me->findContact(palLogin) && me->findContact(palLogin)->getStatus() == Online,
                                 waitLimit);
        NyContactUser* contact = me->findContact(palLogin);

        me->BlockContact(palLogin);
        QTRY_VERIFY_WITH_TIMEOUT(contact->isBlocked(), waitLimit);
        identity->setStatusString(QStringLiteral("Back soon"));
        identity->UpdateAllAccount();
        QTRY_COMPARE_WITH_TIMEOUT(contact->getStatus(), Offline, waitLimit);
        // The server has taken the peer's presence once it comes back to the peer itself.
        const auto ownPresence = [&] {
            for (const QString& line : peer.lines()) {
                const QStringList fields = line.split(QLatin1Char('\t'));
                if (fields.size() > 2 && fields.at(0) == QLatin1String("PRESENCE")
                    && fields.at(1).startsWith(palLogin + QLatin1Char('/')) && fields.at(2) == peerPresence)
                    return true;
            }
            return false;
        };
        QVERIFY(peer.send({ QStringLiteral("presence"), peerPresence }));
        QTRY_VERIFY_WITH_TIMEOUT(ownPresence(), waitLimit);
        QTest::qWait(300);
        QCOMPARE(contact->getStatus(), Offline);

        me->BlockContact(palLogin);
        QTRY_VERIFY_WITH_TIMEOUT(!contact->isBlocked(), waitLimit);
        QTRY_COMPARE_WITH_TIMEOUT(contact->getStatus(), shownAfter, waitLimit);

        me->Close();
    }

    // The account's own request, still waiting for the contact's answer,
    // survives "Block" and "Unblock": the contact, who does not let the
    // account see its presence yet, is not asked for it.
    void unblockingKeepsAWaitingRequest()
    {
        const QString cora = QStringLiteral("unblcora@localhost");
        QVERIFY(NyTest::registerUser(QStringLiteral("unblcid")));
        QVERIFY(NyTest::registerUser(QStringLiteral("unblcora")));
        NyApiController::instance()->startThread();
        auto me = fixtureAccount(QStringLiteral("unblcid"));
        const auto unlist = qScopeGuard([&] { identity->accounts.removeOne(me.get()); });
        QTRY_VERIFY_WITH_TIMEOUT(me->isConnected(), waitLimit);
        me->RegisterContact(cora);
        QTRY_VERIFY_WITH_TIMEOUT(NyTest::rosterItemHas(QStringLiteral("unblcid"), cora, QStringLiteral("ask")), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(me->findContact(cora), waitLimit);

        // Block, unblock, block: the last block is stored after the server
        // has answered anything sent on unblocking.
        for (const bool blocked : { true, false, true }) {
            me->BlockContact(cora);
            QTRY_COMPARE_WITH_TIMEOUT(NyTest::storedText(QStringLiteral("blocklist"), QStringLiteral("unblcid")).contains(cora),
                                      blocked, waitLimit);
        }
        QVERIFY(NyTest::rosterItemHas(QStringLiteral("unblcid"), cora, QStringLiteral("ask")));

        me->Close();
    }

    void cleanupTestCase()
    {
        // The server tests share one run of the library: the accounts' manager
        // is bound to it.
        NyApiController::kill();
        NyServiceController::kill();
        NyContactController::kill();
    }
};

NY_TEST_MAIN(tst_NyAccountContacts)
#include "tst_NyAccountContacts.moc"
