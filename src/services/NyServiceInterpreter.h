#pragma once

#include "core/NyTypes.h"
#include "services/NyAccountFile.h"
#include "services/NyAccountRooms.h"
#include "services/NyAccountRoster.h"

#include <QDateTime>
#include <QObject>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class NyAccountContacts;
class NyAccountNotices;
class NyChat;
class NyChatContact;
class NyContactUser;
class NyConversation;
class NyDirectoryManager;
class NyMasterUser;
class NyPageList;
class NyServiceManager;
class NyXmlReader;

// One messaging account of one identity: its login and password, its
// connection state, its contacts and saved rooms. It turns the user's
// actions into requests to its protocol manager, which carries them to the
// library thread by account id, and handles the results the manager routes
// back. Only the flavours are made, by the account registry's factory. Its
// contacts and their indexes live in a roster helper (NyAccountRoster), its
// account file config.xml in NyAccountFile, the library's reports about them
// in NyAccountContacts, its rooms, conference servers and
// open conversations in NyAccountRooms, and what it tells and asks the user
// in NyAccountNotices. What concerns the views goes out through the account
// registry's signals (NyServiceController).
class NyServiceInterpreter : public QObject
{
    Q_OBJECT
public:
    NyServiceInterpreter(NyServiceManager* manager, NyMasterUser* identity);
    ~NyServiceInterpreter() override;

    virtual void Save();
    virtual void Load(QString folderName);
    virtual QString ServiceType() = 0;
    virtual void deleteFolder();
    virtual void SyncPrivacy();
    virtual void Close();
    virtual bool isInManager();
    virtual NyChatContact* addChat(QString name, bool deletable);
    virtual void Connect();
    virtual void Disconnect();
    virtual void UpdateAccount();
    virtual void RegisterOnServer();
    virtual void UnregisterOnServer();
    virtual void UnregisterContact(NyContactUser& contact);
    virtual void RegisterContact(QString login);
    virtual void BlockContact(QString login);
    // Blocks (true) or unblocks (false) the contact as the user chose. The
    // library only toggles, so nothing is asked when the contact already is,
    // or was already asked to become, what the user chose: a click on a
    // label that is no longer true changes nothing.
    void SetContactBlocked(NyContactUser& contact, bool blocked);
    virtual void OpenConversation(QString login, bool select);
    virtual void OpenChat(QString room, QString password);
    virtual void CloseConversation(QString login);
    virtual void CloseChat(QString room);

