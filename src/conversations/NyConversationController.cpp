/*
 * Keeps the open conversations, follows the account registry's conversation signals and limits how
 * many conversations with strangers (logins with no contact, or one off the server list) open. A
 * stranger past the per-pass count, or past the limit of unseen ones, is held in the stranger
 * queue together with its messages. A zero-interval timer ends each pass: it resets the count and
 * opens held strangers in order. A login the user asked for is recorded as expected, so its
 * announcement skips these checks once. Incoming messages go through receiveMessage, which adds
 * them, toasts a conversation's first received message and alerts the window.
 */
#include "conversations/NyConversationController.h"

#include "conversations/NyConversationView.h"
#include "conversations/NyStrangerQueue.h"
#include "conversations/actions/NyConversationUserList.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "widgets/text/NyBubbleWidget.h"
#include "shell/NyEventWidget.h"

namespace {

// The user's requests not announced yet, at most: the library announces
// each soon, or never when its account went meanwhile.
const int expectedLimit = 50;

}

NyConversationController::NyConversationController()
    : waitingStrangers(std::make_unique<NyStrangerQueue>())
{
    // The queue's request to open what it holds is served by openWaitingStrangers.
    connect(waitingStrangers.get(), &NyStrangerQueue::openRequested, this,
            &NyConversationController::openWaitingStrangers);
    // A zero timer: it runs once the events already queued have been handled.
    strangerPass.setSingleShot(true);
    strangerPass.setInterval(0);
    connect(&strangerPass, &QTimer::timeout, this, &NyConversationController::onStrangerPass);
    // followAccounts runs here and again in create(); its unique connections keep the second run
    // from doubling any slot.
    followAccounts();
}

// Each connection is made with Qt::UniqueConnection, so calling this again leaves one connection
// per signal.
void NyConversationController::followAccounts()
{
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::conversationAnnounced, this,
            &NyConversationController::onAccountConversation, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationExpected, this,
            &NyConversationController::onAccountConversationExpected, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationSelected, this,
            &NyConversationController::onAccountConversationSelected, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationWindowRequested, this,
            &NyConversationController::RestoreWindow, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationClosed, this,
            &NyConversationController::onAccountConversationClosed, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationMessage, this,
            &NyConversationController::onAccountMessage, Qt::UniqueConnection);
    connect(registry, &NyServiceController::conversationTyping, this,
            &NyConversationController::onAccountTyping, Qt::UniqueConnection);
    connect(registry, &NyServiceController::contactConversationsClosed, this,
            &NyConversationController::closeContactConversations, Qt::UniqueConnection);
    connect(registry, &NyServiceController::serviceClosing, this,
            &NyConversationController::onAccountClosing, Qt::UniqueConnection);
}

void NyConversationController::onAccountConversation(NyServiceInterpreter& account, QString name)
{
    announceConversation(&account, name);
}

// The request is recorded before the window shows, so the announcement that follows opens the
// conversation even for a stranger.
void NyConversationController::onAccountConversationExpected(NyServiceInterpreter& account, QString login)
{
    expectConversation(&account, login);
    RestoreWindow();
}

void NyConversationController::onAccountConversationSelected(NyServiceInterpreter& account, QString login)
{
    ChangeConversation(&account, login);
}

void NyConversationController::onAccountConversationClosed(NyServiceInterpreter& account, QString name)
{
    closeConversation(&account, name);
}

void NyConversationController::onAccountMessage(NyServiceInterpreter& account, QString name, QString sender,
                                                QString html, convMessageType type, QDateTime sent)
{
    receiveMessage(&account, name, sender, html, type, sent);
}

// Typing is matched by identity and name, not by account.
void NyConversationController::onAccountTyping(NyMasterUser* identity, QString name, bool typing)
{
    if (NyConversation* conversation = findIdentityConversation(name, identity))
        Q_EMIT conversation->convTyping(typing);
}

// conversationsOfService returns a separate list, so DeleteConversation removing entries from
// conversations does not disturb this loop.
void NyConversationController::onAccountClosing(NyServiceInterpreter& account)
{
    for (NyConversation* conversation : conversationsOfService(&account))
        DeleteConversation(conversation);
}

// The list is copied and cleared first, and each conversation is disconnected before deletion, so
// nothing emitted during the deletes reaches onConversationClosed or finds a half-emptied list.
NyConversationController::~NyConversationController()
{
    const QVector<NyConversation*> open = conversations;
    conversations.clear();
    for (NyConversation* conversation : open) {
        conversation->disconnect(this);
        delete conversation;
    }
}

