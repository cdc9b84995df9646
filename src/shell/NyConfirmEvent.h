#pragma once

#include <QObject>
#include <QString>

// A record that carries a question for another object. "Yes" calls the
// receiver's confirm slot, "No" its cancel slot (slot texts in Qt's
// connection form, "1" and the signature; an empty one reaches nobody). The
// slots must not keep the reference: the record goes right after.
class NyConfirmEvent : public QObject
{
    Q_OBJECT
public:
    NyConfirmEvent(QObject* receiver, const QString& description, const QString& confirmSlot,
                   const QString& cancelSlot, const QString& title);

    const QString& getDescription() const { return description; }
    const QString& getTitle() const { return title; }

    void confirm();
    void cancel();

Q_SIGNALS:
    void confirmEvent(NyConfirmEvent& event);
    void cancelEvent(NyConfirmEvent& event);

private:
    QString description;
    QString title;
};
