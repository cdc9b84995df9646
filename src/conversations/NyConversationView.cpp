#include "conversations/NyConversationView.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "model/NyConversation.h"

#include "chatrooms/NyChatController.h"
#include "chatrooms/NyChatWidget.h"

#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "shell/NyClientView.h"

#include <QApplication>

NyConversationView::NyConversationView(QWidget* parent)
    : NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
{
    connect(NyConversationController::instance(), &NyConversationController::conversationAdded, this,
            &NyConversationView::onConversationAdded);
    NyChatController* chats = NyChatController::instance();
    connect(chats, &NyChatController::chatAdded, this, &NyConversationView::onChatAdded);
    connect(chats, &NyChatController::chatDeleted, this, &NyConversationView::onChatDeleted);
    connect(chats, &NyChatController::chatSelected, this, &NyConversationView::onChatSelected);
    connect(NyConversationController::instance(), &NyConversationController::conversationAdded, this,
            &NyConversationView::hideChatWidget);
    for (NyChat* chat : chats->getChats())
        onChatAdded(*chat);
}

NyConversation* NyConversationView::shownConversation() const
{
    return shown;
}

void NyConversationView::onConversationAdded(NyConversation& conversation)
{
    NyLog::instance()->trace("NyConversationView - onConversationAdded\n");
    NyConversationList* page = conversation.getPage();
    if (!page)
        return;
    ChangeWidget(page->getWidget());
    shown = &conversation;
}

void NyConversationView::ChangeWidget(QWidget* page)
{
    NyLog::instance()->trace("NyConversationView - ChangeWidget\n");
    if (!page)
        return;
    if (shownWidget && shownWidget != page) {
        removeWidget(shownWidget);
        shownWidget->hide();
        // A conversation's page keeps its widget: it goes with the conversation.
        if (shown)
            shownWidget->setParent(nullptr);
    }
    shown = nullptr;
    if (shownWidget != page) {
        shownWidget = page;
        addWidget(page, 10);
    }
    page->show();
}

NyConversationView::~NyConversationView()
{
    // The main window does not keep the room of a window that goes.
    if (attached && NyClientController::exists())
        if (NyClientView* main = NyClientController::instance()->getClientView())
            main->DetachWidget(this, false);
}

void NyConversationView::Attach()
{
    NyClientView* main = NyClientController::instance()->getClientView();
    if (attached || !main)
        return;
    NyLog::instance()->trace("NyConversationView - Attach\n");
    attached = true;
    main->AttachWidget(this);
}

void NyConversationView::Detach()
{
    if (!attached)
        return;
    NyLog::instance()->trace("NyConversationView - Detach\n");
    attached = false;
    if (NyClientView* main = NyClientController::instance()->getClientView())
        main->DetachWidget(this, false);
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    show();
}

void NyConversationView::showByPreference()
{
    NyLog::instance()->trace("NyConversationView - showByPreference\n");
    NyGlobalUser* profile = NyClientController::instance()->currentGlobalUser;
    if (profile && profile->isAttached)
        hide();
    else
        show();
}

void NyConversationView::HideAll()
{
    NyLog::instance()->trace("NyConversationView - HideAll\n");
}

void NyConversationView::alert()
{
    if (isHidden())
        showMinimized();
    QApplication::alert(this, alertTime);
}

NyChatWidget* NyConversationView::chatWidget(NyChat* chat) const
{
    return chatWidgets.value(chat);
}

NyChatWidget* NyConversationView::shownChatWidget() const
{
    return shownChat.data();
}

void NyConversationView::onChatAdded(NyChat& chat)
{
    NyLog::instance()->trace("NyConversationView - onChatAdded\n");
    if (!chatWidgets.contains(&chat)) {
        auto* window = new NyChatWidget(&chat, this);
        window->hide();
        chatWidgets.insert(&chat, window);
    }
    onChatSelected(chat);
}

void NyConversationView::onChatSelected(NyChat& chat)
{
    NyChatWidget* window = chatWidgets.value(&chat);
    if (!window || window == shownChat.data())
        return;
    hideChatWidget();
    if (shownWidget) {
        removeWidget(shownWidget);
        shownWidget->hide();
    }
    shownChat = window;
    addWidget(window, 10);
    window->show();
}

void NyConversationView::onChatDeleted(NyChat& chat)
{
    NyLog::instance()->trace("NyConversationView - onChatDeleted\n");
    NyChatWidget* window = chatWidgets.take(&chat);
    if (!window)
        return;
    if (window == shownChat.data()) {
        hideChatWidget();
        if (shownWidget) {
            addWidget(shownWidget, 10);
            shownWidget->show();
        }
    }
    window->deleteLater();
}

void NyConversationView::hideChatWidget()
{
    if (!shownChat)
        return;
    removeWidget(shownChat);
    shownChat->hide();
    shownChat = nullptr;
}
