#pragma once

#include "model/NyChat.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>


// The menu of one open room: keep the room in its account's saved rooms or
// drop it from there, and leave the room. Which of the two saved-room rows
// it shows is chosen each time the menu opens.
class NyChatAction_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatAction_menuList(NyChat* chat);
    ~NyChatAction_menuList() override;

    // The rows of the current showing; null while not shown.
    NyStandardItemWidget* getSavedItem() const { return savedItem; }
    NyStandardItemWidget* getCloseItem() const { return closeItem; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddChat();
    void onRemoveChat();
    void onCloseChat();

private:
    void releaseItems();

    QPointer<NyStandardItemWidget> savedItem;
    QPointer<NyStandardItemWidget> closeItem;
    // Destroyed with the pop-up that showed it.
    QPointer<NySeparatorWidget> separator;
    // The room goes before the views that hold its menu are released.
    QPointer<NyChat> chat;
};
