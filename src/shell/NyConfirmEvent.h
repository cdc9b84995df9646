#pragma once

#include "shell/NyEvent.h"

// A record that carries a question for another object. The receiver names
// the slots that take the answers; each slot has one parameter
// NyConfirmEvent& and must not keep the reference, since the record goes
// right after the answer.
class NyConfirmEvent : public NyEvent
{
    Q_OBJECT
public:
    // The slot texts are in Qt's connection form ("1" and the signature); an
    // empty text makes no connection and that answer reaches nobody.
    NyConfirmEvent(QObject* receiver, NyMasterUser* identity, const NySafeHtml& description,
                   const QString& confirmSlot, const QString& cancelSlot, const QString& iconPath,
                   const QString& title);
    ~NyConfirmEvent() override;

    NyEventItemWidget* createItemWidget(QWidget* parent) override;

    void confirm();
    void cancel();

    // The first answer's text in place of "Yes"; empty for "Yes".
    QString confirmText;

Q_SIGNALS:
    void confirmEvent(NyConfirmEvent& event);
    void cancelEvent(NyConfirmEvent& event);

protected:
    void reword(const NyEventWidget::Wording& words) override;
};
