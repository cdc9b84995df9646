#pragma once

#include "core/NySingleton.h"

#include "core/NyTypes.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class NyClientView;
class NyGlobalUser;
class NyMasterUser;
class NyStandardItemWidget;
class NyTextBrowser_widget;

// Owns the profiles and the main window: keeps the profile list in
// nyData/nyUsers/userList.xml, knows the current profile and identity, logs
// a profile in and out, adds and deletes profiles and builds the status
// menu's rows. It also lends the program's one text browser to whichever
// paragraph asks for it last.
class NyClientController : public QObject, public NySingleton<NyClientController>
{
    Q_OBJECT
public:
    ~NyClientController() override;

    void create();
    void loadGlobalUserList();
    void saveGlobalUserList();
    NyGlobalUser* addGlobalUser();
    // Adds a profile for a creation page to complete and makes its main
    // identity the current one; the current profile and the header card
    // stay as they are.
    NyGlobalUser* beginGlobalUser();
    void DeleteAccount(NyGlobalUser* profile);
    // Keeps a profile whose creation finished: it is marked kept, with its
    // main identity, and to be logged in by the welcome page, then saved
    // together with the profile list.
    void keepGlobalUser(NyGlobalUser* profile);
    NyGlobalUser* findGlobalUser(const QString& login) const;
    bool hasGlobalUser(const QString& login) const;
    NyClientView* getClientView() const { return clientView; }

    void setGlobalUser(NyGlobalUser* profile);
    void setDefaultMasterUser(NyMasterUser* identity);
    // The identity shown in the header card, whose theme is applied (not
    // owned): null only before create.
    NyMasterUser* getCurrentMasterUser() const { return currentMasterUser; }
    // The default profile's main identity; the account registry makes its
    // throw-away accounts for it, possibly before the start step.
    NyMasterUser* getDefaultMasterUser();
    NyMasterUser* getDefaultIdentity();
    void updateView();
    bool isConnected() const { return connected; }

    void connectGlobalUser(NyGlobalUser* profile);
    void DisconnectAccount();

    QVector<NyStandardItemWidget*> createStatusItems() const;
    static Status getStatusFromIndex(int index);

    // The shared text browser. A holder is any object with the slot
    // onTextBrowser_newParent(), which is called when it loses the browser.
    NyTextBrowser_widget* getTextBrowser(QObject* asker);
    void ClearTextBrowser(QObject* object);
    bool textBrowserHasSelection() const;

    NyClientView* clientView = nullptr;
    QVector<NyGlobalUser*> globalUsers;
    // The empty profile that is current while nobody is logged in; never
    // listed, never saved.
    NyGlobalUser* defaultGlobalUser = nullptr;
    NyGlobalUser* currentGlobalUser = nullptr;
    bool connected = false;

    // The browser lent out and its holder. The browser usually lives as a
    // child of one of the holder's widgets; its destruction is followed
    // through onBrowserDestroyed. The holder is guarded: one that dies
    // without returning the browser must not be called afterwards.
    NyTextBrowser_widget* textBrowser = nullptr;
    QPointer<QObject> textBrowserHolder;

Q_SIGNALS:
    void textBrowser_newParent();
    void clientDisconnecting();

public Q_SLOTS:
    void onBrowserDestroyed();
    void onGlobalUserClicked(NyGlobalUser& profile);
    // Tells the user, in words that follow a language switch, why the
    // secret box could not store a password just now.
    void onPasswordNotStored();

private:
    // Tells the holder, cuts the browser loose and forgets both.
    void endLoan(bool deleteBrowser);

    // Set only through create, setDefaultMasterUser and beginGlobalUser, and
    // moved to the default identity before the profile holding it is deleted.
    NyMasterUser* currentMasterUser = nullptr;
};
