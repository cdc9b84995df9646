#include "services/NyServiceInterpreter.h"

#include "chatrooms/NyChatController.h"
#include "conversations/NyConversationController.h"
#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "core/NyRandom.h"
#include "core/NyRemoteText.h"
#include "core/NySecretBox.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyContactPictures.h"
#include "services/NyServiceController.h"
#include "services/NyCertificateQuestion.h"
#include "services/NyChatInvitation.h"
#include "services/NyServiceManager.h"
#include "conversations/NyConversationController.h"
#include "core/NyClientController.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"

namespace {

// The form in which the library names an account: two logins that give the
// same text share one library account.
QString libraryName(const QString& login)
{
    return login.toLower().normalized(QString::NormalizationForm_D);
}

// The login that a confirm event asks about: its text up to the first space.
QString loginOfRequest(const NyConfirmEvent& event)
{
    const QString& text = event.description.html();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

}

NyServiceInterpreter::NyServiceInterpreter(NyServiceManager* serviceManager, NyMasterUser* owner)
    : icon(QStringLiteral("nyData/nyIcon/iconNyvora.png"))
    , banner(QStringLiteral("nyData/nyLogo/bannerNyvora.png"))
    , identity(owner)
    , file(*this)
    , manager(serviceManager)
{
    NyLog::instance()->trace("NyServiceInterpreter - NyServiceInterpreter\n");
    connect(&quietTimer, &QTimer::timeout, this, &NyServiceInterpreter::onShowEvent);
    retryTimer.setSingleShot(true);
    retryTimer.setInterval(retryDelay);
    connect(&retryTimer, &QTimer::timeout, this, &NyServiceInterpreter::onRetryConnect);
}

NyServiceInterpreter::~NyServiceInterpreter()
{
    NyLog::instance()->trace("NyServiceInterpreter - ~NyServiceInterpreter\n");
    retryTimer.stop();
    quietTimer.stop();
    Close();
    // Conversations and rooms never outlive the account they run through.
    if (NyConversationController::exists())
        for (NyConversation* conversation : NyConversationController::instance()->conversationsOfService(this))
            NyConversationController::instance()->DeleteConversation(conversation);
    if (NyChatController::exists())
        for (NyChat* chat : NyChatController::instance()->getAccountChats(this))
            NyChatController::instance()->deleteChat(this, chat->getName());
    disconnect();
    file.deleteFolderRecord();
    // After the registry's shut-down nobody follows accounts any more; the
    // registry must not come back for the ones deleted with their profiles.
    if (NyServiceController::exists())
        NyServiceController::instance()->emitServiceDeleted(*this);
}

NyServiceManager* NyServiceInterpreter::getManager() const
{
    return manager.data();
}

// --- State ------------------------------------------------------------------------

void NyServiceInterpreter::setStatus(serviceStatus value)
{
    if (value == status)
        return;
    status = value;
    if (status != SERVICE_CONNECTED)
        blockRequests.clear();
    Q_EMIT serviceStatusUpdated(status);
    if (NyServiceController::exists())
        Q_EMIT NyServiceController::instance()->serviceUpdated(*this);
}

void NyServiceInterpreter::setCreated(bool value)
{
    if (value == created)
        return;
    created = value;
    if (created)
        NyServiceController::instance()->emitServiceCreated(*this);
}

bool NyServiceInterpreter::isInManager()
{
    return manager && manager->ContainsService(*this);
}

QVector<QString> NyServiceInterpreter::getAllowList() const
{
    QVector<QString> list;
    for (NyContactUser* contact : roster.getStoredContacts())
        if (!contact->isBlocked())
            list.append(contact->getLogin());
    return list;
}

QVector<QString> NyServiceInterpreter::getBlockList() const
{
    QVector<QString> list;
    for (NyContactUser* contact : roster.getStoredContacts())
        if (contact->isBlocked())
            list.append(contact->getLogin());
    return list;
}

// --- Connection -------------------------------------------------------------------

void NyServiceInterpreter::SyncPrivacy()
{
    NyLog::instance()->trace("NyServiceInterpreter - SyncPrivacy\n");
    if (!manager || isInManager())
        return;
    manager->AddService(*this);
    const QVector<QString> blocked = getBlockList();
    const QVector<QString> allowed = getAllowList();
    manager->UpdatePrivacy(accountId, allowed, blocked);
}

QString NyServiceInterpreter::connectionRefusal() const
{
    if (!manager)
        return tr("The account %1 has no protocol manager and cannot connect.").arg(login);
    if (!manager->isAvailable())
        return tr("This system has no %1 support: the account %2 cannot connect.").arg(manager->protocolName(), login);
    const QString name = libraryName(login);
    for (NyServiceInterpreter* other : manager->getServices())
        if (other != this && libraryName(other->login) == name)
            return tr("The account %1 is already in use in another identity or profile: "
                      "one account cannot be connected twice at once.")
                .arg(login);
    return QString();
}

void NyServiceInterpreter::refuseConnection(const QString& notice)
{
    NyLog::instance()->trace("NyServiceInterpreter - refused: %s\n", qPrintable(notice));
    NyEventManager::instance()->AddEvent(notice, icon, identity, tr("Connection refused"), false, true);
    // The views that showed the request as connecting fall back with the account.
    setStatus(SERVICE_CONNECTING);
    setStatus(SERVICE_DISCONNECTED);
    NyServiceController::instance()->emitServiceDisconnected(*this);
}

// A sealed password that could not be opened (a locked keyring) is not an
// empty password: the account does not try the server without it.
bool NyServiceInterpreter::hasReadablePassword()
{
    const QString& storedPassword = file.getStoredPassword();
    if (!password.isEmpty() || !NySecretBox::isToken(storedPassword))
        return true;
    // The keyring may answer now.
    password = NySecretBox::instance()->reveal(storedPassword);
    if (!password.isEmpty())
        return true;
    refuseConnection(tr("The password of the account %1 cannot be read: %2. The account was not connected.")
                         .arg(login, NySecretBox::instance()->failureReason()));
    return false;
}

bool NyServiceInterpreter::mayUseLibraryAccount()
{
    if (isInManager())
        return true;
    const QString refusal = connectionRefusal();
    if (refusal.isEmpty())
        return true;
    refuseConnection(refusal);
    return false;
}

void NyServiceInterpreter::Connect()
{
    NyLog::instance()->trace("NyServiceInterpreter - Connect\n");
    if (!isDisconnected())
        return;
    if (!hasReadablePassword())
        return;
    if (!mayUseLibraryAccount())
        return;
    SyncPrivacy();
    quietOver = false;
    quietTimer.stop();
    failureReason.clear();
    failureFatal = false;
    setStatus(SERVICE_CONNECTING);
    if (retries == 0)
        retries = retryCount;
    manager->ConnectAccount(accountId);
}

void NyServiceInterpreter::OnAccountConnected(QString text)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountConnected\n");
    retryTimer.stop();
    const bool back = reconnecting;
    reconnecting = false;
    reconnectTries = 0;
    failureFatal = false;
    realLogin = text;
    Q_EMIT serviceRealLoginUpdated(realLogin);
    setStatus(SERVICE_CONNECTED);
    NyServiceController::instance()->ServiceConnected(*this);
    // A connection that comes back publishes the presence the user had.
    if (identity)
        identity->setStatus(back && statusBeforeLoss != Offline ? statusBeforeLoss : identity->defaultStatus);
    UpdateAccount();
    restoreStoredContacts();
    registerChats();
    retries = 0;
    quietTimer.start(quietPeriod);
    // The rooms say so once they are joined again.
    if (back) {
        addSystemLine(tr("Connected again."), false);
        rejoinRooms();
    }
}

