#include "services/NyServiceInterpreter.h"

#include "core/NyLog.h"
#include "core/NyRandom.h"
#include "core/NyRemoteText.h"
#include "core/NySecretBox.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyAccountContacts.h"
#include "services/NyAccountNotices.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"

#include <QElapsedTimer>

namespace {

qint64 steadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The form in which the library names an account: two logins that give the
// same text share one library account.
QString libraryName(const QString& login)
{
    return login.toLower().normalized(QString::NormalizationForm_D);
}

}

qint64 (*NyServiceInterpreter::clock)() = steadyMilliseconds;

NyServiceInterpreter::NyServiceInterpreter(NyServiceManager* serviceManager, NyMasterUser* owner)
    : icon(QStringLiteral("nyData/nyIcon/iconNyvora.png"))
    , banner(QStringLiteral("nyData/nyLogo/bannerNyvora.png"))
    , identity(owner)
    , file(*this, rooms)
    , rooms(*this)
    , notices(std::make_unique<NyAccountNotices>(*this))
    , contacts(std::make_unique<NyAccountContacts>(*this, roster, *notices))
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
    if (NyServiceController::exists())
        Q_EMIT NyServiceController::instance()->serviceClosing(*this);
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
        contacts->clearBlockRequests();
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
    return contacts->allowList();
}

QVector<QString> NyServiceInterpreter::getBlockList() const
{
    return contacts->blockList();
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

std::function<QString()> NyServiceInterpreter::connectionRefusal() const
{
    const QString who = login;
    if (!manager)
        return [who] { return tr("The account %1 has no protocol manager and cannot connect.").arg(who); };
    if (!manager->isAvailable())
        return [who, protocol = manager->protocolName()] {
            return tr("This system has no %1 support: the account %2 cannot connect.").arg(protocol, who);
        };
    if (!manager->refusesWebRequests())
        return [who] {
            return tr("The account %1 was not connected: this installation cannot keep the messaging library from "
                      "making web requests of its own.")
                .arg(who);
        };
    const QString name = libraryName(login);
    for (NyServiceInterpreter* other : manager->getServices())
        if (other != this && libraryName(other->login) == name)
            return [who] {
                return tr("The account %1 is already in use in another identity or profile: "
                          "one account cannot be connected twice at once.")
                    .arg(who);
            };
    return nullptr;
}

void NyServiceInterpreter::refuseConnection(const std::function<QString()>& notice)
{
    NyLog::instance()->trace("NyServiceInterpreter - refused: %s\n", qPrintable(notice()));
    notices->connectionRefused(notice);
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
    refuseConnection([who = login, why = NySecretBox::instance()->failureWording()] {
        return tr("The password of the account %1 cannot be read: %2. The account was not connected.").arg(who, why());
    });
    return false;
}

bool NyServiceInterpreter::mayUseLibraryAccount()
{
    // Also an account the manager holds stays off a library whose own web
    // requests would go out.
    if (isInManager() && manager->refusesWebRequests())
        return true;
    const std::function<QString()> refusal = connectionRefusal();
    if (!refusal)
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
    // The library connected before it heard that the user disconnects: its
    // report that the connection ended is on its way.
    if (status == SERVICE_DISCONNECTING)
        return;
    retryTimer.stop();
    const bool back = reconnecting;
    reconnecting = false;
    // The count of tries stays until the connection has held: a server
    // that ends each session at once still meets growing waits.
    connectedAt = clock();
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
        lossTold = false;
        NyLog::instance()->trace("NyServiceInterpreter - rejoinRooms\n");
        rooms.rejoinRooms();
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
    // any refusal, and no more; the rooms hear why before they close.
    if (reconnecting && !askedFor) {
        retries = retryCount;
        sayReconnectingStopped([reason = failureReason] {
            return reason.isEmpty() ? tr("Reconnecting stopped: the server refused the connection.")
                                    : tr("Reconnecting stopped: the server refused the connection (%1).").arg(reason);
        });
    }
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
        notices->connectionFailed(wasConnected, failureReason);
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
    if (clock() - connectedAt >= steadyConnection)
        reconnectTries = 0;
    // The rooms stay open with their messages; their members are those the
    // server lists again once the rooms are joined again. The library's
    // rooms of the old connection are closed, so that the joins make new ones.
    rooms.keepRoomsForRejoin();
    addSystemLine(tr("The connection was lost. Reconnecting..."), true);
    lossTold = true;
    deactivateUsers();
    unregisterChats();
    setStatus(SERVICE_CONNECTING);
    NyServiceController::instance()->emitServiceDisconnected(*this);
    setOffline();
}

bool NyServiceInterpreter::isChatJoined(const QString& room) const
{
    return isConnected() && !rooms.isWaitingRejoin(room);
}

void NyServiceInterpreter::reconnectLater()
{
    const int wait = reconnectDelay(reconnectTries++);
    NyLog::instance()->trace("NyServiceInterpreter - reconnectLater in %d ms\n", wait);
    failureFatal = false;
    retryTimer.start(wait);
}

void NyServiceInterpreter::addSystemLine(const QString& text, bool inRooms)
{
    const QString html = text.toHtmlEscaped();
    for (NyConversation* conversation : getOpenConversations())
        conversation->addMessage(QString(), html, CONV_MESSAGE_SYSTEM);
    if (inRooms)
        for (NyChat* chat : getOpenRooms())
            chat->addMessage(QString(), html, CONV_MESSAGE_SYSTEM);
}

void NyServiceInterpreter::sayReconnectingStopped(const std::function<QString()>& why)
{
    if (!lossTold)
        return;
    lossTold = false;
    addSystemLine(why(), true);
    QStringList closing;
    for (NyChat* chat : getOpenRooms())
        closing.append(chat->getName());
    if (!closing.isEmpty())
        notices->roomsClosed(closing, why);
}

void NyServiceInterpreter::OnAccountCertificateUntrusted(QString server, QString fingerprint, QDateTime validFrom,
                                                         QDateTime validTo)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountCertificateUntrusted\n");
    // The same certificate would be refused again until the user trusts it.
    retries = 0;
    retryTimer.stop();
    failureFatal = true;
    if (reconnecting)
        sayReconnectingStopped([] { return tr("Reconnecting stopped: the server's certificate is not trusted."); });
    reconnecting = false;
    notices->askTrust(server, fingerprint, validFrom, validTo);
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
    if (reconnecting)
        sayReconnectingStopped([] { return tr("Reconnecting stopped: the server's certificate is not trusted."); });
    reconnecting = false;
    notices->certificateRefused(server);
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
    if (reconnecting)
        sayReconnectingStopped([] { return tr("Reconnecting was cancelled."); });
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
    contacts->deactivate();
}

