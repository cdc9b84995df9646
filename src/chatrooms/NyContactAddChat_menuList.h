#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QVector>

class NyMasterUser;
class NyRegisterUserWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;
class QComboBox;

// "Add chats": one of the identity's connected XMPP accounts and full room
// names (room@server) to keep in that account's saved rooms. Nothing is
// joined.
class NyContactAddChat_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyContactAddChat_menuList(NyMasterUser* identity);
    ~NyContactAddChat_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }
    void populateServiceCombo();

    const QVector<NyServiceInterpreter*>& getAccountList() const { return accountList; }
    // Null while the menu is not shown.
    QComboBox* getServiceCombo() const { return serviceCombo; }
    NyRegisterUserWidget* getEntry() const { return entry; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceUpdate();
    void onChatRegister(QString name);
    void onConfirm();
    void onCancel();

private:
    NyMasterUser* identity;
    QVector<NyServiceInterpreter*> accountList;
    QComboBox* serviceCombo = nullptr;
    NyStandardItemWidget* whoItem = nullptr;
    NyRegisterUserWidget* entry = nullptr;
};
