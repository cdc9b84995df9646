/*
 * Tests NyVectorMap as an ordered list of pointer pairs. Repeated keys are kept as separate pairs,
 * and lookups answer from the first matching pair. Unknown or out-of-range queries return nullptr
 * instead of failing. The last test checks that clearing or destroying the map leaves the stored
 * objects alive.
 */
#include "NyTestSupport.h"

#include "widgets/hosts/NyVectorMap.h"

#include <QTest>

// The pointer dictionary: repeated keys, lookups both ways, bounds.
class tst_NyVectorMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repeatedKeyKeepsFirstValue()
    {
        QObject a, b, x, y;
        NyVectorMap map;
        // A second insert with key a adds a pair instead of replacing one, so value(&a) gives x
        // while key(&y) still finds a.
        map.insert(&a, &x);
        map.insert(&a, &y);
        map.insert(&b, nullptr);

        QCOMPARE(map.value(&a), &x);
        QCOMPARE(map.key(&y), &a);
        QCOMPARE(map.value(&b), nullptr);

        // Removing takes the first pair only: the second one answers now.
        map.remove(&a);
        // Three pairs minus the removed first one leaves two, with (a, y) now at position 0.
        QCOMPARE(map.count(), 2);
        QCOMPARE(map.value(&a), &y);
        QCOMPARE(map.keyAt(0), &a);
        QCOMPARE(map.keyAt(1), &b);
    }

    void missingAndOutOfRange()
    {
        QObject a, x, stranger;
        NyVectorMap map;
        map.insert(&a, &x);

        QCOMPARE(map.value(&stranger), nullptr);
        QCOMPARE(map.key(&stranger), nullptr);
        QCOMPARE(map.keyAt(-1), nullptr);
        QCOMPARE(map.keyAt(map.count()), nullptr);
        map.remove(&stranger);
        QCOMPARE(map.count(), 1);
    }

    void clearOwnsNothing()
    {
        // A QPointer turns null if its object is deleted, so these checks would catch the map
        // deleting a key or value.
        QPointer<QObject> key = new QObject;
        QPointer<QObject> value = new QObject;
        {
            NyVectorMap map;
            map.insert(key, value);
            map.clear();
            QCOMPARE(map.count(), 0);
            QCOMPARE(map.keyAt(0), nullptr);
            map.insert(key, value);
        }
        QVERIFY(key);
        QVERIFY(value);
        delete key;
        delete value;
    }
};

NY_TEST_MAIN(tst_NyVectorMap)
#include "tst_NyVectorMap.moc"
