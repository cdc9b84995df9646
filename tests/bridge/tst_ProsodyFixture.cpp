// NY_NEEDS_XMPP: runs against the prosody fixture on loopback.
#include "NyTestSupport.h"

#include <QTcpSocket>
#include <QtTest>

// Proves the test server: a plain client stream logs a fixture user in with
// SASL PLAIN, and a wrong password is refused.
class tst_ProsodyFixture : public QObject
{
    Q_OBJECT

private:
    // Reads until the text shows up or the time runs out; returns what was read.
    static QByteArray readUntil(QTcpSocket& socket, const QByteArray& marker, int timeoutMs = 5000)
    {
        QByteArray data;
        QElapsedTimer clock;
        clock.start();
        // Waits in 100 ms slices so the overall timeout is checked between waits. If the marker
        // never comes, it returns whatever did arrive, and the caller's check reports that text.
        while (!data.contains(marker) && clock.elapsed() < timeoutMs) {
            if (socket.waitForReadyRead(100))
                data += socket.readAll();
        }
        return data;
    }

private Q_SLOTS:
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("alice with her password") << "alice" << "alicepw" << true;
        QTest::newRow("bob with a wrong password") << "bob" << "nope" << false;
        QTest::newRow("unknown user") << "zed" << "zedpw" << false;
    }

    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);

        QTcpSocket socket;
        // The port comes from the test support and is narrowed to quint16 for connectToHost.
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(NyTest::xmppPort()));
        QVERIFY2(socket.waitForConnected(3000), "the fixture's server is not listening");
        socket.write("<?xml version='1.0'?><stream:stream to='localhost' xmlns='jabber:client' "
                     "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>");
        // The offered mechanisms must be read before authenticating. The raw features text doubles
        // as the failure message, so a missing PLAIN shows what the server offered.
        const QByteArray features = readUntil(socket, "</stream:features>");
        QVERIFY2(features.contains("PLAIN"), features.constData());

        // A SASL PLAIN message is an empty authorization identity, a NUL, the user, a NUL and the
        // password. For example, "alice"/"alicepw" becomes "\0alice\0alicepw" before base64.
        const QByteArray credentials = QByteArray(1, '\0') + user.toUtf8() + QByteArray(1, '\0') + password.toUtf8();
        socket.write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" + credentials.toBase64() + "</auth>");
        // Waits for the answer this row expects. If the other answer comes instead, readUntil runs
        // to its timeout and returns it, and the QCOMPARE on the next line fails.
        const QByteArray answer = readUntil(socket, accepted ? "<success" : "<failure");
        QCOMPARE(answer.contains("<success"), accepted);
        // The stream is closed and flushed so the server sees an orderly end before the socket is
        // destroyed.
        socket.write("</stream:stream>");
        socket.waitForBytesWritten(1000);
    }

    void secureHostCertificateIsThere()
    {
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // Only the certificate file's existence is checked, not its contents.
        QVERIFY(QFile::exists(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt")));
    }
};

NY_TEST_MAIN(tst_ProsodyFixture)
#include "tst_ProsodyFixture.moc"
