#pragma once

#include "core/NySingleton.h"

#include <QMutex>
#include <QObject>

class QFile;
class QTextStream;

// Trace log nyData/nyLog.txt, emptied at every start. Its lines go to the
// file only: the terminal keeps the messages meant for the user.
class NyLog : public QObject, public NySingleton<NyLog>
{
    Q_OBJECT
public:
    NyLog();
    ~NyLog() override;

    void write(const QString& text, int newline);
    void trace(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    void close();

    // Switched off for good early in start-up.
    bool enabled = false;

private:
    // The library thread traces too.
    QMutex mutex;
    QFile* file = nullptr;
    QTextStream* stream = nullptr;
};