// The two enum types are registered with Qt's meta-type system so signals carrying them can go
// through queued connections.
void NyConversationController::create()
{
    NyLog::instance()->trace("--- Creating the conversation controller ---\n");
    followAccounts();
    qRegisterMetaType<convType>("convType");
    qRegisterMetaType<convMessageType>("convMessageType");
    NyLog::instance()->trace("--- Creating the conversation controller over ---\n");
}

// Null when there is no window or it is not a NyConversationView.
NyConversationView* NyConversationController::window() const
{
    return qobject_cast<NyConversationView*>(conversationWindow);
}

// Cuts everything from the first slash: "alice@host/phone" gives "alice@host"; a login without a
// slash comes back unchanged.
QString NyConversationController::getBareId(const QString& id)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    return slash < 0 ? id : id.left(slash);
}

// The first conversation of that exact account whose name equals the login, ignoring case; a bare
// login does not match a full name.
NyConversation* NyConversationController::findConversation(const QString& login, NyServiceInterpreter* account) const
{
    for (NyConversation* conversation : conversations)
        if (conversation->getAccount() == account
            && conversation->getName().compare(login, Qt::CaseInsensitive) == 0)
            return conversation;
    return nullptr;
}

NyConversation* NyConversationController::findIdentityConversation(const QString& login, NyMasterUser* identity) const
{
    for (NyConversation* conversation : conversations)
        if (conversation->getIdentity() == identity
            && conversation->getName().compare(login, Qt::CaseInsensitive) == 0)
            return conversation;
    return nullptr;
}

// The account must be non-null; the lookup uses the bare login, so every resource of one listed
// contact counts as known.
bool NyConversationController::isStranger(NyServiceInterpreter* account, const QString& login)
{
    const NyContactUser* contact = account->findContact(getBareId(login));
    return !contact || !contact->isInList();
}

// Counts by each conversation's own contact: one not yet seen with no contact, or a contact off
// the list, counts.
int NyConversationController::unseenStrangers() const
{
    int count = 0;
    for (const NyConversation* conversation : conversations) {
        const NyContactUser* contact = conversation->getContact();
        if (!conversation->isSeen() && (!contact || !contact->isInList()))
            ++count;
    }
    return count;
}