void NyServiceInterpreter::onShowEvent()
{
    if (isConnected())
        quietOver = true;
}

void NyServiceInterpreter::OnAccountDisconnected()
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountDisconnected\n");
    const bool wasConnected = isConnected();
    // A disconnection the user asked for is no failure to report.
    const bool askedFor = status == SERVICE_DISCONNECTING || status == SERVICE_DISCONNECTED;
    quietOver = false;
    quietTimer.stop();
    // A connection that was up, or is being brought back, and that the
    // network rather than a refusal ended, is tried again for as long as
    // the user leaves the account enabled.
    if (!askedFor && !failureFatal && enabled && (wasConnected || reconnecting)) {
        if (wasConnected)
            onConnectionLost();
        reconnectLater();
        return;
    }
    // A refusal met while bringing the connection back gets the tries of
    // any refusal, and no more.
    if (reconnecting && !askedFor)
        retries = retryCount;
    reconnecting = false;
    reconnectTries = 0;
    CloseAllChat();
    deactivateUsers();
    unregisterChats();
    if (retries > 0) {
        --retries;
        retryTimer.start(retryDelay);
        return;
    }
    setStatus(SERVICE_DISCONNECTED);
    NyServiceController::instance()->emitServiceDisconnected(*this);
    setOffline();
    if (!askedFor && !failureReason.isEmpty())
        reportFailure(wasConnected);
    failureReason.clear();
}

void NyServiceInterpreter::OnAccountConnectionError(QString reason, bool fatal)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountConnectionError\n");
    // The server's own words may come with the library's.
    failureReason = NyRemoteText::cut(reason, NyRemoteText::statusLength);
    failureFatal = fatal;
}

// --- A lost connection -----------------------------------------------------------

int NyServiceInterpreter::reconnectDelay(int tries)
{
    qint64 wait = reconnectFirstDelay;
    for (int i = 0; i < tries && wait < reconnectLongestDelay; ++i)
        wait *= 2;
    wait = qMin<qint64>(wait, reconnectLongestDelay);
    const int spread = int(wait / 10);
    wait += NyRandom::bounded(2 * spread + 1) - spread;
    return int(qMin<qint64>(wait, reconnectLongestDelay));
}

void NyServiceInterpreter::onConnectionLost()
{
    NyLog::instance()->trace("NyServiceInterpreter - onConnectionLost\n");
    // Read while the account still counts as connected.
    statusBeforeLoss = identity ? identity->getStatus() : Online;
    reconnecting = true;
    reconnectTries = 0;
    // The rooms stay open with their messages; their members are those the
    // server lists again once the rooms are joined again. The library's
    // rooms of the old connection are closed, so that the joins make new ones.
    if (NyChatController::exists()) {
        for (NyChat* chat : NyChatController::instance()->getAccountChats(this)) {
            roomsToRejoin.insert(chat->getName().toLower());
            const qsizetype nickStart = chat->getName().size() + 1;
            const QVector<NyContactUser*> members = chat->getUsers();
            for (NyContactUser* member : members)
                chat->removeUser(member->getLogin().mid(nickStart));
            if (manager)
                manager->ConversationClose(accountId, chat->getName());
        }
    }
    addSystemLine(tr("The connection was lost. Reconnecting..."), true);
    deactivateUsers();
    unregisterChats();
    setStatus(SERVICE_CONNECTING);
    NyServiceController::instance()->emitServiceDisconnected(*this);
    setOffline();
}

