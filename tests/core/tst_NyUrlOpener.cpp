/*
 * Tests that NyUrlOpener lets through only http and https addresses with a host and mailto
 * addresses with an address, and refuses every other URL. initTestCase makes a recorder the
 * QDesktopServices handler for every scheme the rows use, so nothing really opens, and
 * cleanupTestCase removes those handlers. One test replaces the opener with setOpener, and cleanup
 * sets an empty function back, so the next test reaches the desktop handlers again.
 */
#include "NyTestSupport.h"

#include "core/NyUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <QTest>

namespace {

// Stands in for the desktop's own handlers, so that nothing really opens.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// Refused schemes are on the list too, so any URL handed to QDesktopServices ends up in
// desktop.opened.
const char* const desktopSchemes[] = { "http", "https", "mailto", "file", "ftp", "javascript", "data", "xmpp" };

}

class tst_NyUrlOpener : public QObject
{
    Q_OBJECT

    DesktopRecorder desktop;
    QList<QUrl> recorded;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* scheme : desktopSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }

    void cleanupTestCase()
    {
        for (const char* scheme : desktopSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void init()
    {
        desktop.opened.clear();
        recorded.clear();
    }

    void cleanup() { NyUrlOpener::setOpener({}); }

    void onlyWebAndMailAddressesLeave_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.org/about" << true;
        QTest::newRow("https") << "https://example.org/team?x=1#top" << true;
        // Capital letters in the scheme do not stop the address from opening.
        QTest::newRow("scheme in capitals") << "HTTPS://example.org/" << true;
        QTest::newRow("mail") << "mailto:bugs@example.org" << true;
        // An http address with an empty host is refused.
        QTest::newRow("web without host") << "http:///etc/passwd" << false;
        QTest::newRow("mail without address") << "mailto:" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("ftp") << "ftp://example.org/file" << false;
        QTest::newRow("xmpp") << "xmpp:someone@example.org?message" << false;
        // A string with no scheme parses as a relative URL and is refused.
        QTest::newRow("relative path") << "www.example.org" << false;
        QTest::newRow("command-line option") << "--help" << false;
        QTest::newRow("shell text") << "; rm -rf ~" << false;
        QTest::newRow("empty") << "" << false;
    }

    // The recorder put in place of the desktop sees exactly the openable
    // addresses, once each, and refusals say so.
    void onlyWebAndMailAddressesLeave()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        NyUrlOpener::setOpener([this](const QUrl& url) {
            recorded.append(url);
            return true;
        });
        const QUrl url(address);
        QCOMPARE(NyUrlOpener::isOpenable(url), opened);
        QCOMPARE(NyUrlOpener::open(url), opened);
        // The replacement runs exactly once for an allowed address and never for a refused one,
        // and the desktop is never reached.
        QCOMPARE(recorded.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(recorded.first(), url);
        QVERIFY(desktop.opened.isEmpty());
    }

    // Without a replacement an openable address goes to the desktop's
    // opener and a refused one goes nowhere.
    void theDesktopOpensWhatIsAllowed()
    {
        QVERIFY(NyUrlOpener::open(QUrl(QStringLiteral("https://example.org/"))));
        QVERIFY(!NyUrlOpener::open(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!NyUrlOpener::open(QUrl(QStringLiteral("javascript:alert(1)"))));
        // Of the three addresses, only the https one reaches the desktop handler.
        QCOMPARE(desktop.opened, QList<QUrl>{ QUrl(QStringLiteral("https://example.org/")) });
    }
};

NY_TEST_MAIN(tst_NyUrlOpener)
#include "tst_NyUrlOpener.moc"
