#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"

#include <QtTest>

// What a room member's details text says of its status and message, as
// libpurple writes it: "<b>Status</b>: Away: message<br />".
class tst_NyPurpleChatDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusAndMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no status") << "<b>Nick:</b> dave" << int(Online) << "";
        QTest::newRow("online") << "<b>Status</b>: Available<br />" << int(Online) << "";
        QTest::newRow("away with message") << "<b>Status</b>: Away: out for lunch<br />" << int(Away)
                                           << "out for lunch";
        QTest::newRow("away alone") << "<b>Status</b>: Away<br /><b>Nick:</b> x" << int(Away) << "";
        QTest::newRow("extended away") << "Status: Extended Away" << int(Away) << "";
        QTest::newRow("do not disturb") << "Status: Do Not Disturb: busy" << int(Busy) << "busy";
        QTest::newRow("status at the end") << "Status:" << int(Online) << "";
        QTest::newRow("message at the end") << "Status: Away:   " << int(Away) << "";
        QTest::newRow("non-ASCII message") << "Status: Away: café ☕<br />" << int(Away) << "café ☕";
    }

    void statusAndMessage()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, message);
        QCOMPARE(int(NyPurpleApi::notify_getStatus(text)), status);
        QCOMPARE(NyPurpleApi::notify_getStatusString(text), message);
    }
};

NY_TEST_MAIN(tst_NyPurpleChatDetails)
#include "tst_NyPurpleChatDetails.moc"
