#include "NyTestSupport.h"

#include "core/NyLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The folders of src/ meet only where include-edges.txt, beside this file,
// says they may: a folder that includes from another folder, or one named
// file that calls up into a higher folder. Every folder belongs to one
// library, and no include, folder pair or named file may reach into a
// library above its own: a base file that includes a kit header fails
// whatever the list allows. An include that the list does not allow fails
// the test, so new code cannot tangle the folders or the libraries unseen.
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
    QHash<QString, QString> libraryOf;        // "look" -> "kit"
    QStringList libraries;                    // in the order of the list
    QHash<QString, QSet<QString>> buildsOn;   // "kit" -> { "base" }
    QSet<QString> folderEdges;  // "look -> core", one per folder named
    QSet<QString> fileEdges;    // "look/NyStyle.cpp -> model"
    int recordedFileEdges = -1; // "file exceptions = N"
    QStringList errors;

    // A library includes from itself and from the libraries it builds on.
    bool mayInclude(const QString& fromFolder, const QString& toFolder) const
    {
        const QString from = libraryOf.value(fromFolder);
        const QString to = libraryOf.value(toFolder);
        return from == to || buildsOn.value(from).contains(to);
    }
    QString libraryEdge(const QString& fromFolder, const QString& toFolder) const
    {
        return libraryOf.value(fromFolder) + QStringLiteral(" -> ") + libraryOf.value(toFolder);
    }
};

AllowList readAllowList(const QString& path)
{
    AllowList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.errors.append(QStringLiteral("cannot read ") + path);
        return list;
    }
    static const QRegularExpression library(QStringLiteral("^library\\s+(\\w+)\\s*=\\s*(\\S.*)$"));
    static const QRegularExpression libraryEdge(QStringLiteral("^library\\s+(\\w+)\\s*->\\s*(\\S.*)$"));
    static const QRegularExpression entry(QStringLiteral("^(\\S+)\\s+->\\s+(\\S.*)$"));
    static const QRegularExpression recorded(QStringLiteral("^file exceptions\\s*=\\s*(\\d+)$"));
    struct Edge {
        int line;
        QString from;
        QString to;
    };
    QVector<Edge> edges;
    QVector<Edge> libraryEdges;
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
        const QRegularExpressionMatch folders = library.match(line);
        if (folders.hasMatch()) {
            const QString name = folders.captured(1);
            if (list.libraries.contains(name))
                list.errors.append(QStringLiteral("line %1 names library %2 twice").arg(number).arg(name));
            list.libraries.append(name);
            for (const QString& folder : folders.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (list.libraryOf.contains(folder))
                    list.errors.append(QStringLiteral("line %1 puts %2 in %3, but it is in %4")
                                           .arg(number)
                                           .arg(folder, name, list.libraryOf.value(folder)));
                else
                    list.libraryOf.insert(folder, name);
            }
            continue;
        }
        const QRegularExpressionMatch below = libraryEdge.match(line);
        if (below.hasMatch()) {
            for (const QString& to : below.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                libraryEdges.append({ number, below.captured(1), to });
            continue;
        }
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch() || match.captured(2).contains(QLatin1Char('/'))) {
            list.errors.append(QStringLiteral("line %1 is not \"from -> folder...\": %2").arg(number).arg(line));
            continue;
        }
        for (const QString& to : match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            edges.append({ number, match.captured(1), to });
    }
    if (list.recordedFileEdges < 0)
        list.errors.append(QStringLiteral("no \"file exceptions = N\" line"));

    for (const Edge& edge : libraryEdges) {
        if (!list.libraries.contains(edge.from) || !list.libraries.contains(edge.to))
            list.errors.append(QStringLiteral("line %1: library %2 -> %3 names an unknown library")
                                   .arg(edge.line)
                                   .arg(edge.from, edge.to));
        else
            list.buildsOn[edge.from].insert(edge.to);
    }
    // No entry may reach into a library above its own: the list cannot
    // allow what the libraries forbid.
    for (const Edge& edge : edges) {
        const bool named = edge.from.contains(QLatin1Char('/'));
        const QString fromFolder = named ? folderOf(edge.from) : edge.from;
        const QString text = edge.from + QStringLiteral(" -> ") + edge.to;
        if (!list.libraryOf.contains(fromFolder) || !list.libraryOf.contains(edge.to)) {
            list.errors.append(QStringLiteral("line %1: %2 names a folder of no library").arg(edge.line).arg(text));
            continue;
        }
        if (!list.mayInclude(fromFolder, edge.to)) {
            list.errors.append(QStringLiteral("line %1: %2 would reach from library %3")
                                   .arg(edge.line)
                                   .arg(text, list.libraryEdge(fromFolder, edge.to)));
            continue;
        }
        if (named)
            list.fileEdges.insert(text);
        else
            list.folderEdges.insert(text);
    }
    return list;
}

