/*
 * Checks what an XMPP account writes to its config.xml and reads back from it: the login, a sealed
 * password, the enabled flag, the stored contacts and the rooms. It also checks how NySecretBox
 * behaves when its key file is gone or its keyring does not answer. Before each test the users
 * folder is emptied and a fresh NyGlobalUser is made and saved, so the first account saves into
 * the folder "protocol" and the next into "protocol1". reload makes a second account that loads
 * the first account's folder, and the test compares the two. Several tests write hand-made XML to
 * configPath, standing for older or unusual files.
 */
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "core/NyLog.h"
#include "core/NySecretBox.h"
#include "look/NyStyle.h"
#include "model/NyChatContact.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneManager.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so content checks fail instead of
    // stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, because a test may write a config before any account has
    // saved.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

class tst_NyAccountFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyGlobalUser> profile;

    NyServiceInterpreter* newAccount()
    {
        // Each account is added to the profile's main master user as an XMPP service.
        return profile->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
    }

    NyServiceInterpreter* reload(NyServiceInterpreter* saved)
    {
        // The saved account stays alive beside the reloaded one; only its folder name is reused.
        NyServiceInterpreter* account = newAccount();
        account->Load(saved->getFolder()->getFolderName());
        return account;
    }

    QString configPath(const QString& folder = QStringLiteral("protocol")) const
    {
        // The path is relative to the working directory; the default folder "protocol" is the
        // first account's folder after init.
        return QStringLiteral("nyData/nyUsers/globalUser/masterUser/service/") + folder + QStringLiteral("/config.xml");
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyLog::instance()->enabled = false;
        NyStyle::instance()->init();
        NyServiceTest::startAccounts();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopAccounts();
    }

    void init()
    {
        // The folder is emptied before the profile is made, and the master user is saved before
        // any account saves into it.
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
        profile->mainMasterUser->save();
    }

    void cleanup() { profile.reset(); }

    void loginPassEnabledContactsAndRoomsRoundTrip()
    {
        NyServiceInterpreter* account = newAccount();
        account->setLogin(QStringLiteral("alice@localhost"));
        account->setPassword(QStringLiteral("wonder-land-42"));
        account->setEnabled(true);
        NyContactUser* bob = account->newStoredContact();
        bob->setLogin(QStringLiteral("bob@localhost"));
        bob->setNick(QStringLiteral("Bob"));
        bob->setStatusString(QStringLiteral("gone fishing"));
        bob->setBlocked(true);
        bob->setInList(false);
        account->addChat(QStringLiteral("room@conference.localhost"), false);
        account->addChat(QStringLiteral("other@conference.localhost"), true);
        account->Save();

        const QByteArray file = readAll(configPath());
        // The password must appear only sealed, under the "nysb1:" prefix.
        QVERIFY(!file.contains("wonder-land-42"));
        QVERIFY(file.contains("<pass>nysb1:"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(configPath()).constData(), &info), 0);
        // Masking with 0777 keeps only the permission bits; 0600 means the owner alone may read
        // and write the file.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));

        NyServiceInterpreter* loaded = reload(account);
        QCOMPARE(loaded->getLogin(), QStringLiteral("alice@localhost"));
        QCOMPARE(loaded->getPassword(), QStringLiteral("wonder-land-42"));
        QVERIFY(loaded->isEnabled());
        QVERIFY(loaded->isCreated());
        QCOMPARE(loaded->getStoredContacts().size(), 1);
        NyContactUser* back = loaded->getStoredContacts().first();
        QCOMPARE(back->getLogin(), QStringLiteral("bob@localhost"));
        QCOMPARE(back->getNick(), QStringLiteral("Bob"));
        QCOMPARE(back->getStatusString(true), QStringLiteral("gone fishing"));
        QVERIFY(back->isBlocked());
        QVERIFY(!back->isInList());
        QCOMPARE(back->getContactType(), CONTACT_STORED);
        QCOMPARE(loaded->getChats().size(), 2);
        // Rooms load in the order they were added, and the second argument of addChat is what
        // isDeletable reports.
        QCOMPARE(loaded->getChats().at(0)->getName(), QStringLiteral("room@conference.localhost"));
        QVERIFY(!loaded->getChats().at(0)->isDeletable());
        QVERIFY(loaded->getChats().at(1)->isDeletable());
    }

    // An older file's clear password is sealed as the file loads, not at
    // the next save: a crash in between must not leave it in the clear.
    // The rest of the file stays as it was.
    void aLegacyPlainPassIsSealedAtLoad()
    {
        writeAll(configPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<service>\n<login>old@localhost</login>\n"
                               "<pass>plain-old</pass>\n<enabled>1</enabled>\n<contact>\n<account>bob@localhost"
                               "</account>\n<nick>Bob</nick>\n<statusString></statusString>\n<photo></photo>\n"
                               "<block>0</block>\n<inList>1</inList>\n</contact>\n<Chat>\n"
                               "<Name>room@conference.localhost</Name>\n<Deletable>1</Deletable>\n</Chat>\n"
                               "</service>\n");
        NyServiceInterpreter* account = newAccount();
        account->Load(QStringLiteral("protocol"));
        // Load returns the clear password, yet by this point the file on disk already holds it
        // sealed.
        QCOMPARE(account->getPassword(), QStringLiteral("plain-old"));
        const QByteArray file = readAll(configPath());
        QVERIFY(!file.contains("plain-old"));
        QVERIFY(file.contains("<pass>nysb1:"));
        NyServiceInterpreter* loaded = reload(account);
        QCOMPARE(loaded->getLogin(), QStringLiteral("old@localhost"));
        QCOMPARE(loaded->getPassword(), QStringLiteral("plain-old"));
        QVERIFY(loaded->isEnabled());
        QCOMPARE(loaded->getStoredContacts().size(), 1);
        QCOMPARE(loaded->getStoredContacts().first()->getNick(), QStringLiteral("Bob"));
        QCOMPARE(loaded->getChats().size(), 1);
        // A sealed file loads without being written again.
        QCOMPARE(readAll(configPath()), file);
    }

    void aPassThatCannotBeOpenedLoadsEmpty()
    {
        NyServiceInterpreter* account = newAccount();
        account->setLogin(QStringLiteral("alice@localhost"));
        account->setPassword(QStringLiteral("lost-with-the-key"));
        account->Save();
        // Deleting the key file and killing the singleton means the next NySecretBox instance
        // starts with no key, cached or on disk.
        QVERIFY(QFile::remove(NySecretBox::keyFilePath()));
        NySecretBox::kill();
        const QByteArray before = readAll(configPath());
        NyServiceInterpreter* loaded = reload(account);
        QCOMPARE(loaded->getLogin(), QStringLiteral("alice@localhost"));
        // A password that cannot be opened loads as an empty string; the login is unaffected.
        QCOMPARE(loaded->getPassword(), QString());
        // Saving it keeps the sealed value for the day its key comes back.
        loaded->Save();
        QCOMPARE(readAll(configPath()), before);
    }

    void enabledReadsAsANumber_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("enabled");
        // A non-zero number such as 7 enables the account, while text that is not a number, such
        // as "yes", reads as not enabled.
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("7") << QByteArray("7") << true;
        QTest::newRow("text") << QByteArray("yes") << false;
    }

    void enabledReadsAsANumber()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, enabled);
        writeAll(configPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<service>\n<login>a@b</login>\n<pass></pass>\n"
                               "<enabled>" + value + "</enabled>\n</service>\n");
        NyServiceInterpreter* account = newAccount();
        account->Load(QStringLiteral("protocol"));
        QCOMPARE(account->isEnabled(), enabled);
        QVERIFY(account->getStoredContacts().isEmpty());
        QVERIFY(account->getChats().isEmpty());
    }

    // Two room names differ only in case. The first one read wins, including its Deletable 0, and
    // findChat finds it under any casing.
    void roomsDifferingOnlyInCaseLoadAsOne()
    {
        writeAll(configPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<service>\n<login>a@b</login>\n<pass></pass>\n"
                               "<enabled>0</enabled>\n<Chat>\n<Name>Room@conf</Name>\n<Deletable>0</Deletable>\n</Chat>\n"
                               "<Chat>\n<Name>room@CONF</Name>\n<Deletable>1</Deletable>\n</Chat>\n"
                               "<Chat>\n<Name>second@conf</Name>\n<Deletable>1</Deletable>\n</Chat>\n</service>\n");
        NyServiceInterpreter* account = newAccount();
        account->Load(QStringLiteral("protocol"));
        const QVector<NyChatContact*>& chats = account->getChats();
        QCOMPARE(chats.size(), 2);
        QCOMPARE(chats.at(0)->getName(), QStringLiteral("Room@conf"));
        QVERIFY(!chats.at(0)->isDeletable());
        QCOMPARE(account->findChat(QStringLiteral("ROOM@conf")), chats.at(0));
        QCOMPARE(chats.at(1)->getName(), QStringLiteral("second@conf"));
    }

    // Stored contacts the server has not reported in this run stay in the
    // file beside the active ones; a contact without a status text of its
    // own is written with none.
    void everyContactIsKeptAndStatusTextsAreNotInvented()
    {
        NyServiceInterpreter* account = newAccount();
        account->setLogin(QStringLiteral("alice@localhost"));
        NyContactUser* active = account->newStoredContact();
        active->setLogin(QStringLiteral("online@localhost"));
        // activateContact hands back the same stored object. twin's login differs from it only in
        // case, so only two contacts are written.
        QCOMPARE(account->activateContact(QStringLiteral("online@localhost")), active);
        active->setStatus(Online);
        NyContactUser* stranger = account->newStoredContact();
        stranger->setLogin(QStringLiteral("stranger@localhost"));
        stranger->setBlocked(true);
        NyContactUser* twin = account->newStoredContact();
        twin->setLogin(QStringLiteral("ONLINE@localhost"));
        account->Save();

        const QByteArray file = readAll(configPath());
        QCOMPARE(file.count("<contact>"), 2);
        // The online contact's presence must not be written as its status text; an empty status
        // element is expected instead.
        QVERIFY(file.contains("<statusString></statusString>"));
        QVERIFY(!file.contains("<statusString>Online</statusString>"));
        NyServiceInterpreter* loaded = reload(account);
        QStringList logins;
        for (NyContactUser* contact : loaded->getStoredContacts())
            logins << contact->getLogin();
        QCOMPARE(logins, QStringList({ "online@localhost", "stranger@localhost" }));
        QVERIFY(loaded->getStoredContacts().at(1)->isBlocked());
    }

    // Someone who only wrote to the account (neither on its list nor
    // blocked) is not kept in the file, not even when an older file had
    // them; a blocked stranger and the list's contacts are.
    void strangersAreNotStored()
    {
        // The older file has a stranger (not blocked, not on the list) and a friend on the list.
        // Both load, but only the friend may be written back.
        writeAll(configPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<service>\n<login>alice@localhost</login>\n"
                               "<pass></pass>\n<enabled>0</enabled>\n"
                               "<contact>\n<account>old-stranger@localhost</account>\n<nick>s</nick>\n<statusString></statusString>\n"
                               "<photo></photo>\n<block>0</block>\n<inList>0</inList>\n</contact>\n"
                               "<contact>\n<account>old-friend@localhost</account>\n<nick>f</nick>\n<statusString></statusString>\n"
                               "<photo></photo>\n<block>0</block>\n<inList>1</inList>\n</contact>\n"
                               "</service>\n");
        NyServiceInterpreter* account = newAccount();
        account->Load(QStringLiteral("protocol"));
        QCOMPARE(account->getStoredContacts().size(), 2);
        // friend arrives from the server's list (CONTACT_ACCOUNT), writer is added only as a
        // correspondent, and pest is blocked.
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("friend@localhost"), QString(), Online, QString(),
                              QString(), false);
        NyContactUser* writer = account->addContact(QStringLiteral("writer@localhost"));
        QVERIFY(!writer->isInList());
        NyContactUser* pest = account->addContact(QStringLiteral("pest@localhost"));
        pest->setBlocked(true);
        account->Save();

        const QByteArray file = readAll(configPath());
        QVERIFY(file.contains("friend@localhost"));
        QVERIFY(file.contains("old-friend@localhost"));
        QVERIFY(file.contains("pest@localhost"));
        QVERIFY2(!file.contains("writer@localhost"), file.constData());
        QVERIFY2(!file.contains("old-stranger@localhost"), file.constData());
        // "old-friend@localhost" also contains "friend@localhost", so the first contains check
        // alone cannot tell the two apart; the count of three (friend, old-friend, pest) is what
        // shows both are kept.
        QCOMPARE(file.count("<contact>"), 3);
    }

    // A sealed password that cannot be opened is not an empty password: the
    // account does not try its server without it, and the user is told why.
    void anUnreadablePasswordIsNotUsedToConnect()
    {
        NyServiceInterpreter* account = newAccount();
        account->setLogin(QStringLiteral("alice@localhost"));
        account->setPassword(QStringLiteral("lost-with-the-key"));
        account->Save();
        QVERIFY(QFile::remove(NySecretBox::keyFilePath()));
        NySecretBox::kill();
        NyServiceInterpreter* loaded = reload(account);
        QCOMPARE(loaded->getPassword(), QString());

        // The spy watches for any connect request; Connect must send none, leave the account
        // disconnected and add exactly one record.
        QSignalSpy asked(OrvaneManager::instance(), &NyServiceManager::connectAccount);
        const int recordsBefore = int(NyEventManager::instance()->events.size());
        loaded->Connect();
        QCOMPARE(asked.size(), 0);
        QCOMPARE(loaded->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(NyEventManager::instance()->events.size(), recordsBefore + 1);
        const QString told = NyEventManager::instance()->events.last()->description.html();
        QVERIFY2(told.contains(QLatin1String("alice@localhost")), qPrintable(told));
        QVERIFY2(told.contains(NySecretBox::instance()->failureReason()), qPrintable(told));
        QVERIFY(!NySecretBox::instance()->failureReason().isEmpty());
        // No key was made on the way.
        QVERIFY(!QFile::exists(NySecretBox::keyFilePath()));
    }

    // While the keyring holds the installation's key but does not answer,
    // a new password cannot be sealed: no key file is made in its place,
    // the file keeps what it had, the password stays for the run, and the
    // user hears of it once.
    void aPasswordThatCannotBeSealedIsReportedNotDropped()
    {
        QFile::remove(NySecretBox::keyFilePath());
        // The mark file says the key lives in the keyring, and with no key file present the next
        // NySecretBox instance cannot seal.
        writeAll(NySecretBox::keyringMarkPath(), "The installation key is kept in the desktop keyring.\n");
        NySecretBox::kill();
        QSignalSpy reported(NySecretBox::instance(), &NySecretBox::passwordNotStored);
        NyServiceInterpreter* account = newAccount();
        account->setLogin(QStringLiteral("alice@localhost"));
        account->setPassword(QStringLiteral("typed-while-locked"));
        account->Save();
        // Saving twice checks that the user is told only once, through a single passwordNotStored
        // signal with a non-empty reason.
        account->Save();
        QVERIFY(!QFile::exists(NySecretBox::keyFilePath()));
        const QByteArray file = readAll(configPath());
        QVERIFY(!file.contains("typed-while-locked"));
        QCOMPARE(account->getPassword(), QStringLiteral("typed-while-locked"));
        QCOMPARE(reported.size(), 1);
        QVERIFY(!reported.first().first().toString().isEmpty());
        // The mark is removed and the box killed, so later tests get a NySecretBox without the
        // keyring mark.
        QFile::remove(NySecretBox::keyringMarkPath());
        NySecretBox::kill();
    }

    void deleteFolderRemovesTheFileAndASaveMakesANewOne()
    {
        NyServiceInterpreter* first = newAccount();
        first->Save();
        NyServiceInterpreter* second = newAccount();
        second->Save();
        // The second account takes "protocol1" because "protocol" is in use. Once the first
        // account's folder is deleted, saving it again takes "protocol" back.
        QCOMPARE(second->getFolder()->getFolderName(), QStringLiteral("protocol1"));
        first->deleteFolder();
        QVERIFY(!first->isCreated());
        QVERIFY(!QDir(QStringLiteral("nyData/nyUsers/globalUser/masterUser/service/protocol")).exists());
        first->Save();
        QCOMPARE(first->getFolder()->getFolderName(), QStringLiteral("protocol"));
    }
};

NY_TEST_MAIN(tst_NyAccountFile)
#include "tst_NyAccountFile.moc"
