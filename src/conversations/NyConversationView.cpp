/*
 * Builds the conversation window around a horizontal splitter, with the Actions list on the left
 * and the selected page on the right, fed through ChangeWidget. The splitter is the part that
 * moves: Attach hands it to the main window and hides this window, and Detach and HideAll take it
 * back. showWindow and alert then act on the main window while docked and on this window
 * otherwise, and the attached flag records which is the case. Moves and resizes are passed on to
 * the quick view.
 */
#include "conversations/NyConversationView.h"

#include "conversations/actions/NyConversationUserList.h"
#include "conversations/page/NyConversationWidget.h"
#include "model/NyConversation.h"
#include "app/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "shell/NyClientView.h"
#include "shell/NyQuickViewController.h"
#include "widgets/boxes/NySizeGripWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "shell/NyWindowAttention.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/hosts/NyListWidget.h"

namespace {

NyClientView* clientView()
{
    // Null while the client controller is gone, so every docking and placing step below checks for
    // it.
    return NyClientController::exists() ? NyClientController::instance()->clientView : nullptr;
}

}

NyConversationView::NyConversationView()
    : NyvoraWindow(tr("Conversation"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), nullptr)
{
    NyLog::instance()->trace("NyConversationView - NyConversationView\n");
    setAttribute(Qt::WA_MouseTracking);
    listWidget = new NyListWidget(this);
    userList = new NyConversationUserList(NyClientController::exists()
                                              ? NyClientController::instance()->currentGlobalUser
                                              : nullptr);
    userList->setWindow(this);
    contentLine = new NySettableLineWidget(this);
    splitter = new NySplitterWidget(Qt::Horizontal, this);
    contentHolder = new NySettableLayout(this);

    listWidget->setPage(userList);

    contentHolder->layout()->setSpacing(0);
    listWidget->setMinimumWidth(actionsMinimumWidth);
    contentLine->addWidget(contentHolder, 0, Qt::Alignment());
    contentLine->boxLayout()->setSpacing(0);

    splitter->addWidget(listWidget);
    splitter->addWidget(contentLine);
    // Neither side can be dragged shut. Extra width goes to the right-hand page only, and the
    // Actions side starts at its minimum width.
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Only the first size is given; the splitter works out the rest.
    splitter->setSizes({ actionsMinimumWidth });

    addWidget(splitter, 10, Qt::Alignment());

    setMinimumHeight(300);
    resize(600, 400);
    minimizeButton->hide();
    placeBesideClient();

    if (NyQuickViewController::exists())
        connect(this, &NyConversationView::updateQuickView, NyQuickViewController::instance(),
                &NyQuickViewController::onUpdatePosition);
    showsWallpaper = true;
}

NyConversationView::~NyConversationView()
{
    NyLog::instance()->trace("NyConversationView - ~NyConversationView\n");
    // Marked undocked before the splitter is deleted.
    attached = false;
    // The pages on the right and the Actions page's entries go with the splitter.
    delete userList;
    delete splitter;
    disconnect();
}

// --- placing and docking ---

void NyConversationView::placeBesideClient()
{
    NyClientView* client = clientView();
    if (attached || !client)
        return;
    // With the main window at x 800 and this window 600 wide, x becomes 201, so this window's
    // right edge falls on pixel 800, the main window's left edge.
    move(client->x() - (width() - 1), client->y());
}

void NyConversationView::showByPreference()
{
    NyLog::instance()->trace("NyConversationView - showByPreference\n");
    NyGlobalUser* profile = NyClientController::exists() ? NyClientController::instance()->currentGlobalUser : nullptr;
    if (profile && profile->isAttached)
        Attach();
    else
        show();
}

void NyConversationView::Attach()
{
    NyClientView* client = clientView();
    if (attached || !client)
        return;
    NyLog::instance()->trace("NyConversationView - Attach\n");
    // The splitter leaves this window's layout before the main window takes it, and this window
    // then hides, so only the docked content is on screen.
    removeWidget(splitter);
    client->AttachWidget(splitter);
    attached = true;
    hide();
}

void NyConversationView::Detach()
{
    if (!attached)
        return;
    NyLog::instance()->trace("NyConversationView - Detach\n");
    if (NyClientView* client = clientView())
        client->DetachWidget(splitter, false);
    addWidget(splitter, 10, Qt::Alignment());
    splitter->show();
    attached = false;
    show();
    if (isMaximized())
        unmaximize();
    // The re-added splitter may now lie above the corner grips; raising them keeps the window
    // resizable from its corners.
    for (QWidget* grip : { topLeftGrip, topRightGrip, bottomLeftGrip, bottomRightGrip })
        grip->raise();
}

void NyConversationView::HideAll()
{
    NyLog::instance()->trace("NyConversationView - HideAll\n");
    // Same undocking as Detach, but the window ends hidden instead of shown.
    if (attached) {
        if (NyClientView* client = clientView())
            client->DetachWidget(splitter, false);
        addWidget(splitter, 10, Qt::Alignment());
        attached = false;
    }
    hide();
}

// --- showing and alerting ---

void NyConversationView::showWindow()
{
    NyLog::instance()->trace("NyConversationView - showWindow\n");
    NyClientView* client = clientView();
    // While docked, the main window is brought forward instead of this hidden one.
    if (attached && client) {
        splitter->setVisible(true);
        client->showNormal();
        NyWindowAttention::instance()->activate(client);
        return;
    }
    setVisible(true);
    showNormal();
    NyWindowAttention::instance()->activate(this);
}

void NyConversationView::alert()
{
    NyClientView* client = clientView();
    if (attached && client) {
        // A hidden docked splitter brings the main window back minimised, so the alert has a
        // window to flash.
        if (splitter->isHidden())
            client->showMinimized();
        NyWindowAttention::instance()->alert(client, alertTime);
        return;
    }
    if (isHidden())
        showMinimized();
    NyWindowAttention::instance()->alert(this, alertTime);
}

void NyConversationView::onCloseClicked(NyButtonWidget&)
{
    NyLog::instance()->trace("NyConversationView - onCloseClicked\n");
    showMinimized();
}

// --- the right-hand page ---

void NyConversationView::ChangeWidget(QWidget* page)
{
    NyLog::instance()->trace("NyConversationView - ChangeWidget\n");
    // The old page is only hidden, not deleted: its owner keeps it for a later showing.
    if (QWidget* current = contentHolder->contentWidget(); current && current != page)
        current->hide();
    contentHolder->setWidget(page, 0, Qt::Alignment());
    // A null page clears the right side without emitting widgetChanged.
    if (page)
        Q_EMIT widgetChanged(*page);
}

void NyConversationView::DeleteConversation(NyConversation* conversation)
{
    userList->DeleteConversation(conversation);
}

QWidget* NyConversationView::shownWidget() const
{
    return contentHolder->contentWidget();
}

NyConversationWidget* NyConversationView::shownPage() const
{
    // Any other page shown on the right, such as the contact flow, gives null here.
    return qobject_cast<NyConversationWidget*>(shownWidget());
}

NyConversation* NyConversationView::shownConversation() const
{
    NyConversationWidget* page = shownPage();
    return page ? page->getConversation() : nullptr;
}

// --- events ---

void NyConversationView::moveEvent(QMoveEvent* event)
{
    NyvoraWindow::moveEvent(event);
    // Lets the quick view follow this window whenever it moves or is resized.
    Q_EMIT updateQuickView();
}

void NyConversationView::resizeEvent(QResizeEvent* event)
{
    NyvoraWindow::resizeEvent(event);
    Q_EMIT updateQuickView();
}