bool NyServiceInterpreter::isChatJoined(const QString& room) const
{
    return isConnected() && !roomsToRejoin.contains(room.toLower());
}

void NyServiceInterpreter::reconnectLater()
{
    const int wait = reconnectDelay(reconnectTries++);
    NyLog::instance()->trace("NyServiceInterpreter - reconnectLater in %d ms\n", wait);
    failureFatal = false;
    retryTimer.start(wait);
}

void NyServiceInterpreter::rejoinRooms()
{
    if (!manager || !NyChatController::exists())
        return;
    NyLog::instance()->trace("NyServiceInterpreter - rejoinRooms\n");
    for (NyChat* chat : NyChatController::instance()->getAccountChats(this)) {
        const QString key = chat->getName().toLower();
        if (roomsToRejoin.contains(key))
            manager->ChatOpen(accountId, chat->getName(), roomPasswords.value(key));
    }
}

void NyServiceInterpreter::addSystemLine(const QString& text, bool inRooms)
{
    const QString html = text.toHtmlEscaped();
    if (NyConversationController::exists())
        for (NyConversation* conversation : NyConversationController::instance()->conversationsOfService(this))
            conversation->addMessage(QString(), html, CONV_MESSAGE_SYSTEM);
    if (inRooms && NyChatController::exists())
        for (NyChat* chat : NyChatController::instance()->getAccountChats(this))
            chat->addMessage(QString(), html, CONV_MESSAGE_SYSTEM);
}

void NyServiceInterpreter::reportFailure(bool wasConnected)
{
    // The reason is the library's text, the login the user's: both plain.
    const QString who = login.toHtmlEscaped();
    const QString why = failureReason.toHtmlEscaped();
    const auto wording = [wasConnected, who, why] {
        const QString text = wasConnected ? tr("The account %1 lost its connection: %2")
                                          : tr("The account %1 could not connect: %2");
        return NyEventWidget::Wording { tr("Connection failed"), text.arg(who, why) };
    };
    const NyEventWidget::Wording now = wording();
    NyEventManager::ToastOptions options;
    options.wording = wording;
    NyEventManager::instance()->AddEvent(now.text, icon, identity, now.title, false, true, options);
}

void NyServiceInterpreter::OnAccountCertificateUntrusted(QString server, QString fingerprint, QDateTime validFrom,
                                                         QDateTime validTo)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountCertificateUntrusted\n");
    // The same certificate would be refused again until the user trusts it.
    retries = 0;
    retryTimer.stop();
    failureFatal = true;
    reconnecting = false;
    auto* question = new NyCertificateQuestion(this, server, fingerprint);
    // The toast only tells which server asks and where the answer is given:
    // the record on the Home page holds the whole fingerprint.
    const auto wording = [server] {
        return NyEventWidget::Wording { NyCertificateQuestion::tr("Untrusted server"),
                                        NyCertificateQuestion::announce(server) };
    };
    NyEventManager::ToastOptions options;
    options.wording = wording;
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget&) { onGoBackHome(); };
    NyEventManager::instance()->AddConfirm(question,
                                           NyCertificateQuestion::describe(server, fingerprint, validFrom, validTo),
                                           QStringLiteral("1onTrust(NyConfirmEvent&)"),
                                           QStringLiteral("1onRefuse(NyConfirmEvent&)"), icon, identity,
                                           NyCertificateQuestion::tr("Untrusted server"), false,
                                           NyCertificateQuestion::tr("Trust"), options);
}

void NyServiceInterpreter::TrustCertificate(QString server, QString fingerprint)
{
    NyLog::instance()->trace("NyServiceInterpreter - TrustCertificate\n");
    if (!manager || !mayUseLibraryAccount())
        return;
    // The library record must exist for the pin; the connection that follows
    // finds the certificate trusted.
    SyncPrivacy();
    manager->TrustCertificate(accountId, server, fingerprint);
    Connect();
}

void NyServiceInterpreter::OnAccountCertificateRefused(QString server)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountCertificateRefused\n");
    // The same certificate would be refused again: the disconnection that
    // follows ends the attempt.
    retries = 0;
    retryTimer.stop();
    failureFatal = true;
    reconnecting = false;
    NyEventManager::instance()->AddEvent(
        tr("The certificate of the server %1 is not trusted: the account %2 was not connected.").arg(server, login),
        icon, identity, tr("Untrusted server"), false, true);
}

void NyServiceInterpreter::onRetryConnect()
{
    NyLog::instance()->trace("NyServiceInterpreter - onRetryConnect\n");
    if (!manager)
        return;
    setStatus(SERVICE_CONNECTING);
    manager->ConnectAccount(accountId);
}

