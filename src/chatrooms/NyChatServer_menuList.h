#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QString>

class NyItemWidget;
class NySeparatorWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;

// The menu of one conference server of one account in the room browser:
// "Refresh" and "Remove server". Each acts first and closes the menu after.
class NyChatServer_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyChatServer_menuList(NyServiceInterpreter* account, const QString& server);
    ~NyChatServer_menuList() override;

    const QString& getServer() const { return server; }
    // Null while the menu is not shown.
    NyStandardItemWidget* getRefreshItem() const { return refreshItem; }
    NyStandardItemWidget* getRemoveItem() const { return removeItem; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onRefreshServer();
    void onRemoveServer();

private:
    QPointer<NyServiceInterpreter> account;
    QString server;
    NyStandardItemWidget* refreshItem = nullptr;
    NySeparatorWidget* separator = nullptr;
    NyStandardItemWidget* removeItem = nullptr;
};
