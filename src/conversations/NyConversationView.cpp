#include "conversations/NyConversationView.h"

#include "conversations/NyConversationController.h"
#include "conversations/page/NyConversationWidget.h"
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

NyConversationWidget* NyConversationView::shownPage() const
{
    return shownWidget;
}

void NyConversationView::onConversationAdded(NyConversation& conversation)
{
    NyLog::instance()->trace("NyConversationView - onConversationAdded\n");
    if (shownWidget) {
        removeWidget(shownWidget);
        // Its conversation stays open; its page comes back with a new widget.
        shownWidget->hide();
        shownWidget->deleteLater();
    }
    shown = &conversation;
    shownWidget = new NyConversationWidget(&conversation, this);
    connect(&conversation, &NyConversation::convClosed, this, &NyConversationView::onConversationClosed,
            Qt::UniqueConnection);
    addWidget(shownWidget, 10);
    shownWidget->show();
}

void NyConversationView::onConversationClosed(NyConversation& conversation)
{
    if (&conversation != shown.data() || !shownWidget)
        return;
    removeWidget(shownWidget);
    shownWidget->hide();
    shownWidget->deleteLater();
    shownWidget = nullptr;
    shown = nullptr;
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
