/*
 * Checks how a profile is saved to and loaded from its folder under nyData/nyUsers. It covers
 * folder naming, which identities are written, how passwords and file modes are stored, which
 * identity folders loading accepts, and what Connect, Disconnect and the module pages do. init
 * empties the users folder before each test, and accounts are started once for the whole run.
 * Tests build a profile, call Save or Load, then read the XML back through helpers that read a
 * file, write a hand-made profile, loosen modes and search for a secret. A profile that lists no
 * identity is loaded in a child run of this same program, because that load ends the process.
 */
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "chatrooms/NyChatServer_widget.h"
#include "contacts/NyContactFlow.h"
#include "core/NyDirectoryManager.h"
#include "core/NySecretBox.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyWebLoader.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as holding
// nothing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps the body in the XML declaration and a global_user element; each caller supplies the inner
// elements. A failed QVERIFY here only returns from the helper, with the test marked failed.
void writeProfile(const QString& folder, const QByteArray& body)
{
    QDir().mkpath(QStringLiteral("nyData/nyUsers/") + folder);
    QFile file(QStringLiteral("nyData/nyUsers/") + folder + QStringLiteral("/globalUser.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<global_user>\n" + body + "</global_user>\n");
}

// Opens every folder below path to others (0755) and every file (0644), as
// a run before files were protected left them.
void openToOthers(const QString& path)
{
    // The start folder is changed first, since QDirIterator yields only the entries below it.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        // Hidden entries are included, so no entry below the folder keeps a tighter mode.
        QVERIFY(::chmod(QFile::encodeName(entry).constData(), entries.fileInfo().isDir() ? 0755 : 0644) == 0);
    }
}

// Every file below the folder whose bytes hold the text.
QStringList filesHolding(const QString& folder, const QByteArray& text)
{
    QStringList found;
    // Hidden files are searched too, and an unreadable file counts as not holding the text through
    // readAll's empty result.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (readAll(path).contains(text))
            found.append(path);
    }
    return found;
}

}