void NyServiceInterpreter::Disconnect()
{
    NyLog::instance()->trace("NyServiceInterpreter - Disconnect\n");
    // A retry still waiting means the library has already reported the
    // connection gone: no other report will come to end the disconnection.
    const bool retryWaiting = retryTimer.isActive();
    retryTimer.stop();
    reconnecting = false;
    reconnectTries = 0;
    quietOver = false;
    quietTimer.stop();
    deactivateUsers();
    unregisterChats();
    if (!isConnected() && !isConnecting())
        return;
    CloseAllChat();
    retries = 0;
    setStatus(SERVICE_DISCONNECTING);
    if (manager)
        manager->DisconnectAccount(accountId);
    setOffline();
    if (retryWaiting) {
        setStatus(SERVICE_DISCONNECTED);
        NyServiceController::instance()->emitServiceDisconnected(*this);
    }
}

void NyServiceInterpreter::setOffline()
{
    if (identity && !identity->isConnected())
        identity->setStatus(Offline);
    for (NyContactUser* contact : roster.getActiveContacts())
        contact->setStatus(Offline);
    for (NyContactUser* contact : roster.getStoredContacts())
        contact->setStatus(Offline);
}

void NyServiceInterpreter::Close()
{
    if (!isInManager())
        return;
    NyLog::instance()->trace("NyServiceInterpreter - Close\n");
    CloseAllConversation();
    Disconnect();
    setStatus(SERVICE_DISCONNECTED);
    if (manager)
        manager->RemoveService(*this);
}

void NyServiceInterpreter::UpdateAccount()
{
    if (!isConnected() || !identity || !manager)
        return;
    NyLog::instance()->trace("NyServiceInterpreter - UpdateAccount\n");
    manager->UpdateAccount(accountId, identity->getNickWithEmote(), identity->getStatus(),
                           identity->getStatusString(false), identity->getPicture());
}

void NyServiceInterpreter::RegisterOnServer()
{
    NyLog::instance()->trace("NyServiceInterpreter - RegisterOnServer\n");
    if (!mayUseLibraryAccount())
        return;
    SyncPrivacy();
    // The library opens a connection to register: the account is connecting
    // until that connection ends, which reports it disconnected again.
    if (isDisconnected())
        setStatus(SERVICE_CONNECTING);
    manager->RegisterAccount(accountId);
}

void NyServiceInterpreter::UnregisterOnServer()
{
    NyLog::instance()->trace("NyServiceInterpreter - UnregisterOnServer\n");
    if (!mayUseLibraryAccount())
        return;
    SyncPrivacy();
    manager->UnregisterAccount(accountId);
    Close();
}

// --- Contacts and rooms across connections ---------------------------------------

void NyServiceInterpreter::deactivateUsers()
{
    const QVector<NyContactUser*> contacts = roster.getActiveContacts();
    for (NyContactUser* contact : contacts) {
        Q_EMIT serviceContactRemoved(*contact);
        contact->unregister();
        roster.storeContact(contact);
    }
    roster.clearActive();
}

void NyServiceInterpreter::restoreStoredContacts()
{
    // Each stored contact not in the list is reported again, in list order,
    // and leaves the stored list. The walk goes on from where it stopped:
    // the contacts before it are in the list and stay so.
    const QVector<NyContactUser*>& storedContacts = roster.getStoredContacts();
    qsizetype next = 0;
    for (;;) {
        while (next < storedContacts.size() && storedContacts.at(next)->isInList())
            ++next;
        if (next >= storedContacts.size())
            return;
        NyContactUser* contact = storedContacts.at(next);
        const qsizetype before = storedContacts.size();
        OnContactAdd(contact->getContactType(), contact->getLogin(), contact->getNick(), Offline, QString(),
                     QString(), contact->isBlocked());
        if (storedContacts.size() == before)
            roster.takeStoredContact(contact);
        // Another stored contact of the same login was brought back instead
        // of this one, which is still there: walk again from the start.
        // Otherwise one step back covers a contact removed before this one.
        if (storedContacts.value(next) == contact || storedContacts.value(next - 1) == contact)
            next = 0;
        else if (next > 0)
            --next;
    }
}

void NyServiceInterpreter::registerChats()
{
    for (NyChatContact* chat : std::as_const(chats))
        NyContactController::instance()->registerChatContact(chat);
}

void NyServiceInterpreter::unregisterChats()
{
    // At shut-down the registry may be gone before the last accounts.
    if (!NyContactController::exists())
        return;
    for (NyChatContact* chat : std::as_const(chats))
        NyContactController::instance()->unregisterChatContact(chat);
}

NyContactUser* NyServiceInterpreter::findContact(const QString& contactLogin) const
{
    return roster.findContact(contactLogin);
}

void NyServiceInterpreter::indexContact(NyContactUser* contact)
{
    roster.indexContact(contact);
}

NyContactUser* NyServiceInterpreter::activateContact(const QString& contactLogin)
{
    return roster.activateContact(contactLogin);
}

NyContactUser* NyServiceInterpreter::findStoredContact(const QString& contactLogin)
{
    return roster.findStoredContact(contactLogin);
}

void NyServiceInterpreter::indexStoredContact(NyContactUser* contact)
{
    roster.indexStoredContact(contact);
}

void NyServiceInterpreter::indexPendingStoredContacts()
{
    roster.indexPendingStoredContacts();
}

void NyServiceInterpreter::removeStoredContact(NyContactUser* contact)
{
    roster.removeStoredContact(contact);
}

NyContactUser* NyServiceInterpreter::newContact()
{
    auto* contact = new NyContactUser(this, CONTACT_ACCOUNT);
    roster.addActive(contact);
    return contact;
}

