/*
 * Tests the client controller against files under nyData. Each test starts from an empty users
 * folder and a controller rebuilt from disk, then adds profiles and checks several results: the
 * saved user list, which folders are deleted, the status rows, the tabs and trace lines of log-in
 * and log-out, and which identity stays current as profiles leave. The helpers read files back,
 * rebuild the controller, capture the log written during one call, and check that expected trace
 * lines come in order.
 */
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString listPath = QStringLiteral("nyData/nyUsers/userList.xml");
// Every saved list starts with this declaration, so each expected file content is built as
// declaration plus the body.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so a comparison fails instead of the
    // helper stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

NyClientController* controller()
{
    return NyClientController::instance();
}

// A controller made as at start-up, from what is on disk now.
void restart()
{
    // The old controller is killed and NyTest::flushDeletes runs before create, so the next
    // instance() is built afresh and loads only what is on disk.
    NyClientController::kill();
    NyTest::flushDeletes();
    controller()->create();
}

// The trace lines written while the function runs, in order.
template <class Function>
QStringList traced(Function function)
{
    // The log is killed and remade before the call so the file read afterwards holds only this
    // call's lines. It is killed again before reading so those lines are all in the file, then
    // remade for the rest of the test.
    NyLog::kill();
    NyLog::instance();
    function();
    NyLog::kill();
    // The last element is empty after a final newline; startsWith in firstMissing never matches an
    // expected line against it.
    const QStringList lines = QString::fromLatin1(readAll(QStringLiteral("nyData/nyLog.txt"))).split(QLatin1Char('\n'));
    NyLog::instance();
    return lines;
}

// The first expected line that does not begin a traced line after the
// previous one, or -1 when they all come in that order.
int firstMissing(const QStringList& lines, const QStringList& expected)
{
    int from = 0;
    for (int i = 0; i < expected.size(); ++i) {
        // For example, with lines ["a1", "b", "a2"] and expected ["a", "a"], the first "a" matches
        // at 0 and the second at 2, so the result is -1. With expected ["b", "a1"], "b" matches at
        // 1, then nothing from 2 on starts with "a1", so the result is 1.
        while (from < lines.size() && !lines.at(from).startsWith(expected.at(i)))
            ++from;
        if (from == lines.size())
            return i;
        // Moving past the matched line means a repeated expected line, such as the two
        // ConnectAllAccount entries, needs two separate traced lines.
        ++from;
    }
    return -1;
}

}