    // Handlers of the library's results, called by the protocol manager in
    // the GUI thread with the result's arguments minus the account id.
    virtual void OnAccountConnected(QString text);
    virtual void OnAccountDisconnected();
    virtual void OnAccountAdd(QString login, QString message);
    virtual void OnAccountNotify(serviceNotify notify, QString text);
    virtual void OnAccountAddChat(QString server, QString room, QString description, uint users);
    // The library found a conference service of the account's own server:
    // it comes first among the servers, after those found before it.
    virtual void OnAccountChatService(QString server);
    // A conference server gave no room list: silent, or answering with an error.
    virtual void OnAccountChatNoAnswer(QString server);
    // A conference server gave its whole room list, which may have held none.
    virtual void OnAccountChatListed(QString server);
    virtual void OnContactAdd(contactType type, QString login, QString alias, Status status, QString statusText,
                              QString picture, bool blocked);
    virtual void OnConversationOpen(QString name, convType type);
    virtual void OnConversationClose(QString name, convType type);
    virtual void OnConversationWrite(QString name, QString sender, QString message, convType type,
                                     convMessageType messageType);
    // The same for a message that waited on the server (offline storage,
    // a room's recent history): a conversation shows it at the time it was
    // sent, a room not again when it shows it already.
    virtual void OnConversationWriteSent(QString name, QString sender, QString message, convType type,
                                         convMessageType messageType, QDateTime sent);
    virtual void OnConversationTyping(QString name, bool typing);
    virtual void OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored);
    virtual void OnChatRemoveUser(QString room, QString nick);
    // The room's subject as the library now reports it.
    virtual void OnChatTopic(QString room, QString topic);
    // The server would not let the account into the room, for that reason
    // (empty when it gave none): the user is told, in the room when it is
    // open (kept over a lost connection), else by an event.
    virtual void OnChatJoinFailed(QString room, QString reason);
    // Another user invites the account to a room: the user is asked, and
    // only their "Yes" joins it.
    virtual void OnChatInvite(QString room, QString inviter);
    void ConfirmChat(QString room, bool accepted);
    // The user's answer to another user's request to add the account: "Yes"
    // puts that user in the list; the answer goes to the server.
    void ConfirmContact(QString login, bool accepted);
    // The library declined the server's certificate: the attempt ends and is
    // not retried, and the user is told which server was not trusted.
    virtual void OnAccountCertificateRefused(QString server);
    // The same for a certificate the user may trust: the user is asked, with
    // the server's name, the certificate's SHA-256 fingerprint and validity.
    virtual void OnAccountCertificateUntrusted(QString server, QString fingerprint, QDateTime validFrom,
                                               QDateTime validTo);
    // The user trusts that certificate: it is pinned for the server and the
    // account connects again.
    void TrustCertificate(QString server, QString fingerprint);
    // The library's reason why the attempt or the connection failed; told to
    // the user once the account gives up. A fatal one (a refused password or
    // login) ends a reconnection: trying again would meet the same refusal.
    virtual void OnAccountConnectionError(QString reason, bool fatal);

    void setStatus(serviceStatus value);
    void setCreated(bool value);
    bool isConnected() const { return status == SERVICE_CONNECTED; }
    bool isConnecting() const { return status == SERVICE_CONNECTING; }
    bool isDisconnected() const { return status == SERVICE_DISCONNECTED; }
    // True while a lost connection is being brought back: the account is
    // connecting, stays enabled and tries again after a growing wait.
    bool isReconnecting() const { return reconnecting; }
    // Whether the account is connected and in that open room: a room kept
    // open over a lost connection is not, until it is joined again.
    bool isChatJoined(const QString& room) const;

    QVector<QString> getAllowList() const;
    QVector<QString> getBlockList() const;

    void setOffline();
    void deactivateUsers();
    void restoreStoredContacts();
    void registerChats() { rooms.registerChats(); }
    void unregisterChats() { rooms.unregisterChats(); }

    NyContactUser* findContact(const QString& login) const { return roster.findContact(login); }
    // Whether the contact is one of the account's active contacts.
    bool isActiveContact(const NyContactUser* contact) const { return roster.isActive(contact); }
    NyContactUser* activateContact(const QString& login) { return roster.activateContact(login); }
    NyContactUser* newContact();
    NyContactUser* newStoredContact();
    // A contact for a login that is not on the server's list.
    NyContactUser* addContact(const QString& login);
    // Removes an active contact with its conversations and deletes it later.
    void DeleteContactUser(NyContactUser& contact);
    // The member of one of this account's open rooms with that full login.
    NyContactUser* findChatUser(const QString& login) const { return rooms.findMember(login); }
    QString nickFromLogin(const QString& login) const;
    QString getLoginName() const;
    void indexContact(NyContactUser* contact) { roster.indexContact(contact); }
    NyContactUser* findStoredContact(const QString& login) { return roster.findStoredContact(login); }
    void indexStoredContact(NyContactUser* contact) { roster.indexStoredContact(contact); }
    void indexPendingStoredContacts() { roster.indexPendingStoredContacts(); }
    void removeStoredContact(NyContactUser* contact) { roster.removeStoredContact(contact); }

    // The account file config.xml in the account's folder under the
    // identity's service folder, with the contacts and saved rooms.
    void createFolder(const QString& folderName) { file.createFolder(folderName); }
    void loadContacts(NyXmlReader& reader) { file.loadContacts(reader); }
    void loadChats(NyXmlReader& reader) { file.loadChats(reader); }
    NyChatContact* findChat(const QString& name) const { return rooms.findChat(name); }

    // The account's open conversations and joined rooms, as the controllers
    // that own them report them when they make and release them. Names are
    // compared without regard to case.
    void addOpenConversation(NyConversation* conversation) { rooms.addOpenConversation(conversation); }
    void removeOpenConversation(NyConversation* conversation) { rooms.removeOpenConversation(conversation); }
    void addOpenRoom(NyChat* room) { rooms.addOpenRoom(room); }
    void removeOpenRoom(NyChat* room) { rooms.removeOpenRoom(room); }
    QVector<NyConversation*> getOpenConversations() const { return rooms.getOpenConversations(); }
    QVector<NyChat*> getOpenRooms() const { return rooms.getOpenRooms(); }
    NyConversation* findOpenConversation(const QString& name) const { return rooms.findOpenConversation(name); }
    NyChat* findOpenRoom(const QString& name) const { return rooms.findOpenRoom(name); }

    // Saved rooms, their members in joined rooms, and conference servers.
    void removeChat(NyChatContact* chat) { rooms.removeChat(chat); }
    void addChatServer(const QString& server) { rooms.addChatServer(server); }
    // A server the user added: kept in the account file until the user
    // removes it (removeChatServer).
    void addUserChatServer(const QString& server) { rooms.addUserChatServer(server); }
    void removeChatServer(const QString& server) { rooms.removeChatServer(server); }
    void refreshChatServer(const QString& server);
    void CloseAllConversation();
    void CloseAllChat();

    QString getLogin() const { return login; }
    void setLogin(const QString& value) { login = value; }
    QString getPassword() const { return password; }
    void setPassword(const QString& value) { password = value; }
    QString getIcon() const { return icon; }
    QString getBanner() const { return banner; }
    NyMasterUser* getIdentity() const { return identity; }
    NyDirectoryManager* getFolder() const { return file.getFolder(); }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    uint getAccountId() const { return accountId; }
    void setAccountId(uint id) { accountId = id; }
    serviceStatus getStatus() const { return status; }
    NyServiceManager* getManager() const;
    NyPageList* getNewAccountPage() const { return newAccountPage; }
    NyPageList* getOptionMenu() const { return optionMenu; }
    NyPageList* getEditPage() const { return editPage; }
    bool isCreated() const { return created; }
    int getRetries() const { return retries; }
    // The wait chosen before the latest try to bring a lost connection back.
    int getReconnectWait() const { return retryTimer.interval(); }
    bool isQuietOver() const { return quietOver; }
    const QVector<NyContactUser*>& getActiveContacts() const { return roster.getActiveContacts(); }
    const QVector<NyContactUser*>& getStoredContacts() const { return roster.getStoredContacts(); }
    const QVector<NyChatContact*>& getChats() const { return rooms.getChats(); }
    const QVector<QString>& getChatServers() const { return rooms.getChatServers(); }
    const QVector<QString>& getUserChatServers() const { return rooms.getUserChatServers(); }

    // The wait between a failed attempt and the next one, and the time after
    // connecting during which contacts coming online raise no toast.
    static constexpr int retryDelay = 3000;
    static constexpr int quietPeriod = 10000;
    static constexpr int retryCount = 3;
    // The wait before trying a lost connection again after `tries` failed
    // tries: 3 s, doubled at each try up to 5 minutes, spread by up to a
    // tenth either way (NyRandom) so that the clients of a server that comes
    // back do not all come at the same instant.
    static int reconnectDelay(int tries);
    static constexpr int reconnectFirstDelay = 3000;
    static constexpr int reconnectLongestDelay = 300000;
    // A connection lost after holding this long starts the waits again from
    // the first; one lost sooner (a server that ends every session right
    // after log-in) keeps them growing.
    static constexpr int steadyConnection = 60000;
    // Where accounts read the time, in milliseconds of a steady clock;
    // tests put their own clock here.
    static qint64 (*clock)();

