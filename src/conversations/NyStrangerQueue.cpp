/*
 * Keeps the conversations with strangers that are waiting, as owned Waiting records listed oldest
 * first in order and found through index by a key built from the account's address and the
 * lower-case bare name. A waiting conversation is either held for the user, in which case its
 * messages add to messageCount and a coalescing timer keeps one event record up to date, or
 * opening, in which case it only waits to be taken out. Each removal path takes the entry out of
 * both containers, settles the counts through remove() and deletes it. When the record is
 * destroyed, every held conversation is released and closed through its account, while the opening
 * ones stay.
 */
#include "conversations/NyStrangerQueue.h"

#include "conversations/NyConversationController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"

namespace {

// Picture shown on the event record.
const QString recordPicture = QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png");

// The record's words for that many messages, in the language of each call:
// a record that outlives the queue still follows a language switch.
NyEventManager::ToastOptions::WordingSource countWording(int count)
{
    // The count is captured once, but the text is translated on each call, with %n choosing the
    // plural form for that count.
    return [count] {
        return NyEventWidget::Wording { QString(), NyHtmlSanitizer::escape(NyStrangerQueue::tr(
                                                       "%n messages from people not in your list", "", count)) };
    };
}

}

NyStrangerQueue::NyStrangerQueue()
{
    // Single-shot with a 250 ms interval, so all changes within one period lead to a single
    // rewording of the record.
    recordTimer.setSingleShot(true);
    recordTimer.setInterval(recordPeriodMs);
    connect(&recordTimer, &QTimer::timeout, this, &NyStrangerQueue::onRecordTimer);
}

// Only the record's connections to this are cut; the record itself is left to the event manager.
NyStrangerQueue::~NyStrangerQueue()
{
    // The record stays with the events; it has nothing to open any more.
    if (counter)
        disconnect(counter, nullptr, this, nullptr);
    // The index holds the same pointers, so deleting through order frees each entry once.
    qDeleteAll(order);
}

QString NyStrangerQueue::accountKey(const QObject* account)
{
    // Example: an account at address 0x1a2b gives "1a2b\n". The newline ends the account part, so
    // the prefix "1a2b\n" can never match an entry of an account at 0x1a2bc.
    return QString::number(quintptr(account), 16) + QLatin1Char('\n');
}

QString NyStrangerQueue::keyOf(const NyServiceInterpreter* account, const QString& name)
{
    // The bare id is lower-cased, so names that differ only in case, or only in what getBareId
    // strips, share one entry.
    return accountKey(account) + NyConversationController::getBareId(name).toLower();
}

NyStrangerQueue::Waiting* NyStrangerQueue::find(NyServiceInterpreter* account, const QString& name) const
{
    return index.value(keyOf(account, name), nullptr);
}

bool NyStrangerQueue::isWaiting(NyServiceInterpreter* account, const QString& name) const
{
    return find(account, name) != nullptr;
}

// A null account or a conversation already waiting is ignored, and the existing entry keeps its
// flag. UniqueConnection makes one destroyed connection per account, however many of its
// conversations wait.
void NyStrangerQueue::hold(NyServiceInterpreter* account, const QString& name, bool opens)
{
    if (!account || isWaiting(account, name))
        return;
    NyLog::instance()->trace("NyStrangerQueue - hold\n");
    auto* waiting = new Waiting { account, name, {}, keyOf(account, name), opens };
    order.append(waiting);
    index.insert(waiting->key, waiting);
    if (opens)
        ++opening;
    connect(account, &QObject::destroyed, this, &NyStrangerQueue::onAccountDestroyed, Qt::UniqueConnection);
}

bool NyStrangerQueue::addMessage(NyServiceInterpreter* account, const QString& name, const QString& sender,
                                 const QString& html, convMessageType type, const QDateTime& sent)
{
    Waiting* waiting = find(account, name);
    if (!waiting)
        return false;
    // Without a valid send time, the arrival time is stored instead.
    const bool full =
        waiting->messages.append({ sender, html, type, sent.isValid() ? sent : QDateTime::currentDateTime() });
    // messageCount grows only for held conversations, and only when append does not report the
    // history full, so the count is not raised when the history is at its limit.
    if (!waiting->opening && !full) {
        ++messageCount;
        recordChanged();
    }
    return true;
}

// An unknown pair is ignored.
void NyStrangerQueue::drop(NyServiceInterpreter* account, const QString& name)
{
    if (Waiting* waiting = find(account, name)) {
        order.removeOne(waiting);
        remove(waiting);
        delete waiting;
    }
}

