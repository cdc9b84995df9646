/*
 * Checks the singleton log through its file. Each test writes with write or trace, then
 * logAfterClose kills the instance so the file is closed and read back whole. cleanup kills it
 * again after every test, and because a fresh instance empties nyData/nyLog.txt, each test reads
 * only its own output.
 */
#include "NyTestSupport.h"

#include "core/NyLog.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The log is read back from nyData/nyLog.txt after closing it.
class tst_NyLog : public QObject
{
    Q_OBJECT

    static QByteArray logAfterClose()
    {
        // Killing first closes the file so everything written is on disk; a missing file yields
        // "<missing>", which no expected text matches.
        NyLog::kill();
        QFile file(QStringLiteral("nyData/nyLog.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }

private Q_SLOTS:
    void cleanup()
    {
        NyLog::kill();
    }

    void writesLatin1AndMarksTheRest()
    {
        NyLog::instance()->write(QStringLiteral("caf\u00e9 \u4e2d\u6587 \u20ac\n"), 0);
        // é is Latin-1 and stays the single byte 0xE9; each of the three characters outside
        // Latin-1 becomes one '?'.
        QCOMPARE(logAfterClose(), QByteArray("caf\xe9 ?? ?\n"));
    }

    void newlineArgumentAddsOneLineEnd()
    {
        NyLog::instance()->write(QStringLiteral("a"), 1);
        NyLog::instance()->write(QStringLiteral("b"), 0);
        // Passing 1 appends a newline after "a"; 0 appends nothing, so the file ends without one.
        QCOMPARE(logAfterClose(), QByteArray("a\nb"));
    }

    void traceFormatsAndIgnoresNullFormat()
    {
        NyLog::instance()->trace("NyClientController - DeleteAccount %d\n", 3);
        // A null format writes nothing and must not stop later output.
        NyLog::instance()->trace(nullptr);
        QCOMPARE(logAfterClose(), QByteArray("NyClientController - DeleteAccount 3\n"));
    }

    void longTraceIsKeptWhole()
    {
        const QByteArray big(12000, 'x');
        NyLog::instance()->trace("%s\n", big.constData());
        // All 12000 bytes plus the newline must arrive uncut.
        QCOMPARE(logAfterClose(), big + '\n');
    }

    void disabledLogWritesNothing()
    {
        NyLog::instance()->write(QStringLiteral("before\n"), 0);
        NyLog::instance()->enabled = false;
        NyLog::instance()->write(QStringLiteral("after\n"), 0);
        NyLog::instance()->trace("after %d\n", 1);
        QCOMPARE(logAfterClose(), QByteArray("before\n"));
    }

    // A trace line reaches the file at once, and never the terminal.
    void traceGoesToTheFileOnlyAsItComes()
    {
        // Flushing before the swap keeps output buffered earlier from landing in terminal.txt.
        fflush(stdout);
        fflush(stderr);
        const int savedOut = dup(STDOUT_FILENO);
        const int savedErr = dup(STDERR_FILENO);
        const int sink = open("terminal.txt", O_CREAT | O_TRUNC | O_WRONLY, 0600);
        QVERIFY(sink >= 0);
        dup2(sink, STDOUT_FILENO);
        dup2(sink, STDERR_FILENO);
        close(sink);
        NyLog::instance()->trace("NyCoverFlow - Regenerating...\n");
        // The log is read while the instance is still open, so the line must already be in the
        // file.
        QFile file(QStringLiteral("nyData/nyLog.txt"));
        const bool opened = file.open(QIODevice::ReadOnly);
        const QByteArray written = file.readAll();
        fflush(stdout);
        fflush(stderr);
        // The terminal streams are restored before any check, so failure messages reach the real
        // terminal.
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
        QVERIFY(opened);
        QCOMPARE(written, QByteArray("NyCoverFlow - Regenerating...\n"));
        QFile terminal(QStringLiteral("terminal.txt"));
        QVERIFY(terminal.open(QIODevice::ReadOnly));
        QCOMPARE(terminal.readAll(), QByteArray());
    }

    void everyStartEmptiesTheLog()
    {
        NyLog::instance()->write(QStringLiteral("first run\n"), 0);
        NyLog::kill();
        NyLog::instance()->write(QStringLiteral("second run\n"), 0);
        // Only the second line remains, because starting a new instance empties the log.
        QCOMPARE(logAfterClose(), QByteArray("second run\n"));
    }
};

NY_TEST_MAIN(tst_NyLog)
#include "tst_NyLog.moc"
