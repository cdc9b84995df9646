#include "chatrooms/NyChatView_widget.h"

#include "core/NyLog.h"

NyChatView_widget::NyChatView_widget(NyChat* room, QWidget* parent)
    : NyViewWidget(parent)
    , model(room, this, nullptr)
    , delegate(nullptr)
{
    NyLog::instance()->trace("NyChatView_widget - NyChatView_widget\n");
    setModelDelegate(&model, &delegate);
}

NyChatView_widget::~NyChatView_widget()
{
    NyLog::instance()->trace("NyChatView_widget - ~NyChatView_widget\n");
    // The view lets go of the two members before they go, in reverse order.
    setItemDelegate(nullptr);
    setModel(nullptr);
    baseModel = nullptr;
    baseDelegate = nullptr;
}
