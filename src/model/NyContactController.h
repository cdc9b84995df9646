#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class NyChatContact;
class NyContactUser;
class NyServiceInterpreter;

// The registry of every listed contact of every account, kept in one list
// sorted by status and then by nick, and of the saved rooms of connected
// accounts, kept in name order. It lists; it owns nothing.
class NyContactController : public QObject, public NySingleton<NyContactController>
{
    Q_OBJECT
public:
    ~NyContactController() override;

    void Creating();

    void registerContact(NyContactUser* contact);
    void unregisterContact(NyContactUser* contact);
    bool isRegistered(const NyContactUser* contact) const;
    int count() const;
    int indexOf(const NyContactUser* contact) const;
    NyContactUser* contactAt(int index) const;
    // The first contact, in list order, whose login or nick holds the text, whatever its case.
    NyContactUser* findContact(const QString& text) const;
    QVector<NyContactUser*> contactsOfService(const NyServiceInterpreter* account) const;

    void registerChatContact(NyChatContact* room);
    void unregisterChatContact(NyChatContact* room);
    const QVector<NyChatContact*>& getChatContacts() const { return chatContacts; }

    // The sorting rules, shared with the list models that order their own
    // lists the same way; each list must already be in that order.
    static int statusPosition(const QVector<NyContactUser*>& list, Status status);
    static int getAlphaPos(const QVector<NyContactUser*>& list, const QString& name);
    static int sortedPosition(const QVector<NyContactUser*>& list, Status status, const QString& name);

Q_SIGNALS:
    void contactRegistered(NyContactUser& contact);
    void contactUnregistered(NyContactUser& contact, uint index);
    // Declared for the views that follow it; the registry itself never emits it.
    void contactHighlight(NyContactUser& contact);
    void contactUpdated(NyContactUser& contact, uint index);
    void chatContactRegistered(NyChatContact& room);
    void chatContactUnregistered(NyChatContact& room);

private Q_SLOTS:
    void onContactStatusUpdate(Status status, NyContactUser& contact);

private:
    QVector<NyContactUser*> contacts;
    // The same contacts as a set: whether one is listed is asked on every
    // registration and update, and must not walk a roster of thousands.
    QSet<const NyContactUser*> registered;
    QVector<NyChatContact*> chatContacts;
};
