#include "services/NyAccountFile.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NySecretBox.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyChatContact.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyAccountRooms.h"
#include "services/NyServiceInterpreter.h"

NyAccountFile::NyAccountFile(NyServiceInterpreter& owner, NyAccountRooms& ownerRooms)
    : account(owner)
    , rooms(ownerRooms)
{
}

void NyAccountFile::createFolder(const QString& folderName)
{
    NyMasterUser* identity = account.getIdentity();
    if (folder || !identity)
        return;
    identity->createUserFolder(QString());
    if (!identity->serviceFolder)
        return;
    const QString base = identity->serviceFolder->getPath();
    const QString name =
        folderName.isEmpty() ? NyFileStream::GenerateFolderName(base, QStringLiteral("protocol")) : folderName;
    folder = new NyDirectoryManager(base, name);
    folder->addFile(QStringLiteral("config.xml"));
}

void NyAccountFile::save()
{
    createFolder(QString());
    if (!folder)
        return;
    NyXmlWriter writer(folder->filePath(QStringLiteral("config.xml")), QStringLiteral("service"));
    writer.writeValue(QStringLiteral("login"), account.getLogin());
    storedPassword = NySecretBox::instance()->protect(account.getPassword(), storedPassword);
    writer.writeValue(QStringLiteral("pass"), storedPassword);
    writer.writeValue(QStringLiteral("enabled"), account.isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& server : account.getUserChatServers())
        writer.writeValue(QStringLiteral("chatServer"), server);
    // Every active contact, then the stored ones the server has not
    // reported in this run: a blocked stranger or a roster not yet
    // received must not vanish from the file. Someone who only wrote to the
    // account, neither on its list nor blocked, is not kept: a flood of
    // strangers must not come back at every start.
    for (NyContactUser* contact : account.getActiveContacts())
        if (isKept(*contact))
            contact->writeXml(writer);
    for (NyContactUser* contact : account.getStoredContacts())
        if (isKept(*contact) && !account.findContact(contact->getLogin()))
            contact->writeXml(writer);
    for (NyChatContact* chat : account.getChats())
        chat->Save(writer);
}

bool NyAccountFile::isKept(const NyContactUser& contact)
{
    return contact.isInList() || contact.isBlocked();
}

void NyAccountFile::load(const QString& folderName)
{
    createFolder(folderName);
    if (!folder)
        return;
    NyXmlReader reader(folder->filePath(QStringLiteral("config.xml")));
    account.setLogin(reader.getValue(QStringLiteral("login")));
    storedPassword = reader.getValue(QStringLiteral("pass"));
    account.setPassword(NySecretBox::instance()->reveal(storedPassword));
    account.setEnabled(reader.getValue(QStringLiteral("enabled")).toInt() != 0);
    account.loadContacts(reader);
    account.loadChats(reader);
    reader.close();
    loadChatServers();
    // An older file holds its password in the clear: it is sealed now, not
    // at the next save, so that no crash leaves it so on the disk.
    if (!storedPassword.isEmpty() && !NySecretBox::isToken(storedPassword))
        save();
}

void NyAccountFile::loadChatServers()
{
    // A pass of its own: the reader only goes forward, and files written
    // before the element existed simply have none.
    NyXmlReader reader(folder->filePath(QStringLiteral("config.xml")));
    while (reader.findElement(QStringLiteral("chatServer"), QString()))
        if (reader.streamReader.isStartElement())
            rooms.restoreUserChatServer(reader.streamReader.readElementText().trimmed());
}

void NyAccountFile::loadContacts(NyXmlReader& reader)
{
    const QString stop = QStringLiteral("Chat");
    while (reader.findElement(QStringLiteral("contact"), stop)) {
        if (!reader.findElement(QStringLiteral("account"), stop))
            return;
        const QString contactLogin = reader.streamReader.readElementText();
        if (account.findContact(contactLogin))
            continue;
        NyContactUser* contact = account.newStoredContact();
        contact->setLogin(contactLogin);
        contact->readXml(reader);
    }
}

void NyAccountFile::loadChats(NyXmlReader& reader)
{
    auto loadOne = [this, &reader]() {
        if (!reader.findElement(QStringLiteral("Name"), QString()))
            return;
        const int before = int(account.getChats().size());
        NyChatContact* chat = account.addChat(reader.streamReader.readElementText(), true);
        if (chat && account.getChats().size() > before)
            chat->Load(reader);
    };
    if (reader.isElement(QStringLiteral("Chat")))
        loadOne();
    while (reader.findElement(QStringLiteral("Chat"), QString()))
        loadOne();
}

void NyAccountFile::deleteFolder()
{
    if (!folder)
        return;
    folder->deleteDirectory();
    deleteFolderRecord();
}

void NyAccountFile::deleteFolderRecord()
{
    delete folder;
    folder = nullptr;
}
