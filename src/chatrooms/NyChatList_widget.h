#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QPointer>

class NyChatContact;
class NyPictureWidget;
class NyTextWidget;

// The line of one saved chat room in a contact list: the room's icon and
// its name.
class NyChatList_widget : public NyItemWidget
{
    Q_OBJECT
public:
    explicit NyChatList_widget(NyChatContact* room, QWidget* parent = nullptr);
    ~NyChatList_widget() override;

    NyChatContact* getRoom() const { return room.data(); }
    NyTextWidget* getNameText() const { return nameText; }

    // Lays the line out again after the identity's row size changed.
    void updateLayout();

private:
    // The room belongs to its account and may go first.
    QPointer<NyChatContact> room;
    NyPictureWidget* icon;
    NyTextWidget* nameText;
};
