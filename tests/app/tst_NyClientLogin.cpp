// NY_NEEDS_XMPP: logs a profile in against the prosody fixture on loopback.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyClientView.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

namespace {

const QString idlePassword = QStringLiteral("idle-pw-8f3c1d");
const QString activePassword = QStringLiteral("active-pw-5b7e2a");

QStringList filesContaining(const QString& folder, const QString& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found.append(file.fileName());
    }
    return found;
}

NyClientController* controller()
{
    return NyClientController::instance();
}

}

class tst_NyClientLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("idle"), idlePassword));
        QVERIFY(NyTest::registerUser(QStringLiteral("active"), activePassword));
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();
    }

    // A profile of two identities where only the second has an enabled
    // account: log-in connects that account alone and shows its identity.
    void onlyEnabledAccountsConnect()
    {
        controller()->create();
        NyGlobalUser* made = controller()->addGlobalUser();
        made->loaded = true;
        made->mainMasterUser->saved = true;
        NyServiceInterpreter* idle = made->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        // Only the second identity's account calls setEnabled(true); the first account is created
        // but keeps its default enabled state, which the reload checks further down expect to read
        // back as disabled.
        idle->setLogin(QStringLiteral("idle@localhost"));
        idle->setPassword(idlePassword);
        idle->setCreated(true);
        NyMasterUser* second = made->addMasterUser();
        second->saved = true;
        NyServiceInterpreter* active = second->addAccount(QStringLiteral("Nyvora (XMPP)"));
        active->setLogin(QStringLiteral("active@localhost"));
        active->setPassword(activePassword);
        active->setEnabled(true);
        active->setCreated(true);
        controller()->saveGlobalUserList();
        // The account was given its password in memory, yet after the save no file under nyData
        // contains that text.
        QVERIFY(filesContaining(QStringLiteral("nyData"), activePassword).isEmpty());

        // Start again from the files.
        NyClientController::kill();
        // The next create() must rebuild the profile from what saveGlobalUserList wrote, because
        // no object from before the kill is used after this point.
        NyTest::flushDeletes();
        controller()->create();
        // The reload keeps one profile with two identities in the saved order, one account each,
        // and the enabled flags come back as false and true.
        QCOMPARE(controller()->globalUsers.size(), 1);
        NyGlobalUser* profile = controller()->globalUsers.first();
        QCOMPARE(profile->masterUsers.size(), 2);
        NyMasterUser* first = profile->masterUsers.at(0);
        NyMasterUser* other = profile->masterUsers.at(1);
        QCOMPARE(first->accounts.size(), 1);
        QCOMPARE(other->accounts.size(), 1);
        idle = first->accounts.first();
        active = other->accounts.first();
        QVERIFY(!idle->isEnabled());
        QVERIFY(active->isEnabled());
        // The password is read back even though the check above found it in no saved file.
        QCOMPARE(active->getPassword(), activePassword);
        // Both reach the fixture's plain host if they are ever asked to connect.
        for (NyServiceInterpreter* account : { idle, active }) {
            account->SyncPrivacy();
            NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        }

        // The recorder is set up before connectGlobalUser, so a connection by either account is
        // caught, including one by the idle account.
        NyServiceTest::AccountSignals connected(&NyServiceController::serviceConnected);
        controller()->connectGlobalUser(profile);
        QVERIFY(controller()->isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(active->isConnected(), 20000);
        // After the active account connects, the extra 1.5 s gives a late connection of the idle
        // account time to be recorded before the list is compared with just the active one.
        QTest::qWait(1500);
        QCOMPARE(connected.accounts, QVector<NyServiceInterpreter*>({ active }));
        QVERIFY(idle->isDisconnected());
        // Log-in selects the identity whose account connected: its tab is current, it is the
        // current master user, and it takes its default status while the other identity stays
        // Offline.
        QCOMPARE(controller()->clientView->tabWidget->currentTab(), static_cast<QWidget*>(other->tab));
        QCOMPARE(controller()->getCurrentMasterUser(), other);
        QCOMPARE(other->getStatus(), other->defaultStatus);
        QCOMPARE(first->getStatus(), Offline);
        QCOMPARE(profile->getConnectedXmppAccounts(), QVector<NyServiceInterpreter*>({ active }));

        // Disconnecting ends the connection within 10 s, takes the account out of the manager and
        // puts its identity back to Offline.
        controller()->DisconnectAccount();
        QTRY_VERIFY_WITH_TIMEOUT(active->isDisconnected(), 10000);
        QVERIFY(!active->isInManager());
        QCOMPARE(other->getStatus(), Offline);

        // Quit: the list is saved and everything goes in the program's order.
        controller()->saveGlobalUserList();
        // Shutdown runs in this order: the API controller, then the service controller, then the
        // client controller, with deferred deletes flushed last.
        NyApiController::kill();
        NyServiceController::kill();
        NyClientController::kill();
        NyTest::flushDeletes();
        // Neither password may remain in any file after shutdown; on failure the message lists the
        // files that hold it.
        for (const QString& password : { idlePassword, activePassword })
            QVERIFY2(filesContaining(QStringLiteral("nyData"), password).isEmpty(),
                     qPrintable(filesContaining(QStringLiteral("nyData"), password).join(QLatin1Char(' '))));
        // The user list must exist, so the empty searches above ran over saved data and not over a
        // missing folder.
        QVERIFY(QFile::exists(QStringLiteral("nyData/nyUsers/userList.xml")));
    }
};

NY_TEST_MAIN(tst_NyClientLogin)
#include "tst_NyClientLogin.moc"
