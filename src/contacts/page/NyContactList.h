#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QVector>

class NyButtonWidget;
class NyContactAdd_menuList;
class NyContactView_menuList;
class NyContact_menuList;
class NyExpandWidget;
class NyListWidget;
class NyMasterUser;
class NyServiceContactList;
class NyServiceIndexList;
class NyServiceInterpreter;

// The "Contacts" page of one identity, shown in the identity's tab: one
// list of every account's contacts (global mode) or one section per
// account of the identity, titled with its login (grouped mode). Its footer
// holds the add menu, the "View" menu and the button that shows and hides
// the identity's account index in the lower pane of the page's host.
class NyContactList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyContactList(NyMasterUser* identity);
    ~NyContactList() override;

    // After the identity's row size or detail setting changed.
    void refreshViews();

    NyMasterUser* getIdentity() const { return identity; }
    // What the page shows while it is shown; empty or null otherwise.
    QVector<NyExpandWidget*> getSections() const;
    const QVector<NyContact_menuList*>& getAccountMenus() const { return accountMenus; }
    const QVector<NyServiceContactList*>& getLists() const { return lists; }
    NyContactAdd_menuList* getAddMenu() const { return addMenu; }
    NyContactView_menuList* getViewMenu() const { return viewMenu; }
    NyButtonWidget* getAddButton() const;
    NyButtonWidget* getViewButton() const;
    NyButtonWidget* getIndexButton() const;
    NyListWidget* getLowerPane() const;
    NyServiceIndexList* getAccountIndex() const { return accountIndex; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceRegistered(NyServiceInterpreter& account);
    void onServiceUnregistered(NyServiceInterpreter& account);
    void onLanguageChanged();
    void onShowService();
    void onLayoutResize();
    void onSetListView(int mode);

Q_SIGNALS:
    void setSplitter(QWidget& widget);
    void showSplitter();
    void hideSplitter();
    void updateSplitter();

private:
    void buildSections();
    void addSection(NyServiceInterpreter* account);
    void removeSection(NyServiceInterpreter* account);
    void clearSections();
    void releaseEntry(int index);
    void linkSplitter(bool connecting);

    // Parallel: entry i of each belongs to section i. The sections live in
    // the host while shown.
    QVector<QPointer<NyExpandWidget>> sections;
    QVector<NyContact_menuList*> accountMenus;
    QVector<NyServiceContactList*> lists;
    NyMasterUser* identity;
    NyContactAdd_menuList* addMenu = nullptr;
    NyContactView_menuList* viewMenu = nullptr;
    QPointer<NyButtonWidget> addButton;
    QPointer<NyButtonWidget> viewButton;
    QPointer<NyButtonWidget> indexButton;
    QPointer<NyListWidget> lowerPane;
    NyServiceIndexList* accountIndex = nullptr;
};
