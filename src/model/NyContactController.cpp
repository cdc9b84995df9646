#include "model/NyContactController.h"

#include "core/NyLog.h"
#include "model/NyChatContact.h"
#include "model/NyContactUser.h"
#include "shell/rooms/NyChatController.h"

#include <algorithm>

namespace {

// The name sorts before (or with) the nick: compared code unit by code unit
// as unsigned numbers; a name that begins the nick goes before it.
bool sortsBefore(const QString& name, const QString& nick)
{
    const qsizetype common = qMin(name.size(), nick.size());
    const QChar* a = name.constData();
    const QChar* b = nick.constData();
    for (qsizetype k = 0; k < common; ++k) {
        if (a[k] != b[k])
            return a[k].unicode() < b[k].unicode();
    }
    return name.size() <= nick.size();
}

// Offset, from the first, of the place of a lower-case name among the contacts from first to last:
// the first contact the name sorts before. The run is in nick order, so it is found by halving;
// lists of thousands place each new contact in a few steps.
int alphaOffset(const QVector<NyContactUser*>& list, int first, int last, const QString& key)
{
    const auto place = std::partition_point(list.cbegin() + first, list.cbegin() + last,
                                            [&key](const NyContactUser* c) { return !sortsBefore(key, c->getNickKey()); });
    return int(place - (list.cbegin() + first));
}

}

NyContactController::~NyContactController()
{
    NyLog::instance()->trace("NyContactController - ~NyContactController\n");
}

void NyContactController::Creating()
{
    NyLog::instance()->trace("NyContactController - Creating\n");
}

void NyContactController::registerContact(NyContactUser* contact)
{
    if (!contact || registered.contains(contact))
        return;
    NyLog::instance()->trace("NyContactController - registerContact\n");
    closeGap();
    ++changes;
    registered.insert(contact);
    const int index = sortedPosition(contacts, contact->getStatus(), contact->getNick());
    contacts.insert(index, contact);
    lastPlaced = contact;
    lastPlacedIndex = index;
    Q_EMIT contactRegistered(*contact);
}

void NyContactController::unregisterContact(NyContactUser* contact)
{
    if (!registered.contains(contact))
        return;
    closeGap();
    const int index = indexOf(contact);
    if (index < 0)
        return;
    NyLog::instance()->trace("NyContactController - unregisterContact\n");
    ++changes;
    registered.remove(contact);
    contacts.remove(index);
    lastPlaced = nullptr;
    Q_EMIT contactUnregistered(*contact, uint(index));
}

void NyContactController::unregisterContacts(const QVector<NyContactUser*>& leaving)
{
    QSet<const NyContactUser*> gone;
    gone.reserve(leaving.size());
    for (const NyContactUser* contact : leaving)
        if (registered.contains(contact))
            gone.insert(contact);
    if (gone.isEmpty())
        return;
    NyLog::instance()->trace("NyContactController - unregisterContacts\n");
    closeGap();
    ++changes;
    Q_EMIT manyUnregistering();
    // The walk goes up from the end: a contact that stays moves down over
    // the gap the leaving ones left behind it; a leaving one widens the gap.
    // Either way the list reads as it stands at each announcement.
    int at = int(contacts.size()) - 1;
    gapStart = at + 1;
    while (!gone.isEmpty() && at >= 0) {
        NyContactUser* contact = contacts.at(at);
        if (!gone.contains(contact)) {
            if (gapSize > 0) {
                contacts[at + gapSize] = contact;
                contacts[at] = nullptr;
            }
            gapStart = at--;
            continue;
        }
        gone.remove(contact);
        registered.remove(contact);
        contacts[at] = nullptr;
        gapStart = at;
        ++gapSize;
        lastPlaced = nullptr;
        const quint64 before = changes;
        Q_EMIT contactUnregistered(*contact, uint(at));
        if (changes == before) {
            --at;
            continue;
        }
        // A listener changed the list meanwhile (its own change closed the
        // gap): the walk starts again on the list as it now stands.
        closeGap();
        QSet<const NyContactUser*> still;
        for (const NyContactUser* contact : std::as_const(gone))
            if (registered.contains(contact))
                still.insert(contact);
        gone.swap(still);
        at = int(contacts.size()) - 1;
        gapStart = at + 1;
    }
    closeGap();
    Q_EMIT manyUnregistered();
}

void NyContactController::closeGap()
{
    if (gapSize == 0)
        return;
    contacts.remove(gapStart, gapSize);
    gapSize = 0;
}

