#pragma once

#include "shell/NyEvent.h"

// A kept notification that asks the user a question; the answer reaches the
// receiver through the slots it named when it raised the event.
class NyConfirmEvent : public NyEvent
{
    Q_OBJECT
public:
    NyConfirmEvent(QObject* receiver, NyMasterUser* identity, const QString& description, const QString& confirmSlot,
                   const QString& cancelSlot, const QString& iconPath, const QString& title);
    ~NyConfirmEvent() override;

    void confirm();
    void cancel();

Q_SIGNALS:
    void confirmEvent(NyConfirmEvent& event);
    void cancelEvent(NyConfirmEvent& event);
};
