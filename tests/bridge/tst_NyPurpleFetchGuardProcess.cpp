// NY_NEEDS_XMPP: the real program, logged in to the prosody fixture, gets avatar announcements by address.
//
// The built program runs from a copy of the runnable tree whose data folder
// holds one profile with one enabled XMPP account (TLS required, the
// fixture's host name resolving to loopback in the program's own mount
// namespace, as in tst_NyClientViewProcess). A contact on the account's
// roster, played by the fixture's component, announces its avatar by the
// address of a host of the test's, in every shape the XMPP plug-in reads.
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyProgramTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString login = QStringLiteral("unfetched@secure.localhost");
const QString password = QStringLiteral("unfetched-pw-7c2d");
const QString contact = QStringLiteral("u00140@silent.localhost");
const int timeout = 20000;

// The announcement, in the shape given (%1 its <info/>), from the contact.
QString announcement(const QString& shape, const QString& id, const QString& address)
{
    const QString info = QStringLiteral("<info id='%1' type='image/png' bytes='100' width='64' height='64' url='%2'/>")
                             .arg(id, address);
    return QStringLiteral("<message from='%1/r' to='%2'>%3</message>").arg(contact, login, QString(shape).arg(info));
}

}

class tst_NyPurpleFetchGuardProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString appDir;

    QString traceFile() const { return appDir + QStringLiteral("/nyData/nyLog.txt"); }

    // The profile as the creation pages leave it, written by the model
    // code in the copied tree.
    static bool writeProfile(const QString& folder)
    {
        const QString here = QDir::currentPath();
        if (!QDir::setCurrent(folder))
            return false;
        NyServiceTest::startAccounts();
        NyClientController::instance()->create();
        NyServiceTest::addProfileWithAccount(QStringLiteral("unfetched"), QStringLiteral("Unfetched"), login, password);
        NyServiceTest::stopAccounts();
        NyClientController::kill();
        NyTest::flushDeletes();
        return QDir::setCurrent(here) && QFile::exists(folder + QStringLiteral("/nyData/nyUsers/userList.xml"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("unfetched"), password, QStringLiteral("secure.localhost")));
        NyStyle::instance()->init();
        NyGlobalController::instance();
        appDir = root.path() + QStringLiteral("/app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), appDir));
        QFile::remove(traceFile());
        QVERIFY(writeProfile(appDir));
        const QString peers = appDir + QStringLiteral("/nyData/nyPurple/user/certificates/x509/tls_peers");
        QVERIFY(QDir().mkpath(peers));
        QVERIFY(QFile::copy(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt"),
                            peers + QStringLiteral("/secure.localhost")));

        // The contact is on the account's roster before the program logs in.
        NyXmppPeer self(login, password);
        QVERIFY(self.waitReady());
        QVERIFY(self.send({ QStringLiteral("roster"), contact }));
        self.quit();
    }

    // Every shape, the address a listener of the test's (a bracketed IPv6
    // literal too): nothing connects, the program names the refusal of the
    // library's web requests in its trace, and SIGTERM ends it with status
    // 0 through the account's disconnection, leaving none of the library's
    // files behind.
    void announcementsAreNeverFetchedAndTheProgramEndsCleanly()
    {
        NyComponentPeer peer;
        QVERIFY(peer.start());
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        QTcpServer web6;
        const int port6 = web6.listen(QHostAddress::LocalHostIPv6) ? web6.serverPort() : 9;

        QProcess program;
        const auto stop = qScopeGuard([&program] { NyTest::stopProcess(program); });
        QProcessEnvironment env = NyTest::programEnvironment(root.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        env.insert(QStringLiteral("NY_APP"), appDir + QStringLiteral("/nyvora"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral("unshare"),
                      { QStringLiteral("-m"), QStringLiteral("bash"), QStringLiteral("-c"),
                        QStringLiteral("hosts=$TMPDIR/hosts; cat /etc/hosts > \"$hosts\" && "
                                       "echo '127.0.0.1 secure.localhost' >> \"$hosts\" && "
                                       "mount --bind \"$hosts\" /etc/hosts || exit 90; exec \"$NY_APP\"") });
        QVERIFY(program.waitForStarted(5000));
        QByteArray out;
        QVERIFY2(NyTest::waitForTrace(program, traceFile(), "NyServiceInterpreter - OnAccountConnected\n", timeout, &out),
                 out.constData());
        // The contact came with the roster.
        QVERIFY2(NyTest::waitForTrace(program, traceFile(), "NyServiceInterpreter - OnContactAdd\n", timeout, &out),
                 out.constData());
        QVERIFY(NyTest::readFile(traceFile()).contains("NyPurpleApi - the library's web requests are refused\n"));

        const QString event = QStringLiteral("<event xmlns='http://jabber.org/protocol/pubsub#event'>%1</event>");
        const QString items = QStringLiteral("<items node='urn:xmpp:avatar:metadata'><item id='x'>"
                                             "<metadata xmlns='%2'>%1</metadata></item></items>");
        const QString metadata = QStringLiteral("urn:xmpp:avatar:metadata");
        const QStringList shapes {
            event.arg(items.arg(QStringLiteral("%1"), metadata)),
            event.arg(QStringLiteral("<items node='urn:xmpp:mood'/>")) + event.arg(items.arg(QStringLiteral("%1"), metadata)),
            event.arg(QStringLiteral("<items node='urn:xmpp:mood'/>")
                      + items.arg(QStringLiteral("%1"), metadata)
                            .replace(QStringLiteral("<items "), QStringLiteral("<purge "))
                            .replace(QStringLiteral("</items>"), QStringLiteral("</purge>"))),
            event.arg(items.arg(QStringLiteral("%1"), QString())),
            event.arg(items.arg(QStringLiteral("%1"), QStringLiteral("urn:example:other"))),
        };
        int sent = 0;
        for (const QString& shape : shapes) {
            for (const QString& address : { QStringLiteral("http://127.0.0.1:%1/a.png").arg(web.serverPort()),
                                            QStringLiteral("https://127.0.0.1:%1/a.png").arg(web.serverPort()),
                                            QStringLiteral("http://[::1]:%1/a.png").arg(port6) }) {
                QVERIFY(peer.stanza(announcement(shape, QStringLiteral("a%1").arg(++sent, 4, 10, QLatin1Char('0')),
                                                 address)));
            }
        }
        // Each announcement went through the stanza filter, which said so.
        QElapsedTimer clock;
        clock.start();
        while (NyTest::readFile(traceFile()).count("NyPurpleStanzaFilter - an avatar's address dropped\n") < sent
               && program.state() == QProcess::Running && clock.elapsed() < timeout) {
            program.waitForReadyRead(100);
            out += program.readAll();
        }
        QCOMPARE(int(NyTest::readFile(traceFile()).count("NyPurpleStanzaFilter - an avatar's address dropped\n")),
                 sent);
        QTest::qWait(1000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!web.hasPendingConnections());
        QVERIFY(!web6.hasPendingConnections());
        QVERIFY(!NyTest::readFile(traceFile()).contains("NyPurpleFetchGuard - "));

        QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY(program.waitForFinished(15000));
        out += program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, out.constData());
        const QByteArray trace = NyTest::readFile(traceFile());
        QVERIFY(trace.contains("NyServiceInterpreter - Disconnect\n"));
        QVERIFY(trace.endsWith("End\n"));
        for (const char* file : { "accounts.xml", "blist.xml" })
            QVERIFY2(!QFile::exists(appDir + QStringLiteral("/nyData/nyPurple/user/") + QLatin1String(file)), file);
    }
};

NY_TEST_MAIN(tst_NyPurpleFetchGuardProcess)
#include "tst_NyPurpleFetchGuardProcess.moc"
