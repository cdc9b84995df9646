#pragma once

#include <QString>

class NyAccountRooms;
class NyContactUser;
class NyDirectoryManager;
class NyServiceInterpreter;
class NyXmlReader;

// The account file config.xml of one account, in the account's folder under
// its identity's service folder: the login, the sealed password, whether the
// account is enabled, the conference servers the user added, its contacts and
// its saved rooms.
class NyAccountFile
{
public:
    // The rooms take the conference servers the file gives back.
    NyAccountFile(NyServiceInterpreter& account, NyAccountRooms& rooms);

    // Makes the account's folder once: under that name, or a new one.
    void createFolder(const QString& folderName);
    void save();
    void load(const QString& folderName);
    void loadContacts(NyXmlReader& reader);
    void loadChats(NyXmlReader& reader);
    void loadChatServers();
    // Deletes the folder from the disk, then its record.
    void deleteFolder();
    // Forgets the folder's record, leaving the disk as it is.
    void deleteFolderRecord();
    NyDirectoryManager* getFolder() const { return folder; }
    // The password as the file holds it: sealed, or plain in an old file.
    const QString& getStoredPassword() const { return storedPassword; }

private:
    // Whether the file keeps the contact: one on the account's list or a
    // blocked one, never a stranger who only wrote.
    static bool isKept(const NyContactUser& contact);

    NyServiceInterpreter& account;
    NyAccountRooms& rooms;
    NyDirectoryManager* folder = nullptr;
    // The "pass" text as the file gave it: a sealed value that could not be
    // opened is written back as it was, not replaced by nothing.
    QString storedPassword;
};
