// NY_NEEDS_XMPP: connects accounts to the prosody fixture on loopback.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <buddyicon.h>
#include <imgstore.h>

#include <memory>
#include <vector>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::filesContaining;
using NyBridgeTest::inLibrary;

namespace {

// libpurple's user folder, relative to the working directory; the password and state-file checks
// search it.
const QString userFolder = QStringLiteral("nyData/nyPurple/user");
// Upper bound in milliseconds for waitFor and for the server-side deletion check.
const int connectTimeout = 20000;

// A snapshot of an account's libpurple state; the defaults stay in place when the library has no
// such account.
struct Presence
{
    PurpleStatusPrimitive primitive = PURPLE_STATUS_UNSET;
    QString message;
    bool connected = false;
};

// Reads the state on the library thread through inLibrary and copies it out by value, so the
// caller never touches libpurple objects from the GUI thread.
Presence presenceOf(uint id)
{
    Presence presence;
    inLibrary([&](NyPurpleApi* api) {
        PurpleAccount* account = api->libraryAccountOf(id);
        if (!account)
            return;
        presence.connected = purple_account_is_connected(account);
        PurpleStatus* status = purple_account_get_active_status(account);
        presence.primitive = purple_status_type_get_primitive(purple_status_get_type(status));
        presence.message = QString::fromUtf8(purple_status_get_attr_string(status, "message"));
    });
    return presence;
}

// A size of -1 means libpurple holds no icon for the account; a timestamp of 0 is what reading an
// absent setting gives.
struct Icon
{
    qint64 size = -1;
    int timestamp = 0;
};

// The icon found in the image store comes with a reference, released once its size is copied; the
// stored timestamp changes with each upload, which is how a repeated upload is detected.
Icon iconOf(uint id)
{
    Icon icon;
    inLibrary([&](NyPurpleApi* api) {
        PurpleAccount* account = api->libraryAccountOf(id);
        if (!account)
            return;
        if (PurpleStoredImage* image = purple_buddy_icons_find_account_icon(account)) {
            icon.size = qint64(purple_imgstore_get_size(image));
            purple_imgstore_unref(image);
        }
        icon.timestamp = purple_account_get_int(account, "buddy_icon_timestamp", 0);
    });
    return icon;
}

}

class tst_NyPurpleConnection : public QObject
{
    Q_OBJECT

private:
    // The accounts live for the whole run, not one test function, because the manager still refers
    // to them; cleanupTestCase removes them from it.
    std::vector<std::unique_ptr<RecordingAccount>> accounts;
    // Every password ever handed to an account, so the file checks can search for all of them.
    QStringList passwords;
    // Created on the first call of askedAddress and shared by every row of the version test.
    RecordingAccount* versionAccount = nullptr;

    // Registers the account with the manager, points it at the fixture server's port, and
    // remembers its password for the file checks.
    RecordingAccount* addAccount(const QString& login, const QString& password)
    {
        accounts.push_back(std::make_unique<RecordingAccount>(OrvaneManager::instance(), login, password));
        RecordingAccount* account = accounts.back().get();
        OrvaneManager::instance()->AddService(*account);
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        passwords.append(password);
        return account;
    }

    // The fixture server's stored record of a user; its existence tells whether the account exists
    // on the server.
    static QString serverAccountFile(const QString& user)
    {
        return NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/accounts/") + user + QStringLiteral(".dat");
    }

