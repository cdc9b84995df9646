#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class NyDynamicInterface;

// One binding of a hover source to the target that fills the hover panel for
// it: the target's show and hide slots, named as texts in Qt's connect form.
class NyDynamicEvent : public QObject
{
    Q_OBJECT
public:
    NyDynamicEvent(NyDynamicInterface* broker, QObject* source, QObject* target, const QString& showSlot,
                   const QString& hideSlot);
    ~NyDynamicEvent() override;

    // Calls the target's show (hide) slot with the source and the broker.
    void emitShow();
    void emitHide();

    QObject* getSource() const { return source; }
    QObject* getTarget() const { return target.data(); }

Q_SIGNALS:
    void showWidget(QObject& source, NyDynamicInterface& broker);
    void hideWidget(QObject& source, NyDynamicInterface& broker);

private:
    NyDynamicInterface* broker;
    QObject* source;
    // A target may go before its binding: it is then called no more.
    QPointer<QObject> target;
    QString showSlot;
    QString hideSlot;
};
