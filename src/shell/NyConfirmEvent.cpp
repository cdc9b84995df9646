#include "shell/NyConfirmEvent.h"

#include "core/NyConnect.h"

NyConfirmEvent::NyConfirmEvent(QObject* receiver, NyMasterUser* identity, const QString& text,
                               const QString& confirmSlot, const QString& cancelSlot, const QString& icon,
                               const QString& eventTitle)
    : NyEvent(identity, text, icon, eventTitle)
{
    if (!confirmSlot.isEmpty())
        NyConnect::text(this, SIGNAL(confirmEvent(NyConfirmEvent&)), receiver, confirmSlot.toLatin1().constData());
    if (!cancelSlot.isEmpty())
        NyConnect::text(this, SIGNAL(cancelEvent(NyConfirmEvent&)), receiver, cancelSlot.toLatin1().constData());
}

NyConfirmEvent::~NyConfirmEvent()
{
    disconnect();
}

void NyConfirmEvent::confirm()
{
    Q_EMIT confirmEvent(*this);
}

void NyConfirmEvent::cancel()
{
    Q_EMIT cancelEvent(*this);
}
