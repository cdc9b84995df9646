/*
 * Checks NyConnect::text, which connects by SIGNAL and SLOT texts and returns whether it
 * succeeded. A failed connection must produce a warning that starts with the program-error prefix
 * and names the member it could not find, and that warning comes after Qt's own connect warning.
 * Emitting the signal afterwards must reach no slot.
 */
#include "NyTestSupport.h"

#include "core/NyConnect.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// A minimal sender with a single int signal for the connection under test.
class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void changed(int value);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    // Every value delivered to onChanged, in order; an empty list means no connection fired.
    QList<int> values;
public Q_SLOTS:
    void onChanged(int value) { values.append(value); }
};

}

// Connections made from signature texts: a text that matches connects, one
// that does not is reported as a program error in every build, not only in
// a trace or a debug assertion.
class tst_NyConnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchingTextsConnect()
    {
        Sender sender;
        Receiver receiver;
        QVERIFY(NyConnect::text(&sender, SIGNAL(changed(int)), &receiver, SLOT(onChanged(int))));
        Q_EMIT sender.changed(7);
        QCOMPARE(receiver.values, QList<int> { 7 });
    }

    void aTextThatDoesNotMatchIsReported_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("named");
        // named is the text the report must hold after "cannot connect". A misspelt slot or signal
        // is named with its class, and a wrong argument list is named by its signature alone.
        QTest::newRow("misspelt slot") << QByteArray(SIGNAL(changed(int))) << QByteArray(SLOT(onChange(int)))
                                       << QStringLiteral("Receiver::onChange(int)");
        QTest::newRow("slot of other arguments") << QByteArray(SIGNAL(changed(int)))
                                                 << QByteArray(SLOT(onChanged(QString))) << QStringLiteral("onChanged(QString)");
        QTest::newRow("misspelt signal") << QByteArray(SIGNAL(chanegd(int))) << QByteArray(SLOT(onChanged(int)))
                                         << QStringLiteral("Sender::chanegd(int)");
    }

    void aTextThatDoesNotMatchIsReported()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, slot);
        QFETCH(QString, named);
        Sender sender;
        Receiver receiver;
        // Qt's own warning, then the program's report.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QObject::connect: ")));
        // ignoreMessage expects these messages in this order and fails the test if either one is
        // missing. The name is escaped because its parentheses would otherwise be read as a
        // regular-expression group.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Nyvora program error: NyConnect - cannot connect .*")
                                                + QRegularExpression::escape(named)));
        QVERIFY(!NyConnect::text(&sender, signal.constData(), &receiver, slot.constData()));
        // Emitting after the failure shows that no connection was left behind.
        Q_EMIT sender.changed(1);
        QVERIFY(receiver.values.isEmpty());
    }
};

NY_TEST_MAIN(tst_NyConnect)
#include "tst_NyConnect.moc"