Q_SIGNALS:
    void serviceLoginUpdated(QString login);
    void serviceRealLoginUpdated(QString login);
    void serviceStatusUpdated(serviceStatus status);
    void serviceContactAdded(NyContactUser& contact);
    void serviceContactRemoved(NyContactUser& contact);
    void serviceContactUpdated(NyContactUser& contact);
    void serviceContact_statusUpdated(NyContactUser& contact);
    void serviceNotified(serviceNotify notify, QString text);
    void serviceChatAdded(NyChatContact& chat);
    void serviceChatRemoved(NyChatContact& chat);
    void serviceChatRoom_Added(QString server, QString room, QString description, uint users);
    void serviceChatServer_added(QString server);
    void serviceChatServer_removed(QString server);
    void serviceChatServer_refresh(QString server);
    void serviceChatServer_noAnswer(QString server);
    void serviceChatServer_listed(QString server);
    void serviceChat_opened(QString name);
    void serviceChat_closed(QString name);

public Q_SLOTS:
    void onRetryConnect();
    void onShowEvent();

protected:
    // Why an account may not reach its library account now: another
    // registered account of the protocol already uses the same library
    // account, the protocol has no support on this system, or the library's
    // own web requests would go out; worded in the language of each call.
    // Empty when it may.
    std::function<QString()> connectionRefusal() const;
    // Tells the user why the account did not connect, in words that follow
    // a language switch, and leaves it disconnected.
    void refuseConnection(const std::function<QString()>& notice);
    // True when the account holds its library account or may take it now;
    // otherwise the user is told why not.
    bool mayUseLibraryAccount();
    // False, and the user told why, when the account's password is sealed
    // in its file and cannot be opened.
    bool hasReadablePassword();

    QString login;
    QString realLogin;
    QString password;
    QString icon;
    QString banner;
    NyMasterUser* identity = nullptr;
    bool enabled = false;
    uint accountId = 0;
    serviceStatus status = SERVICE_DISCONNECTED;
    NyPageList* newAccountPage = nullptr;
    NyPageList* optionMenu = nullptr;
    NyPageList* editPage = nullptr;
    bool created = false;
    int retries = 0;
    bool quietOver = false;
    QTimer quietTimer;
    // A pending retry: stopped by Disconnect, Close and the destructor, so
    // that neither a user's "Disconnect" nor a deleted account is followed
    // by a connect request.
    QTimer retryTimer;
    // The library's reason for the last failure since the last Connect.
    QString failureReason;

