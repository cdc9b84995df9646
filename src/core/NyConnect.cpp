#include "core/NyConnect.h"

#include "core/NyLog.h"

bool NyConnect::text(const QObject* sender, const char* signal, const QObject* receiver, const char* member,
                     Qt::ConnectionType type)
{
    const bool ok = QObject::connect(sender, signal, receiver, member, type);
    if (!ok) {
        NyLog::instance()->trace("NyConnect - cannot connect %s to %s\n", signal ? signal : "(null)", member ? member : "(null)");
        Q_ASSERT_X(ok, "NyConnect::text", member);
    }
    return ok;
}
