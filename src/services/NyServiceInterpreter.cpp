#include "services/NyServiceInterpreter.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "core/NySecretBox.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyChatContact.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceManager.h"

#include <QFile>

NyServiceInterpreter::NyServiceInterpreter(NyServiceManager* serviceManager, NyMasterUser* owner)
    : identity(owner)
    , manager(serviceManager)
{
}

NyServiceManager* NyServiceInterpreter::getManager() const
{
    return manager.data();
}

QString NyServiceInterpreter::ServiceType()
{
    return QString();
}

NyServiceInterpreter::~NyServiceInterpreter()
{
    // A closed account leaves its manager, which hands its id back and
    // drops its library account: no manager may keep a dangling account.
    if (manager && manager->ContainsService(*this))
        manager->RemoveService(*this);
    disconnect();
    delete folder;
    folder = nullptr;
}

void NyServiceInterpreter::OnAccountConnected(QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountConnected\n");
    setStatus(SERVICE_CONNECTED);
    if (identity) {
        identity->setStatus(identity->defaultStatus);
        UpdateAccount();
    }
}

void NyServiceInterpreter::OnAccountDisconnected()
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountDisconnected\n");
    setStatus(SERVICE_DISCONNECTED);
    if (identity && !identity->isConnected())
        identity->setStatus(Offline);
}

void NyServiceInterpreter::OnAccountAdd(QString, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAdd\n");
}

void NyServiceInterpreter::OnAccountNotify(serviceNotify, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountNotify\n");
}

void NyServiceInterpreter::OnAccountAddChat(QString, QString, QString, uint)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAddChat\n");
}

void NyServiceInterpreter::OnContactAdd(contactType, QString, QString, Status, QString, QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnContactAdd\n");
}

void NyServiceInterpreter::OnConversationOpen(QString, convType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationOpen\n");
}

void NyServiceInterpreter::OnConversationClose(QString, convType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationClose\n");
}

void NyServiceInterpreter::OnConversationWrite(QString, QString, QString, convType, convMessageType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationWrite\n");
}

void NyServiceInterpreter::OnConversationTyping(QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationTyping\n");
}

void NyServiceInterpreter::OnChatUpdateUser(QString, QString, QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatUpdateUser\n");
}

void NyServiceInterpreter::OnChatRemoveUser(QString, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatRemoveUser\n");
}

// --- connection ---

NyServiceManager* NyServiceInterpreter::flavourManager()
{
    return nullptr;
}

void NyServiceInterpreter::setStatus(serviceStatus value)
{
    if (value == status)
        return;
    status = value;
    Q_EMIT serviceStatusUpdated(value);
}

void NyServiceInterpreter::Connect()
{
    if (status != SERVICE_DISCONNECTED)
        return;
    NyLog::instance()->trace("NyServiceInterpreter - Connect\n");
    if (!manager)
        manager = flavourManager();
    if (!manager)
        return;
    if (!manager->ContainsService(*this))
        manager->AddService(*this);
    setStatus(SERVICE_CONNECTING);
    manager->ConnectAccount(accountId);
}

void NyServiceInterpreter::Disconnect()
{
    if (status != SERVICE_CONNECTED && status != SERVICE_CONNECTING)
        return;
    NyLog::instance()->trace("NyServiceInterpreter - Disconnect\n");
    setStatus(SERVICE_DISCONNECTING);
    if (manager)
        manager->DisconnectAccount(accountId);
    if (identity && !identity->isConnected())
        identity->setStatus(Offline);
}

void NyServiceInterpreter::Close()
{
    if (!manager || !manager->ContainsService(*this))
        return;
    NyLog::instance()->trace("NyServiceInterpreter - Close\n");
    CloseAllConversation();
    Disconnect();
    setStatus(SERVICE_DISCONNECTED);
    manager->RemoveService(*this);
}

void NyServiceInterpreter::UpdateAccount()
{
    if (!isConnected() || !manager || !identity)
        return;
    manager->UpdateAccount(accountId, identity->getNickWithEmote(), identity->getStatus(), identity->getStatusString(false),
                           identity->getPicture());
}

void NyServiceInterpreter::UnregisterOnServer()
{
    NyLog::instance()->trace("NyServiceInterpreter - UnregisterOnServer\n");
}

void NyServiceInterpreter::CloseAllConversation()
{
    NyLog::instance()->trace("NyServiceInterpreter - CloseAllConversation\n");
}

// --- the account file config.xml ---

void NyServiceInterpreter::setCreated(bool value)
{
    created = value;
}

