#pragma once

#include <QObject>

// Connections made from signature texts (slot names passed around as data).
// A text connect that does not match only warns at run time; this helper
// traces the failure and asserts in debug builds.
class NyConnect
{
public:
    static bool text(const QObject* sender, const char* signal, const QObject* receiver, const char* member,
                     Qt::ConnectionType type = Qt::AutoConnection);
};