class tst_NyClientController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Style and global controller come first, and the accounts start once for all tests and
        // stop in cleanupTestCase.
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
    }

    void init()
    {
        // Each test therefore begins with no profile folders and a controller loaded from that
        // empty state.
        NyServiceTest::emptyUsersFolder();
        restart();
    }

    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void withoutProfilesTheListHoldsOnlyItsRoot()
    {
        QVERIFY(controller()->globalUsers.isEmpty());
        QCOMPARE(controller()->currentGlobalUser, controller()->defaultGlobalUser);
        QCOMPARE(controller()->getCurrentMasterUser(), controller()->getDefaultMasterUser());
        controller()->saveGlobalUserList();
        // With no profiles, saving writes only the root element.
        QCOMPARE(readAll(listPath), declaration + "<user_list>\n</user_list>\n");
    }

    void completedProfilesKeepTheirOrderAndAbandonedOnesLeave()
    {
        NyGlobalUser* a = controller()->addGlobalUser();
        NyGlobalUser* abandoned = controller()->addGlobalUser();
        NyGlobalUser* b = controller()->addGlobalUser();
        a->login = QStringLiteral("Anna");
        b->login = QStringLiteral("Bert");
        // Only a and b are marked loaded with a saved main identity; the middle profile stays
        // unfinished, so saving drops it from the list and deletes its folder.
        for (NyGlobalUser* profile : { a, b }) {
            profile->loaded = true;
            profile->mainMasterUser->saved = true;
        }
        const QString abandonedPath = QStringLiteral("nyData/nyUsers/") + abandoned->getFolderName();
        QVERIFY(QDir(abandonedPath).exists());
        controller()->saveGlobalUserList();
        QCOMPARE(readAll(listPath), declaration
                     + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n</global_user>\n"
                       "<global_user>\n<directory_name>globalUser2</directory_name>\n</global_user>\n</user_list>\n");
        QVERIFY(!QDir(abandonedPath).exists());
        QCOMPARE(controller()->globalUsers.size(), 2);

        // Rebuilding from disk shows that the saved list keeps a before b.
        restart();
        QCOMPARE(controller()->globalUsers.size(), 2);
        QCOMPARE(controller()->globalUsers.at(0)->login, QStringLiteral("Anna"));
        QCOMPARE(controller()->globalUsers.at(1)->login, QStringLiteral("Bert"));
        QVERIFY(controller()->findGlobalUser(QStringLiteral("anna")));
        // findGlobalUser finds "anna" for the login "Anna" while hasGlobalUser does not, so only
        // hasGlobalUser compares case exactly.
        QVERIFY(!controller()->hasGlobalUser(QStringLiteral("anna")));
        QVERIFY(controller()->hasGlobalUser(QStringLiteral("Anna")));
    }

    // Folder names of the list that are not one plain name are skipped, and
    // deleting profiles never reaches outside nyData/nyUsers.
    void unsafeListEntriesAreSkipped()
    {
        NyGlobalUser* kept = controller()->addGlobalUser();
        kept->loaded = true;
        kept->mainMasterUser->saved = true;
        controller()->saveGlobalUserList();
        QDir().mkpath(QStringLiteral("nyData/nyKeep/masterUser"));
        QFile::copy(QStringLiteral("nyData/nyUsers/globalUser/globalUser.xml"), QStringLiteral("nyData/nyKeep/globalUser.xml"));
        QFile list(listPath);
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The list holds a path leading out of the users folder, the same valid name twice, "..",
        // and an empty name; after restart only one profile is loaded, so the duplicate counts
        // once.
        list.write(declaration + "<user_list>\n"
                                 "<global_user>\n<directory_name>../nyKeep</directory_name>\n</global_user>\n"
                                 "<global_user>\n<directory_name>globalUser</directory_name>\n</global_user>\n"
                                 "<global_user>\n<directory_name>globalUser</directory_name>\n</global_user>\n"
                                 "<global_user>\n<directory_name>..</directory_name>\n</global_user>\n"
                                 "<global_user>\n<directory_name></directory_name>\n</global_user>\n</user_list>\n");
        list.close();
        restart();
        QCOMPARE(controller()->globalUsers.size(), 1);
        // Deleting the one loaded profile removes its folder but leaves the copy under nyKeep, and
        // the rewritten list is empty.
        controller()->DeleteAccount(controller()->globalUsers.first());
        QVERIFY(controller()->globalUsers.isEmpty());
        QVERIFY(QFile::exists(QStringLiteral("nyData/nyKeep/globalUser.xml")));
        QVERIFY(!QDir(QStringLiteral("nyData/nyUsers/globalUser")).exists());
        QCOMPARE(readAll(listPath), declaration + "<user_list>\n</user_list>\n");
    }

    void statusRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << int(Online) << QStringLiteral("Online");
        QTest::newRow("1") << 1 << int(Away) << QStringLiteral("Away");
        QTest::newRow("2") << 2 << int(Busy) << QStringLiteral("Busy");
        QTest::newRow("3") << 3 << int(Invisible) << QStringLiteral("Invisible");
        // Index 4 maps to Offline but its row reads "Disconnect".
        QTest::newRow("4") << 4 << int(Offline) << QStringLiteral("Disconnect");
        // Index 7 lies beyond the five rows yet still maps to Offline; there is no row for it, so
        // its empty text is never compared.
        QTest::newRow("7") << 7 << int(Offline) << QString();
    }

    void statusRows()
    {
        QFETCH(int, index);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(int(NyClientController::getStatusFromIndex(index)), status);
        const QVector<NyStandardItemWidget*> rows = controller()->createStatusItems();
        QCOMPARE(rows.size(), 5);
        if (index < rows.size()) {
            QCOMPARE(rows.at(index)->text->getText(), text);
            // The rows come without a parent, so the test deletes them itself below.
            QVERIFY(!rows.at(index)->parent());
        }
        qDeleteAll(rows);
    }

    void logInAndOutRunInOrder()
    {
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->loaded = true;
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(QStringLiteral("First"));
        NyMasterUser* second = profile->addMasterUser();
        second->saved = true;
        second->setNick(QStringLiteral("Second"));
        // Only the second identity gets an enabled account, which decides the tab shown after
        // log-in.
        NyServiceInterpreter* account = second->addAccount(QStringLiteral("Windows Live Messenger"));
        account->setEnabled(true);
        NyClientView* view = controller()->clientView;
        QSignalSpy disconnecting(controller(), &NyClientController::clientDisconnecting);

        const QStringList in = traced([profile] { controller()->connectGlobalUser(profile); });
        const QStringList expectedIn = {
            "NyMasterUserGraphicWidget - setMasterUser", "NyMasterUserGraphicWidget - setCloseButtonDisabled 0",
            "setLanguageIndex", "NyEventManager - AddEvent", "NyGlobalUser - Connect",
            "NyMasterUser - ConnectAllAccount", "NyMasterUser - ConnectAllAccount", "NyGlobalUser - ShowTab",
            "NyMasterUser - ShowTab", "NyMasterUser - ShowTab", "NyConversationView - showByPreference",
        };
        // Expected lines need only begin traced lines in this order; other lines may come between
        // them.
        QCOMPARE(firstMissing(in, expectedIn), -1);
        QVERIFY(controller()->isConnected());
        QCOMPARE(controller()->currentGlobalUser, profile);
        QVERIFY(!view->headerCard->closeButtonDisabled);
        QVERIFY(view->searchBox->isVisibleTo(view));
        QCOMPARE(view->homeListWidget->currentPage.data(), static_cast<NyPageList*>(profile->masterUserList));
        QVERIFY(profile->searchTab);
        // Four tabs after log-in: the two identities at 1 and 2 and the search tab at 3.
        QCOMPARE(view->tabWidget->tabCount(), 4);
        QCOMPARE(view->tabWidget->indexOfTab(profile->mainMasterUser->tab), 1);
        QCOMPARE(view->tabWidget->indexOfTab(second->tab), 2);
        QCOMPARE(view->tabWidget->indexOfTab(profile->searchTab), 3);
        // The first identity with an enabled account is the one shown.
        QCOMPARE(view->tabWidget->currentTab(), static_cast<QWidget*>(second->tab));
        QCOMPARE(controller()->getCurrentMasterUser(), second);
        QVERIFY(NyConversationController::instance()->getConversationWindow());
        QCOMPARE(NyConversationController::instance()->getConversationWindow(),
                 static_cast<NyvoraWindow*>(profile->conversationView));
        // A search typed in this session.
        view->searchBox->lineEdit->setText(QStringLiteral("bob"));

        const QStringList out = traced([] { controller()->DisconnectAccount(); });
        const QStringList expectedOut = {
            "NyClientController - DisconnectAccount", "NyClientView - showHome", "NyClientController - DisconnectAccount1",
            "NyEventManager - Clear", "NyClientController - DisconnectAccount2", "NyGlobalUser - Disconnect",
            "NyGlobalUser - HideTab", "NyMasterUser - HideTab", "NyMasterUser - HideTab",
            "NyConversationView - HideAll", "NyClientController - DisconnectAccount3",
            "NyClientController - DisconnectAccount over",
        };
        QCOMPARE(firstMissing(out, expectedOut), -1);
        // One log-out emits clientDisconnecting exactly once.
        QCOMPARE(disconnecting.count(), 1);
        QVERIFY(!controller()->isConnected());
        QVERIFY(!view->searchBox->isVisibleTo(view));
        // The next log-in, of this profile or another, starts with no search.
        QVERIFY(view->searchBox->lineEdit->text().isEmpty());
        // Back on the home tab, the identity that was current when the home
        // tab was left comes back.
        QCOMPARE(view->headerCard->getMasterUser(), profile->mainMasterUser);
        QCOMPARE(controller()->getCurrentMasterUser(), profile->mainMasterUser);
        QCOMPARE(view->tabWidget->tabCount(), 1);
        // The search tab and the second identity's tab read null after log-out, while the main
        // identity's tab is not checked.
        QVERIFY(!profile->searchTab && !second->tab);
        QVERIFY(!NyConversationController::instance()->getConversationWindow());
        QCOMPARE(profile->mainMasterUser->getStatus(), Offline);

        // A second log-in in the same run builds the same tabs again.
        controller()->connectGlobalUser(profile);
        // Logging in again rebuilds the same four tabs, so log-out leaves nothing behind that
        // would add or lose one.
        QCOMPARE(view->tabWidget->tabCount(), 4);
        controller()->DisconnectAccount();
        QCOMPARE(view->tabWidget->tabCount(), 1);
        NyTest::flushDeletes();
    }

    // Quitting with a creation page open takes the begun profile out when the
    // list is saved: the controller must not stay in the identity that goes.
    void aBegunProfileTakenOutLeavesTheDefaultIdentityCurrent()
    {
        NyGlobalUser* kept = controller()->addGlobalUser();
        kept->loaded = true;
        NyGlobalUser* begun = controller()->beginGlobalUser();
        // beginGlobalUser makes the begun profile's identity current while currentGlobalUser still
        // stays the default profile.
        QCOMPARE(controller()->getCurrentMasterUser(), begun->mainMasterUser);
        QCOMPARE(controller()->currentGlobalUser, controller()->defaultGlobalUser);
        // A QPointer reads null once its object is deleted, so the check below can see that the
        // identity is gone.
        const QPointer<NyMasterUser> identity = begun->mainMasterUser;

        controller()->saveGlobalUserList();
        // The identity is checked only after flushDeletes has run.
        NyTest::flushDeletes();

        QVERIFY(!identity);
        // kept stays although its main identity is unsaved; being loaded is enough here, while the
        // begun profile is removed.
        QCOMPARE(controller()->globalUsers, QVector<NyGlobalUser*>({ kept }));
        // Compared as addresses: a failure must not read the freed identity.
        QVERIFY(controller()->getCurrentMasterUser() == controller()->getDefaultMasterUser());
        QVERIFY(controller()->clientView->headerCard->getMasterUser() == controller()->getDefaultMasterUser());
    }

    void deletingAProfileMakesTheDefaultOneCurrent()
    {
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->loaded = true;
        profile->mainMasterUser->saved = true;
        controller()->saveGlobalUserList();
        controller()->setGlobalUser(profile);
        // Deleting the current profile brings back the default profile and identity, and the
        // header's close button is disabled again.
        controller()->DeleteAccount(profile);
        QVERIFY(controller()->globalUsers.isEmpty());
        QCOMPARE(controller()->currentGlobalUser, controller()->defaultGlobalUser);
        QCOMPARE(controller()->getCurrentMasterUser(), controller()->getDefaultMasterUser());
        QVERIFY(controller()->clientView->headerCard->closeButtonDisabled);
        QVERIFY(!QDir(QStringLiteral("nyData/nyUsers/globalUser")).exists());
        NyGlobalUser stranger;
        // A profile the controller never listed is passed to DeleteAccount; the test only needs
        // this call to return.
        controller()->DeleteAccount(&stranger);
    }
};

NY_TEST_MAIN(tst_NyClientController)
#include "tst_NyClientController.moc"
