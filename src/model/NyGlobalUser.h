#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class NyChatContact;
class NyContactUser;
class NyConversationView;
class NyDirectoryManager;
class NyEvent;
class NyEventList;
class NyListWidget;
class NyMasterUser;
class NyMasterUserList;
class NyEditUserList;
class NyRegisterList;
class NyServiceInterpreter;
class NyStandardItemWidget;
class NySearchList;
class NyStandardTabWidget;
class QWidget;

// A profile: the person who logs in. It holds a login and a pass, whether
// the conversation window is docked, its language, its identities, and
// while logged in the search tab, the module pages and the conversation
// window. It lives in nyData/nyUsers/<folder>/globalUser.xml with one
// sub-folder per identity.
class NyGlobalUser : public QObject
{
    Q_OBJECT
public:
    NyGlobalUser();
    ~NyGlobalUser() override;

    // Files.
    void createFolder(const QString& folderName);
    void Save();
    void Load(const QString& folderName);
    void deleteFolders();
    void deleteMasterUsers();
    QString getFolderName() const;
    // True for a folder name that is one plain path component.
    static bool isPlainFolderName(const QString& name);

    // Identities.
    NyMasterUser* addMasterUser();
    void DeleteUser(NyMasterUser* identity);
    NyMasterUser* getMasterUser(const QString& nick) const;
    void setPhotoSize(int width, int height);

    // Log-in and log-out.
    void Connect();
    void Disconnect();
    void ShowTab();
    void HideTab();
    void clearAppPages();
    void CloseAllAccount();
    void setOffline();

    // Modules.
    QVector<NyStandardItemWidget*> getAppItems() const;
    // The module names of getAppItems, in the language now.
    static QStringList appItemNames();
    QWidget* getAppPage(int index);

    // Queries, in identity order, then account order.
    QVector<NyServiceInterpreter*> getAccounts() const;
    QVector<NyServiceInterpreter*> getXmppAccounts() const;
    QVector<NyServiceInterpreter*> getConnectedXmppAccounts() const;
    QVector<NyContactUser*> getContacts() const;
    QVector<NyChatContact*> getChatContacts() const;

    QString login;
    QString pass;
    QVector<NyMasterUser*> masterUsers;
    NyMasterUser* mainMasterUser = nullptr;
    bool loaded = false;
    NyDirectoryManager* folder = nullptr;
    NyMasterUserList* masterUserList;
    // The pages that complete this profile and its new identities.
    NyEditUserList* editUserList;
    NyEditUserList* identityEditUserList;
    NyRegisterList* registerList;
    NyEventList* eventList;
    bool isAttached = false;
    int languageIndex = 0;
    NyStandardTabWidget* searchTab = nullptr;
    NyListWidget* searchListWidget = nullptr;
    // The search tab's page while logged in.
    NySearchList* searchPage = nullptr;
    bool isNew = false;
    NyConversationView* conversationView = nullptr;
    QVector<QWidget*> appPages;
    QWidget* webPage = nullptr;
    QWidget* chatPage = nullptr;
    QWidget* flowPage = nullptr;
    QString pendingConversation;
    int chatViewMode = 1;

private:
    // Writes globalUser.xml; with saveIdentities, each identity saves its own
    // files too (and one never saved leaves the disk).
    void writeProfileFile(bool saveIdentities);

    // The "pass" text as the file gave it: a sealed value that could not be
    // opened is written back as it was, not replaced by nothing.
    QString storedPass;

public Q_SLOTS:
    void onSearchTextChanged();
    void onEventUpdate(NyEvent& event);
};
