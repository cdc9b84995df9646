#include "NyTestSupport.h"

#include "core/NyLog.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The layers of src/ meet only where include-edges.txt, beside this file,
// says they may: a folder that includes from another folder, or one named
// file that calls up into a higher layer. An include between top-level
// folders that the list does not allow fails the test, so new code cannot
// tangle the layers unseen.
//
// This test itself links only the base library, and checks that neither it
// nor the base brought Qt Widgets into the process.
namespace {

struct Include {
    QString file;       // "widgets/controls/NyButtonWidget.cpp"
    int line = 0;
    QString header;     // "widgets/hosts/NyContextualView.h"
};

// The top-level folder of a path under src/; files right in src/ belong to
// "main".
QString folderOf(const QString& path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("main") : path.left(slash);
}

struct AllowList {
    QSet<QString> folderEdges;  // "look -> core", one per folder named
    QSet<QString> fileEdges;    // "look/NyStyle.cpp -> model"
    int recordedFileEdges = -1; // "file exceptions = N"
    QStringList errors;
};

AllowList readAllowList(const QString& path)
{
    AllowList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.errors.append(QStringLiteral("cannot read ") + path);
        return list;
    }
    static const QRegularExpression entry(QStringLiteral("^(\\S+)\\s+->\\s+(\\S.*)$"));
    static const QRegularExpression recorded(QStringLiteral("^file exceptions\\s*=\\s*(\\d+)$"));
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch count = recorded.match(line);
        if (count.hasMatch()) {
            list.recordedFileEdges = count.captured(1).toInt();
            continue;
        }
        const QRegularExpressionMatch match = entry.match(line);
        const QStringList folders = match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!match.hasMatch() || match.captured(2).contains(QLatin1Char('/'))) {
            list.errors.append(QStringLiteral("line %1 is not \"from -> folder...\": %2").arg(number).arg(line));
            continue;
        }
        const QString from = match.captured(1);
        for (const QString& to : folders) {
            const QString edge = from + QStringLiteral(" -> ") + to;
            if (from.contains(QLatin1Char('/')))
                list.fileEdges.insert(edge);
            else
                list.folderEdges.insert(edge);
        }
    }
    if (list.recordedFileEdges < 0)
        list.errors.append(QStringLiteral("no \"file exceptions = N\" line"));
    return list;
}

QVector<Include> crossFolderIncludes(const QString& srcDir)
{
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QVector<Include> found;
    QDirIterator it(srcDir, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(srcDir.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QRegularExpressionMatch match = includeLine.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch())
                continue;
            const QString header = match.captured(1);
            // A header named without a folder is one of the same folder.
            if (!header.contains(QLatin1Char('/')) || folderOf(header) == folderOf(relative))
                continue;
            found.append({ relative, number, header });
        }
    }
    return found;
}

}

class tst_NyIncludeEdges : public QObject
{
    Q_OBJECT

    const QString srcDir = QStringLiteral(NY_SOURCE_DIR "/src");
    const QString listPath = QStringLiteral(NY_TEST_SOURCE_DIR "/structure/include-edges.txt");

private Q_SLOTS:
    void everyIncludeBetweenFoldersIsAllowed()
    {
        const AllowList allowed = readAllowList(listPath);
        QVERIFY2(allowed.errors.isEmpty(), qPrintable(allowed.errors.join(QLatin1Char('\n'))));

        const QVector<Include> includes = crossFolderIncludes(srcDir);
        QVERIFY(!includes.isEmpty());
        QStringList unlisted;
        QSet<QString> used;
        for (const Include& include : includes) {
            const QString to = folderOf(include.header);
            const QString folderEdge = folderOf(include.file) + QStringLiteral(" -> ") + to;
            const QString fileEdge = include.file + QStringLiteral(" -> ") + to;
            if (allowed.folderEdges.contains(folderEdge)) {
                used.insert(folderEdge);
            } else if (allowed.fileEdges.contains(fileEdge)) {
                used.insert(fileEdge);
            } else {
                unlisted.append(QStringLiteral("src/%1:%2 includes %3 (%4 is not allowed)")
                                    .arg(include.file).arg(include.line).arg(include.header, folderEdge));
            }
        }
        // A named file that no longer calls up is only worth a note: the
        // list may then shrink.
        for (const QString& entry : allowed.fileEdges)
            if (!used.contains(entry))
                qInfo("include-edges.txt: \"%s\" is no longer needed", qPrintable(entry));
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("include edges not in include-edges.txt:\n")
                                                + unlisted.join(QLatin1Char('\n'))));
    }

    // The named exceptions only ever become fewer: the list records how
    // many file -> folder exceptions it holds, so that a new one must also
    // raise that figure, a decision written down where it is reviewed, and
    // one taken out lowers it for good.
    void theFileExceptionsOnlyShrink()
    {
        const AllowList allowed = readAllowList(listPath);
        QVERIFY2(allowed.errors.isEmpty(), qPrintable(allowed.errors.join(QLatin1Char('\n'))));
        const int listed = int(allowed.fileEdges.size());
        QVERIFY2(listed <= allowed.recordedFileEdges,
                 qPrintable(QStringLiteral("include-edges.txt names %1 file exceptions, more than the %2 it "
                                           "records: a new exception is a decision; write it down by raising "
                                           "\"file exceptions\" with the reason beside the entry")
                                .arg(listed).arg(allowed.recordedFileEdges)));
        QVERIFY2(listed >= allowed.recordedFileEdges,
                 qPrintable(QStringLiteral("include-edges.txt names %1 file exceptions: lower \"file "
                                           "exceptions = %2\" to %1")
                                .arg(listed).arg(allowed.recordedFileEdges)));
    }

    // The test runs on the base library alone: the base is loaded, Qt
    // Widgets is not.
    void theBaseLinksNoQtWidgets()
    {
        NyLog::instance();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libnyvora_base.so"));
        QVERIFY(!mapped.contains("libnyvora_kit.so"));
        QVERIFY(!mapped.contains("libQt6Widgets"));
    }
};

NY_TEST_MAIN(tst_NyIncludeEdges)
#include "tst_NyIncludeEdges.moc"