NyContactUser* NyServiceInterpreter::newStoredContact()
{
    auto* contact = new NyContactUser(this, CONTACT_STORED);
    roster.storeContact(contact);
    return contact;
}

QString NyServiceInterpreter::nickFromLogin(const QString& contactLogin) const
{
    const QString text = contactLogin.isEmpty() ? login : contactLogin;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at < 0 ? text : text.left(at);
}

QString NyServiceInterpreter::getLoginName() const
{
    return nickFromLogin(QString());
}

NyContactUser* NyServiceInterpreter::addContact(const QString& contactLogin)
{
    NyLog::instance()->trace("NyServiceInterpreter - addContact\n");
    NyContactUser* contact = newContact();
    contact->setLogin(contactLogin);
    contact->setNick(nickFromLogin(contactLogin));
    indexContact(contact);
    contact->setInList(false);
    Q_EMIT serviceContactAdded(*contact);
    return contact;
}

void NyServiceInterpreter::DeleteContactUser(NyContactUser& contact)
{
    if (!roster.isActive(&contact))
        return;
    NyLog::instance()->trace("NyServiceInterpreter - DeleteContactUser\n");
    roster.removeActive(&contact);
    NyConversationController::instance()->closeContactConversations(contact);
    Q_EMIT serviceContactRemoved(contact);
    contact.deleteLater();
}

void NyServiceInterpreter::addChatServer(const QString& server)
{
    if (chatServers.contains(server))
        return;
    chatServers.append(server);
    Q_EMIT serviceChatServer_added(server);
}

void NyServiceInterpreter::CloseAllConversation()
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseAllConversation\n");
    if (NyConversationController::exists()) {
        const QVector<NyConversation*> open = NyConversationController::instance()->conversationsOfService(this);
        QVector<QString> names;
        for (NyConversation* conversation : open)
            names.append(conversation->getName());
        for (const QString& name : std::as_const(names))
            CloseConversation(name);
    }
    CloseAllChat();
}

void NyServiceInterpreter::addUserChatServer(const QString& server)
{
    if (server.isEmpty() || userChatServers.contains(server))
        return;
    restoreUserChatServer(server);
    if (created)
        Save();
}

void NyServiceInterpreter::restoreUserChatServer(const QString& server)
{
    if (server.isEmpty() || userChatServers.contains(server))
        return;
    userChatServers.append(server);
    addChatServer(server);
}

void NyServiceInterpreter::removeChatServer(const QString& server)
{
    const qsizetype at = chatServers.indexOf(server);
    if (at < 0)
        return;
    chatServers.removeAt(at);
    if (at < foundChatServers)
        --foundChatServers;
    if (userChatServers.removeOne(server) && created)
        Save();
    Q_EMIT serviceChatServer_removed(server);
}

void NyServiceInterpreter::refreshChatServer(const QString& server)
{
    Q_EMIT serviceChatServer_refresh(server);
    if (manager)
        manager->RefreshChat(accountId, server);
}

NyContactUser* NyServiceInterpreter::findChatUser(const QString& memberLogin) const
{
    if (!NyChatController::exists())
        return nullptr;
    for (NyChat* chat : NyChatController::instance()->getChats()) {
        if (chat->getAccount() != this)
            continue;
        if (NyContactUser* member = chat->getUser(memberLogin))
            return member;
    }
    return nullptr;
}

void NyServiceInterpreter::CloseAllChat()
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseAllChat\n");
    if (!NyChatController::exists())
        return;
    QVector<QString> names;
    for (NyChat* chat : NyChatController::instance()->getAccountChats(this))
        names.append(chat->getName());
    for (const QString& name : std::as_const(names))
        CloseChat(name);
}

// --- Contact, conversation and room requests -------------------------------------

void NyServiceInterpreter::UnregisterContact(NyContactUser& contact)
{
    NyLog::instance()->trace("NyServiceInterpreter - UnregisterContact\n");
    if (!roster.isActive(&contact))
        return;
    const QString contactLogin = contact.getLogin();
    NyEventManager::instance()->AddEvent(NyRemoteText::isolate(contact.getNick()) + tr(" deleted."), contact.getPicture(), identity,
                                         tr("User deleted"), true, true);
    DeleteContactUser(contact);
    if (manager && isInManager())
        manager->UnregisterContact(accountId, contactLogin);
}

// A contact the account knows but that is not on its list joins the list;
// views see it leave and come back so that they re-sort it.
void NyServiceInterpreter::putInList(const QString& contactLogin)
{
    NyContactUser* contact = findContact(contactLogin);
    if (!contact || contact->isInList())
        return;
    Q_EMIT serviceContactRemoved(*contact);
    contact->setInList(true);
    Q_EMIT serviceContactAdded(*contact);
}

void NyServiceInterpreter::RegisterContact(QString contactLogin)
{
    NyLog::instance()->trace("NyServiceInterpreter - RegisterContact\n");
    contactLogin = contactLogin.trimmed();
    if (contactLogin.isEmpty())
        return;
    putInList(contactLogin);
    // An account without its library account has no id of its own yet.
    if (manager && isInManager())
        manager->RegisterContact(accountId, contactLogin);
}

