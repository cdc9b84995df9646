#include "core/NyLog.h"

#include <QFile>
#include <QMutexLocker>
#include <QTextStream>

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

NyLog::NyLog()
{
    file = new QFile(QStringLiteral("nyData/nyLog.txt"));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, owner)) {
        fputs("Cannot create log file.", stdout);
        fflush(stdout);
        // Nothing else has started yet: end at once, without exit-time clean-up.
        _exit(1);
    }
    // A log left by an older run may be wider: it is emptied and kept private.
    file->setPermissions(owner);
    stream = new QTextStream(file);
    stream->setEncoding(QStringConverter::Latin1);
    enabled = true;
}

NyLog::~NyLog()
{
    close();
}

void NyLog::write(const QString& text, int newline)
{
    QMutexLocker locker(&mutex);
    if (!enabled || !stream)
        return;
    // Latin-1 text: characters outside it become '?'.
    *stream << QString::fromLatin1(text.toLatin1());
    if (newline == 1)
        *stream << '\n';
    // The file only, never the terminal; written through at once, so that a
    // watcher sees each line as it comes and a crash loses none.
    stream->flush();
}

void NyLog::trace(const char* format, ...)
{
    if (!enabled || !format)
        return;
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    write(text, 0);
}

void NyLog::close()
{
    QMutexLocker locker(&mutex);
    if (file)
        file->close();
    delete stream;
    stream = nullptr;
    delete file;
    file = nullptr;
}
