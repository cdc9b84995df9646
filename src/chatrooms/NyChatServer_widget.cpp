#include "chatrooms/NyChatServer_widget.h"

NyChatServer_widget::NyChatServer_widget(NyGlobalUser* profile, QWidget* parent)
    : QWidget(parent)
    , globalUser(profile)
{
}
