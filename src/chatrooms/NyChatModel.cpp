/*
 * Turns one room's signals into message rows. The constructor connects the room's message-added
 * and message-updated signals, adds the live bubble for the user's own sender and follows the
 * master user. Each added message first trims rows and may add a time row. A system message
 * becomes one line. Any other message gets a nick header when the nick changes, a side and a
 * bubble.
 */
#include "chatrooms/NyChatModel.h"

#include "chatrooms/NyUserName_item.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "model/NyUser.h"
#include "model/messages/NyMessageItem.h"
#include "widgets/listmodel/NyViewWidget.h"

NyChatModel::NyChatModel(NyChat* room, NyViewWidget* view, QObject* parent)
    : NyMessageModel(view, parent)
    , chat(room)
    , anonymous(std::make_unique<NyUser>())
{
    NyLog::instance()->trace("NyChatModel - NyChatModel\n");
    if (chat) {
        connect(chat, &NyChat::chatMessageAdded, this, &NyChatModel::onChatMessageAdded);
        connect(chat, &NyChat::chatMsgUpdated, this, &NyChatModel::onChatMsgUpdated);
    }
    // The live bubble is on side 1 with no width margin.
    addLiveBubble(ownSender(), 1)->setWidthMargin(0);
    followUser(chat ? chat->getMasterUser() : nullptr);
}

NyChatModel::~NyChatModel()
{
    NyLog::instance()->trace("NyChatModel - ~NyChatModel\n");
}

NyUser* NyChatModel::ownSender() const
{
    NyMasterUser* identity = chat ? chat->getMasterUser() : nullptr;
    return identity ? static_cast<NyUser*>(identity) : anonymous.get();
}

void NyChatModel::onChatMessageAdded(NyUser* sender, const QString& nick, const NySafeHtml& html,
                                     convMessageType type)
{
    NyLog::instance()->trace("NyChatModel - onChatMessageAdded\n");
    makeRoom();

    addTimeRowIfDue(clock());

    if (type == CONV_MESSAGE_SYSTEM) {
        addSystemLine(html);
        return;
    }

    // A message is grouped with the previous one only when one exists and its nick is the same.
    const bool sameSender = lastMessage && nick == lastNick;
    int side = 1;
    if (type == CONV_MESSAGE_SENT) {
        sender = ownSender();
        if (!sameSender)
            insertRow(new NyUserName_item(sender, 1, this));
        // Once the user's own message is in the list, onHideCurrentMessage is called for the live
        // bubble.
        onHideCurrentMessage();
    } else {
        if (!sender) {
            // The anonymous user takes the nick of each sender that has no user.
            anonymous->setNick(nick);
            sender = anonymous.get();
        }
        // The first received message goes to side 2. After that, a new nick switches sides and a
        // repeated nick stays. For example, A then B then B then A gives sides 2, 1, 1, 2.
        if (!lastMessage)
            side = 2;
        else if (sameSender)
            side = lastSide;
        else
            side = lastSide == 1 ? 2 : 1;
        if (!sameSender)
            insertRow(new NyUserName_item(sender, side, this));
    }

    NyMessageItem* bubble = addMessageItem(sender, html, side);
    lastSide = side;
    lastNick = nick;
    placeMessage(bubble, sameSender);
}

void NyChatModel::onChatMsgUpdated(const QString& text)
{
    showOwnText(text, chat ? chat->getMasterUser() : nullptr);
}

void NyChatModel::onUpdate()
{
    ownBubble->setUserPicture(ownSender()->getPicture());
    // A refresh updates the live bubble's picture and reapplies the room's current message text.
    onChatMsgUpdated(chat ? chat->getMsg() : QString());
}
