// NY_NEEDS_XMPP: account rows connect and disconnect accounts of the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceWidget.h"
#include "widgets/hosts/NyListWidget.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QTest>

namespace {

NyClientController* client()
{
    return NyClientController::instance();
}

QByteArray serverLog()
{
    QFile file(NyTest::xmppFixtureDir() + QStringLiteral("/prosody.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server's sessions of one login in the log written since a point:
// how many authenticated, and how many of those have ended.
struct Sessions
{
    int opened = 0;
    int closed = 0;
};

Sessions sessionsOf(const QString& login, qsizetype from)
{
    Sessions result;
    const QList<QByteArray> lines = serverLog().mid(from).split('\n');
    QList<QByteArray> ids;
    const QByteArray authenticated = "Authenticated as " + login.toUtf8();
    for (const QByteArray& line : lines) {
        QByteArray id;
        for (const QByteArray& word : line.simplified().split(' '))
            if (word.startsWith("c2s"))
                id = word;
        if (line.contains(authenticated)) {
            ids.append(id);
            ++result.opened;
        } else if (line.contains("Client disconnected") && ids.contains(id)) {
            ++result.closed;
        }
    }
    return result;
}

// A profile's main identity with one account of the fixture and its list
// shown in a host.
struct Scene
{
    Scene(const QString& login, const QString& password)
        : profile(client()->addGlobalUser())
        , identity(profile->mainMasterUser)
        , list(identity)
    {
        NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort());
        account = identity->addAccount(QStringLiteral("Nyvora (XMPP)"));
        account->setLogin(login);
        account->setPassword(password);
        account->setCreated(true);
        host.resize(260, 300);
        host.setPage(&list);
        host.show();
        row = list.rowOf(account);
    }
    ~Scene()
    {
        host.setPage(&other);
        if (account)
            account->Close();
        client()->DeleteAccount(profile);
        NyTest::flushDeletes();
    }

    void tick()
    {
        QTest::mouseClick(row->checkBox, Qt::LeftButton);
    }

    QPointer<NyGlobalUser> profile;
    NyMasterUser* identity;
    NyServiceIndexList list;
    NyPageList other;
    NyListWidget host;
    QPointer<NyServiceInterpreter> account;
    NyServiceWidget* row = nullptr;
};

}

class tst_NyServiceWidgetConnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "swbob", "swcarol", "swdave" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
        NyServiceTest::emptyUsersFolder();
        client()->create();
    }

    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    // Ticking a disconnected account enables and connects it: the box stays
    // ticked while it connects (Away dot) and once it is connected (Online);
    // unticking disables it and the server sees the session end; ticking
    // again brings it back.
    void tickConnectsAndUntickDisconnects()
    {
        const QString login = QStringLiteral("swbob@localhost");
        Scene scene(login, QStringLiteral("swbobpw"));
        QVERIFY(scene.row);
        QVERIFY(!scene.account->isEnabled());
        const qsizetype logStart = serverLog().size();
        QVector<int> dots;
        // Bound to the list of dots: the scene outlives it and closes the
        // account as it ends, which reports a status once more.
        QObject dotsAlive;
        connect(scene.account, &NyServiceInterpreter::serviceStatusUpdated, &dotsAlive,
                [&](serviceStatus) { dots.append(int(scene.row->shownStatus())); });

        scene.tick();
        QVERIFY(scene.account->isEnabled());
        QVERIFY(scene.account->isConnecting());
        QVERIFY(scene.row->checkBox->isChecked());
        QCOMPARE(scene.row->shownStatus(), Away);
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isConnected(), 20000);
        QVERIFY(scene.row->checkBox->isChecked());
        QCOMPARE(scene.row->shownStatus(), Online);
        QCOMPARE(dots, QVector<int>({ int(Away), int(Online) }));
        QTRY_COMPARE_WITH_TIMEOUT(sessionsOf(login, logStart).opened, 1, 5000);