void NyServiceInterpreter::BlockContact(QString contactLogin)
{
    NyLog::instance()->trace("NyServiceInterpreter - BlockContact\n");
    contactLogin = contactLogin.trimmed();
    if (contactLogin.isEmpty())
        return;
    // The library toggles and reports the contact again with its new flag.
    if (manager && isInManager())
        manager->BlockContact(accountId, contactLogin);
}

void NyServiceInterpreter::SetContactBlocked(NyContactUser& contact, bool blocked)
{
    NyLog::instance()->trace("NyServiceInterpreter - SetContactBlocked\n");
    const QString key = contact.getLogin().toLower();
    const bool current = blockRequests.value(key, contact.isBlocked());
    if (current == blocked)
        return;
    // Remembered only when the library is really asked, and so will answer.
    if (isConnected() && manager && isInManager())
        blockRequests.insert(key, blocked);
    BlockContact(contact.getLogin());
}

void NyServiceInterpreter::settleBlockRequest(const QString& contactLogin, bool blocked)
{
    const auto request = blockRequests.constFind(contactLogin.toLower());
    if (request != blockRequests.constEnd() && request.value() == blocked)
        blockRequests.erase(request);
}

void NyServiceInterpreter::OpenConversation(QString contactLogin, bool select)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenConversation\n");
    // One already open is shown as a new one would be.
    if (NyConversationController::instance()->findConversation(contactLogin, this)) {
        if (select)
            NyConversationController::instance()->ChangeConversation(this, contactLogin);
        return;
    }
    if (manager)
        manager->ConversationOpen(accountId, contactLogin);
    if (select && identity && identity->globalUser)
        identity->globalUser->pendingConversation = contactLogin;
    // Asked for by the user: it opens even while strangers' conversations wait.
    NyConversationController::instance()->expectConversation(this, contactLogin);
    NyConversationController::instance()->RestoreWindow();
}

void NyServiceInterpreter::OpenChat(QString room, QString roomPassword)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenChat\n");
    if (!roomPassword.isEmpty())
        roomPasswords.insert(room.toLower(), roomPassword);
    if (manager)
        manager->ChatOpen(accountId, room, roomPassword);
    NyConversationController::instance()->RestoreWindow();
}

void NyServiceInterpreter::CloseConversation(QString contactLogin)
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseConversation\n");
    if (manager)
        manager->ConversationClose(accountId, contactLogin);
    OnConversationClose(contactLogin, CONV_IM);
}

void NyServiceInterpreter::CloseChat(QString room)
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseChat\n");
    roomsToRejoin.remove(room.toLower());
    roomPasswords.remove(room.toLower());
    if (manager)
        manager->ConversationClose(accountId, room);
    OnConversationClose(room, CONV_CHAT);
}

void NyServiceInterpreter::onConfirmAccountAdd(NyConfirmEvent& event)
{
    NyLog::instance()->trace("NyServiceInterpreter - onConfirmAccountAdd\n");
    const QString contactLogin = loginOfRequest(event);
    if (contactLogin.isEmpty())
        return;
    putInList(contactLogin);
    if (manager && isInManager())
        manager->ConfirmContact(accountId, contactLogin, true);
}

void NyServiceInterpreter::onCancelAccountAdd(NyConfirmEvent& event)
{
    NyLog::instance()->trace("NyServiceInterpreter - onCancelAccountAdd\n");
    const QString contactLogin = loginOfRequest(event);
    if (contactLogin.isEmpty())
        return;
    if (manager && isInManager())
        manager->ConfirmContact(accountId, contactLogin, false);
}

void NyServiceInterpreter::onStartConversation(NyEventWidget& toast)
{
    NyLog::instance()->trace("NyServiceInterpreter - onStartConversation\n");
    const QString contactLogin = toast.getTitle();
    OpenConversation(contactLogin, true);
    NyConversationController::instance()->ChangeConversation(this, contactLogin);
}

void NyServiceInterpreter::onGoBackHome()
{
    NyLog::instance()->trace("NyServiceInterpreter - onGoBackHome\n");
    if (!NyClientController::exists())
        return;
    if (NyClientView* view = NyClientController::instance()->getClientView()) {
        view->showHome();
        view->Restore();
    }
}

// --- Library events ---------------------------------------------------------------

// Another user asks to add the account: only the user's answer on the
// events page goes back to the server.
void NyServiceInterpreter::OnAccountAdd(QString contactLogin, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAdd\n");
    // The login leads the question and is read back up to its first space.
    contactLogin = contactLogin.trimmed();
    if (contactLogin.isEmpty() || contactLogin.contains(QLatin1Char(' ')))
        return;
    const QString question = contactLogin + tr(" wants to be your friend");
    // The same request still waiting for its answer is not asked twice.
    if (NyEventManager::instance()->FindConfirm(question, identity))
        return;
    NyEventManager::ToastOptions options;
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget&) { onGoBackHome(); };
    NyEventManager::instance()->AddConfirm(
        this, question, QStringLiteral("1onConfirmAccountAdd(NyConfirmEvent &)"),
        QStringLiteral("1onCancelAccountAdd(NyConfirmEvent &)"), identity ? identity->getPicture() : QString(),
        identity, tr("New contact"), false, QString(), options);
}

void NyServiceInterpreter::OnAccountNotify(serviceNotify notify, QString text)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountNotify\n");
    Q_EMIT serviceNotified(notify, text);
}

