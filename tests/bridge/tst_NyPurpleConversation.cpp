/*
 * Checks, row by row, how NyPurpleApi::messageTypeFromFlags sorts libpurple message flags into the
 * bridge's message kinds, calling the static function directly, so no library thread or account is
 * needed.
 */
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"

#include <QTest>

// How the bridge names what libpurple reports of a conversation.
class tst_NyPurpleConversation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageKindFromFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<convMessageType>("kind");
        QTest::newRow("sent") << int(PURPLE_MESSAGE_SEND) << CONV_MESSAGE_SENT;
        // The system flag outweighs the sent flag: a message flagged as both is reported as a
        // system message.
        QTest::newRow("sent and system") << int(PURPLE_MESSAGE_SEND | PURPLE_MESSAGE_SYSTEM) << CONV_MESSAGE_SYSTEM;
        QTest::newRow("system") << int(PURPLE_MESSAGE_SYSTEM) << CONV_MESSAGE_SYSTEM;
        QTest::newRow("received") << int(PURPLE_MESSAGE_RECV) << CONV_MESSAGE_RECEIVED;
        QTest::newRow("automatic answer") << int(PURPLE_MESSAGE_RECV | PURPLE_MESSAGE_AUTO_RESP) << CONV_MESSAGE_RECEIVED;
        // An error message is reported as a system message, not as one received.
        QTest::newRow("error") << int(PURPLE_MESSAGE_ERROR) << CONV_MESSAGE_SYSTEM;
        // With no flag at all, the message falls back to the received kind.
        QTest::newRow("no flag") << 0 << CONV_MESSAGE_RECEIVED;
    }

    void messageKindFromFlags()
    {
        QFETCH(int, flags);
        QFETCH(convMessageType, kind);
        QCOMPARE(NyPurpleApi::messageTypeFromFlags(PurpleMessageFlags(flags)), kind);
    }
};

NY_TEST_MAIN(tst_NyPurpleConversation)
#include "tst_NyPurpleConversation.moc"