void NyServiceInterpreter::restoreStoredContacts()
{
    contacts->restoreStored();
}

NyContactUser* NyServiceInterpreter::newContact()
{
    return contacts->newContact();
}

NyContactUser* NyServiceInterpreter::newStoredContact()
{
    return contacts->newStoredContact();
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
    return contacts->addContact(contactLogin);
}

void NyServiceInterpreter::DeleteContactUser(NyContactUser& contact)
{
    if (!roster.isActive(&contact))
        return;
    NyLog::instance()->trace("NyServiceInterpreter - DeleteContactUser\n");
    roster.removeActive(&contact);
    Q_EMIT NyServiceController::instance()->contactConversationsClosed(contact);
    Q_EMIT serviceContactRemoved(contact);
    contact.deleteLater();
}

void NyServiceInterpreter::CloseAllConversation()
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseAllConversation\n");
    QVector<QString> names;
    for (NyConversation* conversation : getOpenConversations())
        names.append(conversation->getName());
    for (const QString& name : std::as_const(names))
        CloseConversation(name);
    CloseAllChat();
}

void NyServiceInterpreter::refreshChatServer(const QString& server)
{
    Q_EMIT serviceChatServer_refresh(server);
    if (manager)
        manager->RefreshChat(accountId, server);
}

void NyServiceInterpreter::CloseAllChat()
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseAllChat\n");
    QVector<QString> names;
    for (NyChat* chat : getOpenRooms())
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
    notices->contactDeleted(contact);
    DeleteContactUser(contact);
    if (manager && isInManager())
        manager->UnregisterContact(accountId, contactLogin);
}

void NyServiceInterpreter::RegisterContact(QString contactLogin)
{
    NyLog::instance()->trace("NyServiceInterpreter - RegisterContact\n");
    contactLogin = contactLogin.trimmed();
    if (contactLogin.isEmpty())
        return;
    contacts->putInList(contactLogin);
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
    if (contacts->askedBlocked(contact) == blocked)
        return;
    // Remembered only when the library is really asked, and so will answer.
    if (isConnected() && manager && isInManager())
        contacts->rememberBlockRequest(contact.getLogin(), blocked);
    BlockContact(contact.getLogin());
}

void NyServiceInterpreter::OpenConversation(QString contactLogin, bool select)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenConversation\n");
    // One already open is shown as a new one would be.
    if (findOpenConversation(contactLogin)) {
        if (select)
            Q_EMIT NyServiceController::instance()->conversationSelected(*this, contactLogin);
        return;
    }
    if (manager)
        manager->ConversationOpen(accountId, contactLogin);
    if (select && identity && identity->globalUser)
        identity->globalUser->pendingConversation = contactLogin;
    // Asked for by the user: it opens even while strangers' conversations wait.
    Q_EMIT NyServiceController::instance()->conversationExpected(*this, contactLogin);
}

