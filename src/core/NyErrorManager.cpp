/*
 * Formats printf-style messages and either ends the process or reports and goes on. fatalError
 * writes to standard output and calls exitNow. programError writes to the trace and warns through
 * Qt. A null format makes both return without doing anything.
 */
#include "core/NyErrorManager.h"

#include "core/NyLog.h"

#include <QString>

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

NyErrorManager::NyErrorManager()
{
    NyLog::instance()->trace("--- Creating the error manager ---\n");
    NyLog::instance()->trace("--- Creating the error manager over ---\n");
}

NyErrorManager::~NyErrorManager()
{
    NyLog::instance()->trace("--- Deleting the error manager ---\n");
    NyLog::instance()->trace("--- Deleting the error manager over ---\n");
}

void NyErrorManager::fatalError(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    // Converted to the local 8-bit encoding for standard output.
    const QByteArray text = QString::vasprintf(format, args).toLocal8Bit();
    va_end(args);
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
    exitNow();
}

void NyErrorManager::programError(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    NyLog::instance()->trace("%s", qPrintable(text));
    // Trimmed for the warning only; the trace keeps the message's trailing newline.
    qWarning("Nyvora program error: %s", qPrintable(text.trimmed()));
}

void NyErrorManager::exitNow()
{
    // The log is closed and standard output flushed here, because _exit runs no flushing of its
    // own.
    NyLog::kill();
    fflush(stdout);
    // May be reached from the library thread: end at once, without running
    // exit-time destructors under the GUI thread's feet.
    _exit(1);
}
