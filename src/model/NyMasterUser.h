#pragma once

#include "core/NyTypes.h"
#include "model/NyUser.h"

#include <QColor>
#include <QString>
#include <QTimer>
#include <QVector>

class NyContactList;
class NyDirectoryManager;
class NyGlobalUser;
class NyIdentityList;
class NyServiceIndexList;
class NyServiceInterpreter;
class NySplitList_widget;
class NyStandardTabWidget;
class NyXmlReader;
class NyXmlWriter;

// One identity of a profile: the face shown on the networks, with its
// accounts, default status, text colour, theme and wallpaper, the layout of
// its contact list, its own photos with optional cycling, and its folder
// with masterUser.xml. Seen by others it is Offline while none of its
// accounts is connected, whatever status it holds. It owns the pages that
// show it: its options page, its account index, the page area of its tab
// and, while the profile is logged in, its contacts page.
class NyMasterUser : public NyUser
{
    Q_OBJECT
public:
    explicit NyMasterUser(NyGlobalUser* profile = nullptr);
    ~NyMasterUser() override;

    Status getStatus() const override;

    bool isConnected() const;
    bool isConnecting() const;
    bool isEnabled() const;
    void setDefaultStatus(Status value);
    void setTextColor(const QColor& value);
    void setWallpaper(const QString& path);
    void setPhotoSize(int width, int height);
    void updateContactList();
    QString formatMessage(const QString& text) const;

    // Accounts.
    NyServiceInterpreter* addAccount(const QString& serviceType);
    NyServiceInterpreter* getAccount(const QString& login) const;
    void deleteAccount(NyServiceInterpreter* account);
    void deleteAllAccounts();
    void ConnectAllAccount();
    void UpdateAllAccount();
    void CloseAllAccount();
    void CloseAllConversation();
    void UnregisterAllAccount();
    QVector<NyServiceInterpreter*> getConnectedAccounts() const;
    QVector<NyServiceInterpreter*> getConnectedOwnAccounts() const;

    // Its tab in the main window while the profile is logged in.
    void ShowTab();
    void HideTab();
    // Its options page and its account index, made on first use (an
    // identity can then exist before the style that pages draw with).
    NyIdentityList* getIdentityList();
    NyServiceIndexList* getServiceIndexList();

    // Photos.
    void addPhoto(const QString& path);
    void setCyclePhoto(bool on, bool force);
    // While the identity's photo page is shown the cycle rests: the timer
    // stops and the choice stays. Afterwards, with cycling on, the next step
    // comes a full period later.
    void pauseCyclePhoto();
    void resumeCyclePhoto();
    // At log-out: no step until the next log-in turns cycling on again
    // (setCyclePhoto, forced); the choice stays.
    void stopCyclePhoto();
    const QTimer& getCycleTimer() const { return cycleTimer; }

    // Folders and masterUser.xml.
    void createUserFolder(const QString& folderName);
    void save();
    void saveServices(NyXmlWriter& writer);
    void load(const QString& folderName);
    void loadServices(NyXmlReader& reader);
    void deleteFolders();

    QVector<NyServiceInterpreter*> accounts;
    NyDirectoryManager* folder = nullptr;
    NyDirectoryManager* serviceFolder = nullptr;
    NyDirectoryManager* pictureFolder = nullptr;
    NyDirectoryManager* wallpaperFolder = nullptr;
    NyGlobalUser* globalUser;
    bool saved = false;
    NyStandardTabWidget* tab = nullptr;
    Status defaultStatus = Online;
    // The page host of its tab, made when the tab is first shown.
    NySplitList_widget* pageArea = nullptr;
    // Its "Contacts" page, while it has a tab.
    NyContactList* contactList = nullptr;
    int contactDetail = 1;
    int photoWidth = 32;
    int photoHeight = 32;
    int chatContactDetail = 2;
    bool cyclePhoto = false;
    int cyclePeriod = 30000;
    QString theme;
    QColor textColor = Qt::black;
    bool pictureRatio = false;
    int listMode = 0;
    QString wallpaper;

Q_SIGNALS:
    void masterUser_textUpdate(const QColor& color);
    void masterUser_defautStatusUpdate(Status status);

public Q_SLOTS:
    void onTabSelected(NyStandardTabWidget& selected);
    void onCyclePhoto();

private:
    // Connected to onCyclePhoto while cycling is on; only the calls above
    // start, stop, connect or disconnect it.
    QTimer cycleTimer;
    NyIdentityList* identityList = nullptr;
    NyServiceIndexList* serviceIndexList = nullptr;
};
