#include "NyFuzzSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Fontconfig keeps caches for the life of the process and lets them go
// without freeing them: what the leak checker finds of it at exit is no leak
// of the code under test. Every target that lays out text loads it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

double processorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Records the names it is asked for instead of loading them.
class RecordingDocument : public QTextDocument
{
public:
    QStringList asked;

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        asked.append(name.toString());
        return QVariant(QString());
    }
};

}

namespace NyFuzz {

// A warning from Qt while the code under test runs is a fault of that code
// (a colour out of range, a cursor out of the document): it ends the run.
void stopOnWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "==NyFuzz== Qt: %s\n", qPrintable(message));
    std::abort();
}

void start(int* argc, char*** argv)
{
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's statics (the font cache, the FreeType data) go
    // at exit before a static application object would, and its destructor
    // then reports their thread data as a warning and leaves it leaked.
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    // The trace log opens nyData/nyLog.txt in the working folder: it is
    // opened in a folder of our own, and the fuzzer keeps the working folder
    // it was started in (its relative paths and job logs are read there).
    static QTemporaryDir folder;
    const QString started = QDir::currentPath();
    if (!folder.isValid() || !QDir::setCurrent(folder.path()) || !QDir().mkpath(QStringLiteral("nyData")))
        fail("cannot make a working folder");
    NyLog::instance()->enabled = false;
    QDir::setCurrent(started);
    qInstallMessageHandler(stopOnWarnings);
}

QString text(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype rest = qsizetype(size - 1);
    if (data[0] & 1) {
        QString units(rest / 2, Qt::Uninitialized);
        std::memcpy(units.data(), bytes, size_t(units.size()) * sizeof(QChar));
        return units;
    }
    return QString::fromUtf8(bytes, rest);
}

TimeBound::TimeBound()
    : started(processorMilliseconds())
{
}

TimeBound::~TimeBound()
{
    const double spent = processorMilliseconds() - started;
    if (spent > 100) {
        std::fprintf(stderr, "==NyFuzz== one input took %.1f ms of processor time (bound: 100 ms)\n", spent);
        std::abort();
    }
}

void fail(const char* what)
{
    std::fprintf(stderr, "==NyFuzz== %s\n", what);
    std::abort();
}

// Laying the checking reader out shapes the text with whatever fonts the
// machine has: a font without the tables for some script makes Qt warn,
// which says something of the machine, not of the text. Only that warning is
// let through here; any other still ends the run.
static void stopOnWarningsButShaping(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QLatin1String missing("OpenType support missing for ");
    static const QLatin1String script(", script ");
    if (type == QtWarningMsg && message.startsWith(missing)) {
        const qsizetype at = message.lastIndexOf(script);
        bool number = false;
        if (at > missing.size())
            message.mid(at + script.size()).toInt(&number);
        if (number)
            return;
    }
    stopOnWarnings(type, context, message);
}

// Reads one piece of clean markup as a reader that loads whatever it is
// asked for would.
static void checkPiece(QStringView html)
{
    // Made once: a new document per input would cost more than the work.
    static RecordingDocument reader;
    reader.setUndoRedoEnabled(false);
    reader.asked.clear();
    const QtMessageHandler previous = qInstallMessageHandler(stopOnWarningsButShaping);
    reader.setHtml(html.toString());
    reader.size(); // laying out asks for the pictures
    qInstallMessageHandler(previous);
    for (const QString& name : std::as_const(reader.asked))
        if (!NyHtmlSanitizer::isOwnPicture(name))
            fail("a clean text names a resource that is not a smiley picture");
}

void checkNamesOnlySmileys(const QString& html)
{
    // A text document reads deeply nested markup in time that grows with
    // the square of the depth, and a stanza-sized text may nest thousands
    // of elements: it is read in pieces of a few thousand characters, each
    // cut just after a tag. Only a tag names a resource, and every tag lies
    // whole in one piece. In clean markup a "<" or ">" outside a tag is
    // escaped; inside one, only in a quoted value.
    constexpr qsizetype pieceSize = 4096;
    const QStringView all(html);
    qsizetype start = 0;
    bool inTag = false;
    QChar quote;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (!inTag) {
            inTag = c == u'<';
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            inTag = false;
            if (i + 1 - start >= pieceSize) {
                checkPiece(all.mid(start, i + 1 - start));
                start = i + 1;
            }
        }
    }
    if (start < all.size() || all.isEmpty())
        checkPiece(all.mid(start));
}

}