private:
    // An established connection went while the account was enabled: its
    // contacts go offline and its open rooms are kept, emptied, to be joined
    // again; the account shows itself reconnecting.
    void onConnectionLost();
    // Waits for the next try of a lost connection.
    void reconnectLater();
    // A system line in the account's open conversations, and in its open
    // rooms when inRooms is set.
    void addSystemLine(const QString& text, bool inRooms);
    // The conversations and rooms that were told the connection was lost
    // hear why the account no longer tries to bring it back, in the words
    // of the language now. The rooms close with the connection, and their
    // line with them: an event keeps which rooms closed and why.
    void sayReconnectingStopped(const std::function<QString()>& why);

    bool reconnecting = false;
    int reconnectTries = 0;
    // When the last connection was made, on the clock.
    qint64 connectedAt = 0;
    // The open conversations and rooms were told the connection was lost
    // and not yet how that ended.
    bool lossTold = false;
    // The last failure's reason was fatal.
    bool failureFatal = false;
    // The identity's presence when the connection was lost, published again
    // once it is back.
    Status statusBeforeLoss = Online;
    // The contacts and their indexes, the account file, the rooms and the
    // notices.
    NyAccountRoster roster;
    NyAccountFile file;
    NyAccountRooms rooms;
    std::unique_ptr<NyAccountNotices> notices;
    std::unique_ptr<NyAccountContacts> contacts;

    // The XMPP manager goes at shut-down before the accounts that never
    // connected, which are deleted later with their identities.
    QPointer<NyServiceManager> manager;
};
