#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"


class NyAboutList;
class NyExpandWidget;
class NyGlobalUser;
class NyItemWidget;
class NyMasterUser;
class NyReportList;
class NyServiceIndexList;
class NyService_menuList;
class NyStandardItemWidget;

// The "Home" page of a logged-in profile: its events, the current identity's
// accounts and the "More" section. Every log-out goes through its
// disconnectUser.
class NyMasterUserList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyMasterUserList(NyGlobalUser* profile);
    ~NyMasterUserList() override;

    void disconnectUser();
    void Disconnecting();
    void changeSelectedUser(NyMasterUser* identity);
    void populateUserList();
    // The accounts page of an identity.
    NyServiceIndexList* serviceIndexList(NyMasterUser* identity);

    NyStandardItemWidget* reportItem = nullptr;
    NyStandardItemWidget* aboutItem = nullptr;
    NyGlobalUser* globalUser;
    NyExpandWidget* eventSection;
    NyExpandWidget* accountSection;
    NyExpandWidget* moreSection;
    NyService_menuList* serviceMenu = nullptr;
    NyReportList* reportList;
    NyAboutList* aboutList;
    // How many log-outs were asked of this page.
    int disconnectCount = 0;

Q_SIGNALS:
    void userDisconnecting();

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddService();
    void onReport();
    void onAbout();
    void onDisconnect();
};