void NyContactController::reportChange(NyContactUser& contact, Change change)
{
    if (change == Change::Placement)
        resort(contact);
    Q_EMIT contactChanged(contact, change);
}

void NyContactController::resort(NyContactUser& contact)
{
    if (!registered.contains(&contact))
        return;
    closeGap();
    const int index = indexOf(&contact);
    if (index < 0)
        return;
    ++changes;
    contacts.remove(index);
    const int placed = sortedPosition(contacts, contact.getStatus(), contact.getNick());
    contacts.insert(placed, &contact);
    lastPlaced = &contact;
    lastPlacedIndex = placed;
    Q_EMIT contactUpdated(contact, uint(index));
}

bool NyContactController::isRegistered(const NyContactUser* contact) const
{
    return registered.contains(contact);
}

int NyContactController::count() const
{
    return int(contacts.size()) - gapSize;
}

int NyContactController::indexOf(const NyContactUser* contact) const
{
    if (!registered.contains(contact))
        return -1;
    // The lists that follow a registration or a re-sort ask for that
    // contact's place at once: it is known without a walk of the list.
    if (contact == lastPlaced)
        return lastPlacedIndex;
    const int at = int(contacts.indexOf(const_cast<NyContactUser*>(contact)));
    return at < gapStart ? at : at - gapSize;
}

NyContactUser* NyContactController::contactAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return contacts.at(index < gapStart ? index : index + gapSize);
}

NyContactUser* NyContactController::findContact(const QString& text) const
{
    for (NyContactUser* contact : contacts) {
        if (contact && holdsText(*contact, text))
            return contact;
    }
    return nullptr;
}

bool NyContactController::holdsText(const NyContactUser& contact, const QString& text)
{
    return contact.getLogin().contains(text, Qt::CaseInsensitive) || contact.getNick().contains(text, Qt::CaseInsensitive);
}

QVector<NyContactUser*> NyContactController::contactsOfService(const NyServiceInterpreter* account) const
{
    QVector<NyContactUser*> result;
    for (NyContactUser* contact : contacts) {
        if (contact && contact->getAccount() == account)
            result.append(contact);
    }
    return result;
}

void NyContactController::registerChatContact(NyChatContact* room)
{
    if (!room || chatContacts.contains(room))
        return;
    NyLog::instance()->trace("NyContactController - registerChatContact\n");
    chatContacts.insert(NyChatController::getChatPos(chatContacts, room->getName()), room);
    Q_EMIT chatContactRegistered(*room);
}

void NyContactController::unregisterChatContact(NyChatContact* room)
{
    const qsizetype index = chatContacts.indexOf(room);
    if (index < 0)
        return;
    NyLog::instance()->trace("NyContactController - unregisterChatContact\n");
    chatContacts.remove(index);
    disconnect(room, nullptr, this, nullptr);
    Q_EMIT chatContactUnregistered(*room);
}

int NyContactController::statusPosition(const QVector<NyContactUser*>& list, Status status)
{
    if (int(status) > NoStatus)
        return 0;
    // The list is in status order, so the first contact whose status is not
    // below the given one is found by halving instead of walking the list.
    const auto first = std::partition_point(list.cbegin(), list.cend(),
                                            [status](const NyContactUser* c) { return int(c->getStatus()) < int(status); });
    return int(first - list.cbegin());
}

int NyContactController::getAlphaPos(const QVector<NyContactUser*>& list, const QString& name)
{
    return alphaOffset(list, 0, int(list.size()), name.toLower());
}

int NyContactController::sortedPosition(const QVector<NyContactUser*>& list, Status status, const QString& name)
{
    const int start = statusPosition(list, status);
    // The run of the contacts of that status, found by halving as well.
    const auto runEnd = std::partition_point(list.cbegin() + start, list.cend(),
                                             [status](const NyContactUser* c) { return c->getStatus() == status; });
    const int end = int(runEnd - list.cbegin());
    if (end == start)
        return start;
    return start + alphaOffset(list, start, end, name.toLower());
}

bool NyContactController::comesBefore(const NyContactUser* a, const NyContactUser* b)
{
    if (a->getStatus() != b->getStatus())
        return int(a->getStatus()) < int(b->getStatus());
    const QString& first = a->getNickKey();
    const QString& second = b->getNickKey();
    return std::lexicographical_compare(first.cbegin(), first.cend(), second.cbegin(), second.cend(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}
