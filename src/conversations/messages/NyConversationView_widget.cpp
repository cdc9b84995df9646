/*
 * Sets the view up with its own conversation model and delegate, so the list draws that
 * conversation's rows.
 */
#include "conversations/messages/NyConversationView_widget.h"

#include "core/NyLog.h"

NyConversationView_widget::NyConversationView_widget(NyConversation* conversation, QWidget* parent)
    : NyViewWidget(parent)
    , model(conversation, this)
{
    NyLog::instance()->trace("NyConversationView_widget - ctor\n");
    setModelDelegate(&model, &delegate);
}

NyConversationView_widget::~NyConversationView_widget()
{
    NyLog::instance()->trace("NyConversationView_widget - dtor\n");
}

QSize NyConversationView_widget::minimumSizeHint() const
{
    // A width of 0 lets the page squeeze the view, while the height stays that of the rows.
    return QSize(0, sizeHint().height());
}
