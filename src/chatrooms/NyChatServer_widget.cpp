/*
 * Hosts a profile's room browser page, which it creates and owns: the page is set into this list
 * host at construction and taken out before it is deleted.
 */
#include "chatrooms/NyChatServer_widget.h"

#include "chatrooms/NyChatService_list.h"
#include "core/NyLog.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"

NyChatServer_widget::NyChatServer_widget(NyGlobalUser* owner, QWidget* parent)
    : NyListWidget(parent)
    , profile(owner)
    , page(new NyChatService_list(owner))
{
    NyLog::instance()->trace("NyChatServer_widget - ctor\n");
    setPage(page);
}

NyChatServer_widget::~NyChatServer_widget()
{
    // The page leaves its host while the host still stands.
    deletePage(nullptr);
    delete page;
}

void NyChatServer_widget::showEvent(QShowEvent* event)
{
    NyListWidget::showEvent(event);
    // The search field exists only while the page is shown, so a null result skips the focus step.
    if (NySearchWidget* search = page->getSearch())
        search->lineEdit->setFocus(Qt::OtherFocusReason);
}
