#pragma once

#include "core/NyTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class NyChatContact;
class NyContactUser;
class NyDirectoryManager;
class NyMasterUser;
class NyServiceManager;
class NyXmlReader;

// One messaging account. For now it owns the contacts and saved rooms that
// name it as their account, and holds what the protocol managers need: the
// login and password handed to the library, the account id, and the
// handlers that the managers call with the library's results. The
// connection machinery comes with the account services.
class NyServiceInterpreter : public QObject
{
    Q_OBJECT
public:
    explicit NyServiceInterpreter(NyServiceManager* manager = nullptr, NyMasterUser* identity = nullptr);
    ~NyServiceInterpreter() override;

    // The flavours name their service type; the bare account has none.
    virtual QString ServiceType();

    // Handlers of the library's results, called by the protocol manager in
    // the GUI thread with the result's arguments minus the account id.
    virtual void OnAccountConnected(QString text);
    virtual void OnAccountDisconnected();
    virtual void OnAccountAdd(QString login, QString message);
    virtual void OnAccountNotify(serviceNotify notify, QString text);
    virtual void OnAccountAddChat(QString server, QString room, QString description, uint users);
    virtual void OnContactAdd(contactType type, QString login, QString alias, Status status, QString statusText,
                              QString picture, bool blocked);
    virtual void OnConversationOpen(QString name, convType type);
    virtual void OnConversationClose(QString name, convType type);
    virtual void OnConversationWrite(QString name, QString sender, QString message, convType type,
                                     convMessageType messageType);
    virtual void OnConversationTyping(QString name, bool typing);
    virtual void OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored);
    virtual void OnChatRemoveUser(QString room, QString nick);

    QString getLogin() const { return login; }
    void setLogin(const QString& value) { login = value; }
    QString getPassword() const { return password; }
    void setPassword(const QString& value) { password = value; }
    uint getAccountId() const { return accountId; }
    void setAccountId(uint id) { accountId = id; }
    NyServiceManager* getManager() const;
    NyMasterUser* getIdentity() const { return identity; }

    // Connection, as the identity and the profile drive it at log-in and log-out.
    virtual void Connect();
    virtual void Disconnect();
    virtual void Close();
    virtual void UpdateAccount();
    virtual void UnregisterOnServer();
    void CloseAllConversation();
    void setStatus(serviceStatus value);
    bool isConnected() const { return status == SERVICE_CONNECTED; }
    bool isConnecting() const { return status == SERVICE_CONNECTING; }
    bool isDisconnected() const { return status == SERVICE_DISCONNECTED; }
    serviceStatus getStatus() const { return status; }

    // The account file config.xml in the account's folder under the
    // identity's service folder, with the contacts and saved rooms.
    virtual void Save();
    virtual void Load(const QString& folderName);
    virtual void deleteFolder();
    void createFolder(const QString& folderName);
    void loadContacts(NyXmlReader& reader);
    void loadChats(NyXmlReader& reader);
    virtual NyChatContact* addChat(const QString& name, bool deletable);
    NyChatContact* findChat(const QString& name) const;
    NyContactUser* findContact(const QString& login) const;
    NyContactUser* newStoredContact();
    void setCreated(bool value);

    bool enabled = false;
    bool created = false;
    NyDirectoryManager* folder = nullptr;
    QVector<NyContactUser*> activeContacts;
    QVector<NyContactUser*> storedContacts;
    QVector<NyChatContact*> chats;

Q_SIGNALS:
    void serviceStatusUpdated(serviceStatus status);

protected:
    // The protocol manager of the flavour, taken when the account first
    // needs the library.
    virtual NyServiceManager* flavourManager();

    serviceStatus status = SERVICE_DISCONNECTED;

private:
    QString login;
    QString password;
    NyMasterUser* identity = nullptr;
    uint accountId = 0;
    // The XMPP manager goes at shut-down before the accounts that never
    // connected, which are deleted later with their identities.
    QPointer<NyServiceManager> manager;
};