class tst_NyGlobalUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // Started once for the run and stopped in cleanupTestCase. Several tests add XMPP accounts
        // to identities.
        NyServiceTest::startAccounts();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopAccounts();
    }

    void init()
    {
        // Each test starts from an empty users folder, so folder names such as globalUser start
        // fresh every time.
        NyServiceTest::emptyUsersFolder();
    }

    // With the folder empty, the first save takes globalUser. The second finds that name taken and
    // takes globalUser1.
    void profileFoldersTakeTheNextFreeName()
    {
        NyGlobalUser first;
        first.Save();
        NyGlobalUser second;
        second.Save();
        QCOMPARE(first.getFolderName(), QStringLiteral("globalUser"));
        QCOMPARE(second.getFolderName(), QStringLiteral("globalUser1"));
    }

    // Of three identities, the main one and third are marked saved and unfinished is not. The file
    // lists two by directory name, in order. Save removes the unfinished folder, the clear
    // password is absent and the mode is 0600. Loading the file back restores every value.
    void onlySavedIdentitiesAreWrittenAndTheOthersLeaveTheDisk()
    {
        NyGlobalUser profile;
        profile.login = QStringLiteral("Alice");
        profile.pass = QStringLiteral("profile-secret");
        profile.isAttached = true;
        profile.languageIndex = 1;
        profile.mainMasterUser->saved = true;
        NyMasterUser* unfinished = profile.addMasterUser();
        NyMasterUser* third = profile.addMasterUser();
        third->saved = true;
        // addMasterUser creates the identity's folder on disk straight away, which is why Save
        // must remove it for an identity not marked saved.
        QVERIFY(QDir(unfinished->folder->getPath()).exists());
        const QString unfinishedPath = unfinished->folder->getPath();
        profile.Save();

        const QByteArray file = readAll(QStringLiteral("nyData/nyUsers/globalUser/globalUser.xml"));
        QVERIFY(file.contains("<master_user_number>2</master_user_number>"));
        QCOMPARE(file.count("<master_user>"), 2);
        const QByteArray listed = "<master_user>\n<directory_name>" + profile.mainMasterUser->folder->getFolderName().toUtf8()
            + "</directory_name>\n</master_user>\n<master_user>\n<directory_name>"
            + third->folder->getFolderName().toUtf8() + "</directory_name>\n</master_user>\n";
        QVERIFY(file.contains(listed));
        // The clear password is absent from the file, yet Load below returns it, so it is stored
        // in another form.
        QVERIFY(!file.contains("profile-secret"));
        QVERIFY(!QDir(unfinishedPath).exists());
        struct stat info;
        QCOMPARE(::stat("nyData/nyUsers/globalUser/globalUser.xml", &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));

        NyGlobalUser loaded;
        loaded.Load(QStringLiteral("globalUser"));
        QVERIFY(loaded.loaded);
        QCOMPARE(loaded.login, QStringLiteral("Alice"));
        QCOMPARE(loaded.pass, QStringLiteral("profile-secret"));
        QVERIFY(loaded.isAttached);
        QCOMPARE(loaded.languageIndex, 1);
        QCOMPARE(loaded.masterUsers.size(), 2);
        QCOMPARE(loaded.mainMasterUser, loaded.masterUsers.first());
        QCOMPARE(loaded.masterUsers.at(1)->getNick(), QStringLiteral("Me again"));
        QCOMPARE(loaded.masterUsers.at(1)->folder->getFolderName(), third->folder->getFolderName());
    }

    void valuesOfAnOlderFileStillRead()
    {
        // An older file: the pass is in the clear and is_attached is 5, which still reads as true.
        writeProfile(QStringLiteral("old"), "<login>Bob</login>\n<pass>plain-pass</pass>\n<is_attached>5</is_attached>\n"
                                            "<language_index>0</language_index>\n<master_user_number>1</master_user_number>\n"
                                            "<master_user>\n<directory_name>masterUser</directory_name>\n</master_user>\n");
        NyGlobalUser profile;
        profile.Load(QStringLiteral("old"));
        QVERIFY(profile.isAttached);
        QCOMPARE(profile.pass, QStringLiteral("plain-pass"));
        // Saving rewrites the pass, so the clear text no longer appears in the file.
        profile.Save();
        QVERIFY(!readAll(QStringLiteral("nyData/nyUsers/old/globalUser.xml")).contains("plain-pass"));
    }

    // A profile an older run wrote: its pass in the clear, its files and
    // folders open to others. Loading it seals the pass in its file and
    // makes every file 0600 and every folder 0700 at once, before anything
    // is saved, so that a crash right after leaves neither behind; what the
    // profile holds reads as before.
    void anOlderProfileIsSealedAndClosedAsItLoads()
    {
        const QString secret = QStringLiteral("carol-old-pass");
        {
            NyGlobalUser profile;
            profile.login = QStringLiteral("Carol");
            profile.pass = secret;
            profile.mainMasterUser->saved = true;
            profile.mainMasterUser->setNick(QStringLiteral("Carol"));
            NyServiceInterpreter* account = profile.mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
            QVERIFY(account);
            account->setLogin(QStringLiteral("carol@localhost"));
            account->setPassword(secret);
            account->setCreated(true);
            profile.Save();
            QFile picture(profile.mainMasterUser->pictureFolder->getPath() + QStringLiteral("own.png"));
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write("not really a picture");
        }
        const QString folder = QStringLiteral("nyData/nyUsers/globalUser");
        // Puts each saved XML file that holds a pass element back to a clear password, as an older
        // run would have left it. Exactly two files must have one here.
        QDirIterator files(folder, { QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
        int written = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QString text = QString::fromUtf8(readAll(path));
            if (!text.contains(QStringLiteral("<pass>")))
                continue;
            // The pattern runs up to the next '<', so whatever form Save wrote is replaced by the
            // plain secret.
            text.replace(QRegularExpression(QStringLiteral("<pass>[^<]*</pass>")),
                         QStringLiteral("<pass>%1</pass>").arg(secret));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            ++written;
        }
        QCOMPARE(written, 2);
        // Loosens the modes, then confirms some entry is open. The later check that none is open
        // then shows that loading closed them.
        openToOthers(folder);
        QVERIFY(!NyTest::openEntries(folder).isEmpty());

        NyGlobalUser loaded;
        loaded.Load(QStringLiteral("globalUser"));
        QCOMPARE(loaded.login, QStringLiteral("Carol"));
        QCOMPARE(loaded.pass, secret);
        QCOMPARE(loaded.masterUsers.size(), 1);
        QCOMPARE(loaded.mainMasterUser->getNick(), QStringLiteral("Carol"));
        QCOMPARE(loaded.mainMasterUser->accounts.size(), 1);
        QCOMPARE(loaded.mainMasterUser->accounts.first()->getPassword(), secret);

        // Nothing was saved since: what is on the disk is what loading left.
        QCOMPARE(filesHolding(folder, secret.toUtf8()), QStringList());
        // Takes the text between the first <pass> and </pass> of the profile file. It must be a
        // NySecretBox token that reveals back to the secret.
        const QString sealed = QString::fromUtf8(readAll(folder + QStringLiteral("/globalUser.xml")))
                                   .section(QStringLiteral("<pass>"), 1)
                                   .section(QStringLiteral("</pass>"), 0, 0);
        QVERIFY2(NySecretBox::isToken(sealed), qPrintable(sealed));
        QCOMPARE(NySecretBox::instance()->reveal(sealed), secret);
        QCOMPARE(NyTest::openEntries(folder), QStringList());
        // The picture keeps its bytes, so loading changed only its mode, not its content.
        QCOMPARE(readAll(loaded.mainMasterUser->pictureFolder->getPath() + QStringLiteral("own.png")),
                 QByteArray("not really a picture"));
    }

    // An identity folder named in the profile file that would leave the
    // profile's folder is never used, nor deleted with the profile.
    void identityFoldersOutsideTheProfileAreSkipped()
    {
        // A folder beside nyUsers holding one file. From nyData/nyUsers/globalUser, "../../nyKeep"
        // climbs to nyData and lands on nyData/nyKeep.
        QDir().mkpath(QStringLiteral("nyData/nyKeep"));
        QFile keep(QStringLiteral("nyData/nyKeep/keep.txt"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        // Of the three names listed, "../../nyKeep" leaves the profile folder and "a/b" holds a
        // separator. Only "masterUser" is kept, so masterUsers holds one entry, the main identity,
        // even though master_user_number says 3.
        writeProfile(QStringLiteral("globalUser"),
                     "<login>Eve</login>\n<pass></pass>\n<is_attached>0</is_attached>\n<language_index>0</language_index>\n"
                     "<master_user_number>3</master_user_number>\n"
                     "<master_user>\n<directory_name>../../nyKeep</directory_name>\n</master_user>\n"
                     "<master_user>\n<directory_name>masterUser</directory_name>\n</master_user>\n"
                     "<master_user>\n<directory_name>a/b</directory_name>\n</master_user>\n");
        NyGlobalUser profile;
        profile.Load(QStringLiteral("globalUser"));
        QCOMPARE(profile.masterUsers.size(), 1);
        QCOMPARE(profile.mainMasterUser->folder->getFolderName(), QStringLiteral("masterUser"));
        // Removes the profile folder and clears loaded, while keep.txt outside it and the nyUsers
        // parent remain.
        profile.deleteFolders();
        QVERIFY(!profile.loaded);
        QVERIFY(!QDir(QStringLiteral("nyData/nyUsers/globalUser")).exists());
        QVERIFY(QFile::exists(QStringLiteral("nyData/nyKeep/keep.txt")));
        QVERIFY(QDir(QStringLiteral("nyData/nyUsers")).exists());
    }

    void aProfileWithoutIdentityEndsTheProgram_data()
    {
        // Both rows give a profile that lists no identity: one with a count of zero, one with no
        // count element at all.
        QTest::addColumn<QByteArray>("count");
        QTest::newRow("zero") << QByteArray("<master_user_number>0</master_user_number>\n");
        QTest::newRow("missing") << QByteArray();
    }

    void aProfileWithoutIdentityEndsTheProgram()
    {
        QFETCH(QByteArray, count);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The bytes travel hex-encoded in the environment. The missing row's empty body becomes a
        // variable that is set but empty.
        env.insert(QStringLiteral("NY_TEST_PROFILE_COUNT"), QString::fromLatin1(count.toHex()));
        child.setProcessEnvironment(env);
        // The child runs only loadInChild, against the same users folder.
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("loadInChild") });
        QVERIFY(child.waitForFinished(30000));
        const QByteArray output = child.readAllStandardOutput();
        // A normal exit with a nonzero code shows the program stopped itself rather than crashing.
        // The message must be there and "still running" absent, so Load never returned.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY(child.exitCode() != 0);
        QVERIFY2(output.contains("lists no identity"), output.constData());
        QVERIFY(!output.contains("still running"));
    }

    void loadInChild()
    {
        // Skips only when the variable is unset. In the missing row it is set but empty, so the
        // child still runs; in the parent run it is unset, so this slot skips.
        if (qEnvironmentVariableIsEmpty("NY_TEST_PROFILE_COUNT") && !qEnvironmentVariableIsSet("NY_TEST_PROFILE_COUNT"))
            QSKIP("runs inside aProfileWithoutIdentityEndsTheProgram");
        // Restores the element bytes, or nothing for the missing row, and appends them to a
        // profile that otherwise lists no identity.
        const QByteArray count = QByteArray::fromHex(qgetenv("NY_TEST_PROFILE_COUNT"));
        writeProfile(QStringLiteral("globalUser"),
                     "<login>Zed</login>\n<pass></pass>\n<is_attached>0</is_attached>\n<language_index>0</language_index>\n"
                         + count);
        NyGlobalUser profile;
        profile.Load(QStringLiteral("globalUser"));
        // Reached only if Load returned, which the parent counts as a failure.
        fputs("still running\n", stdout);
    }

    void deletingAnIdentityKeepsTheMainOne()
    {
        NyGlobalUser profile;
        profile.mainMasterUser->saved = true;
        profile.Save();
        NyMasterUser* other = profile.addMasterUser();
        other->saved = true;
        profile.Save();
        const QString otherPath = other->folder->getPath();
        // Asking to delete the main identity leaves both in place. Deleting the other removes it
        // and its folder and rewrites the file with a count of 1.
        profile.DeleteUser(profile.mainMasterUser);
        QCOMPARE(profile.masterUsers.size(), 2);
        profile.DeleteUser(other);
        QCOMPARE(profile.masterUsers.size(), 1);
        QVERIFY(!QDir(otherPath).exists());
        QVERIFY(readAll(QStringLiteral("nyData/nyUsers/globalUser/globalUser.xml"))
                    .contains("<master_user_number>1</master_user_number>"));
    }

    // Log-out stops the identities' photo cycling and keeps their choice;
    // the next log-in starts it again.
    void logOutStopsPhotoCyclingUntilTheNextLogIn()
    {
        NyGlobalUser profile;
        NyMasterUser* cycling = profile.mainMasterUser;
        NyMasterUser* still = profile.addMasterUser();
        cycling->setCyclePhoto(true, false);
        // Connect and Disconnect run with this stack profile as the controller's current one. The
        // scope guard clears it on any exit, including a failed QVERIFY, so no later test sees a
        // dangling pointer.
        NyClientController::instance()->currentGlobalUser = &profile;
        const auto forget = qScopeGuard([] { NyClientController::instance()->currentGlobalUser = nullptr; });
        // Only the identity with cycling on gets an active timer. Disconnect stops the timer but
        // leaves cyclePhoto set, and the second round shows Connect starts it again.
        for (int round = 0; round < 2; ++round) {
            profile.Connect();
            QVERIFY(cycling->getCycleTimer().isActive());
            QVERIFY(!still->getCycleTimer().isActive());
            profile.Disconnect();
            QVERIFY(!cycling->getCycleTimer().isActive());
            QVERIFY(cycling->cyclePhoto);
            QVERIFY(!still->cyclePhoto);
        }
        NyTest::flushDeletes();
    }

    void modulePages()
    {
        NyGlobalUser profile;
        const QVector<NyStandardItemWidget*> items = profile.getAppItems();
        QStringList texts;
        for (NyStandardItemWidget* item : items)
            texts << item->text->getText();
        // The test frees the items after reading their texts, so they are the caller's to delete.
        qDeleteAll(items);
        QCOMPARE(texts, QStringList({ "Web", "Chat rooms", "Contact flow" }));
        // Index 3 is past the three modules: it gives nullptr and builds no page.
        QVERIFY(!profile.getAppPage(3));
        QVERIFY(profile.appPages.isEmpty());
        // Without the web plug-in the page says so instead of failing.
        NyWebLoader::setPluginPath(QStringLiteral("no-such-plugin.so"));
        QWidget* web = profile.getAppPage(0);
        QVERIFY(web);
        QVERIFY(web->findChild<QWidget*>(QStringLiteral("webMissingText")));
        QVERIFY(qobject_cast<NyChatServer_widget*>(profile.getAppPage(1)));
        QVERIFY(qobject_cast<NyContactFlow*>(profile.getAppPage(2)));
        // Each valid index built one page, kept in appPages. clearAppPages empties the list and
        // webPage without deleting the pages, which the test frees from its copy.
        QCOMPARE(profile.appPages.size(), 3);
        const QVector<QWidget*> pages = profile.appPages;
        profile.clearAppPages();
        QVERIFY(!profile.webPage && profile.appPages.isEmpty());
        qDeleteAll(pages);
    }

    void accountQueriesGoInIdentityThenAccountOrder()
    {
        NyGlobalUser profile;
        NyMasterUser* second = profile.addMasterUser();
        NyServiceInterpreter* a = profile.mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        NyServiceInterpreter* msn = profile.mainMasterUser->addAccount(QStringLiteral("Windows Live Messenger"));
        NyServiceInterpreter* b = second->addAccount(QStringLiteral("Nyvora (XMPP)"));
        b->setStatus(SERVICE_CONNECTED);
        msn->setStatus(SERVICE_CONNECTED);
        // Accounts come identity by identity, then in the order each identity added them: a, msn,
        // b. The XMPP query drops msn. The connected query keeps only b even though msn is
        // connected too, and is empty once b disconnects.
        QCOMPARE(profile.getAccounts(), QVector<NyServiceInterpreter*>({ a, msn, b }));
        QCOMPARE(profile.getXmppAccounts(), QVector<NyServiceInterpreter*>({ a, b }));
        QCOMPARE(profile.getConnectedXmppAccounts(), QVector<NyServiceInterpreter*>({ b }));
        b->setStatus(SERVICE_DISCONNECTED);
        msn->setStatus(SERVICE_DISCONNECTED);
        QVERIFY(profile.getConnectedXmppAccounts().isEmpty());
    }
};

NY_TEST_MAIN(tst_NyGlobalUser)
#include "tst_NyGlobalUser.moc"
