#include "conversations/NyConversationView.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "model/NyConversation.h"

#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"

#include <QApplication>

NyConversationView::NyConversationView(QWidget* parent)
    : NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
{
    connect(NyConversationController::instance(), &NyConversationController::conversationAdded, this,
            &NyConversationView::onConversationAdded);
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
    if (shownWidget) {
        removeWidget(shownWidget);
        shownWidget->hide();
        // The page keeps its widget: it goes with the conversation.
        shownWidget->setParent(nullptr);
    }
    shown = &conversation;
    shownWidget = page->getWidget();
    addWidget(shownWidget, 10);
    shownWidget->show();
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