// Entries are stored bare (see expectConversation), so "alice@host/phone" finds an entry for
// "alice@host"; -1 when none matches.
int NyConversationController::expectedIndex(NyServiceInterpreter* account, const QString& login) const
{
    const QString bare = getBareId(login);
    for (int i = 0; i < expected.size(); ++i)
        if (expected.at(i).first == account && expected.at(i).second.compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Removes the entry it finds, so one request lets exactly one conversation skip the stranger
// checks.
bool NyConversationController::takeExpected(NyServiceInterpreter* account, const QString& login)
{
    const int i = expectedIndex(account, login);
    if (i < 0)
        return false;
    expected.removeAt(i);
    return true;
}

// Returns the existing conversation, a new one, or null when there is no window or account, or
// when the stranger is held.
NyConversation* NyConversationController::OpenConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - OpenConversation\n");
    if (!conversationWindow || !account)
        return nullptr;
    if (NyConversation* open = findConversation(login, account))
        return open;
    // Past the limit, a stranger's conversation costs no more than its messages.
    if (!takeExpected(account, login) && isStranger(account, login)
        && (waitingStrangers->isWaiting(account, login)
            || unseenStrangers() + waitingStrangers->openingConversations() >= strangerLimit)) {
        waitingStrangers->hold(account, login);
        return nullptr;
    }
    return makeConversation(account, login);
}

// stranger uses expectedIndex, which does not consume the request; OpenConversation takes it
// later.
void NyConversationController::announceConversation(NyServiceInterpreter* account, const QString& login)
{
    if (!conversationWindow || !account || findConversation(login, account))
        return;
    const bool stranger = expectedIndex(account, login) < 0 && isStranger(account, login);
    // Past the per-pass count, a new stranger is held with whether the limit still has room, and
    // the timer runs a pass after the queued events.
    if (stranger && strangersThisPass >= strangersPerPass && !waitingStrangers->isWaiting(account, login)) {
        const bool room = unseenStrangers() + waitingStrangers->openingConversations() < strangerLimit;
        waitingStrangers->hold(account, login, room);
        strangerPass.start();
        return;
    }
    // Only a stranger that really opened counts toward this pass; restarting the zero timer resets
    // the count once the current events are done.
    if (OpenConversation(account, login) && stranger) {
        ++strangersThisPass;
        strangerPass.start();
    }
}

// Each pass opens at most strangersPerPass held strangers; an entry whose account has gone, or
// arriving with no window, is dropped without counting.
void NyConversationController::onStrangerPass()
{
    strangersThisPass = 0;
    NyStrangerQueue::Waiting next;
    while (strangersThisPass < strangersPerPass && waitingStrangers->takeNextOpening(next)) {
        NyServiceInterpreter* account = next.account.data();
        if (!account || !conversationWindow)
            continue;
        // An entry whose conversation already exists still counts and still gets its messages
        // replayed.
        if (!findConversation(next.name, account))
            makeConversation(account, next.name);
        ++strangersThisPass;
        // Its messages come now, as they would have: the first one's toast too.
        for (const NyStrangerQueue::Message& message : next.messages.all())
            receiveMessage(account, next.name, message.sender, message.html, message.type, message.at);
    }
    // More remain: another pass runs after the events now queued.
    if (waitingStrangers->openingConversations() > 0)
        strangerPass.start();
}

// A held stranger opens at once with its messages added directly, with no toast; otherwise the
// bare login is recorded for the announcement to come.
void NyConversationController::expectConversation(NyServiceInterpreter* account, const QString& login)
{
    if (!account || findConversation(login, account))
        return;
    NyStrangerQueue::Waiting waiting;
    if (conversationWindow && waitingStrangers->take(account, login, waiting)) {
        if (NyConversation* conversation = makeConversation(account, waiting.name))
            for (const NyStrangerQueue::Message& message : waiting.messages.all())
                conversation->addMessage(message.sender, message.html, message.type, message.at);
        return;
    }
    expected.append({ account, getBareId(login) });
    // Past the limit of 50 the oldest requests go first.
    while (expected.size() > expectedLimit)
        expected.removeFirst();
}

// Opens up to strangerLimit of the oldest held strangers at once and selects the first one that
// opened.
void NyConversationController::openWaitingStrangers()
{
    NyLog::instance()->trace("NyConversationController - openWaitingStrangers\n");
    if (!conversationWindow)
        return;
    NyConversation* first = nullptr;
    for (const NyStrangerQueue::Waiting& waiting : waitingStrangers->takeOldest(strangerLimit)) {
        NyServiceInterpreter* account = waiting.account.data();
        NyConversation* conversation = account ? findConversation(waiting.name, account) : nullptr;
        // A waiting entry whose account has gone gets no conversation and is skipped.
        if (account && !conversation)
            conversation = makeConversation(account, waiting.name);
        if (!conversation)
            continue;
        // The user opened them: no toast for their first messages.
        for (const NyStrangerQueue::Message& message : waiting.messages.all())
            conversation->addMessage(message.sender, message.html, message.type, message.at);
        if (!first)
            first = conversation;
    }
    if (first)
        ChangeConversation(first->getAccount(), first->getName());
}

// Callers check first that no conversation exists for the account and login; this always creates
// one.
NyConversation* NyConversationController::makeConversation(NyServiceInterpreter* account, const QString& login)
{
    auto* conversation = new NyConversation(account, login);
    conversations.append(conversation);
    if (account)
        account->addOpenConversation(conversation);
    // The conversation goes into the window's user list before conversationAdded is emitted.
    if (NyConversationView* view = window())
        view->getUserList()->addConversation(conversation);
    Q_EMIT conversationAdded(*conversation);
    connect(conversation, &NyConversation::convClosed, this, &NyConversationController::onConversationClosed);
    return conversation;
}

// The queue entry is dropped first, so a held stranger cannot open later after being closed.
void NyConversationController::closeConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - closeConversation\n");
    waitingStrangers->drop(account, login);
    if (NyConversation* conversation = findConversation(login, account))
        DeleteConversation(conversation);
}

// removeOne fails for a conversation no longer listed, so a second call does nothing; deleteLater
// defers the delete past the current event.
void NyConversationController::DeleteConversation(NyConversation* conversation)
{
    if (!conversations.removeOne(conversation))
        return;
    NyLog::instance()->trace("NyConversationController - DeleteConversation\n");
    forgetConversation(conversation);
    if (NyConversationView* view = window())
        view->DeleteConversation(conversation);
    conversation->disconnect(this);
    conversation->deleteLater();
}

// Only the list entry goes; no window update or account removal happens here.
void NyConversationController::onConversationClosed(NyConversation& conversation)
{
    // Its account's record of it lapses with it.
    conversations.removeOne(&conversation);
}

void NyConversationController::forgetConversation(NyConversation* conversation)
{
    if (NyServiceInterpreter* account = conversation->getAccount())
        account->removeOpenConversation(conversation);
}

