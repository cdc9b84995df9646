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
// accounts, kept in name order. It lists; it owns nothing. Contacts report
// their changes to it, and it passes them on to the lists of people: a list
// follows a roster of thousands through one connection, not one per row.
class NyContactController : public QObject, public NySingleton<NyContactController>
{
    Q_OBJECT
public:
    // What changed of a contact. Placement: its status or its list flag,
    // which move it in sorted lists.
    enum class Change { Details, Picture, Blocked, Conversation, Placement, Deleted };

    ~NyContactController() override;

    void Creating();

    void registerContact(NyContactUser* contact);
    void unregisterContact(NyContactUser* contact);
    // Takes these contacts out as one removal, as when their account closes.
    // Each is announced with contactUnregistered at its place at that
    // moment, from the last place to the first, so that the lists that
    // follow the registry take their rows out from their ends; the whole
    // costs one walk of the list, however many leave.
    void unregisterContacts(const QVector<NyContactUser*>& contacts);
    bool isRegistered(const NyContactUser* contact) const;
    int count() const;
    int indexOf(const NyContactUser* contact) const;
    NyContactUser* contactAt(int index) const;
    // The first contact, in list order, whose login or nick holds the text, whatever its case.
    NyContactUser* findContact(const QString& text) const;
    // Whether the contact's login or nick holds the text, whatever its case.
    static bool holdsText(const NyContactUser& contact, const QString& text);
    QVector<NyContactUser*> contactsOfService(const NyServiceInterpreter* account) const;

    // Called by every contact, listed or not, as it changes; a placement
    // change re-sorts a listed contact first.
    void reportChange(NyContactUser& contact, Change change);

    void registerChatContact(NyChatContact* room);
    void unregisterChatContact(NyChatContact* room);
    const QVector<NyChatContact*>& getChatContacts() const { return chatContacts; }

    // Places in a list kept in the registry's order (by status, then by
    // nick); the list must already be in that order. The contact rows of
    // the contact lists and the conversation form's suggestions place
    // their contacts with sortedPosition too.
    static int statusPosition(const QVector<NyContactUser*>& list, Status status);
    static int getAlphaPos(const QVector<NyContactUser*>& list, const QString& name);
    static int sortedPosition(const QVector<NyContactUser*>& list, Status status, const QString& name);
    // The same rule as an ordering: a goes before b. The contact rows check
    // with it that a row whose nick changed still stands in its place.
    static bool comesBefore(const NyContactUser* a, const NyContactUser* b);

Q_SIGNALS:
    void contactRegistered(NyContactUser& contact);
    void contactUnregistered(NyContactUser& contact, uint index);
    // Around the announcements of a removal of many (unregisterContacts):
    // a list may leave its measuring and its rows' deletion to the end.
    void manyUnregistering();
    void manyUnregistered();
    // Declared for the views that follow it; the registry itself never emits it.
    void contactHighlight(NyContactUser& contact);
    void contactUpdated(NyContactUser& contact, uint index);
    // Every change of every contact, listed or not, after the registry's own
    // re-sort and contactUpdated.
    void contactChanged(NyContactUser& contact, NyContactController::Change change);
    void chatContactRegistered(NyChatContact& room);
    void chatContactUnregistered(NyChatContact& room);

private:
    void resort(NyContactUser& contact);
    // Ends a removal's gap: the list is whole again.
    void closeGap();

    // In list order. During a removal of many (unregisterContacts) the
    // places from gapStart on, gapSize of them, are empty: the contacts
    // that stay are moved over them one by one as the removal walks up the
    // list, and every read skips them.
    QVector<NyContactUser*> contacts;
    int gapStart = 0;
    int gapSize = 0;
    // Counts the changes of the list, so that a removal of many sees one
    // made by a listener meanwhile.
    quint64 changes = 0;
    // The same contacts as a set: whether one is listed is asked on every
    // registration and update, and must not walk a roster of thousands.
    QSet<const NyContactUser*> registered;
    QVector<NyChatContact*> chatContacts;
    // The contact placed last and its place, until the list changes again.
    const NyContactUser* lastPlaced = nullptr;
    int lastPlacedIndex = -1;
};