// The folders of src/: every folder, and "main" for the files right in it.
QSet<QString> topFolders(const QString& srcDir)
{
    QSet<QString> folders;
    const QDir dir(srcDir);
    for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.insert(folder);
    if (!dir.entryList({ QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files).isEmpty())
        folders.insert(QStringLiteral("main"));
    return folders;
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

// What is wrong with the tree under srcDir against the list at listPath:
// errors in the list, folders of no library, and includes that reach into a
// higher library or between folders the list does not allow. Entries that
// no include uses go to unused.
QStringList includeProblems(const QString& srcDir, const QString& listPath, QStringList* unused = nullptr)
{
    const AllowList allowed = readAllowList(listPath);
    QStringList problems = allowed.errors;
    QStringList orphans;
    for (const QString& folder : topFolders(srcDir))
        if (!allowed.libraryOf.contains(folder))
            orphans.append(folder);
    orphans.sort();
    for (const QString& folder : orphans)
        problems.append(QStringLiteral("src/%1 belongs to no library").arg(folder));

    QSet<QString> used;
    for (const Include& include : crossFolderIncludes(srcDir)) {
        const QString from = folderOf(include.file);
        const QString to = folderOf(include.header);
        const QString folderEdge = from + QStringLiteral(" -> ") + to;
        const QString fileEdge = include.file + QStringLiteral(" -> ") + to;
        const QString where = QStringLiteral("src/%1:%2 includes %3").arg(include.file).arg(include.line).arg(include.header);
        if (allowed.libraryOf.contains(from) && allowed.libraryOf.contains(to) && !allowed.mayInclude(from, to)) {
            problems.append(where + QStringLiteral(" (library %1 is not allowed)").arg(allowed.libraryEdge(from, to)));
        } else if (allowed.folderEdges.contains(folderEdge)) {
            used.insert(folderEdge);
        } else if (allowed.fileEdges.contains(fileEdge)) {
            used.insert(fileEdge);
        } else {
            problems.append(where + QStringLiteral(" (%1 is not allowed)").arg(folderEdge));
        }
    }
    if (unused) {
        for (const QString& entry : allowed.folderEdges + allowed.fileEdges)
            if (!used.contains(entry))
                unused->append(entry);
        unused->sort();
    }
    return problems;
}

// Writes the files of a small tree: path -> content.
bool writeTree(const QString& root, const QHash<QString, QString>& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value().toUtf8()) < 0)
            return false;
    }
    return true;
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
        QStringList unused;
        const QStringList problems = includeProblems(srcDir, listPath, &unused);
        QVERIFY(!crossFolderIncludes(srcDir).isEmpty());
        // An entry that no include uses any more is only worth a note: the
        // list may then shrink.
        for (const QString& entry : unused)
            qInfo("include-edges.txt: \"%s\" is no longer needed", qPrintable(entry));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("include edges not in include-edges.txt:\n")
                                                + problems.join(QLatin1Char('\n'))));
    }

    // The check itself, on small trees: an include into a higher library
    // fails whatever the list allows, and so does a list that allows one.
    void theLibrariesAreChecked_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected"); // a part of the first problem, or none

        QTest::newRow("kit includes base, allowed") << "look/NyB.cpp" << "core/NyA.h" << "look -> core" << "";
        QTest::newRow("kit includes base, not listed")
            << "look/NyB.cpp" << "core/NyA.h" << "" << "src/look/NyB.cpp:1 includes core/NyA.h (look -> core is not allowed)";
        QTest::newRow("base includes kit")
            << "core/NyA.h" << "look/NyB.h" << "" << "src/core/NyA.h:1 includes look/NyB.h (library base -> kit is not allowed)";
        QTest::newRow("base includes kit, folders allowed")
            << "core/NyA.h" << "look/NyB.h" << "core -> look" << "core -> look would reach from library base -> kit";
        QTest::newRow("base includes kit, file named")
            << "core/NyA.cpp" << "look/NyB.h" << "core/NyA.cpp -> look"
            << "core/NyA.cpp -> look would reach from library base -> kit";
        QTest::newRow("base folders meet, allowed") << "bridge/NyC.cpp" << "core/NyA.h" << "bridge -> core" << "";
        QTest::newRow("folder of no library") << "extra/NyD.cpp" << "core/NyA.h" << "" << "src/extra belongs to no library";
    }

    void theLibrariesAreChecked()
    {
        QFETCH(QString, from);
        QFETCH(QString, include);
        QFETCH(QString, entry);
        QFETCH(QString, expected);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString list = QStringLiteral("library base = core bridge\n"
                                            "library kit = look\n"
                                            "library kit -> base\n"
                                            "file exceptions = 0\n")
                                 + entry + QLatin1Char('\n');
        QVERIFY(writeTree(root.path(), { { QStringLiteral("include-edges.txt"), list },
                                         { QStringLiteral("src/core/NyA.h"), QStringLiteral("#pragma once\n") },
                                         { QStringLiteral("src/bridge/NyC.h"), QStringLiteral("#pragma once\n") },
                                         { QStringLiteral("src/look/NyB.h"), QStringLiteral("#pragma once\n") },
                                         { QStringLiteral("src/") + from,
                                           QStringLiteral("#include \"%1\"\n").arg(include) } }));

        const QStringList problems = includeProblems(root.filePath(QStringLiteral("src")),
                                                     root.filePath(QStringLiteral("include-edges.txt")));
        if (expected.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        } else {
            QVERIFY(!problems.isEmpty());
            QVERIFY2(problems.first().contains(expected), qPrintable(problems.join(QLatin1Char('\n'))));
        }
    }

    // The libraries of the list are the ones the build makes: the same
    // folders in the base, the kit and the application (src/CMakeLists.txt).
    void theLibrariesAreTheBuilds()
    {
        const AllowList allowed = readAllowList(listPath);
        QVERIFY2(allowed.errors.isEmpty(), qPrintable(allowed.errors.join(QLatin1Char('\n'))));
        const QStringList built = QStringLiteral(NY_LIBRARY_FOLDERS).split(QLatin1Char('|'));
        QCOMPARE(built.size(), 3);
        for (const QString& library : built) {
            const QString name = library.section(QLatin1Char('='), 0, 0);
            QStringList folders = library.section(QLatin1Char('='), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QStringList listed;
            for (auto it = allowed.libraryOf.cbegin(); it != allowed.libraryOf.cend(); ++it)
                if (it.value() == name)
                    listed.append(it.key());
            folders.sort();
            listed.sort();
            QCOMPARE(listed, folders);
        }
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
