#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QVector>

class NyButtonWidget;
class NyChatListAdd_menuList;
class NyChatListStart_menuList;
class NyChatListView_menuList;
class NyChatRoom_data;
class NyChatServer_list;
class NyExpandWidget;
class NyGlobalUser;
class NySearchWidget;
class NySeparatorWidget;
class NyServiceInterpreter;
class QKeyEvent;

// The room browser of a profile, titled "Chats" or with the number of rooms
// shown and their users: a section per connected account with the rooms of
// its conference servers, a search field that filters the rooms by name,
// and the footer buttons "Refresh", "Server", "View" and "Create".
class NyChatService_list : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyChatService_list(NyGlobalUser* profile);
    ~NyChatService_list() override;

    // Redraws every room list of every account at the profile's row size.
    void refreshViews();
    void updateTitle();

    NyGlobalUser* getProfile() const { return profile; }
    const QVector<NyExpandWidget*>& getSections() const { return sections; }
    const QVector<NyServiceInterpreter*>& getAccounts() const { return accounts; }
    const QVector<NyChatServer_list*>& getServerLists() const { return serverLists; }
    NyChatServer_list* serverListOf(NyServiceInterpreter* account) const;
    // Null while the page is not shown.
    NySearchWidget* getSearch() const { return search; }
    NyButtonWidget* getRefreshButton() const { return refreshButton; }
    NyButtonWidget* getServerButton() const { return serverButton; }
    NyButtonWidget* getViewButton() const { return viewButton; }
    NyButtonWidget* getCreateButton() const { return createButton; }
    NyChatListAdd_menuList* getAddMenu() const { return addMenu; }
    NyChatListStart_menuList* getStartMenu() const { return startMenu; }
    NyChatListView_menuList* getViewMenu() const { return viewMenu; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onRefresh();
    void onServiceConnected(NyServiceInterpreter& account);
    void onServiceDisconnected(NyServiceInterpreter& account);
    void onTitleUpdate();
    void onKeyPressed(QKeyEvent* event);
    void onSearchChanged(const QString& text);
    // Words the page again in the language now.
    void onLanguageChanged();

private:
    void populateService();
    void addService(NyServiceInterpreter& account);
    void removeService(NyServiceInterpreter& account);
    void clearService();
    QString searchText() const;

    NyGlobalUser* profile;
    QVector<NyExpandWidget*> sections;
    QVector<NyServiceInterpreter*> accounts;
    QVector<NyChatServer_list*> serverLists;
    NySeparatorWidget* separator = nullptr;
    NySearchWidget* search = nullptr;
    NyButtonWidget* refreshButton = nullptr;
    NyButtonWidget* serverButton = nullptr;
    NyButtonWidget* viewButton = nullptr;
    NyButtonWidget* createButton = nullptr;
    NyChatListAdd_menuList* addMenu;
    NyChatListStart_menuList* startMenu;
    NyChatListView_menuList* viewMenu;
};
