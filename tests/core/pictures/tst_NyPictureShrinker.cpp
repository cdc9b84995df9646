#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"

#include "core/pictures/NyPictureDecoder.h"
#include "core/pictures/NyPictureShrinker.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

// Pictures from the network reach their one small copy through a worker:
// the outcome comes back as a signal in the asking thread, the copy lies in
// the folder within its limits, and an owner that lets go leaves no file.
class tst_NyPictureShrinker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What must decode does so on a loaded machine too: the refusals here
    // come from the checks, and the time limit has its own test.
    void initTestCase() { NyPictureDecoder::timeLimitMs = 60000; }

    void init() { QDir(QStringLiteral("copies")).removeRecursively(); }

    void copies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("flat 2048 PNG") << NyPictureTest::crafted("flat-2048.png") << QSize(96, 96);
        QTest::newRow("animated GIF") << NyPictureTest::crafted("frames-2048.gif") << QSize(96, 96);
        QTest::newRow("10,686 scans") << NyPictureTest::crafted("scans-10686.jpg") << QSize(0, 0);
    }

    void copies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        NyPictureShrinker shrinker(QStringLiteral("copies"), 96, 1 << 20, 0, false);
        QSignalSpy shrunk(&shrinker, &NyPictureShrinker::shrunk);
        QVERIFY(shrinker.shrink(QStringLiteral("dave"), QString(), bytes));
        QVERIFY(shrunk.wait(10000));
        QCOMPARE(shrunk.first().at(0).toString(), QStringLiteral("dave"));
        const QString copy = shrunk.first().at(1).toString();
        QCOMPARE(QImage(copy).size(), size);
        QCOMPARE(shrinker.copyOf(QStringLiteral("dave")), copy);
        QCOMPARE(QDir(QStringLiteral("copies")).entryList(QDir::Files).size(), size.isEmpty() ? 0 : 1);
        if (!size.isEmpty())
            QVERIFY(copy.startsWith(QStringLiteral("copies/")));
    }

    // A member who left while its picture was decoded leaves nothing behind.
    void anOwnerThatLetGoLeavesNoFile()
    {
        NyPictureShrinker shrinker(QStringLiteral("copies"), 96, 1 << 20, 0, false);
        QSignalSpy shrunk(&shrinker, &NyPictureShrinker::shrunk);
        QVERIFY(shrinker.shrink(QStringLiteral("gone"), QString(), NyPictureTest::crafted("flat-2048.png")));
        QVERIFY(shrinker.shrink(QStringLiteral("stays"), QString(), NyPictureTest::crafted("flat-2048.gif")));
        shrinker.release(QStringLiteral("gone"));
        QTRY_COMPARE_WITH_TIMEOUT(shrinker.waitingCount(), 0, 10000);
        QCOMPARE(shrunk.size(), 1);
        QCOMPARE(shrunk.first().at(0).toString(), QStringLiteral("stays"));
        QCOMPARE(QDir(QStringLiteral("copies")).entryList(QDir::Files).size(), 1);
    }

    // The queue holds so many pictures, and a newer one of an owner takes
    // its older one's place.
    void theQueueIsBounded()
    {
        NyPictureShrinker shrinker(QStringLiteral("copies"), 96, 1 << 20, 0, false);
        const QByteArray picture = NyPictureTest::crafted("flat-2048.png");
        for (int i = 0; i < 3; ++i)
            QVERIFY(shrinker.shrink(QStringLiteral("same"), QString(), picture));
        QVERIFY(shrinker.waitingCount() <= 2);
        int accepted = 0;
        for (int i = 0; i < NyPictureShrinker::maxWaiting + 10; ++i)
            accepted += shrinker.shrink(QString::number(i), QString(), picture) ? 1 : 0;
        QVERIFY(accepted < NyPictureShrinker::maxWaiting + 10);
        QVERIFY(shrinker.waitingCount() <= NyPictureShrinker::maxWaiting + 1);
    }
};

NY_TEST_MAIN(tst_NyPictureShrinker)
#include "tst_NyPictureShrinker.moc"
