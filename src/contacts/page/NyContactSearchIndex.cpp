#include "contacts/page/NyContactSearchIndex.h"

#include "model/NyContactUser.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

namespace {

// Writes the field in lower case, ended by a zero, at out; returns the end,
// or null when the field holds a character beyond ASCII (or a zero).
char* writeFolded(char* out, const QString& field)
{
    const QChar* in = field.constData();
    const qsizetype size = field.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = in[i].unicode();
        if (u >= 0x80 || u == 0)
            return nullptr;
        *out++ = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
    *out++ = '\0';
    return out;
}

}

NyContactSearchIndex::NyContactSearchIndex()
{
    sliceTimer.setSingleShot(true);
    connect(&sliceTimer, &QTimer::timeout, this, &NyContactSearchIndex::prepare);
    NyContactController* registry = NyContactController::instance();
    connect(registry, &NyContactController::contactRegistered, this, &NyContactSearchIndex::markStale);
    connect(registry, &NyContactController::contactUnregistered, this, &NyContactSearchIndex::markStale);
    connect(registry, &NyContactController::contactUpdated, this, &NyContactSearchIndex::markStale);
    connect(registry, &NyContactController::contactChanged, this, &NyContactSearchIndex::onContactChanged);
}

NyContactSearchIndex::~NyContactSearchIndex() = default;

void NyContactSearchIndex::onContactChanged(NyContactUser&, NyContactController::Change change)
{
    if (change == NyContactController::Change::Details)
        markStale();
}

void NyContactSearchIndex::markStale()
{
    stale = true;
}

void NyContactSearchIndex::prepare()
{
    build(sliceNs);
    if (stale || built < contacts.size())
        sliceTimer.start(0);
    else
        Q_EMIT prepared();
}

void NyContactSearchIndex::release()
{
    sliceTimer.stop();
    stale = true;
    built = 0;
    contacts = QVector<NyContactUser*>();
    folded = QByteArray();
    starts = QVector<int>();
    places = QVector<int>();
    others = QVector<int>();
}

// The contacts are read once each, in slices of at most the budget (a
// negative budget: all that are left). Contacts and their texts lie all
// over the heap: they are asked for a few contacts ahead, so that the waits
// for memory overlap.
void NyContactSearchIndex::build(qint64 budgetNs)
{
    NyContactController* registry = NyContactController::instance();
    if (stale) {
        stale = false;
        built = 0;
        contacts.resize(registry->count());
        starts.clear();
        places.clear();
        others.clear();
        starts.reserve(contacts.size());
        places.reserve(contacts.size());
        used = 0;
        folded.resize(qMax<qsizetype>(folded.size(), contacts.size() * 48));
    }
    const int count = int(contacts.size());
    QElapsedTimer clock;
    clock.start();
    for (; built < count; ++built) {
        const int i = built;
        if (budgetNs >= 0 && (i & 63) == 0 && clock.nsecsElapsed() >= budgetNs)
            return;
        if (i + 8 < count)
            __builtin_prefetch(registry->contactAt(i + 8));
        if (i + 4 < count) {
            const NyContactUser* ahead = registry->contactAt(i + 4);
            __builtin_prefetch(ahead->getLogin().constData());
            __builtin_prefetch(ahead->getNick().constData());
        }
        NyContactUser* contact = registry->contactAt(i);
        contacts[i] = contact;
        const QString& login = contact->getLogin();
        const QString& nick = contact->getNick();
        const qsizetype needed = used + login.size() + nick.size() + 2;
        if (needed > folded.size())
            folded.resize(qMax(needed, folded.size() * 2));
        char* const start = folded.data() + used;
        char* end = writeFolded(start, login);
        if (end)
            end = writeFolded(end, nick);
        if (!end) {
            others.append(i);
            continue;
        }
        starts.append(int(used));
        places.append(i);
        used = end - folded.data();
    }
}

QVector<NyContactUser*> NyContactSearchIndex::find(const QString& text)
{
    sliceTimer.stop();
    build(-1);
    QVector<NyContactUser*> found;
    QByteArray needle;
    needle.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == 0) {
            needle.clear();
            break;
        }
        needle.append(char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u));
    }
    if (needle.isEmpty()) {
        for (NyContactUser* contact : std::as_const(contacts))
            if (NyContactController::holdsText(*contact, text))
                found.append(contact);
        return found;
    }

    // The ASCII contacts holding the needle, from one pass over the block;
    // a text never runs over a field's end, which is a zero.
    QVector<int> hits;
    const char* block = folded.constData();
    const size_t size = size_t(used);
    size_t from = 0;
    while (from < size) {
        const void* at = memmem(block + from, size - from, needle.constData(), size_t(needle.size()));
        if (!at)
            break;
        const int offset = int(static_cast<const char*>(at) - block);
        const int entry = int(std::upper_bound(starts.cbegin(), starts.cend(), offset) - starts.cbegin()) - 1;
        hits.append(places.at(entry));
        from = entry + 1 < starts.size() ? size_t(starts.at(entry + 1)) : size;
    }

    // Merged in registry order with the others, which Qt judges.
    auto hit = hits.cbegin();
    for (const int other : std::as_const(others)) {
        while (hit != hits.cend() && *hit < other)
            found.append(contacts.at(*hit++));
        if (NyContactController::holdsText(*contacts.at(other), text))
            found.append(contacts.at(other));
    }
    while (hit != hits.cend())
        found.append(contacts.at(*hit++));
    return found;
}
