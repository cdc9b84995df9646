/*
 * Builds the line for one open room in a side list. The top row shows the account icon and the
 * title "short name - nick". Below it sit a message bubble and a sender picture, both hidden at
 * first. The room's chatMessageAdded signal fills and shows them while the line is unselected, and
 * setSelected hides them again. Hovering adds "+" and "x" buttons to the title row, and leaving
 * removes them. "+" opens the room's action menu in a contextual view, and "x" emits chatClose
 * with this item.
 */
#include "chatrooms/NyChatItem_widget.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyUser.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFont>

NyChatItem_widget::NyChatItem_widget(NyChat* room, QWidget* parent)
    : NyItemWidget(parent)
    , chat(room)
{
    NyLog::instance()->trace("NyChatItem_widget - NyChatItem_widget\n");
    // With no room there is no account, so the icon path and the nick below fall back to empty
    // strings.
    NyServiceInterpreter* account = room ? room->getAccount() : nullptr;
    titleLine = new NySettableLineWidget(this, QBoxLayout::LeftToRight);
    column = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    icon = new NyPictureWidget(account ? account->getIcon() : QString(), QSize(16, 16), this);
    // The title is the room's short name, " - ", then the account's nickFromLogin for an empty
    // login. For example, "lobby" and "ann" give "lobby - ann".
    const QString text = (room ? room->getShortName() : QString()) + tr(" - ")
        + (account ? account->nickFromLogin(QString()) : QString());
    title = new NyTextWidget(text, this, QSizePolicy(), Qt::Alignment(0x81));
    title->setFont(QFont(QStringLiteral("Arial"), 8));
    bubble = new NyBubbleWidget(NySafeHtml(), room ? room->getColor() : QColor(Qt::white), false, 2, this);
    senderPicture = new NyPictureWidget(NyStyle::instance()->defaultPicture, QSize(32, 32), this);
    // The menu is made without a parent, and the destructor deletes it explicitly.
    actionMenu = new NyChatAction_menuList(room);

    mainLine()->boxLayout()->setSpacing(3);
    column->boxLayout()->setSpacing(1);
    titleLine->boxLayout()->setSpacing(2);
    addWidget(senderPicture, 0, Qt::AlignBottom);
    addWidget(column, 0, Qt::Alignment());
    column->addWidget(titleLine, 0, Qt::Alignment());
    titleLine->addWidget(icon, 0, Qt::AlignLeft);
    titleLine->addWidget(title, 1, Qt::AlignLeft);
    column->addWidget(bubble, 0, Qt::Alignment());

    // Both stay hidden until a message arrives while the line is unselected.
    bubble->hide();
    senderPicture->hide();
    // The title is registered with the base item here, and the destructor unregisters it before
    // the widgets go.
    addTextWidget(title);
    // No wrapping, together with the line breaks removed in onChatMessageAdded, keeps the bubble
    // to a single line.
    bubble->paragraph->paragraph->setNoWrap(true);
    if (room)
        connect(room, &NyChat::chatMessageAdded, this, &NyChatItem_widget::onChatMessageAdded);
}

NyChatItem_widget::~NyChatItem_widget()
{
    NyLog::instance()->trace("NyChatItem_widget - ~NyChatItem_widget\n");
    // This drops every connection where this item is the sender. The room's signal into this item
    // is a separate connection, so it is cut on the next line.
    disconnect();
    if (chat)
        disconnect(chat, nullptr, this, nullptr);
    removeTextWidget(title);
    // The view's connections to this item are cut before the view is hidden and queued for
    // deletion, so nothing reaches an item that is being destroyed.
    if (contextualView) {
        contextualView->disconnect(this);
        contextualView->hide();
        contextualView->deleteLater();
    }
    delete actionMenu;
}

void NyChatItem_widget::onChatMessageAdded(NyUser* sender, const QString&, const NySafeHtml& html, convMessageType)
{
    // A selected line shows no bubble, and a message with no sender user leaves the bubble as it
    // was.
    if (selected || !sender)
        return;
    senderPicture->setPixmap(sender->getPicture(), QSize(34, 34), false);
    // The bubble takes the sender's colour for each new message.
    bubble->bubbleColor = sender->getColor();
    bubble->setText(html.withoutLineBreaks(), true);
    bubble->show();
    senderPicture->show();
    icon->show();
}

void NyChatItem_widget::setSelected(bool on)
{
    // Any bubble is cleared on every selection change, and the title is bold only while the line
    // is selected.
    selected = on;
    updateTextColors();
    update();
    bubble->hide();
    senderPicture->hide();
    icon->show();
    title->setBold(on);
}

void NyChatItem_widget::enterEvent(QEnterEvent* event)
{
    NyItemWidget::enterEvent(event);
    // The buttons are created on entry only when they are not already present. The QPointer reads
    // null once leaveEvent has dropped a button.
    if (!moreButton) {
        moreButton = new NyButtonWidget(QStringLiteral("+"), this);
        if (moreButton->textWidget)
            moreButton->textWidget->setBold(true);
        titleLine->addWidget(moreButton, 0, Qt::AlignRight);
        connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyChatItem_widget::onMoreClick);
    }
    if (!closeButton) {
        closeButton = new NyButtonWidget(QStringLiteral("x"), this);
        if (closeButton->textWidget)
            closeButton->textWidget->setBold(true);
        titleLine->addWidget(closeButton, 0, Qt::AlignRight);
        connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyChatItem_widget::onCloseClick);
    }
}

void NyChatItem_widget::leaveEvent(QEvent* event)
{
    NyItemWidget::leaveEvent(event);
    // The loop goes over pointers to the members so that each one can be cleared in place.
    for (QPointer<NyButtonWidget>* held : { &moreButton, &closeButton }) {
        if (!*held)
            continue;
        // Taken first: hiding a button under the pointer sends this entry a
        // leave event at once, which must find no button left to drop.
        NyButtonWidget* button = held->data();
        *held = nullptr;
        titleLine->removeWidget(button);
        // Disconnecting first means a click made before the deferred deletion no longer reaches
        // this item.
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
}

void NyChatItem_widget::onMoreClick()
{
    NyLog::instance()->trace("NyChatItem_widget - onMoreClick\n");
    // Only one contextual view is open at a time, and it needs the "+" button as its anchor in
    // showAt.
    if (contextualView || !moreButton)
        return;
    // The menu takes the title text current at each opening.
    actionMenu->setTitle(title->getText());
    contextualView = new NyContextualView(this);
    contextualView->setMaximumWidth(200);
    contextualView->setPage(actionMenu);
    contextualView->showAt(*moreButton, 0, 0);
}

void NyChatItem_widget::onViewHidden(NyContextualView& view)
{
    // Whichever view was hidden is deleted. The pointer is cleared only when that view is the
    // current one, which lets "+" open a new view afterwards.
    view.deleteLater();
    if (&view == contextualView.data())
        contextualView = nullptr;
}

void NyChatItem_widget::onCloseClick()
{
    NyLog::instance()->trace("NyChatItem_widget - onCloseClick\n");
    // The item only reports the request, and the receiver decides whether the room closes.
    Q_EMIT chatClose(*this);
}
