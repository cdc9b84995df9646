#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QPointer>
#include <QSize>

class NyButtonWidget;
class NyChatContact;
class NyChat_menuList;
class NyConfirmItemList;
class NyContextualView;
class NyPictureWidget;
class NySettableColumnWidget;
class NySettableLineWidget;
class NyTextWidget;

// The entry of one saved chat room: its picture, its short name and, in the
// two-line layouts, its full name with the joined mark. A double click joins
// the room and selects its chat window; the "+" shown under the pointer opens
// "Join chat" and "Delete chat"; deleting asks inside the entry.
class NyChatList_widget : public NyItemWidget
{
    Q_OBJECT
public:
    explicit NyChatList_widget(NyChatContact* room, QWidget* parent = nullptr);
    ~NyChatList_widget() override;

    NyChatContact* getRoom() const { return room.data(); }

    // 0 by 0: the contact photo size of the account's identity.
    void setIconSize(const QSize& size);
    // -1: the contact detail level of the account's identity; 0 one line,
    // 1 and 2 two lines.
    void setSizeMode(int mode);
    // Lays the entry out for its size mode and picture size.
    void updateLayout();
    void updateIcons();
    void updateTextColors() override;

    int sizeMode() const { return sizeModeInUse; }
    bool isJoined() const { return joined; }
    NyPictureWidget* getRoomPicture() const { return roomPicture; }
    NyPictureWidget* getJoinedMark() const { return joinedMark; }
    NyTextWidget* getShortNameText() const { return shortName; }
    NyTextWidget* getFullNameText() const { return fullName; }
    NyChat_menuList* getMenu() const { return menu; }
    NyConfirmItemList* getConfirmPage() const { return confirmPage; }
    // Null while the pointer is away / while no menu is open.
    NyButtonWidget* getMoreButton() const;
    NyContextualView* getMenuView() const;

Q_SIGNALS:
    void chatClicked(NyChatList_widget& entry);

public Q_SLOTS:
    void onChatClicked();
    void onChatJoined(bool joined);
    virtual void onMoreClicked();
    virtual void onViewHidden(NyContextualView& view);
    void onDeleteChat();
    void onConfirmDelete(unsigned int answer);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void dropMoreButton();

    // The room belongs to its account and may go first.
    QPointer<NyChatContact> room;
    NyPictureWidget* roomPicture;
    NyPictureWidget* joinedMark;
    NySettableColumnWidget* column;
    NySettableLineWidget* iconRow;
    NyTextWidget* shortName;
    NyTextWidget* fullName;
    int sizeModeInUse = 0;
    int sizeModeAsked = -1;
    bool joined = false;
    QSize iconSize = QSize(0, 0);
    QPointer<NyButtonWidget> moreButton;
    QPointer<NyContextualView> menuView;
    NyChat_menuList* menu;
    NyConfirmItemList* confirmPage;
};