void NyServiceInterpreter::OpenChat(QString room, QString roomPassword)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenChat\n");
    rooms.rememberPassword(room, roomPassword);
    if (manager)
        manager->ChatOpen(accountId, room, roomPassword);
    Q_EMIT NyServiceController::instance()->conversationWindowRequested();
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
    rooms.forgetRoom(room);
    if (manager)
        manager->ConversationClose(accountId, room);
    OnConversationClose(room, CONV_CHAT);
}

void NyServiceInterpreter::ConfirmContact(QString contactLogin, bool accepted)
{
    if (accepted)
        contacts->putInList(contactLogin);
    if (manager && isInManager())
        manager->ConfirmContact(accountId, contactLogin, accepted);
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
    notices->askAccountAdd(contactLogin);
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
    rooms.addFoundChatServer(server);
}

void NyServiceInterpreter::OnAccountChatNoAnswer(QString server)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountChatNoAnswer\n");
    Q_EMIT serviceChatServer_noAnswer(server);
}

void NyServiceInterpreter::OnAccountChatListed(QString server)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountChatListed\n");
    Q_EMIT serviceChatServer_listed(server);
}

void NyServiceInterpreter::OnContactAdd(contactType type, QString contactLogin, QString alias, Status contactStatus,
                                        QString statusText, QString picture, bool blocked)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnContactAdd\n");
    // Once the user disconnects, the library's last reports (the whole
    // roster going offline) would only bring the contacts back to the
    // lists they have just left.
    if (status == SERVICE_DISCONNECTING)
        return;
    contacts->report(type, contactLogin, alias, contactStatus, statusText, picture, blocked);
}

void NyServiceInterpreter::OnConversationOpen(QString name, convType type)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationOpen\n");
    if (type == CONV_IM) {
        Q_EMIT NyServiceController::instance()->conversationAnnounced(*this, name);
    } else if (type == CONV_CHAT) {
        rooms.roomOpened(name);
    }
}

void NyServiceInterpreter::OnConversationClose(QString name, convType type)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationClose\n");
    if (type == CONV_IM) {
        if (NyServiceController::exists())
            Q_EMIT NyServiceController::instance()->conversationClosed(*this, name);
    } else if (type == CONV_CHAT) {
        rooms.roomClosed(name);
    }
}

// A message as it is written has no time of sending: it shows at the time it comes.
void NyServiceInterpreter::OnConversationWrite(QString name, QString sender, QString message, convType type,
                                               convMessageType messageType)
{
    NyServiceInterpreter::OnConversationWriteSent(name, sender, message, type, messageType, QDateTime());
}

void NyServiceInterpreter::OnConversationWriteSent(QString name, QString sender, QString message, convType type,
                                                   convMessageType messageType, QDateTime sent)
{
    if (type == CONV_IM)
        Q_EMIT NyServiceController::instance()->conversationMessage(*this, name, sender, message, messageType,
                                                                    sent);
    else if (type == CONV_CHAT)
        rooms.roomMessage(name, sender, message, messageType, sent);
}

void NyServiceInterpreter::OnConversationTyping(QString name, bool typing)
{
    Q_EMIT NyServiceController::instance()->conversationTyping(identity, name, typing);
}

void NyServiceInterpreter::OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatUpdateUser\n");
    if (NyContactUser* member = rooms.memberUpdated(room, nick, alias)) {
        member->setBlocked(ignored);
        contacts->settleBlockRequest(member->getLogin(), ignored);
    }
}

void NyServiceInterpreter::OnChatInvite(QString room, QString inviter)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatInvite\n");
    if (room.isEmpty())
        return;
    notices->askChatInvite(NyRemoteText::cut(room, NyRemoteText::nameLength), inviter);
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
    rooms.memberRemoved(room, nick);
}

void NyServiceInterpreter::OnChatTopic(QString room, QString topic)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatTopic\n");
    rooms.topicChanged(room, topic);
}

void NyServiceInterpreter::OnChatJoinFailed(QString room, QString reason)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatJoinFailed\n");
    if (room.isEmpty())
        return;
    // The reason is the server's text, in the library's words.
    reason = NyRemoteText::cut(reason, NyRemoteText::statusLength);
    room = NyRemoteText::cut(room, NyRemoteText::nameLength);
    if (!rooms.joinRefused(room, reason))
        notices->roomRefused(room, reason);
}

// --- The account file config.xml ---------------------------------------------------
// Read and written by NyAccountFile.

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

NyChatContact* NyServiceInterpreter::addChat(QString name, bool deletable)
{
    return rooms.addChat(name, deletable);
}

void NyServiceInterpreter::deleteFolder()
{
    if (!file.getFolder())
        return;
    NyLog::instance()->trace("NyServiceInterpreter - deleteFolder\n");
    file.deleteFolder();
    setCreated(false);
}
