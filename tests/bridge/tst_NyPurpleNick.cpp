// NY_NEEDS_XMPP: an account's nick reaches the prosody fixture, where another client reads it.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "services/OrvaneManager.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString victor = QStringLiteral("victor");
const QString victorLogin = QStringLiteral("victor@localhost");
const QString victorPassword = QStringLiteral("victorpw");

// An account that, like the program's own, sends its presence the moment
// the library reports it connected.
class PresentingAccount : public NyBridgeTest::RecordingAccount
{
public:
    PresentingAccount(const QString& nick)
        : RecordingAccount(OrvaneManager::instance(), victorLogin, victorPassword)
        , nick(nick)
    {
    }
    void OnAccountConnected(QString text) override
    {
        RecordingAccount::OnAccountConnected(text);
        OrvaneManager::instance()->UpdateAccount(getAccountId(), nick, Online, QString(), QString());
    }
    QString nick;
};

// Runs the vCard client of the fixture; its output lines.
QStringList vcard(const QStringList& arguments)
{
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
                 QStringList { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/vcard.py") } + arguments
                     + QStringList { QString::number(NyTest::xmppPort()) });
    if (!client.waitForFinished(60000))
        return { QStringLiteral("TIMEOUT") };
    return QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fields of the account's vCard as a contact (alice) reads them.
QString field(const QString& name)
{
    const QStringList lines = vcard({ QStringLiteral("get"), QStringLiteral("pnalice@localhost"),
                                      QStringLiteral("pnalicepw"), victorLogin });
    for (const QString& line : lines)
        if (line.startsWith(name + QLatin1Char('\t')))
            return line.mid(name.size() + 1);
    return QStringLiteral("<none: %1>").arg(lines.join(QLatin1Char('|')));
}

}

class tst_NyPurpleNick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("pnalice")));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(victor, victorPassword));
        NyBridgeTest::startLibrary();
    }

    // The library thread ends before the process does: it writes its files
    // into the working folder, which goes at exit.
    void cleanupTestCase()
    {
        NyBridgeTest::stopLibrary();
    }

    // The nick sent with the presence becomes the NICKNAME of the account's
    // vCard, as typed, markup signs included; what else the vCard held (a
    // full name set by another client) stays; a later nick replaces it.
    void nickReachesTheAccountsVCard()
    {
        QCOMPARE(vcard({ QStringLiteral("set"), victorLogin, victorPassword, QStringLiteral("Victor Example"),
                         QStringLiteral("Vic") })
                     .value(0),
                 QStringLiteral("DONE"));
        QCOMPARE(field(QStringLiteral("NICKNAME")), QStringLiteral("Vic"));

        const QString nick = QStringLiteral("Victor <the> builder & co");
        PresentingAccount account(nick);
        OrvaneManager* manager = OrvaneManager::instance();
        manager->AddService(account);
        NyBridgeTest::useFixtureServer(account.getAccountId(), NyTest::xmppPort());
        manager->ConnectAccount(account.getAccountId());
        QTRY_VERIFY2_WITH_TIMEOUT(account.events.contains(QStringLiteral("connected()")), qPrintable(account.events.join(QLatin1Char(' '))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("NICKNAME")), nick, 15000);
        QCOMPARE(field(QStringLiteral("FN")), QStringLiteral("Victor Example"));

        manager->UpdateAccount(account.getAccountId(), QStringLiteral("Vicky"), Away, QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("NICKNAME")), QStringLiteral("Vicky"), 15000);
        QCOMPARE(field(QStringLiteral("FN")), QStringLiteral("Victor Example"));

        manager->DisconnectAccount(account.getAccountId());
        QTRY_VERIFY_WITH_TIMEOUT(account.events.contains(QStringLiteral("disconnected")), 10000);
        manager->RemoveService(account);
    }
};

NY_TEST_MAIN(tst_NyPurpleNick)
#include "tst_NyPurpleNick.moc"