void NyServiceInterpreter::OnAccountAddChat(QString server, QString room, QString description, uint users)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAddChat\n");
    // A conference server lists whatever its rooms are called: thousands of
    // them are kept while the room browser shows the server.
    Q_EMIT serviceChatRoom_Added(server, NyRemoteText::cut(room, NyRemoteText::nameLength),
                                 NyRemoteText::cut(description, NyRemoteText::nameLength), users);
}

void NyServiceInterpreter::OnAccountChatService(QString server)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountChatService\n");
    if (server.isEmpty())
        return;
    const qsizetype at = chatServers.indexOf(server);
    if (at >= 0 && at < foundChatServers)
        return;
    // A server listed already, from the setting or by the user, moves up.
    if (at >= 0) {
        chatServers.removeAt(at);
        Q_EMIT serviceChatServer_removed(server);
    }
    chatServers.insert(foundChatServers++, server);
    Q_EMIT serviceChatServer_added(server);
}

// The account's own contacts: found among the active ones, else brought back
// from the stored ones, else made; the report's values are applied. Room
// members are updated in their room.
void NyServiceInterpreter::OnContactAdd(contactType type, QString contactLogin, QString alias, Status contactStatus,
                                        QString statusText, QString picture, bool blocked)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnContactAdd\n");
    if (contactLogin.isEmpty())
        return;
    // Nick and status are whatever the contact or member chose to publish:
    // cut before anything reads them, and the status's markup read in one
    // pass without a document.
    alias = NyRemoteText::cut(alias, NyRemoteText::nameLength);
    const QString plainText = NyRemoteText::plainText(NyRemoteText::cut(statusText, NyRemoteText::statusLength));
    if (type == CONTACT_CHAT) {
        NyContactUser* member = findChatUser(contactLogin);
        if (!member)
            return;
        // A member without a picture (its copy may have gone to keep the
        // folder within its limits) shows its status picture.
        member->setPicture(picture.isEmpty() ? NyUser::getDefaultPicture(contactStatus) : picture);
        member->setStatus(contactStatus);
        member->setStatusString(plainText);
        member->setBlocked(blocked);
        settleBlockRequest(contactLogin, blocked);
        return;
    }
    NyContactUser* contact = findContact(contactLogin);
    const bool isNew = !contact;
    if (!contact)
        contact = activateContact(contactLogin);
    if (!contact)
        contact = newContact();
    contact->setLogin(contactLogin);
    if (isNew)
        indexContact(contact);
    if (alias.isEmpty()) {
        contact->setNick(nickFromLogin(contactLogin));
    } else {
        contact->setNick(alias);
        contact->setEmote(contactLogin);
    }
    // A contact's photo is whatever the contact publishes: it is shown as a
    // small copy, made away from the GUI thread.
    if (!picture.isEmpty())
        NyContactPictures::instance()->show(*contact, picture);
    const Status previous = contact->getStatus();
    contact->setStatus(contactStatus);
    if (previous != contactStatus)
        Q_EMIT serviceContact_statusUpdated(*contact);
    contact->setStatusString(plainText);
    contact->setBlocked(blocked);
    settleBlockRequest(contactLogin, blocked);
    // One toast per contact coming online, and none while the account's
    // first reports after connecting come in.
    if (contactStatus != Offline && previous == Offline && quietOver
        && !NyEventManager::instance()->HasEvent(contactLogin)) {
        NyEventManager::ToastOptions options;
        options.clickReceiver = this;
        options.onClick = [this](NyEventWidget& toast) { onStartConversation(toast); };
        NyEventManager::instance()->AddEvent(tr("I'm Connected..."), contact->getPicture(), identity, contactLogin,
                                             false, false, options);
    }
    if (isNew)
        Q_EMIT serviceContactAdded(*contact);
    else
        Q_EMIT serviceContactUpdated(*contact);
}

void NyServiceInterpreter::OnConversationOpen(QString name, convType type)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationOpen\n");
    if (type == CONV_IM) {
        NyConversationController::instance()->announceConversation(this, name);
    } else if (type == CONV_CHAT) {
        // A room joined again after a lost connection keeps its page and
        // its messages.
        NyChat* kept = roomsToRejoin.remove(name.toLower()) ? NyChatController::instance()->findChat(this, name)
                                                             : nullptr;
        if (kept)
            kept->addMessage(QString(), tr("Connected again.").toHtmlEscaped(), CONV_MESSAGE_SYSTEM);
        else
            NyChatController::instance()->addChat(this, name);
        Q_EMIT serviceChat_opened(name);
    }
}

void NyServiceInterpreter::OnConversationClose(QString name, convType type)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationClose\n");
    if (type == CONV_IM) {
        if (NyConversationController::exists())
            NyConversationController::instance()->closeConversation(this, name);
    } else if (type == CONV_CHAT) {
        // The library closing the room of a lost connection: the room
        // stays open here until it is joined again.
        if (roomsToRejoin.contains(name.toLower()))
            return;
        if (NyChatController::exists() && NyChatController::instance()->deleteChat(this, name))
            Q_EMIT serviceChat_closed(name);
    }
}

