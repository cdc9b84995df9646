// Figures of the look: painting costs of the shared routines under the three
// theme types, and the text-document cache under many more rows than it keeps.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Declared only as a pointer type: the addresses of the char rows below are cast to it so that
// each row acts as a distinct cache key, and no item is ever built.
class NyBaseItem;

namespace {

// Runs step count times with the index and returns the mean time per call in microseconds; the
// loop itself is inside the timing, e.g. 2000 calls over 3 ms give 1.5 us.
template <typename Step>
double microsecondsPerCall(int count, Step step)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        step(i);
    return double(clock.nsecsElapsed()) / 1000.0 / count;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();

    NyStyle* style = NyStyle::instance();
    style->init();
    NyPainterController* painter = NyPainterController::instance();
    QImage image(320, 80, QImage::Format_ARGB32_Premultiplied);
    const QColor none(0, 0, 0, 0);

    // Each theme is applied before its painter is opened, so the three routines are timed under
    // that theme.
    for (const char* theme : { "Blue book", "Default apple", "Red gloss" }) {
        style->applyTheme(QString::fromLatin1(theme), false);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double bubble = microsecondsPerCall(2000, [&](int i) {
            // The index picks palette entries 0 to 20 in turn, so the palette needs at least 21
            // colours; the last argument alternates between 0 and 1.
            painter->paintBubble(p, QRectF(0, 0, 300, 60), style->palette.at(i % 21), i % 2);
        });
        const double bar = microsecondsPerCall(2000, [&](int i) {
            painter->paintGlossBar(p, QRectF(0, 0, 300, 26), i % 3, false, none, none);
        });
        const double item = microsecondsPerCall(2000, [&](int i) {
            painter->paintItemBackground(p, QRectF(0, 0, 300, 40), 1 + i % 4);
        });
        printf("%-14s bubble 300x60: %7.1f us   gloss bar 300x26: %6.1f us   item background 300x40: %6.1f us\n",
               theme, bubble, bar, item);
    }
    // The lookup is cheap, so it gets 100,000 calls where the painting routines get 2,000.
    const double dot = microsecondsPerCall(100000, [&](int i) { (void)style->getSmallStatusIcon(i % 7).width(); });
    const double ball = microsecondsPerCall(2000, [&](int i) {
        (void)painter->statusBallPixmap(QRectF(0, 0, 16, 16), style->palette.at(i % 21));
    });
    printf("status dot from the style: %.3f us; painting a new 16-px ball: %.1f us\n", dot, ball);

    NyGlobalController* controller = NyGlobalController::instance();
    // Rows are keys only; 10,000 of them scroll past a cache of 250.
    std::vector<char> rows(10000);
    std::vector<QPointer<QTextDocument>> made;
    // Each new document prints a line: keep those out of the figures.
    fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    QElapsedTimer clock;
    clock.start();
    int recreated = 0;
    // Two passes of 10,000 rows against a limit of 250 make most rows of the second pass miss the
    // cache again.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < rows.size(); ++i) {
            bool created = false;
            QTextDocument* document = controller->getTextDocument(reinterpret_cast<NyBaseItem*>(&rows[i]), &created);
            if (created) {
                ++recreated;
                document->setHtml(QStringLiteral("<span>message %1</span>").arg(i));
                // Each QPointer becomes null once its document is deleted, which is how the
                // survivors are counted below.
                made.emplace_back(document);
            }
        }
    // Mean over all 20,000 lookups, hits and creations alike.
    const double perRow = double(clock.nsecsElapsed()) / 1000.0 / (2 * rows.size());
    // Flushed again so the documents' lines go to /dev/null before the real output is restored.
    fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    close(devNull);
    int alive = 0;
    for (const QPointer<QTextDocument>& document : made)
        alive += !document.isNull();
    printf("document cache: 20,000 row paints over 10,000 rows: %d documents made, %d alive at the end "
           "(limit 250), %.1f us per row with HTML set\n",
           recreated, alive, perRow);
    // Cleared only after counting, so the survivor count reflects the cache's own evictions.
    controller->clearTextDocuments();
    // The painting figures have no target; the cache keeps its limit.
    NyBench::printVerdict(alive <= 250);
    return 0;
}
