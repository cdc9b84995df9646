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
};