    // The full address of a connected account with a contact on its list,
    // connected on first use.
    QString askedAddress()
    {
        // Only the first call connects and adds the contact; if that connection fails,
        // versionAccount stays set, so later calls go straight to reading the address.
        if (!versionAccount) {
            versionAccount = addAccount(QStringLiteral("pcerin@localhost"), QStringLiteral("pcerinpw"));
            const uint id = versionAccount->getAccountId();
            OrvaneManager::instance()->ConnectAccount(id);
            if (!waitFor(versionAccount, QStringLiteral("connected()")))
                return QString();
            OrvaneManager::instance()->RegisterContact(id, QStringLiteral("pcfred@localhost"));
        }
        QString address;
        // The address is read only once the contact is on the list; otherwise it stays empty and
        // the caller's check of its prefix fails.
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* account = api->libraryAccountOf(versionAccount->getAccountId());
            if (account && purple_find_buddy(account, "pcfred@localhost"))
                address = QString::fromUtf8(purple_connection_get_display_name(purple_account_get_connection(account)));
        });
        return address;
    }

    // Polls every 20 ms until the event has been recorded count times or connectTimeout runs out;
    // the final count decides, so an event arriving at the very end still counts.
    static bool waitFor(RecordingAccount* account, const QString& event, int count = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (account->events.count(event) < count && clock.elapsed() < connectTimeout)
            QTest::qWait(20);
        return account->events.count(event) >= count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Users for the connection tests, with default passwords of their name plus "pw" as the
        // accounts below use.
        for (const char* user : { "pcalice", "pcbob", "pccarol", "pcdave", "pcerin", "pcfred", "pcgina" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();

        // The server account files and the vCard path are built from this folder, so it must be
        // known.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // A user whose name and password are not ASCII, and two to delete.
        QVERIFY(NyTest::registerUser(QStringLiteral("émile"), QStringLiteral("pässwörd€")));
        QVERIFY(NyTest::registerUser(QStringLiteral("zoe"), QStringLiteral("zoepw")));
        QVERIFY(NyTest::registerUser(QStringLiteral("yann"), QStringLiteral("yannpw")));

        // The library thread starts last, once meta types and the service controller exist.
        NyApiController::instance()->startThread();
    }

    // An account connects, disconnects and connects again: libpurple keeps
    // no password, so the bridge hands it over before every connection.
    void connectsDisconnectsAndReconnects_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("alice") << "pcalice@localhost" << "pcalicepw";
        // QStringLiteral keeps the non-ASCII text intact; the password must reach the server as
        // UTF-8 for the log-in to succeed.
        QTest::newRow("non-ASCII name and password") << QStringLiteral("Émile@localhost") << QStringLiteral("pässwörd€");
    }

    void connectsDisconnectsAndReconnects()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        RecordingAccount* account = addAccount(login, password);
        const uint id = account->getAccountId();
        OrvaneManager* manager = OrvaneManager::instance();

        manager->ConnectAccount(id);
        // On failure the recorded events are printed to show how far the connection got.
        QVERIFY2(waitFor(account, QStringLiteral("connected()")), qPrintable(account->events.join(QLatin1Char(' '))));
        QVERIFY(presenceOf(id).connected);

        manager->DisconnectAccount(id);
        QVERIFY(waitFor(account, QStringLiteral("disconnected")));
        QVERIFY(!presenceOf(id).connected);

        manager->ConnectAccount(id);
        // A count of 2, as the events of the first connection are still in the list.
        QVERIFY2(waitFor(account, QStringLiteral("connected()"), 2), qPrintable(account->events.join(QLatin1Char(' '))));
        manager->DisconnectAccount(id);
        QVERIFY(waitFor(account, QStringLiteral("disconnected"), 2));
        // The exact sequence rules out any duplicate or extra report along the way.
        QCOMPARE(account->events, QStringList({ "connected()", "disconnected", "connected()", "disconnected" }));
        QVERIFY(account->allInGuiThread);
    }

    void wrongPasswordEndsDisconnected()
    {
        RecordingAccount* account = addAccount(QStringLiteral("pcbob@localhost"), QStringLiteral("not-bobs-password"));
        OrvaneManager::instance()->ConnectAccount(account->getAccountId());
        QVERIFY(waitFor(account, QStringLiteral("disconnected")));
        // A refused password gives one disconnected report and never a connected() first.
        QCOMPARE(account->events, QStringList { QStringLiteral("disconnected") });
        QVERIFY(!presenceOf(account->getAccountId()).connected);
    }

    // Presence goes out only while connected; a picture is uploaded once per
    // path, from a copy that libpurple may free, and reaches the server.
    void presenceAndPicture()
    {
        const QString picture = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTemp/me.png"));
        QDir().mkpath(QFileInfo(picture).absolutePath());
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(QColor(40, 120, 200));
        QPainter(&image).fillRect(16, 16, 32, 32, QColor(250, 200, 40));
        QVERIFY(image.save(picture));
        QFile original(picture);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();

        RecordingAccount* account = addAccount(QStringLiteral("pccarol@localhost"), QStringLiteral("pccarolpw"));
        const uint id = account->getAccountId();
        OrvaneManager* manager = OrvaneManager::instance();
        manager->ConnectAccount(id);
        // Sent before the connection is up: this presence must not reach libpurple, and the later
        // check shows the status still available and no icon.
        manager->UpdateAccount(id, QStringLiteral("Carol"), Away, QStringLiteral("too early"), picture);
        QVERIFY(waitFor(account, QStringLiteral("connected()")));
        // Leaves time for a wrongly sent presence or icon to land before the check.
        QTest::qWait(1200);
        QCOMPARE(presenceOf(id).primitive, PURPLE_STATUS_AVAILABLE);
        QCOMPARE(iconOf(id).size, qint64(-1));

        manager->UpdateAccount(id, QStringLiteral("Carol"), Away, QStringLiteral("out for lunch"), picture);
        // The uploaded icon has exactly the file's byte count, e.g. the PNG saved above.
        QTRY_COMPARE_WITH_TIMEOUT(iconOf(id).size, qint64(bytes.size()), 5000);
        const Presence away = presenceOf(id);
        QCOMPARE(away.primitive, PURPLE_STATUS_AWAY);
        QCOMPARE(away.message, QStringLiteral("out for lunch"));
        const int uploadedAt = iconOf(id).timestamp;
        QVERIFY(uploadedAt > 0);

        // The same path again, a second later: no new upload. An empty text
        // sets the status without a message.
        QTest::qWait(1100);
        manager->UpdateAccount(id, QStringLiteral("Carol"), Busy, QString(), picture);
        QTest::qWait(1200);
        const Presence busy = presenceOf(id);
        // Busy is carried as libpurple's unavailable primitive.
        QCOMPARE(busy.primitive, PURPLE_STATUS_UNAVAILABLE);
        QVERIFY(busy.message.isEmpty());
        QCOMPARE(iconOf(id).timestamp, uploadedAt);

        // The file on disk is untouched: libpurple freed only its own copy.
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), bytes);

        // The server holds the picture in the account's vCard.
        const QString vcard = NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/vcard/pccarol.dat");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(vcard), 5000);
        QFile stored(vcard);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // 48 bytes make 64 base64 characters, and the first 40 of them encode the first 30 bytes
        // exactly, so they match the start of the base64 the server stores, independent of how the
        // rest is encoded.
        QVERIFY(stored.readAll().contains(bytes.left(48).toBase64().left(40)));

        manager->DisconnectAccount(id);
        QVERIFY(waitFor(account, QStringLiteral("disconnected")));
    }

    // Deleting the account on its server: a connected account is
    // unregistered at once; a disconnected one connects first, and that
    // connection is not reported as the account connecting.
    void unregisteringDeletesTheAccountOnTheServer_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("connectedFirst");
        QTest::newRow("disconnected") << "zoe" << false;
        QTest::newRow("connected") << "yann" << true;
    }

    void unregisteringDeletesTheAccountOnTheServer()
    {
        QFETCH(QString, user);
        QFETCH(bool, connectedFirst);
        // Precondition: the fixture has the user on the server before the test.
        QVERIFY(QFile::exists(serverAccountFile(user)));

        RecordingAccount* account = addAccount(user + QStringLiteral("@localhost"), user + QStringLiteral("pw"));
        OrvaneManager* manager = OrvaneManager::instance();
        const uint id = account->getAccountId();
        if (connectedFirst) {
            manager->ConnectAccount(id);
            QVERIFY(waitFor(account, QStringLiteral("connected()")));
        }
        // Taken after any connection of this test, so a connected() from the connection made for
        // unregistering would change the count.
        const int before = account->events.size();
        manager->UnregisterAccount(id);
        // The service is removed straight after the request; the deletion on the server must still
        // complete.
        manager->RemoveService(*account);

        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(serverAccountFile(user)), connectTimeout);
        // Gives late reports a chance to arrive before the count is compared.
        QTest::qWait(300);
        QCOMPARE(account->events.size(), before);
    }

    // Another client asking the account what software it runs learns the
    // program's name and version, the project's own (the XMPP plug-in adds
    // the library's in brackets after it): a contact of the account and
    // another session of the account itself alike. A stranger is told
    // nothing.
    void versionAnswerNamesTheProgram_data()
    {
        QTest::addColumn<QString>("asker");
        QTest::addColumn<bool>("answered");
        QTest::newRow("contact") << "pcfred" << true;
        QTest::newRow("own other session") << "pcerin" << true;
        QTest::newRow("stranger") << "pcgina" << false;
    }

    void versionAnswerNamesTheProgram()
    {
        QFETCH(QString, asker);
        QFETCH(bool, answered);
        const QString asked = askedAddress();
        QVERIFY2(asked.startsWith(QStringLiteral("pcerin@localhost/")), qPrintable(asked));

        NyXmppPeer peer(asker + QStringLiteral("@localhost/asking"), asker + QStringLiteral("pw"));
        QVERIFY(peer.waitReady());
        // The peer's output is read line by line; lines starting with VERSION carry the answer or
        // its refusal.
        QVERIFY(peer.send({ QStringLiteral("version"), asked }));
        QStringList answers;
        for (const QString& line : peer.lines())
            if (line.startsWith(QStringLiteral("VERSION")))
                answers.append(line);
        // Exactly one answer or error line per request, whichever the asker is.
        QCOMPARE(answers.size(), 1);
        if (!answered) {
            QVERIFY2(answers.first().startsWith(QStringLiteral("VERSION-ERROR\t")), qPrintable(answers.first()));
            return;
        }
        const QStringList fields = answers.first().split(QLatin1Char('\t'));
        // Tab-separated: the tag, the program's name and its version text.
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(0), QStringLiteral("VERSION"));
        QCOMPARE(fields.at(1), QStringLiteral("Nyvora"));
        // The build gives the program the project's version.
        QFile project(QStringLiteral(NY_SOURCE_DIR "/CMakeLists.txt"));
        QVERIFY(project.open(QIODevice::ReadOnly));
        // Takes the version from the project declaration, e.g. "project(Nyvora VERSION 1.2.3"
        // captures "1.2.3".
        const QRegularExpressionMatch declared = QRegularExpression(QStringLiteral("project\\(Nyvora VERSION ([0-9.]+)"))
                                                     .match(QString::fromUtf8(project.readAll()));
        QVERIFY(declared.hasMatch());
        const QString version = declared.captured(1);
        QCOMPARE(QString::fromLatin1(NyPurpleApi::clientVersion), version);
        // With that example, both "1.2.3" alone and "1.2.3 (" followed by the library's version
        // pass.
        QVERIFY2(fields.at(2) == version || fields.at(2).startsWith(version + QStringLiteral(" (")),
                 qPrintable(fields.at(2)));
    }

    // libpurple writes its accounts file some seconds after a change; no
    // password may be in it or anywhere else in its folder.
    void noPasswordReachesAFile()
    {
        const QString accountsFile = userFolder + QStringLiteral("/accounts.xml");
        // libpurple writes the file with a delay, hence the 15 s wait and the short pause after it
        // for the write to finish.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(accountsFile), 15000);
        QTest::qWait(200);
        // The file must hold the account's login, so the password checks below search real account
        // data.
        QVERIFY(filesContaining(userFolder, "pcalice@localhost").contains(accountsFile));
        for (const QString& password : std::as_const(passwords))
            QVERIFY2(filesContaining(userFolder, password.toUtf8()).isEmpty(), qPrintable(password));
        // Neither group nor others may read the folder.
        QCOMPARE(QFile::permissions(userFolder) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // Last: quitting with an account online. Whatever libpurple reports
    // while it goes down reaches no account, its state files are removed
    // and no password is left anywhere in its folder.
    void quittingWhileConnected()
    {
        RecordingAccount* account = addAccount(QStringLiteral("pcdave@localhost"), QStringLiteral("pcdavepw"));
        OrvaneManager::instance()->ConnectAccount(account->getAccountId());
        QVERIFY(waitFor(account, QStringLiteral("connected()")));

        // Killing the controller while the account is online; afterwards the account's events must
        // be exactly what they were.
        NyApiController::kill();
        QTest::qWait(300);
        QCOMPARE(account->events, QStringList { QStringLiteral("connected()") });
        // libpurple's state files, each of which must be gone after quitting.
        for (const char* name : { "accounts.xml", "blist.xml", "prefs.xml", "status.xml", "xmpp-caps.xml" })
            QVERIFY2(!QFile::exists(userFolder + QLatin1Char('/') + QLatin1String(name)), name);
        for (const QString& password : std::as_const(passwords))
            QVERIFY2(filesContaining(userFolder, password.toUtf8()).isEmpty(), qPrintable(password));
    }

    void cleanupTestCase()
    {
        // The controller goes first, so no library report reaches an account being removed; the
        // service controller goes last.
        NyApiController::kill();
        for (auto& account : accounts)
            OrvaneManager::instance()->RemoveService(*account);
        accounts.clear();
        NyServiceController::kill();
    }
};

NY_TEST_MAIN(tst_NyPurpleConnection)
#include "tst_NyPurpleConnection.moc"
