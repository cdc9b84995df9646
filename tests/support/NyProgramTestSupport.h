#pragma once

#include "NyTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Helpers of the tests and benchmarks that run the built program.
namespace NyTest {

// The whole content of a file; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits, while the program runs and at most timeoutMs, until its trace
// file holds the text: the program writes its trace there only. What it
// writes on the terminal meanwhile is added to output when given.
inline bool waitForTrace(QProcess& program, const QString& traceFile, const QByteArray& text, int timeoutMs,
                         QByteArray* output = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (readFile(traceFile).contains(text))
            return true;
        if (program.state() == QProcess::NotRunning || clock.elapsed() >= timeoutMs)
            break;
        program.waitForReadyRead(50);
        QByteArray written = program.readAllStandardOutput();
        if (program.processChannelMode() != QProcess::MergedChannels)
            written += program.readAllStandardError();
        if (output)
            *output += written;
    }
    return readFile(traceFile).contains(text);
}

// Stops a process the test started, at once, when it still runs.
inline void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

// Prepares a run of the built program below root: the private folders tmp
// and run (its owner's alone) that programEnvironment names, and a copy at
// appDir of the runnable tree from, without what a run writes there (the
// profiles, temporary files, the library's files, the trace and the secret
// key). False at the first failure.
inline bool prepareProgramRun(const QString& root, const QString& from, const QString& appDir)
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const char* folder : { "tmp", "run" })
        if (!QDir(root).mkpath(QLatin1String(folder))
            || !QFile::setPermissions(root + QLatin1Char('/') + QLatin1String(folder), owner))
            return false;
    if (!copyTree(from, appDir))
        return false;
    for (const char* writable : { "nyData/nyUsers", "nyData/nyTemp", "nyData/nyPurple" })
        QDir(appDir + QLatin1Char('/') + QLatin1String(writable)).removeRecursively();
    QFile::remove(appDir + QStringLiteral("/nyData/nyLog.txt"));
    QFile::remove(appDir + QStringLiteral("/nyData/nySecretKey"));
    return QFile::setPermissions(appDir + QStringLiteral("/nyvora"), owner);
}

// The environment of a program run prepared below root: its temporary,
// runtime and cache folders there.
inline QProcessEnvironment programEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/tmp"));
    return env;
}

// The test system tray (tests/support/NyTrayHost.cpp), for a program run on
// a bare X screen; it is built beside the test hooks.
inline QString trayHost()
{
    return QFileInfo(programHooks()).absolutePath() + QStringLiteral("/ny_tray_host");
}

}
