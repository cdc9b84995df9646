/*
 * Checks NyStyle's random bubble colours by scripting NyRandom's source. A fixed number picks the
 * palette entry at number % 21, and a queue of numbers gives colours in order. With no script, the
 * system generator reaches all 21 colours. cleanup resets the source after each test so no script
 * leaks into the next.
 */
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "core/NyRandom.h"
#include "look/NyStyle.h"

#include <QTest>

// The random source can be scripted, and the bubble colours handed out to new
// conversation partners then come out as the script says.
class tst_NyRandom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The log is switched off so these tests write no log file.
        NyLog::instance()->enabled = false;
        // init fills the palette that getRandomColor and the last data row read.
        NyStyle::instance()->init();
    }

    void cleanup() { NyRandom::setSource({}); }

    void scriptedColours_data()
    {
        QTest::addColumn<quint32>("drawn");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("0, the default white") << 0u << QColor(255, 255, 255);
        QTest::newRow("1, aqua blue") << 1u << QColor(58, 177, 222);
        QTest::newRow("20, gray") << 20u << QColor(191, 191, 191);
        // 21 % 21 = 0, so the index wraps back to white; likewise 38 % 21 = 17.
        QTest::newRow("21 wraps to white") << 21u << QColor(255, 255, 255);
        QTest::newRow("38, blue") << 38u << QColor(0, 153, 255);
        // 4294967295 % 21 = 3; the expected colour is read from the palette rather than written
        // out.
        QTest::newRow("largest number") << 0xffffffffu << NyStyle::instance()->palette.at(int(0xffffffffu % 21u));
    }

    void scriptedColours()
    {
        QFETCH(quint32, drawn);
        QFETCH(QColor, colour);
        NyRandom::setSource([drawn] { return drawn; });
        QCOMPARE(NyStyle::instance()->getRandomColor(), colour);
    }

    void scriptRunsInOrder()
    {
        QVector<quint32> script { 5, 6, 0 };
        // takeFirst consumes one number per call, so an empty script afterwards proves exactly
        // three draws.
        NyRandom::setSource([&script] { return script.takeFirst(); });
        QCOMPARE(NyStyle::instance()->getRandomColor(), QColor(255, 100, 80));
        QCOMPARE(NyStyle::instance()->getRandomColor(), QColor(255, 123, 4));
        QCOMPARE(NyStyle::instance()->getRandomColor(), QColor(255, 255, 255));
        QVERIFY(script.isEmpty());
    }

    void systemSourceCoversThePalette()
    {
        // Back on Qt's generator every colour comes out sooner or later.
        QSet<QRgb> seen;
        // The 2000-draw cap only ends the loop if some colour never appears.
        for (int i = 0; i < 2000 && seen.size() < 21; ++i)
            seen.insert(NyStyle::instance()->getRandomColor().rgb());
        QCOMPARE(seen.size(), 21);
    }

    void bounded()
    {
        NyRandom::setSource([] { return 17u; });
        // 17 % 5 = 2; a zero or negative bound gives 0.
        QCOMPARE(NyRandom::bounded(5), 2);
        QCOMPARE(NyRandom::bounded(0), 0);
        QCOMPARE(NyRandom::bounded(-3), 0);
    }
};

NY_TEST_MAIN(tst_NyRandom)
#include "tst_NyRandom.moc"
