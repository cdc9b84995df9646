#pragma once

#include "shell/NyvoraWindow.h"


class NyConversation;
class NyConversationUserList;
class NyConversationWidget;
class NyListWidget;
class NySettableLayout;
class NySettableLineWidget;
class NySplitterWidget;

// The conversation window of a logged-in profile: the "Actions" page on the
// left of a splitter, the page of the selected entry on the right. It stands
// on its own beside the main window, or its splitter is docked into the main
// window while the window itself stays hidden. Its "x" only minimises it.
class NyConversationView : public NyvoraWindow
{
    Q_OBJECT
public:
    NyConversationView();
    ~NyConversationView() override;

    // Docked in the main window or on its own, as the profile says.
    void showByPreference();
    void Attach();
    void Detach();
    // Brings the conversations to the front.
    void showWindow();
    // Draws the user's eye to a new message: a hidden window (or, docked,
    // the main window) comes back minimised, then it is alerted for alertTime ms.
    void alert();
    // Shows another page on the right; null shows none.
    void ChangeWidget(QWidget* page);
    void DeleteConversation(NyConversation* conversation);
    // Undocks if needed and hides the window.
    void HideAll();
    // Right edge on the main window's left edge, same top.
    void placeBesideClient();

    static constexpr int alertTime = 5000;
    // The narrowest the Actions page may be: its start-conversation form's
    // error line, a 32-pixel picture beside a bubble, then still shows its
    // longest word ("name@server.", "nom@serveur.") on one line, also while
    // the page's scroll bar takes its share of the width.
    static constexpr int actionsMinimumWidth = 180;

    bool isAttached() const { return attached; }
    NyConversationUserList* getUserList() const { return userList; }
    NySplitterWidget* getSplitter() const { return splitter; }
    NyListWidget* getListWidget() const { return listWidget; }
    // The page shown on the right, or null.
    QWidget* shownWidget() const;
    // The conversation page shown on the right and its conversation, or null.
    NyConversationWidget* shownPage() const;
    NyConversation* shownConversation() const;

Q_SIGNALS:
    void updateQuickView();
    void widgetChanged(QWidget& page);

public Q_SLOTS:
    void onCloseClicked(NyButtonWidget& button) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NyListWidget* listWidget;
    NyConversationUserList* userList;
    NySettableLineWidget* contentLine;
    NySplitterWidget* splitter;
    NySettableLayout* contentHolder;
    bool attached = false;
};
