/*
 * Tests the NySingleton base: instance() makes one shared object on its first call, kill() deletes
 * it so the next instance() builds a fresh one, and exists() reports whether one is live.
 * liveCount counts constructions minus destructions, which shows that each kill really deletes the
 * object.
 */
#include "NyTestSupport.h"

#include "core/NySingleton.h"

#include <QTest>

namespace {

int liveCount = 0;

class Counted : public QObject, public NySingleton<Counted>
{
public:
    Counted() { ++liveCount; }
    ~Counted() override { --liveCount; }
    int value = 0;
};

// instance() is never called on this type, so its kill covers the case where no object exists.
class NeverMade : public NySingleton<NeverMade>
{
};

}

class tst_NySingleton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void instanceIsSharedUntilKilled()
    {
        Counted* first = Counted::instance();
        first->value = 7;
        QCOMPARE(Counted::instance(), first);
        QCOMPARE(liveCount, 1);

        Counted::kill();
        QCOMPARE(liveCount, 0);
        QVERIFY(!Counted::exists());

        // A fresh object, not the old state.
        QCOMPARE(Counted::instance()->value, 0);
        QCOMPARE(liveCount, 1);
        Counted::kill();
    }

    void killWithoutInstanceDoesNothing()
    {
        NeverMade::kill();
        QVERIFY(!NeverMade::exists());
        Counted::kill();
        Counted::kill();
        QCOMPARE(liveCount, 0);
    }
};

NY_TEST_MAIN(tst_NySingleton)
#include "tst_NySingleton.moc"
