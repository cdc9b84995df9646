/*
 * A binding connects only for the moment of a call. Each emit connects its signal to the target's
 * named slot, emits it with the source and the broker, then removes every connection from this
 * binding to that target.
 */
#include "shell/NyDynamicEvent.h"

#include "core/NyConnect.h"
#include "shell/NyDynamicInterface.h"

NyDynamicEvent::NyDynamicEvent(NyDynamicInterface* dynamicInterface, QObject* eventSource, QObject* eventTarget,
                               const QString& show, const QString& hide)
    : broker(dynamicInterface)
    , source(eventSource)
    , target(eventTarget)
    , showSlot(show)
    , hideSlot(hide)
{
}

NyDynamicEvent::~NyDynamicEvent()
{
    disconnect();
}

void NyDynamicEvent::emitShow()
{
    if (!target || showSlot.isEmpty())
        return;
    QObject* receiver = target.data();
    // When NyConnect::text fails nothing is emitted, and the disconnect below still runs.
    if (NyConnect::text(this, SIGNAL(showWidget(QObject&,NyDynamicInterface&)), receiver,
                        showSlot.toLatin1().constData()))
        Q_EMIT showWidget(*source, *broker);
    disconnect(this, nullptr, receiver, nullptr);
}

void NyDynamicEvent::emitHide()
{
    if (!target || hideSlot.isEmpty())
        return;
    QObject* receiver = target.data();
    if (NyConnect::text(this, SIGNAL(hideWidget(QObject&,NyDynamicInterface&)), receiver,
                        hideSlot.toLatin1().constData()))
        Q_EMIT hideWidget(*source, *broker);
    disconnect(this, nullptr, receiver, nullptr);
}
