#include "core/NyErrorManager.h"

#include "core/NyGlobalController.h"
#include "core/NyLog.h"

#include <QString>

#include <cstdarg>
#include <cstdio>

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
    const QByteArray text = QString::vasprintf(format, args).toLocal8Bit();
    va_end(args);
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
    NyGlobalController::fatalExit();
}