void NyServiceInterpreter::createFolder(const QString& folderName)
{
    if (folder || !identity)
        return;
    identity->createUserFolder(QString());
    const QString base = identity->serviceFolder->getPath();
    const QString name = folderName.isEmpty() ? NyFileStream::GenerateFolderName(base, QStringLiteral("protocol")) : folderName;
    folder = new NyDirectoryManager(base, name);
    folder->addFile(QStringLiteral("config.xml"));
}

void NyServiceInterpreter::Save()
{
    NyLog::instance()->trace("NyServiceInterpreter - Save\n");
    if (!created)
        setCreated(true);
    createFolder(QString());
    if (!folder)
        return;
    const QString path = folder->filePath(QStringLiteral("config.xml"));
    {
        NyXmlWriter writer(path, QStringLiteral("service"));
        writer.writeValue(QStringLiteral("login"), login);
        writer.writeValue(QStringLiteral("pass"), NySecretBox::instance()->protect(password));
        writer.writeValue(QStringLiteral("enabled"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
        // Every active contact, then the stored ones the server has not
        // reported in this run: a blocked stranger or a roster not yet
        // received must not vanish from the file.
        for (NyContactUser* contact : std::as_const(activeContacts))
            contact->writeXml(writer);
        for (NyContactUser* contact : std::as_const(storedContacts)) {
            bool active = false;
            for (NyContactUser* other : std::as_const(activeContacts))
                if (other->getLogin().compare(contact->getLogin(), Qt::CaseInsensitive) == 0)
                    active = true;
            if (!active)
                contact->writeXml(writer);
        }
        for (NyChatContact* chat : std::as_const(chats))
            chat->Save(writer);
    }
    // The file holds a password, sealed or not: nobody else may read it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void NyServiceInterpreter::Load(const QString& folderName)
{
    NyLog::instance()->trace("NyServiceInterpreter - Load\n");
    if (!created)
        setCreated(true);
    createFolder(folderName);
    if (!folder)
        return;
    NyXmlReader reader(folder->filePath(QStringLiteral("config.xml")));
    login = reader.getValue(QStringLiteral("login"));
    password = NySecretBox::instance()->reveal(reader.getValue(QStringLiteral("pass")));
    enabled = reader.getValue(QStringLiteral("enabled")).toInt() != 0;
    loadContacts(reader);
    loadChats(reader);
    reader.close();
}

void NyServiceInterpreter::loadContacts(NyXmlReader& reader)
{
    const QString stop = QStringLiteral("Chat");
    while (reader.findElement(QStringLiteral("contact"), stop)) {
        if (!reader.findElement(QStringLiteral("account"), stop))
            return;
        const QString contactLogin = reader.streamReader.readElementText();
        bool active = false;
        for (NyContactUser* contact : std::as_const(activeContacts))
            if (contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
                active = true;
        if (active)
            continue;
        NyContactUser* contact = newStoredContact();
        contact->setLogin(contactLogin);
        contact->readXml(reader);
    }
}

void NyServiceInterpreter::loadChats(NyXmlReader& reader)
{
    auto loadOne = [this, &reader]() {
        if (!reader.findElement(QStringLiteral("Name"), QString()))
            return false;
        const int before = chats.size();
        NyChatContact* chat = addChat(reader.streamReader.readElementText(), true);
        if (chat && chats.size() > before)
            chat->Load(reader);
        return true;
    };
    if (reader.isElement(QStringLiteral("Chat")))
        loadOne();
    while (reader.findElement(QStringLiteral("Chat"), QString()))
        loadOne();
}

NyChatContact* NyServiceInterpreter::addChat(const QString& name, bool deletable)
{
    if (NyChatContact* existing = findChat(name))
        return existing;
    auto* chat = new NyChatContact(this, name, deletable);
    chat->setParent(this);
    chats.append(chat);
    return chat;
}

NyChatContact* NyServiceInterpreter::findChat(const QString& name) const
{
    for (NyChatContact* chat : chats)
        if (chat->getName().compare(name, Qt::CaseInsensitive) == 0)
            return chat;
    return nullptr;
}

NyContactUser* NyServiceInterpreter::findContact(const QString& contactLogin) const
{
    for (NyContactUser* contact : activeContacts)
        if (contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
            return contact;
    for (NyContactUser* contact : storedContacts)
        if (contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
            return contact;
    return nullptr;
}

NyContactUser* NyServiceInterpreter::newStoredContact()
{
    auto* contact = new NyContactUser(this, CONTACT_STORED);
    contact->setParent(this);
    storedContacts.append(contact);
    return contact;
}

void NyServiceInterpreter::deleteFolder()
{
    if (!folder)
        return;
    folder->deleteDirectory();
    delete folder;
    folder = nullptr;
    setCreated(false);
}
