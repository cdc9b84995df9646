#pragma once

#include "model/NyChat.h"
#include "chatrooms/NyInviteUser_widget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>


// The pop-up page of the invitation picker of one open room. Every showing
// gets a fresh picker: an empty right column and an empty search text.
class NyChatInvite_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatInvite_menuList(NyChat* chat);
    ~NyChatInvite_menuList() override;

    // The picker of the current showing; null while not shown.
    NyInviteUser_widget* getPicker() const { return picker; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onCancel();

private:
    void releasePicker();

    QPointer<NyInviteUser_widget> picker;
    QPointer<NyChat> chat;
};
