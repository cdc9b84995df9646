/*
 * A confirm record wires its answer signals to the receiver's named slots at construction, and
 * confirm() and cancel() emit them with the record itself. A null receiver or an empty slot text
 * leaves that answer unconnected. The record's row is a NyConfirmWidget, and rewording also takes
 * the first answer's label.
 */
#include "shell/NyConfirmEvent.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "shell/NyConfirmWidget.h"

NyConfirmEvent::NyConfirmEvent(QObject* receiver, NyMasterUser* identity, const NySafeHtml& text,
                               const QString& confirmSlot, const QString& cancelSlot, const QString& picture,
                               const QString& heading)
    : NyEvent(identity, text, picture, heading)
{
    NyLog::instance()->trace("NyConfirmEvent - NyConfirmEvent\n");
    if (!receiver)
        return;
    if (!confirmSlot.isEmpty())
        NyConnect::text(this, SIGNAL(confirmEvent(NyConfirmEvent&)), receiver, confirmSlot.toLatin1().constData());
    if (!cancelSlot.isEmpty())
        NyConnect::text(this, SIGNAL(cancelEvent(NyConfirmEvent&)), receiver, cancelSlot.toLatin1().constData());
}

NyConfirmEvent::~NyConfirmEvent()
{
    // Cuts every connection of this record's signals, so no slot is reached while it is being
    // destroyed.
    disconnect();
}

NyEventItemWidget* NyConfirmEvent::createItemWidget(QWidget* parent)
{
    return new NyConfirmWidget(this, parent);
}

void NyConfirmEvent::reword(const NyEventWidget::Wording& words)
{
    NyEvent::reword(words);
    confirmText = words.answer;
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
