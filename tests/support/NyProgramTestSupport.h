#pragma once

#include "NyTestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// The test system tray (tests/support/NyTrayHost.cpp), for a program run on
// a bare X screen; it is built beside the test hooks.
inline QString trayHost()
{
    return QFileInfo(programHooks()).absolutePath() + QStringLiteral("/ny_tray_host");
}

}
