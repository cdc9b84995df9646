/*
 * Builds and keeps one saved-room entry. The constructor makes every child widget once, and
 * updateLayout clears the line, the column and the icon row, then adds the same widgets back for
 * the chosen size mode, so the layout can be redone without making anything new. The joined state
 * is read once from the chat controller and afterwards follows the contact's chatJoined signal
 * through updateIcons. Hovering adds a temporary "+" whose click opens the room menu in a
 * contextual view. The menu's delete signal puts an inline confirmation page in place, and its
 * answer comes back to onConfirmDelete.
 */
#include "shell/rooms/NyChatList_widget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChatContact.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmItemList.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChat_menuList.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

NyChatList_widget::NyChatList_widget(NyChatContact* shown, QWidget* parent)
    : NyItemWidget(parent)
    , room(shown)
    , roomPicture(new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconChatBig.png"), QSize(32, 32), this))
    , joinedMark(new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconChat.png"), QSize(16, 16), this))
    , column(new NySettableColumnWidget(this))
    , iconRow(new NySettableLineWidget(column))
    , shortName(new NyTextWidget(shown ? shown->roomName() : QString(), this))
    , fullName(new NyTextWidget(shown ? shown->getName() : QString(), this))
    , menu(new NyChat_menuList(shown))
    , confirmPage(new NyConfirmItemList(this, QStringLiteral("1onConfirmDelete(unsigned int)"), QString(), QString()))
{
    NyLog::instance()->trace("NyChatList_widget - NyChatList_widget\n");
    mainLine()->boxLayout()->setContentsMargins(2, 2, 2, 2);
    mainLine()->boxLayout()->setSpacing(4);
    column->boxLayout()->setSpacing(1);
    iconRow->boxLayout()->setSpacing(2);
    // Joined means the chat controller already has a chat for this account and room name. Later
    // changes arrive through chatJoined.
    if (shown)
        joined = NyChatController::instance()->findChat(shown->getAccount(), shown->getName()) != nullptr;
    connect(menu, &NyChat_menuList::deleteChat, this, &NyChatList_widget::onDeleteChat);
    addTextWidget(shortName);
    addTextWidget(fullName);
    // The first layout uses the asked mode of -1, so the identity's detail level decides until
    // setSizeMode and another updateLayout change it.
    updateLayout();
    connect(this, &NyItemWidget::itemDoubleClicked, this, &NyChatList_widget::onChatClicked);
    if (shown)
        connect(shown, &NyChatContact::chatJoined, this, &NyChatList_widget::onChatJoined);
}

NyChatList_widget::~NyChatList_widget()
{
    removeTextWidget(shortName);
    removeTextWidget(fullName);
    // The view is unhooked from this entry before its deferred deletion, so a later hidden signal
    // from it cannot reach an entry that is being destroyed.
    if (menuView) {
        menuView->disconnect(this);
        menuView->hide();
        menuView->deleteLater();
        menuView = nullptr;
    }
    // The confirmation may be shown in this entry: the entry closes it
    // before it goes.
    if (page() == confirmPage)
        closePage();
    // The menu and the confirmation page are made with no parent here, so the entry deletes them
    // itself, and only after the page is closed.
    delete confirmPage;
    delete menu;
    disconnect();
}

NyButtonWidget* NyChatList_widget::getMoreButton() const
{
    return moreButton.data();
}

NyContextualView* NyChatList_widget::getMenuView() const
{
    return menuView.data();
}

void NyChatList_widget::setIconSize(const QSize& size)
{
    // The value is only stored; it shows at the next updateLayout.
    iconSize = size;
}

void NyChatList_widget::setSizeMode(int mode)
{
    sizeModeAsked = mode;
}

void NyChatList_widget::updateLayout()
{
    mainLine()->clear();
    column->clear();
    iconRow->clear();

    // The identity is reached through the room's account. Without a room or an account, the entry
    // falls back to a 32 by 32 picture and mode 1.
    const NyMasterUser* identity = room && room->getAccount() ? room->getAccount()->getIdentity() : nullptr;
    QSize pictureSize = iconSize;
    // Only an exact 0 by 0 counts as unset; 0 by 20, for example, is kept as given.
    if (pictureSize.width() == 0 && pictureSize.height() == 0)
        pictureSize = identity ? QSize(identity->photoWidth, identity->photoHeight) : QSize(32, 32);
    int mode = sizeModeAsked;
    if (mode == -1)
        mode = identity ? identity->contactDetail : 1;
    // The mode in use is kept apart from the mode asked, so updateIcons and sizeMode see the
    // resolved value. For example, asked -1 with an identity detail of 2 gives 2.
    sizeModeInUse = mode;

    roomPicture->setSize(pictureSize, false);
    // Modes 1 and 2 share one two-line layout. Any other value, 0 included, gives the single line.
    if (mode == 1 || mode == 2) {
        shortName->setBold(true);
        fullName->setColor(NyTextWidget::softTextPseudoColor);
        iconRow->addWidget(joinedMark, 0, Qt::AlignLeft);
        iconRow->addWidget(fullName, 0, Qt::AlignLeft);
        column->addWidget(shortName, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(iconRow, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(10);
        mainLine()->addWidget(roomPicture);
        mainLine()->addWidget(column);
        column->show();
        fullName->show();
    } else {
        shortName->setBold(false);
        mainLine()->addWidget(joinedMark, 0, Qt::AlignLeft);
        mainLine()->addWidget(roomPicture, 0, Qt::AlignLeft);
        mainLine()->addWidget(shortName, 0, Qt::AlignLeft);
        mainLine()->addStretch(10);
        fullName->hide();
        column->hide();
    }
    // The "+" of a hovered entry stays at the end of its line.
    if (moreButton)
        mainLine()->addWidget(moreButton);
    updateTextColors();
    updateIcons();
}

// In the two-line modes the picture always shows and the mark flags joined rooms. In one line the
// mark takes the picture's place, so exactly one of the two shows.
void NyChatList_widget::updateIcons()
{
    if (sizeModeInUse == 1 || sizeModeInUse == 2) {
        roomPicture->show();
        joinedMark->setVisible(joined);
    } else {
        roomPicture->setVisible(!joined);
        joinedMark->setVisible(joined);
    }
}

void NyChatList_widget::updateTextColors()
{
    NyItemWidget::updateTextColors();
    // A highlighted or selected entry draws its full name in the item text colour; otherwise the
    // name goes back to the soft colour.
    if (fullName)
        fullName->setColor((highlighted || selected) ? NyStyle::instance()->getItemTextColor()
                                                     : NyTextWidget::softTextPseudoColor);
}

void NyChatList_widget::onChatClicked()
{
    NyLog::instance()->trace("NyChatList_widget - onChatClicked\n");
    if (room) {
        NyServiceInterpreter* account = room->getAccount();
        const QString name = room->getName();
        // The chat is opened only on a connected account, but selection is asked for either way,
        // even with a null account.
        if (account && account->isConnected())
            account->OpenChat(name, QString());
        NyChatController::instance()->SelectChat(account, name);
    }
    Q_EMIT chatClicked(*this);
}

void NyChatList_widget::onChatJoined(bool isJoined)
{
    joined = isJoined;
    updateIcons();
}

void NyChatList_widget::onMoreClicked()
{
    NyLog::instance()->trace("NyChatList_widget - onMoreClicked\n");
    // Only one menu at a time: a click while the view exists does nothing.
    if (menuView)
        return;
    menu->setTitle(shortName->getText());
    menuView = new NyContextualView(this);
    menuView->setPage(menu);
    QWidget* anchor = moreButton ? static_cast<QWidget*>(moreButton.data()) : static_cast<QWidget*>(this);
    menuView->showAt(*anchor, 0, 0);
}

void NyChatList_widget::onViewHidden(NyContextualView& view)
{
    // Views other than this entry's menu are ignored, so their hidden signals leave menuView
    // untouched.
    if (&view != menuView)
        return;
    menuView->deleteLater();
    menuView = nullptr;
}

void NyChatList_widget::onDeleteChat()
{
    NyLog::instance()->trace("NyChatList_widget - onDeleteChat\n");
    if (!room)
        return;
    // The confirmation takes over the entry's page, and its question shows the room's full name.
    setPage(*confirmPage);
    if (confirmPage->questionText)
        confirmPage->questionText->setText(room->getName());
    if (confirmPage->yesButton)
        confirmPage->yesButton->setText(tr("Delete"));
    if (confirmPage->noButton)
        confirmPage->noButton->setText(tr("x"));
}

void NyChatList_widget::onConfirmDelete(unsigned int answer)
{
    NyLog::instance()->trace("NyChatList_widget - onConfirmDelete\n");
    // Removing the room makes the host drop this entry, later.
    QPointer<NyChatList_widget> self(this);
    // An answer of 0 deletes the room; any other answer only closes the page. The guard skips
    // closePage if the removal already destroyed this entry.
    if (answer == 0 && room)
        if (NyServiceInterpreter* account = room->getAccount())
            account->removeChat(room);
    if (self)
        closePage();
}

void NyChatList_widget::enterEvent(QEnterEvent* event)
{
    NyItemWidget::enterEvent(event);
    // The button is made once per hover; another enter while it exists adds nothing.
    if (moreButton)
        return;
    moreButton = new NyButtonWidget(tr("+"));
    if (moreButton->textWidget)
        moreButton->textWidget->setBold(true);
    mainLine()->addWidget(moreButton);
    moreButton->show();
    connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyChatList_widget::onMoreClicked);
}

void NyChatList_widget::leaveEvent(QEvent* event)
{
    NyItemWidget::leaveEvent(event);
    dropMoreButton();
}

void NyChatList_widget::dropMoreButton()
{
    if (!moreButton)
        return;
    // Taken first: hiding a button under the pointer sends this entry a
    // leave event at once, which must find no button left to drop.
    NyButtonWidget* button = moreButton;
    moreButton = nullptr;
    button->disconnect(this);
    // The button is taken out of the layout before its deferred deletion, so the line closes up at
    // once.
    mainLine()->removeWidget(button);
    button->hide();
    button->deleteLater();
}
