#include "shell/NyConfirmEvent.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"

NyConfirmEvent::NyConfirmEvent(QObject* receiver, const QString& text, const QString& confirmSlot,
                               const QString& cancelSlot, const QString& eventTitle)
    : description(text)
    , title(eventTitle)
{
    if (receiver && !confirmSlot.isEmpty())
        NyConnect::text(this, SIGNAL(confirmEvent(NyConfirmEvent&)), receiver, confirmSlot.toLatin1().constData());
    if (receiver && !cancelSlot.isEmpty())
        NyConnect::text(this, SIGNAL(cancelEvent(NyConfirmEvent&)), receiver, cancelSlot.toLatin1().constData());
}

void NyConfirmEvent::confirm()
{
    NyLog::instance()->trace("NyConfirmEvent - confirm\n");
    Q_EMIT confirmEvent(*this);
}

void NyConfirmEvent::cancel()
{
    NyLog::instance()->trace("NyConfirmEvent - cancel\n");
    Q_EMIT cancelEvent(*this);
}
