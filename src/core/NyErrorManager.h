#pragma once

#include "core/NySingleton.h"

#include <QtGlobal>

// Reports a fatal error on standard output and ends the process.
class NyErrorManager : public NySingleton<NyErrorManager>
{
public:
    NyErrorManager();
    ~NyErrorManager();

    void fatalError(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    // Closes the log and ends the process at once (exit code 1); what
    // NyGlobalController::fatalExit does, kept here so that the code below
    // the start-up can end the process without reaching up to it.
    [[noreturn]] static void exitNow();
};
