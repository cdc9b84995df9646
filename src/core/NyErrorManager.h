#pragma once

#include "core/NySingleton.h"

#include <QtGlobal>

// Reports a fatal error on standard output and ends the process; reports a
// fault of the program that it survives.
class NyErrorManager : public NySingleton<NyErrorManager>
{
public:
    NyErrorManager();
    ~NyErrorManager();

    void fatalError(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    // A fault in the program's own wiring, such as a connection made from
    // signature texts whose signal or slot does not exist: the program goes
    // on without it, but the fault is reported in every build, as a warning
    // through Qt's message handler (standard error; the tests' handler fails
    // the test) and in the trace.
    void programError(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    // Closes the log and ends the process at once (exit code 1); what
    // NyGlobalController::fatalExit does, kept here so that the code below
    // the start-up can end the process without reaching up to it.
    [[noreturn]] static void exitNow();
};