void NyServiceInterpreter::OnConversationWrite(QString name, QString sender, QString message, convType type,
                                               convMessageType messageType)
{
    if (type == CONV_IM) {
        NyConversationController::instance()->receiveMessage(this, name, sender, message, messageType);
    } else if (type == CONV_CHAT) {
        // The library's own lines in a room quote at most a nick and the
        // room's subject, which anybody in the room may set.
        if (messageType == CONV_MESSAGE_SYSTEM)
            message = NyHtmlParser::shorten(message, NyRemoteText::nameLength + NyRemoteText::statusLength);
        if (NyChat* chat = NyChatController::instance()->findChat(this, name))
            chat->addMessage(sender, message, messageType);
    }
}

void NyServiceInterpreter::OnConversationWriteSent(QString name, QString sender, QString message, convType type,
                                                   convMessageType messageType, QDateTime sent)
{
    if (type == CONV_IM)
        NyConversationController::instance()->receiveMessage(this, name, sender, message, messageType, sent);
    else
        OnConversationWrite(name, sender, message, type, messageType);
}

void NyServiceInterpreter::OnConversationTyping(QString name, bool typing)
{
    if (NyConversation* conversation = NyConversationController::instance()->findIdentityConversation(name, identity))
        Q_EMIT conversation->convTyping(typing);
}

void NyServiceInterpreter::OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatUpdateUser\n");
    if (NyChat* chat = NyChatController::instance()->findChat(this, room))
        if (NyContactUser* member = chat->AddUser(nick, NyRemoteText::cut(alias, NyRemoteText::nameLength))) {
            member->setBlocked(ignored);
            settleBlockRequest(member->getLogin(), ignored);
        }
}

void NyServiceInterpreter::OnChatInvite(QString room, QString inviter)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatInvite\n");
    if (room.isEmpty())
        return;
    room = NyRemoteText::cut(room, NyRemoteText::nameLength);
    // The names come from another user: the record shows rich text, and
    // neither name may turn the sentence around.
    const QString question = NyChatInvitation::tr("%1 invites you to the chat room %2")
                                 .arg(NyRemoteText::isolate(NyRemoteText::cut(inviter, NyRemoteText::nameLength)).toHtmlEscaped(),
                                      NyRemoteText::isolate(room).toHtmlEscaped());
    // The same invitation still waiting for its answer is not asked twice.
    if (NyEventManager::instance()->FindConfirm(question, identity))
        return;
    auto* invitation = new NyChatInvitation(this, room);
    NyEventManager::instance()->AddConfirm(invitation, question,
                                           QStringLiteral("1onConfirmInvitation(NyConfirmEvent&)"),
                                           QStringLiteral("1onCancelInvitation(NyConfirmEvent&)"),
                                           identity ? identity->getPicture() : QString(), identity,
                                           NyChatInvitation::tr("Chat room invitation"), false);
}

void NyServiceInterpreter::ConfirmChat(QString room, bool accepted)
{
    NyLog::instance()->trace("NyServiceInterpreter - ConfirmChat\n");
    if (manager)
        manager->ConfirmChat(accountId, room, accepted);
}

void NyServiceInterpreter::OnChatRemoveUser(QString room, QString nick)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatRemoveUser\n");
    if (NyChat* chat = NyChatController::instance()->findChat(this, room))
        chat->removeUser(nick);
}

void NyServiceInterpreter::OnChatTopic(QString room, QString topic)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatTopic\n");
    if (NyChat* chat = NyChatController::instance()->findChat(this, room))
        chat->setTopic(topic);
}

// --- The account file config.xml ---------------------------------------------------
// Read and written by NyAccountFile.

void NyServiceInterpreter::createFolder(const QString& folderName)
{
    file.createFolder(folderName);
}

void NyServiceInterpreter::Save()
{
    NyLog::instance()->trace("NyServiceInterpreter - Save\n");
    if (!created)
        setCreated(true);
    file.save();
}

void NyServiceInterpreter::Load(QString folderName)
{
    NyLog::instance()->trace("NyServiceInterpreter - Load\n");
    if (!created)
        setCreated(true);
    file.load(folderName);
}

void NyServiceInterpreter::loadContacts(NyXmlReader& reader)
{
    file.loadContacts(reader);
}

void NyServiceInterpreter::loadChats(NyXmlReader& reader)
{
    file.loadChats(reader);
}

NyChatContact* NyServiceInterpreter::addChat(QString name, bool deletable)
{
    if (findChat(name))
        return nullptr;
    auto* chat = new NyChatContact(this, name, deletable);
    chat->setParent(this);
    chats.append(chat);
    Q_EMIT serviceChatAdded(*chat);
    if (isConnected())
        NyContactController::instance()->registerChatContact(chat);
    return chat;
}

void NyServiceInterpreter::removeChat(NyChatContact* chat)
{
    if (!chat || !chats.removeOne(chat))
        return;
    Q_EMIT serviceChatRemoved(*chat);
    if (NyContactController::exists())
        NyContactController::instance()->unregisterChatContact(chat);
    chat->deleteLater();
}

NyChatContact* NyServiceInterpreter::findChat(const QString& name) const
{
    for (NyChatContact* chat : chats)
        if (chat->getName().compare(name, Qt::CaseInsensitive) == 0)
            return chat;
    return nullptr;
}

void NyServiceInterpreter::deleteFolder()
{
    if (!file.getFolder())
        return;
    NyLog::instance()->trace("NyServiceInterpreter - deleteFolder\n");
    file.deleteFolder();
    setCreated(false);
}

NyDirectoryManager* NyServiceInterpreter::getFolder() const
{
    return file.getFolder();
}
