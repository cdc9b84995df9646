// NY_NEEDS_XMPP: a second start of the program hands an "xmpp:" address to
// this process, which plays the running instance with an account connected
// to the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "app/NyExternalCommand.h"
#include "app/NyExternalController.h"
#include "app/NyGlobalController.h"
#include "app/NySingleApplication.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEventManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const int connectTimeout = 20000;

// Starts the program a second time with the text as its first argument;
// true when the running instance took the text and the start ended.
bool secondStart(const QString& text)
{
    QProcess program;
    program.setProgram(QStringLiteral(NY_RUN_DIR "/nyvora"));
    program.setArguments({ text });
    program.start();
    // This process answers the second start: its event loop must run meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 15000)
        QTest::qWait(20);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
        return false;
    }
    // Taken, and said so on no terminal.
    return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0
        && program.readAllStandardOutput().isEmpty() && program.readAllStandardError().isEmpty();
}

QVector<NyConfirmEvent*> confirms()
{
    QVector<NyConfirmEvent*> found;
    for (NyEvent* event : std::as_const(NyEventManager::instance()->events))
        if (auto* confirm = qobject_cast<NyConfirmEvent*>(event))
            found.append(confirm);
    return found;
}

}

class tst_NyExternalHandOver : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyServiceInterpreter> account;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("hobob")));
        NyStyle::instance()->init();
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("handover"), QStringLiteral("handoverpw")));

        auto* app = qobject_cast<NySingleApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        QVERIFY(app->initialize(false));
        NyGlobalController::instance()->application = app;
        NyExternalController::instance()->Creating();

        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();
        identity = std::make_unique<NyMasterUser>();
        profile = std::make_unique<NyGlobalUser>();
        profile->masterUsers.append(identity.get());
        NyClientController::instance()->currentGlobalUser = profile.get();
    }

    void cleanupTestCase()
    {
        NyClientController::instance()->currentGlobalUser = nullptr;
        NyExternalController::kill();
        if (account)
            identity->accounts.removeOne(account.get());
        account.reset();
        NyServiceController::kill();
        NyApiController::kill();
        NyEventManager::kill();
        NyGlobalController::instance()->application = nullptr;
    }

    // Handed over before any account is connected, the command waits; once
    // the account connects the user is asked, and "Yes" puts bob on the
    // account's roster on the server. Bad addresses never get that far.
    void aSecondStartHandsTheAddressOver()
    {
        QVERIFY(secondStart(QStringLiteral("xmpp:hobob@localhost?roster")));
        QVERIFY(secondStart(QStringLiteral("xmpp:%20bad?roster")));
        QVERIFY(secondStart(QStringLiteral("xmpp:") + QString(1100, u'x') + QStringLiteral("@localhost?roster")));
        QTRY_COMPARE(NyExternalController::instance()->commands.size(), 1);
        QCOMPARE(NyExternalController::instance()->commands.first()->text, QStringLiteral("hobob@localhost?roster"));

        account.reset(NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get()));
        account->setLogin(QStringLiteral("handover@localhost"));
        account->setPassword(QStringLiteral("handoverpw"));
        identity->accounts.append(account.get());
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, connectTimeout);

        QTRY_COMPARE(confirms().size(), 1);
        QVERIFY(NyExternalController::instance()->commands.isEmpty());
        NyConfirmEvent* confirm = confirms().first();
        QVERIFY(confirm->description.html().contains(QLatin1String("hobob@localhost")));
        QVERIFY(confirm->description.html().contains(QLatin1String("handover@localhost")));

        const QString roster = NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/roster/handover.dat");
        QFile::remove(roster);
        confirm->confirm();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile file(roster);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains("hobob@localhost");
            }(),
            10000);
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    // The single-instance channel lives in a folder of this test's own, so
    // that no other instance of the program on this machine takes part.
    QTemporaryDir channel(QDir::tempPath() + QStringLiteral("/nyhandover-XXXXXX"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(channel.path()));
    qputenv("TMPDIR", QFile::encodeName(channel.path()));
    NySingleApplication app(QStringLiteral("NyvoraApp"), argc, argv);
    tst_NyExternalHandOver test;
    return NyTest::run(&test, argc, argv);
}

#include "tst_NyExternalHandOver.moc"
