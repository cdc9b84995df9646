#pragma once

#include "widgets/pages/NyMenuList.h"

class NyChatService_list;
class NyJoinChat_widget;

// "Create chat": the join form, open at once and without its own title row
// (the pop-up's header titles it); the menu closes when the form closes.
// Every showing builds a fresh form.
class NyChatListStart_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatListStart_menuList(NyChatService_list* page);
    ~NyChatListStart_menuList() override;

    // Null while the menu is not shown.
    NyJoinChat_widget* getForm() const { return form; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onClose();

private:
    NyChatService_list* page;
    NyJoinChat_widget* form = nullptr;
};
