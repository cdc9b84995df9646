/*
 * Tests the global controller's shared 10 ms tick and its bounded cache of text documents.
 * TickReceiver counts calls into its two slots. The tests register it with a slot signature
 * string, drive the tick by hand with advance, and check which slots ran. The cache tests use
 * addresses inside a byte array as row keys, fetch documents with getTextDocument, and watch
 * deletions through QPointer. The controller is one shared instance, so cleanup empties the cache
 * after each test, and each test unregisters its own receivers before it ends.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTest>

#include <cstdio>
#include <unistd.h>

class NyBaseItem;

// An animated widget joining the global tick by slot name.
class TickReceiver : public QObject
{
    Q_OBJECT
public:
    int timed = 0;
    int bare = 0;
    // Both stay -1 until onUpdateOpacity runs, so a value of -1 means the timed slot was never
    // called.
    int lastElapsed = -1;
    float factorSeen = -1;

public Q_SLOTS:
    void onUpdateOpacity(int elapsedMs)
    {
        ++timed;
        lastElapsed = elapsedMs;
        // The factor is read during the delivery, so the test sees the value the tick has set for
        // this call.
        factorSeen = NyGlobalController::instance()->tick.tickFactor;
    }
    void onUpdateRange() { ++bare; }
};

// The global 10 ms tick that animations join and leave by slot name, and the
// bounded cache of the message rows' text documents.
class tst_NyGlobalTickCache : public QObject
{
    Q_OBJECT

private:
    // Set once in initTestCase; every test works on the same singleton.
    NyGlobalController* controller = nullptr;
    // Row pointers are only keys to the cache: never followed.
    char rows[300] = {};

    // Each index from 0 to 299 gives a distinct address inside rows, which is enough for the 251
    // keys the eviction test needs.
    NyBaseItem* row(int i) { return reinterpret_cast<NyBaseItem*>(&rows[i]); }

    // What the program prints on standard output while it runs.
    class StdoutCapture
    {
    public:
        // Buffered output is flushed first, so text printed before the capture still goes to the
        // real standard output.
        StdoutCapture()
        {
            file.open();
            fflush(stdout);
            saved = dup(STDOUT_FILENO);
            dup2(file.handle(), STDOUT_FILENO);
        }
        // Call this once: it flushes, puts the saved descriptor back on standard output, then
        // rewinds the file and reads everything captured.
        QString finish()
        {
            fflush(stdout);
            dup2(saved, STDOUT_FILENO);
            close(saved);
            file.seek(0);
            return QString::fromLocal8Bit(file.readAll());
        }

    private:
        QTemporaryFile file;
        int saved = -1;
    };

private Q_SLOTS:
    void initTestCase() { controller = NyGlobalController::instance(); }

    // Every cache test counts documents from an empty cache; without this, the 250 documents from
    // one test would change the next test's counts.
    void cleanup() { controller->clearTextDocuments(); }

    void theTickRunsEveryTenMilliseconds()
    {
        QVERIFY(controller->tick.isActive());
        QCOMPARE(controller->tick.interval, 10);
        QSignalSpy spy(&controller->tick, &NyTimer::timeout);
        // Only the real timer is checked here: at least one timeout must arrive within a second.
        QVERIFY(spy.wait(1000));
    }

    void receiversJoinBySlotText()
    {
        TickReceiver receiver;
        // The leading 1 is the marker that Qt's SLOT macro puts before a slot signature.
        controller->registerTimer(&receiver, QStringLiteral("1onUpdateOpacity(int)"));
        // One manual tick with 15 ms elapsed, which is passed on as elapsedMs.
        controller->tick.advance(15);
        QCOMPARE(receiver.timed, 1);
        QCOMPARE(receiver.lastElapsed, 15);
        // The tick has run before: at least this tick's whole interval is counted.
        QVERIFY(receiver.factorSeen >= 1);

        // A slot without the elapsed time is accepted too.
        TickReceiver bare;
        controller->registerTimer(&bare, QStringLiteral("1onUpdateRange()"));
        // A single advance reaches both receivers: receiver.timed goes from 1 to 2 and bare.bare
        // from 0 to 1.
        controller->tick.advance(10);
        QCOMPARE(bare.bare, 1);
        QCOMPARE(receiver.timed, 2);
        controller->unregisterTimer(&receiver);
        controller->unregisterTimer(&bare);
    }

    void registeringAgainReplacesTheEarlierSlot()
    {
        TickReceiver receiver;
        controller->registerTimer(&receiver, QStringLiteral("1onUpdateOpacity(int)"));
        // Registering the same slot twice still gives only one call per tick, and the earlier
        // timed slot no longer runs.
        controller->registerTimer(&receiver, QStringLiteral("1onUpdateRange()"));
        controller->registerTimer(&receiver, QStringLiteral("1onUpdateRange()"));
        controller->tick.advance(10);
        QCOMPARE(receiver.timed, 0);
        QCOMPARE(receiver.bare, 1);
        controller->unregisterTimer(&receiver);
    }

    void unregisteredReceiversHearNothing()
    {
        TickReceiver receiver;
        controller->registerTimer(&receiver, QStringLiteral("1onUpdateOpacity(int)"));
        controller->unregisterTimer(&receiver);
        controller->tick.advance(10);
        QCOMPARE(receiver.timed, 0);

        TickReceiver stranger;
        // Unregistering a receiver that was never registered, or null, must have no effect.
        controller->unregisterTimer(&stranger);
        controller->unregisterTimer(nullptr);
        controller->tick.advance(10);
        QCOMPARE(stranger.timed, 0);
    }

    void deletedReceiversLeaveTheTick()
    {
        auto* receiver = new TickReceiver;
        controller->registerTimer(receiver, QStringLiteral("1onUpdateOpacity(int)"));
        // The receiver is deleted without being unregistered first.
        delete receiver;
        // Reaching the end without a crash is the test.
        controller->tick.advance(10);
    }

    void askingTwiceGivesTheSameDocument()
    {
        bool created = false;
        StdoutCapture output;
        QTextDocument* first = controller->getTextDocument(row(0), &created);
        const bool firstCreated = created;
        created = false;
        QTextDocument* second = controller->getTextDocument(row(0), &created);
        const QString printed = output.finish();
        QVERIFY(first);
        QVERIFY(firstCreated);
        QCOMPARE(second, first);
        QVERIFY(!created);
        // A new document is no news for the terminal.
        QCOMPARE(printed, QString());
        // The document has no QObject parent, so only the cache decides when it is deleted; the
        // QPointer checks below rely on this.
        QVERIFY(!first->parent());
    }

    void the251stDocumentEvictsTheLeastRecentlyUsed()
    {
        QCOMPARE(controller->documentCache.maxCost(), 250);
        QVector<QPointer<QTextDocument>> documents;
        for (int i = 0; i < 250; ++i) {
            bool created = false;
            documents.append(controller->getTextDocument(row(i), &created));
            QVERIFY(created);
        }
        QCOMPARE(controller->documentCache.count(), 250);
        // Row 0 was used last: row 1 is now the least recently used.
        bool created = false;
        // Touching row 0 makes it the most recent entry; the order from oldest becomes 1, 2, …,
        // 249, 0.
        QCOMPARE(controller->getTextDocument(row(0), &created), documents.at(0).data());
        QVERIFY(!created);

        // The 251st key goes over the cost of 250, so row 1, the oldest entry, is deleted.
        controller->getTextDocument(row(250), &created);
        QVERIFY(created);
        QCOMPARE(controller->documentCache.count(), 250);
        QVERIFY2(documents.at(1).isNull(), "the evicted document was not deleted");
        QVERIFY(!documents.at(0).isNull());
        QVERIFY(!documents.at(2).isNull());

        created = false;
        StdoutCapture output;
        // Row 1 comes back as a new document, which pushes out row 2, now the oldest entry.
        QTextDocument* again = controller->getTextDocument(row(1), &created);
        const QString printed = output.finish();
        QVERIFY(again);
        QVERIFY(created);
        QCOMPARE(printed, QString());
        QVERIFY(documents.at(2).isNull());
    }

    void removingTwiceIsHarmless()
    {
        bool created = false;
        QPointer<QTextDocument> document = controller->getTextDocument(row(5), &created);
        // Removing a row deletes its document as well as the cache entry.
        controller->removeTextDocument(row(5));
        QVERIFY(document.isNull());
        controller->removeTextDocument(row(5));
        controller->removeTextDocument(row(6));
        QCOMPARE(controller->documentCache.count(), 0);
    }

    void clearingDeletesEveryDocument()
    {
        QVector<QPointer<QTextDocument>> documents;
        for (int i = 0; i < 10; ++i) {
            bool created = false;
            documents.append(controller->getTextDocument(row(i), &created));
        }
        controller->clearTextDocuments();
        QCOMPARE(controller->documentCache.count(), 0);
        for (const QPointer<QTextDocument>& document : documents)
            QVERIFY(document.isNull());
    }

    void cloneReplacesTheCachedDocument()
    {
        bool created = false;
        QPointer<QTextDocument> original = controller->getTextDocument(row(7), &created);
        original->setHtml(QStringLiteral("<b>hello</b> there"));
        // The clone copies the content, takes over the row's entry, and the original document is
        // deleted.
        QTextDocument* copy = controller->cloneTextDocument(row(7));
        QVERIFY(copy);
        QVERIFY(copy != original.data());
        QVERIFY(!copy->parent());
        QCOMPARE(copy->toPlainText(), QStringLiteral("hello there"));
        QVERIFY(original.isNull());
        created = false;
        QCOMPARE(controller->getTextDocument(row(7), &created), copy);
        QVERIFY(!created);
        QCOMPARE(controller->documentCache.count(), 1);
    }

    void cloningInAFullCacheEvictsNoOtherRow()
    {
        QVector<QPointer<QTextDocument>> documents;
        for (int i = 0; i < 250; ++i) {
            bool created = false;
            documents.append(controller->getTextDocument(row(i), &created));
        }
        // Row 100 is replaced in its own entry, so the full cache keeps 250 entries and no other
        // row is evicted.
        controller->cloneTextDocument(row(100));
        QCOMPARE(controller->documentCache.count(), 250);
        QVERIFY(documents.at(100).isNull());
        for (int i = 0; i < 250; ++i)
            if (i != 100)
                QVERIFY2(!documents.at(i).isNull(), qPrintable(QString::number(i)));
    }

    void cloneOfARowWithoutDocumentGivesAnEmptyOne()
    {
        // Row 9 has no document because cleanup emptied the cache, so the clone is empty; it is
        // still stored under row 9.
        QTextDocument* copy = controller->cloneTextDocument(row(9));
        QVERIFY(copy);
        QVERIFY(copy->isEmpty());
        bool created = false;
        QCOMPARE(controller->getTextDocument(row(9), &created), copy);
        QVERIFY(!created);
    }
};

NY_TEST_MAIN(tst_NyGlobalTickCache)
#include "tst_NyGlobalTickCache.moc"
