// Times the message sanitiser and the smiley insertion on a megabyte of each
// hostile shape of text another person may send: tags that never close,
// quotes that never close, deep nesting, and text made of smiley codes.
// Target: a megabyte of any of them in under 100 ms.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NySmileyController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int megabyte = 1024 * 1024;

QString repeatedTo(const QString& unit, int size)
{
    return unit.repeated(size / int(unit.size()) + 1);
}

// The best of a few runs: the machine's other work only ever adds time.
template <class Work>
double bestOf(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NySmileyController* smileys = NySmileyController::instance();
    smileys->Creating();

    struct Shape {
        const char* name;
        QString unit;
        QString end = QString();
    };
    const Shape markup[] = {
        { "unclosed tags \"<b x\"", QStringLiteral("<b x") },
        { "one tag \"<b x<b x...>\"", QStringLiteral("<b x"), QStringLiteral(">") },
        { "unclosed quotes \"<b x='\"", QStringLiteral("<b x='") },
        { "deep nesting \"<b><i>\"", QStringLiteral("<b><i>") },
        { "unclosed comments \"<!-\"", QStringLiteral("<!-") },
        { "link attributes", QStringLiteral("<a href=\"http://x/?a=1&amp;b=2\" title='t'>q</a>") },
        { "plain words", QStringLiteral("words and more words ") },
    };
    // Quick mode: each text once instead of the best of three.
    const int runs = NyBench::runsOr(3);
    const double targetMs = 100.0;
    double slowest = 0;
    std::printf("message sanitiser, 1 MB each (target < 100 ms):\n");
    for (const Shape& shape : markup) {
        const QString text = repeatedTo(shape.unit, megabyte) + shape.end;
        qsizetype length = 0;
        const double ms = bestOf(runs, [&] { length = NyHtmlSanitizer::clean(text).size(); });
        std::printf("  %-32s %8.1f ms (%lld characters out)\n", shape.name, ms, static_cast<long long>(length));
        slowest = std::max(slowest, ms);
    }

    const Shape codes[] = {
        { "codes only \":-)\"", QStringLiteral(":-)") },
        { "codes and words", QStringLiteral("ab :D ") },
        { "every code", QStringLiteral(":$:'(:'-(:(:):-$:-(:-):-D:-P:-d:-p:D:P:d:p;);-)") },
        { "lines of codes", QStringLiteral(";-) x\n") },
        { "words without codes", QStringLiteral("words and more words ") },
    };
    std::printf("smiley insertion, 1 MB each (target < 100 ms; the document is made before the clock starts):\n");
    for (const Shape& shape : codes) {
        const QString text = repeatedTo(shape.unit, megabyte);
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            QTextDocument document;
            document.setPlainText(text);
            QElapsedTimer clock;
            clock.start();
            smileys->insertSmileys(&document);
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        const double ms = *std::min_element(times.begin(), times.end());
        std::printf("  %-32s %8.1f ms\n", shape.name, ms);
        slowest = std::max(slowest, ms);
    }
    NyBench::printVerdict(slowest < targetMs);
    return 0;
}