// i advances only past opening entries, because removeAt shifts the rest down. Example: order [H1,
// O1, H2, H3] with count 2 takes H1, skips O1, takes H2 and leaves [O1, H3]. Each entry is copied
// out before it is deleted.
QVector<NyStrangerQueue::Waiting> NyStrangerQueue::takeOldest(int count)
{
    QVector<Waiting> taken;
    for (int i = 0; i < order.size() && taken.size() < count;) {
        Waiting* oldest = order.at(i);
        if (oldest->opening) {
            ++i;
            continue;
        }
        order.removeAt(i);
        remove(oldest);
        taken.append(*oldest);
        delete oldest;
    }
    return taken;
}

// It returns right after changing order, so the loop never goes on over the changed vector.
bool NyStrangerQueue::takeNextOpening(Waiting& taken)
{
    for (Waiting* waiting : std::as_const(order)) {
        if (!waiting->opening)
            continue;
        order.removeOne(waiting);
        remove(waiting);
        taken = *waiting;
        delete waiting;
        return true;
    }
    return false;
}

bool NyStrangerQueue::take(NyServiceInterpreter* account, const QString& name, Waiting& taken)
{
    Waiting* waiting = find(account, name);
    if (!waiting)
        return false;
    order.removeOne(waiting);
    remove(waiting);
    taken = *waiting;
    delete waiting;
    return true;
}

// Out of the index and the counts; the caller has taken it out of the order.
void NyStrangerQueue::remove(Waiting* waiting)
{
    index.remove(waiting->key);
    // Opening entries have no messages in messageCount; a held entry subtracts all its kept
    // messages and schedules a record update, which removes the record once the count reaches
    // zero.
    if (waiting->opening) {
        --opening;
        return;
    }
    messageCount -= int(waiting->messages.all().size());
    recordChanged();
}

// Matching is done on the address prefix of the keys; the loop walks a copy because entries are
// removed from order as it goes.
void NyStrangerQueue::onAccountDestroyed(QObject* account)
{
    const QString prefix = accountKey(account);
    const QVector<Waiting*> all = order;
    for (Waiting* waiting : all) {
        if (!waiting->key.startsWith(prefix))
            continue;
        order.removeOne(waiting);
        remove(waiting);
        delete waiting;
    }
}

// --- the record ---

NyEvent* NyStrangerQueue::record() const
{
    return counter.data();
}

void NyStrangerQueue::recordChanged()
{
    // The timer is started only when idle and never restarted, so a steady flood still rewords the
    // record once every period.
    if (!recordTimer.isActive())
        recordTimer.start();
}

void NyStrangerQueue::onRecordTimer()
{
    if (messageCount <= 0) {
        // Nothing left to count: the record goes, and lets nothing go with it.
        if (NyEvent* record = counter.data()) {
            // Cutting the connections before removal keeps onRecordDestroyed from running and
            // releasing the held conversations.
            disconnect(record, nullptr, this, nullptr);
            counter = nullptr;
            if (NyEventManager::exists())
                NyEventManager::instance()->RemoveEvent(record);
        }
        return;
    }
    const NyEventManager::ToastOptions::WordingSource wording = countWording(messageCount);
    // The wording is called once here for the current text, which fills both a new record and an
    // update.
    const NySafeHtml text = wording().text;
    if (counter) {
        // An existing record is reworded in place rather than replaced.
        counter->setWording(wording);
        counter->setDescription(text);
        return;
    }
    NyLog::instance()->trace("NyStrangerQueue - record\n");
    NyEventManager::ToastOptions options;
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget&) { Q_EMIT openRequested(); };
    options.wording = wording;
    counter = NyEventManager::instance()->KeepEvent(text, recordPicture, nullptr, QString(), options);
    // If no record could be kept, none exists, and the next counted change tries again.
    if (!counter)
        return;
    // Activating the record and clicking its toast both lead to openRequested.
    connect(counter, &NyEvent::eventActivated, this, [this](NyEvent&) { Q_EMIT openRequested(); });
    connect(counter, &QObject::destroyed, this, &NyStrangerQueue::onRecordDestroyed);
}

// Entries are taken out of order and index and the count is zeroed before any conversation is
// closed, so the drop() that closing triggers finds nothing. Their accounts may already be gone,
// in which case those entries are only deleted.
void NyStrangerQueue::onRecordDestroyed()
{
    NyLog::instance()->trace("NyStrangerQueue - onRecordDestroyed\n");
    counter = nullptr;
    recordTimer.stop();
    // Closing them comes back here through the controller: nothing is held
    // by then. The ones opening by themselves stay.
    QVector<Waiting*> released;
    for (Waiting* waiting : std::as_const(order))
        if (!waiting->opening)
            released.append(waiting);
    for (Waiting* waiting : std::as_const(released)) {
        order.removeOne(waiting);
        index.remove(waiting->key);
    }
    messageCount = 0;
    for (Waiting* waiting : released) {
        if (NyServiceInterpreter* account = waiting->account.data())
            account->CloseConversation(waiting->name);
        delete waiting;
    }
}
