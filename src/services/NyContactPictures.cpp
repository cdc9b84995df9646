/*
 * Shrinks contact picture files through a NyPictureShrinker and gives each contact the copy once
 * it is made. A file is keyed by its path, size and modification time. copies, refused and asked
 * hold each key's state, while wanted and alive hold the waiting contacts; alive guards against a
 * contact deleted in the meantime. onShrunk serves the waiting contacts, and onDropped takes a
 * copy back from the contacts shown it.
 */
#include "services/NyContactPictures.h"

#include "core/pictures/NyPictureShrinker.h"
#include "model/NyContactUser.h"

#include <QFileInfo>

const char* const NyContactPictures::folder = "nyData/nyTemp/nyContacts/";

NyContactPictures::NyContactPictures()
    : shrinker(new NyPictureShrinker(QString::fromLatin1(folder), contactSide, folderCap, 0, true, this))
{
    connect(shrinker, &NyPictureShrinker::shrunk, this, &NyContactPictures::onShrunk);
    connect(shrinker, &NyPictureShrinker::dropped, this, &NyContactPictures::onDropped);
}

NyContactPictures::~NyContactPictures() = default;

int NyContactPictures::waitingCount() const
{
    return shrinker->waitingCount();
}

QString NyContactPictures::keyOf(const QString& path)
{
    const QFileInfo file(path);
    // Example: a path p of 5000 bytes gives "p\n5000\n" followed by its modification time in
    // milliseconds.
    return path + QLatin1Char('\n') + QString::number(file.size()) + QLatin1Char('\n')
           + QString::number(file.lastModified().toMSecsSinceEpoch());
}

void NyContactPictures::show(NyContactUser& contact, const QString& path)
{
    if (path.isEmpty())
        return;
    const QString key = keyOf(path);
    const QString copy = copies.value(key);
    if (!copy.isEmpty()) {
        // The contact stops waiting for any earlier key.
        wanted.remove(&contact);
        alive.remove(&contact);
        showCopy(contact, copy);
        return;
    }
    if (refused.contains(key))
        return;
    if (!asked.contains(key)) {
        // A full queue takes the picture with the contact's next report.
        if (!shrinker->shrinkFile(key, QString(), path))
            return;
        // Marked only once the shrinker accepts, so a refused request is tried again at the next
        // show.
        asked.insert(key);
    }
    wanted.insert(&contact, key);
    alive.insert(&contact, QPointer<NyContactUser>(&contact));
}

void NyContactPictures::showCopy(NyContactUser& contact, const QString& copy)
{
    contact.setPicture(copy);
    // Recorded only if setPicture kept the copy, so onDropped resets no contact the copy never
    // reached.
    if (contact.getPicture() == copy)
        shownBy.insert(copy, QPointer<NyContactUser>(&contact));
}

void NyContactPictures::onShrunk(const QString& key, const QString& copy)
{
    asked.remove(key);
    if (copy.isEmpty())
        refused.insert(key);
    else
        copies.insert(key, copy);
    for (auto at = wanted.begin(); at != wanted.end();) {
        if (at.value() != key) {
            ++at;
            continue;
        }
        const QPointer<NyContactUser> contact = alive.take(at.key());
        // erase returns the next entry, so the walk continues over every waiter of the key.
        at = wanted.erase(at);
        if (contact && !copy.isEmpty())
            showCopy(*contact, copy);
    }
}

void NyContactPictures::onDropped(const QString& key)
{
    // The contacts that showed the copy go back to their status picture;
    // the picture's next report makes a new copy.
    const QString copy = copies.take(key);
    // Read before the remove, which drops every entry of the copy.
    const QList<QPointer<NyContactUser>> shown = shownBy.values(copy);
    shownBy.remove(copy);
    for (const QPointer<NyContactUser>& contact : shown)
        if (contact && contact->getPicture() == copy)
            contact->setPicture(NyUser::getDefaultPicture(contact->getStatus()));
}
