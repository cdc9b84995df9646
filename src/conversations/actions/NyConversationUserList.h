#pragma once

#include "widgets/hosts/NyVectorMap.h"
#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>
#include <QVector>

class NyChat;
class NyChatItem_widget;
class NyConv_menuList;
class NyConversation;
class NyConversationItemWidget;
class NyConversationView;
class NyExpandWidget;
class NyGlobalChat_menuList;
class NyGlobalUser;
class NyItemWidget;
class NyStandardItemWidget;

// The "Actions" page on the left of the conversation window: the profile's
// modules, the open conversations (newest first) and the joined chat rooms,
// each entry paired with the page it shows on the right. The pairs are kept
// by recency: the last one belongs to the entry most recently added or
// selected, which takes over when the current entry goes.
class NyConversationUserList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyConversationUserList(NyGlobalUser* globalUser);
    ~NyConversationUserList() override;

    // The window whose right half shows the selected entry's page.
    void setWindow(NyConversationView* window);

    void SelectItem(NyItemWidget* item);
    void setCurrentWidget(NyItemWidget* item);
    void selectApp(int index);
    void selectAppPage(QWidget* page);
    // Shows the conversation's page and puts the focus in its input box.
    void SelectConversation(NyConversation* conversation);

    void addConversation(NyConversation* conversation);
    void DeleteConversation(NyConversation* conversation);

    // The chat-room section's entries: a room entry and its page are added
    // at the top of the "Chats" section and shown at once; removing one
    // hands the selection on as for a conversation.
    void addChatEntry(NyItemWidget* entry, QWidget* page);
    void removeChatEntry(NyItemWidget* entry);

    NyItemWidget* getCurrentItem() const { return currentItem; }
    // The entry's page; null for a conversation never shown.
    QWidget* pageOf(NyItemWidget* item) const;
    NyConversationItemWidget* itemOf(NyConversation* conversation) const;
    const QVector<NyConversationItemWidget*>& getConversationItems() const { return conversationItems; }
    const QVector<NyStandardItemWidget*>& getAppItems() const { return appItems; }
    NyExpandWidget* getModules() const { return modules; }
    NyExpandWidget* getConversations() const { return conversations; }
    NyExpandWidget* getChats() const { return chats; }
    NyConv_menuList* getConvMenu() const { return convMenu; }
    NyGlobalChat_menuList* getChatsMenu() const { return chatsMenu; }

public Q_SLOTS:
    // Words the page and its module entries again in the language now.
    void onLanguageChanged();
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onConversationAdded(NyConversation& conversation);
    void onConversationClicked(NyConversationItemWidget& item);
    void onConversationClosed(NyConversationItemWidget& item);
    void onAppClicked(NyItemWidget& item);
    // The open-room registry's rooms: each gets its entry and chat window.
    void onChatAdded(NyChat& chat);
    void onChatDeleted(NyChat& chat);
    void onChatSelected(NyChat& chat);

private:
    NyExpandWidget* makeSection(const QString& title);
    // The page of a conversation's entry, made on its first showing.
    QWidget* makePage(NyItemWidget* item);
    // Takes the entry's pair off; a current entry hands the selection to
    // the entry of the last pair left. Entry and page are deleted later.
    void removeEntry(NyItemWidget* entry);

    QVector<NyConversationItemWidget*> conversationItems;
    NyItemWidget* currentItem = nullptr;
    NyExpandWidget* modules = nullptr;
    NyExpandWidget* conversations = nullptr;
    NyExpandWidget* chats = nullptr;
    QVector<NyStandardItemWidget*> appItems;
    // Not owned.
    NyGlobalUser* globalUser;
    QVector<NyItemWidget*> chatItems;
    NyChatItem_widget* chatItemOf(const NyChat& chat) const;
    NyVectorMap itemPages;
    NyConv_menuList* convMenu;
    // The "Chats" header's menu: "Close all chats".
    NyGlobalChat_menuList* chatsMenu;
    QPointer<NyConversationView> window;
};