// A name with a resource that matches no conversation falls back to the bare one.
void NyConversationController::receiveMessage(NyServiceInterpreter* account, const QString& name,
                                              const QString& sender, const QString& html, convMessageType type,
                                              const QDateTime& sent)
{
    NyConversation* conversation = findConversation(name, account);
    if (!conversation)
        conversation = findConversation(getBareId(name), account);
    // The user closed the conversation while this message was on its way:
    // the library wrote it to the conversation it had not closed yet. It
    // opens again, as the partner's next message would open it, instead of
    // losing the message.
    if (!conversation && type == CONV_MESSAGE_RECEIVED && !waitingStrangers->isWaiting(account, name)) {
        announceConversation(account, getBareId(name));
        conversation = findConversation(getBareId(name), account);
    }
    if (!conversation) {
        // A stranger's conversation held back keeps the message; its record
        // tells the user, no toast or alert per message.
        waitingStrangers->addMessage(account, name, sender, html, type, sent);
        return;
    }
    // addMessage returns the text as the conversation cleaned it, which the toast uses.
    const NySafeHtml shown = conversation->addMessage(sender, html, type, sent);
    // Only a conversation's very first entry, and only a received one, gets a toast; a later
    // message only alerts the window.
    if (conversation->getHistory().size() == 1 && type == CONV_MESSAGE_RECEIVED) {
        NyContactUser* contact = conversation->getContact();
        // A toast shows the message as the conversation cleaned it, and only
        // its start: the toast's bubble shows no more than that.
        // A click on the toast opens the conversation.
        NyEventManager::ToastOptions options;
        options.clickReceiver = this;
        options.onClick = [this](NyEventWidget& toast) { onShowConversation(toast); };
        // The toast's title is the bare name; onShowConversation finds the conversation again by
        // that title and the toast's identity.
        NyEventManager::instance()->AddEvent(shown.shortened(NyBubbleWidget::textLimit),
                                             contact ? contact->getPicture() : conversation->getPicture(),
                                             conversation->getIdentity(), getBareId(name), false, true, options);
    }
    // Every message added to an open conversation alerts the window, sent ones included.
    if (NyConversationView* view = window())
        view->alert();
}

void NyConversationController::onShowConversation(NyEventWidget& toast)
{
    NyLog::instance()->trace("NyConversationController - onShowConversation\n");
    // The title is a bare name, so a conversation kept under a full name with a resource is not
    // found and the click does nothing.
    NyConversation* conversation = findIdentityConversation(toast.getTitle(), toast.masterUser);
    if (!conversation)
        return;
    ChangeConversation(conversation->getAccount(), conversation->getName());
    RestoreWindow();
}

void NyConversationController::RestoreWindow()
{
    if (NyConversationView* view = window())
        view->showWindow();
}

// Nothing happens without a window or a matching conversation; otherwise it is selected and the
// window shown.
void NyConversationController::ChangeConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - ChangeConversation\n");
    NyConversation* conversation = findConversation(login, account);
    NyConversationView* view = window();
    if (!view || !conversation)
        return;
    view->getUserList()->SelectConversation(conversation);
    view->showWindow();
}

void NyConversationController::showContactFlow(QWidget* page)
{
    if (NyConversationView* view = window(); view && page) {
        NyLog::instance()->trace("NyConversationController - showContactFlow\n");
        view->getUserList()->selectAppPage(page);
        RestoreWindow();
    }
}

// Asks the contact's account to close each of the contact's conversations, one at a time, and
// searches again after each close.
void NyConversationController::closeContactConversations(NyContactUser& contact)
{
    for (;;) {
        NyConversation* found = nullptr;
        // std::as_const keeps the range loop from detaching the shared list.
        for (NyConversation* conversation : std::as_const(conversations))
            if (conversation->getContact() == &contact) {
                found = conversation;
                break;
            }
        if (!found || !contact.getAccount())
            return;
        const qsizetype before = conversations.size();
        contact.getAccount()->CloseConversation(found->getName());
        // A close that leaves the count unchanged ends the loop, so it cannot ask for the same
        // conversation forever.
        if (conversations.size() == before)
            return;
    }
}

// Each round removes the first conversation, through its account when that closes it, otherwise
// directly, so the loop always shrinks the list.
void NyConversationController::closeAllConversations()
{
    NyLog::instance()->trace("NyConversationController - closeAllConversations\n");
    while (!conversations.isEmpty()) {
        NyConversation* first = conversations.first();
        const qsizetype before = conversations.size();
        if (NyServiceInterpreter* account = first->getAccount())
            account->CloseConversation(first->getName());
        // A conversation its account does not close goes all the same.
        if (conversations.size() == before)
            DeleteConversation(first);
    }
}

// A new list, so callers may delete conversations while walking it.
QVector<NyConversation*> NyConversationController::conversationsOfService(NyServiceInterpreter* account) const
{
    QVector<NyConversation*> list;
    for (NyConversation* conversation : conversations)
        if (conversation->getAccount() == account)
            list.append(conversation);
    return list;
}
