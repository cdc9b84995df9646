#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QVector>

class NyChatService_list;
class NyRegisterUserWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;
class QComboBox;

// "Add server": one of the profile's connected XMPP accounts and the names
// of conference servers to add to that account's servers.
class NyChatListAdd_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatListAdd_menuList(NyChatService_list* page);
    ~NyChatListAdd_menuList() override;

    void populateServiceCombo();

    const QVector<NyServiceInterpreter*>& getAccountList() const { return accountList; }
    // Null while the menu is not shown.
    QComboBox* getServiceCombo() const { return serviceCombo; }
    NyRegisterUserWidget* getEntry() const { return entry; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceUpdate();
    void onServerAdd(QString name);
    void onConfirm();
    void onCancel();

private:
    NyChatService_list* page;
    QVector<NyServiceInterpreter*> accountList;
    QComboBox* serviceCombo = nullptr;
    NyStandardItemWidget* whoItem = nullptr;
    NyRegisterUserWidget* entry = nullptr;
};
