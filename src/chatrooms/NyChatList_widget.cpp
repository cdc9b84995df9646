/*
 * Builds the line for one saved chat room: a fixed chat icon and the room's name, which is empty
 * when the room is null. The name is registered as the base item's text widget in the constructor
 * and unregistered in the destructor. updateLayout recomputes geometry and repaints.
 */
#include "chatrooms/NyChatList_widget.h"

#include "core/NyLog.h"
#include "model/NyChatContact.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

NyChatList_widget::NyChatList_widget(NyChatContact* shown, QWidget* parent)
    : NyItemWidget(parent)
    , room(shown)
    , icon(new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconChat.png"), QSize(16, 16), this))
    , nameText(new NyTextWidget(shown ? shown->getName() : QString(), this))
{
    NyLog::instance()->trace("NyChatList_widget - ctor\n");
    addWidget(icon, 0);
    addWidget(nameText, 10, Qt::AlignLeft);
    addTextWidget(nameText);
}

NyChatList_widget::~NyChatList_widget()
{
    removeTextWidget(nameText);
    disconnect();
}

void NyChatList_widget::updateLayout()
{
    NyLog::instance()->trace("NyChatList_widget - updateLayout\n");
    // updateGeometry makes the enclosing layout ask for this line's size hint again.
    updateGeometry();
    update();
}
