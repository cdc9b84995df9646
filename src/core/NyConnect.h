#pragma once

#include <QObject>

// Connections made from signature texts (slot names passed around as data).
// A text connect that does not match would only warn at run time; this
// helper reports the failure as a program error (NyErrorManager) in every
// build.
class NyConnect
{
public:
    static bool text(const QObject* sender, const char* signal, const QObject* receiver, const char* member,
                     Qt::ConnectionType type = Qt::AutoConnection);
};
