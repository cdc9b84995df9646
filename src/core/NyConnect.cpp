/*
 * Connects a signal and a slot from signature texts. A failure is reported through
 * NyErrorManager's programError with the class names and signatures involved, and
 * QObject::connect's result is returned either way.
 */
#include "core/NyConnect.h"

#include "core/NyErrorManager.h"

#include <QMetaObject>

bool NyConnect::text(const QObject* sender, const char* signal, const QObject* receiver, const char* member,
                     Qt::ConnectionType type)
{
    const bool ok = QObject::connect(sender, signal, receiver, member, type);
    if (!ok) {
        // The signature texts carry Qt's code digit in front.
        const auto name = [](const char* text) { return text && *text ? text + 1 : "(none)"; };
        const auto className = [](const QObject* object) {
            return object ? object->metaObject()->className() : "(no object)";
        };
        NyErrorManager::instance()->programError("NyConnect - cannot connect %s::%s to %s::%s\n", className(sender),
                                                 name(signal), className(receiver), name(member));
    }
    return ok;
}
