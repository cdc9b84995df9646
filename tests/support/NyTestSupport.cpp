#include "NyTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

bool g_connectWarning = false;
bool g_warnedOutsideTests = false;
QtMessageHandler g_previous = nullptr;
std::unique_ptr<QTemporaryDir> g_workDir;

// Connect warnings, the program's own reports of faults in its wiring
// (NyErrorManager::programError), and what Qt says of a widget given a
// negative size or of a web page that outlived its web engine profile.
const QRegularExpression guardedPattern(
    QStringLiteral("QObject::connect|QObject::disconnect|^Nyvora program error|Negative sizes|"
                   "WebEnginePage still not deleted"));
QString g_guardedFunction;

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (type == QtWarningMsg && guardedPattern.match(msg).hasMatch()) {
        g_connectWarning = true;
        if (const char* function = QTest::currentTestFunction()) {
            // Qt Test's handler comes next: it drops a message the test
            // expects (QTest::ignoreMessage) and fails the test function on
            // any other that matches a fail-on-warning pattern, which lasts
            // for the current function only.
            const QString key = QLatin1String(function) + QLatin1Char('/') + QLatin1String(QTest::currentDataTag());
            if (key != g_guardedFunction) {
                g_guardedFunction = key;
                QTest::failOnWarning(guardedPattern);
            }
        } else {
            g_warnedOutsideTests = true;
        }
    }
    if (g_previous)
        g_previous(type, context, msg);
    else
        fprintf(stderr, "%s\n", qPrintable(msg));
}

// After the test run, while the application and the statics go: printed as
// Qt prints them, and a guarded one fails the run (NyTest::finish). The
// pattern above may be gone by then: plain texts only.
void lateGuardHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtWarningMsg
        && (msg.contains(QLatin1String("QObject::connect")) || msg.contains(QLatin1String("QObject::disconnect"))
            || msg.startsWith(QLatin1String("Nyvora program error")) || msg.contains(QLatin1String("Negative sizes"))
            || msg.contains(QLatin1String("WebEnginePage still not deleted"))))
        g_warnedOutsideTests = true;
    fprintf(stderr, "%s\n", qPrintable(msg));
}

int checked(int result)
{
    if (!g_warnedOutsideTests)
        return result;
    g_warnedOutsideTests = false;
    fprintf(stderr, "FAIL: a guarded warning or a program error was printed outside the test functions\n");
    return result ? result : 1;
}

// The read-only parts of the runnable tree are linked; everything the
// program writes goes into fresh folders.
const char* const writableFolders[] = { "nyUsers", "nyTemp", "nyPurple", "nyLog.txt", "nySecretKey" };

bool isWritable(const QString& name)
{
    for (const char* folder : writableFolders)
        if (name == QLatin1String(folder))
            return true;
    return false;
}

}

namespace NyTest {

void prepareBaseEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    qputenv("QT_SCREEN_SCALE_FACTORS", "1");
    qputenv("QT_SCALE_FACTOR", "1");
    // No test reaches the keyring of the person running it: only a test that
    // starts a session bus of its own says so and keeps its address.
    if (qEnvironmentVariableIsEmpty("NY_TEST_SESSION_BUS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nyvora-test-bus");
}

QString enterWorkFolder()
{
    g_workDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nytest-XXXXXX"));
    const QString root = g_workDir->path();
    QDir(root).mkdir(QStringLiteral("nyData"));
    const QDir runData(QStringLiteral(NY_RUN_DIR "/nyData"));
    const QFileInfoList entries = runData.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isWritable(entry.fileName()))
            continue;
        QFile::link(entry.absoluteFilePath(), root + QStringLiteral("/nyData/") + entry.fileName());
    }
    const QDir run(QStringLiteral(NY_RUN_DIR));
    for (const QFileInfo& qm : run.entryInfoList({ QStringLiteral("*.qm") }, QDir::Files))
        QFile::link(qm.absoluteFilePath(), root + QLatin1Char('/') + qm.fileName());
    QDir::setCurrent(root);
    return root;
}

void installConnectGuard()
{
    g_previous = qInstallMessageHandler(guardHandler);
}

bool connectWarningSeen()
{
    return g_connectWarning;
}

int fileMode(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

QString outputFolder()
{
    QString dir = qEnvironmentVariable("NY_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QStringLiteral(NY_RUN_DIR "/../test-output");
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QStringList openEntries(const QString& path)
{
    QStringList open;
    QStringList entries { path };
    QDirIterator below(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (below.hasNext())
        entries.append(below.next());
    for (const QString& entry : std::as_const(entries)) {
        struct stat info;
        if (::lstat(QFile::encodeName(entry).constData(), &info) != 0)
            continue;
        const mode_t wanted = S_ISDIR(info.st_mode) ? 0700 : 0600;
        if ((info.st_mode & 0777) != wanted)
            open.append(QStringLiteral("%1 %2").arg(entry).arg(info.st_mode & 0777, 0, 8));
    }
    return open;
}

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.absoluteFilePath(), target))
                return false;
        } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
}

QString programHooks()
{
    return QStringLiteral(NY_PROGRAM_HOOKS);
}

QString xmppHost()
{
    return QStringLiteral("localhost");
}

int xmppPort()
{
    const int port = qEnvironmentVariableIntValue("NY_XMPP_PORT");
    return port > 0 ? port : 5222;
}

QString xmppFixtureDir()
{
    return qEnvironmentVariable("NY_XMPP_DIR");
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settleLayouts()
{
    // More passes than widgets nest deep in any window of the program.
    for (int pass = 0; pass < 32; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

int run(QObject* test, int argc, char** argv)
{
    enterWorkFolder();
    // The guard goes in front of Qt Test's own message handler, which the
    // test run installs.
    QTest::qInit(test, argc, argv);
    installConnectGuard();
    const int result = QTest::qRun();
    QTest::qCleanup();
    // Qt Test's handler ends with its logging and crashes on a message
    // after it: a plain one prints what comes while the application goes.
    qInstallMessageHandler(lateGuardHandler);
    return checked(result);
}

int finish(int result)
{
    qInstallMessageHandler(nullptr);
    return checked(result);
}

}
