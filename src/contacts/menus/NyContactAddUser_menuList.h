#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QVector>

class NyMasterUser;
class NyRegisterUserWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;
class QComboBox;

// The "Add contacts" form of the add menu: "Who :" chooses one of the
// identity's connected accounts, and the add entry below takes the
// addresses to add to that account's server list. The menu closes once
// every address went out; entries without a server part keep it open.
class NyContactAddUser_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyContactAddUser_menuList(NyMasterUser* identity);
    ~NyContactAddUser_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }
    // The accounts of the combo box, position for position.
    QVector<NyServiceInterpreter*> getAccounts() const;
    // What the menu shows while it is shown; null otherwise.
    QComboBox* getAccountCombo() const;
    NyStandardItemWidget* getWhoItem() const;
    NyRegisterUserWidget* getRegisterEntry() const;

    void populateServiceCombo();

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceUpdate();
    void onUserRegister(const QString& login);
    void onCancel();
    void onConfirm();

private:
    NyMasterUser* identity;
    QPointer<QComboBox> accountCombo;
    QPointer<NyStandardItemWidget> whoItem;
    // Accounts belong to their identity and may go while the menu shows.
    QVector<QPointer<NyServiceInterpreter>> accounts;
    QPointer<NyRegisterUserWidget> registerEntry;
};
