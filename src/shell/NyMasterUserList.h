#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QVector>


class NyAboutList;
class NyConfirmList;
class NyContactMasterWidget;
class NyExpandWidget;
class NyGlobalUser;
class NyIdentity_menuList;
class NyItemWidget;
class NyMasterUser;
class NyReportList;
class NyServiceIndexList;
class NyService_menuList;
class NyStandardItemWidget;

// The "Home" page of a logged-in profile: its events, its identities (a row
// each, with the identity menu; "Add identity" in the section's "more"
// menu), the current identity's accounts and the "More" section. Every
// log-out goes through its disconnectUser.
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
    NyExpandWidget* identitySection;
    NyExpandWidget* accountSection;
    NyExpandWidget* moreSection;
    NyService_menuList* serviceMenu = nullptr;
    // The identities' "more" menu of the current showing.
    NyIdentity_menuList* identityMenu = nullptr;
    NyReportList* reportList;
    NyAboutList* aboutList;
    // The identities' rows of the current showing, in the profile's order.
    QVector<NyContactMasterWidget*> identityRows;
    // Asks before an identity is deleted.
    NyConfirmList* deleteConfirm;
    // How many log-outs were asked of this page.
    int disconnectCount = 0;
    // The most identities one profile holds.
    static constexpr int identityLimit = 50;

Q_SIGNALS:
    void userDisconnecting();

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddService();
    void onAddIdentity();
    void onReport();
    void onAbout();
    void onDisconnect();
    void onIdentityClicked(NyContactMasterWidget& row);
    void onModifyIdentity(NyContactMasterWidget& row);
    void onDeleteIdentity(NyContactMasterWidget& row);
    void onConfirmDeleteIdentity(uint answer);

private:
    void populateIdentities();
    void clearIdentities();

    // The identity whose deletion is being asked; it may go meanwhile.
    QPointer<NyMasterUser> pendingIdentity;
};
