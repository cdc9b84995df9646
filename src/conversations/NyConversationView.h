#pragma once

#include "shell/NyvoraWindow.h"

#include <QHash>
#include <QPointer>

class NyChat;
class NyChatWidget;
class NyConversation;

// The conversation window of a logged-in profile.
class NyConversationView : public NyvoraWindow
{
    Q_OBJECT
public:
    explicit NyConversationView(QWidget* parent = nullptr);
    ~NyConversationView() override;

    // Docked in the main window or on its own, as the profile says.
    void showByPreference();
    void HideAll();
    // Draws the user's eye to a new message: a hidden window comes back
    // minimised, then the taskbar entry is alerted for alertTime ms.
    void alert();

    // Docks the window into the main window, or gives it back a frame of its
    // own beside it; each does nothing when the window already is so.
    void Attach();
    void Detach();
    bool isAttached() const { return attached; }

    static constexpr int alertTime = 5000;

    // The conversation whose page the window shows, or null.
    NyConversation* shownConversation() const;
    // The page the window shows on its right, or null.
    QWidget* shownPage() const { return shownWidget; }
    // Shows another page on the right. A conversation's page leaves with its
    // conversation; a module page stays a child of the window, hidden.
    void ChangeWidget(QWidget* page);

public Q_SLOTS:
    // A new conversation's page takes the window's place of the last one.
    void onConversationAdded(NyConversation& conversation);

private:
    bool attached = false;
    QPointer<NyConversation> shown;
    QPointer<QWidget> shownWidget;

    // Open rooms: each has its chat window from its opening to its closing;
    // the window shows the room opened or selected last, until a
    // conversation takes its place.
public:
    NyChatWidget* chatWidget(NyChat* chat) const;
    NyChatWidget* shownChatWidget() const;

public Q_SLOTS:
    void onChatAdded(NyChat& chat);
    void onChatDeleted(NyChat& chat);
    void onChatSelected(NyChat& chat);

private:
    void hideChatWidget();

    QHash<NyChat*, NyChatWidget*> chatWidgets;
    QPointer<NyChatWidget> shownChat;
};
