#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyChatContact;
class NySeparatorWidget;
class NyStandardItemWidget;

// The menu of one saved room: "Join chat" and "Delete chat". Its title is
// the room's short name, given by the entry that opens it.
class NyChat_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChat_menuList(NyChatContact* room);
    ~NyChat_menuList() override;

    // Null while the menu is not shown.
    NyStandardItemWidget* getJoinItem() const;
    NyStandardItemWidget* getDeleteItem() const;

Q_SIGNALS:
    // "Delete chat" was chosen; the entry asks for confirmation.
    void deleteChat();

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onJoinChat();
    void onDeleteChat();

private:
    void releaseItems();

    // The room belongs to its account and may go first.
    QPointer<NyChatContact> room;
    QPointer<NyStandardItemWidget> joinItem;
    QPointer<NySeparatorWidget> separator;
    QPointer<NyStandardItemWidget> deleteItem;
};
