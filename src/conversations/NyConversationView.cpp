#include "conversations/NyConversationView.h"

#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"

#include <QApplication>

NyConversationView::NyConversationView(QWidget* parent)
    : NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
{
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