        scene.tick();
        QVERIFY(!scene.account->isEnabled());
        // Unchecked already while the account disconnects.
        QVERIFY(!scene.account->isConnected());
        QVERIFY(!scene.row->checkBox->isChecked());
        QCOMPARE(scene.row->shownStatus(), Offline);
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isDisconnected(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(sessionsOf(login, logStart).closed, 1, 10000);
        QVERIFY(!scene.row->checkBox->isChecked());

        scene.tick();
        QVERIFY(scene.account->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isConnected(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(sessionsOf(login, logStart).opened, 2, 5000);
        QCOMPARE(sessionsOf(login, logStart).closed, 1);
        QCOMPARE(scene.row->shownStatus(), Online);
    }

    // A refused connection: after its retries the account ends disconnected,
    // the box unticked with the Offline dot, and its enabled flag still set.
    void refusedConnectionEndsUnticked()
    {
        Scene scene(QStringLiteral("swcarol@localhost"), QStringLiteral("not-carols-password"));
        int attempts = 0;
        QObject watch;
        connect(scene.account->getManager(), &NyServiceManager::connectAccount, &watch,
                [&](uint id) { attempts += id == scene.account->getAccountId(); });
        scene.tick();
        QVERIFY(scene.account->isEnabled());
        QVERIFY(scene.row->checkBox->isChecked());
        // The first attempt and each retry, followed one by one: every
        // refusal takes the library a while, which a loaded or sanitized run
        // stretches several times.
        for (int attempt = 1; attempt <= 1 + NyServiceInterpreter::retryCount; ++attempt)
            QTRY_VERIFY_WITH_TIMEOUT(attempts >= attempt, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isDisconnected() && scene.account->getRetries() == 0
                                     && !scene.row->checkBox->isChecked(),
                                 20000);
        QTest::qWait(NyServiceInterpreter::retryDelay + 500);
        QCOMPARE(attempts, 1 + NyServiceInterpreter::retryCount);
        QVERIFY(scene.account->isDisconnected());
        QVERIFY(!scene.row->checkBox->isChecked());
        QCOMPARE(scene.row->shownStatus(), Offline);
        QVERIFY(scene.account->isEnabled());
    }

    // Ticking an account that is still disconnecting sets its enabled flag
    // but does not connect it: the box turns unticked again when the account
    // reports itself disconnected.
    void tickWhileDisconnectingDoesNotConnect()
    {
        Scene scene(QStringLiteral("swdave@localhost"), QStringLiteral("swdavepw"));
        scene.tick();
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isConnected(), 20000);
        scene.tick();
        QCOMPARE(scene.account->getStatus(), SERVICE_DISCONNECTING);
        QVERIFY(!scene.account->isEnabled());
        scene.tick();
        QVERIFY(scene.account->isEnabled());
        QCOMPARE(scene.account->getStatus(), SERVICE_DISCONNECTING);
        QVERIFY(scene.row->checkBox->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(scene.account->isDisconnected(), 10000);
        QTest::qWait(1000);
        QVERIFY(scene.account->isDisconnected());
        QVERIFY(!scene.row->checkBox->isChecked());
    }

    // An account the program refuses to connect before asking the library
    // (no MSN support here) leaves no ticked box behind.
    void refusedBeforeStartingLeavesTheBoxUnticked()
    {
        NyGlobalUser* profile = client()->addGlobalUser();
        NyServiceInterpreter* account = profile->mainMasterUser->addAccount(QStringLiteral("Windows Live Messenger"));
        account->setLogin(QStringLiteral("someone@hotmail.com"));
        account->setPassword(QStringLiteral("pw"));
        account->setCreated(true);
        {
            NyServiceIndexList list(profile->mainMasterUser);
            NyListWidget host;
            host.resize(260, 300);
            host.setPage(&list);
            host.show();
            NyServiceWidget* row = list.rowOf(account);
            QTest::mouseClick(row->checkBox, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(account->isEnabled());
            QVERIFY(account->isDisconnected());
            QVERIFY(!row->checkBox->isChecked());
            QCOMPARE(row->shownStatus(), Offline);
        }
        client()->DeleteAccount(profile);
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyServiceWidgetConnect)
#include "tst_NyServiceWidgetConnect.moc"
