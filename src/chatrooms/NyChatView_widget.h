#pragma once

#include "chatrooms/NyChatModel.h"
#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyViewWidget.h"

class NyChat;

// The message list of one open room: a list view that owns the room's
// message model and the delegate that paints its rows.
class NyChatView_widget : public NyViewWidget
{
    Q_OBJECT
public:
    NyChatView_widget(NyChat* chat, QWidget* parent = nullptr);
    ~NyChatView_widget() override;

    NyChatModel& getModel() { return model; }

private:
    NyChatModel model;
    NyBaseDelegate delegate;
};
