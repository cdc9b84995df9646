#include "chatrooms/NyChatModel.h"

#include "chatrooms/NyUserName_item.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "model/NyUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTimeItem.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QElapsedTimer>

namespace {

qint64 steadyClock()
{
    static QElapsedTimer started;
    if (!started.isValid())
        started.start();
    return started.elapsed();
}

}

qint64 (*NyChatModel::clock)() = steadyClock;

NyChatModel::NyChatModel(NyChat* room, NyViewWidget* view, QObject* parent)
    : NyBaseModel(view, parent)
    , chat(room)
    , anonymous(std::make_unique<NyUser>())
{
    NyLog::instance()->trace("NyChatModel - NyChatModel\n");
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(hideDelay);
    if (chat) {
        connect(chat, &NyChat::chatMessageAdded, this, &NyChatModel::onChatMessageAdded);
        connect(chat, &NyChat::chatMsgUpdated, this, &NyChatModel::onChatMsgUpdated);
    }

    NyUser* own = ownSender();
    liveBubble = new NyMessageItem(own, NySafeHtml(), 1, this);
    liveBubble->setWidthMargin(0);
    liveBubble->setTopSpacing(5);
    liveBubble->setBottomSpacing(5);
    liveBubble->setUserPicture(own->getPicture());
    appendItem(liveBubble);
    liveBubble->hide();

    if (NyMasterUser* identity = chat ? chat->getMasterUser() : nullptr) {
        connect(identity, &NyUser::userPictureUpdate, this, &NyChatModel::onUpdate);
        connect(identity, &NyUser::userColorUpdate, this, &NyChatModel::onUpdate);
        connect(identity, &NyMasterUser::masterUser_textUpdate, this, &NyChatModel::onUpdate);
    }
    connect(&hideTimer, &QTimer::timeout, this, &NyChatModel::onHideCurrentMessage);
}

NyChatModel::~NyChatModel()
{
    NyLog::instance()->trace("NyChatModel - ~NyChatModel\n");
    hideTimer.stop();
    disconnect();
}

NyUser* NyChatModel::ownSender() const
{
    NyMasterUser* identity = chat ? chat->getMasterUser() : nullptr;
    return identity ? static_cast<NyUser*>(identity) : anonymous.get();
}

void NyChatModel::insertRow(NyBaseItem* item)
{
    insertItem(count() - 1, item);
}

void NyChatModel::onChatMessageAdded(NyUser* sender, const QString& nick, const NySafeHtml& html,
                                     convMessageType type)
{
    NyLog::instance()->trace("NyChatModel - onChatMessageAdded\n");
    if (count() == 1)
        liveBubble->setTopSpacing(0);
    // The cap holds before the message adds its rows.
    while (count() > rowLimit)
        removeItemAt(0);

    const qint64 now = clock();
    if (lastTimeRow < 0 || now - lastTimeRow > timeRowGap) {
        insertRow(new NyTimeItem(this));
        lastTimeRow = now;
    }

    if (type == CONV_MESSAGE_SYSTEM) {
        insertRow(new NyInfoItem(html, this));
        lastMessage = nullptr;
        return;
    }

    const bool sameSender = lastMessage && nick == lastNick;
    int side = 1;
    if (type == CONV_MESSAGE_SENT) {
        sender = ownSender();
        if (!sameSender)
            insertRow(new NyUserName_item(sender, 1, this));
        onHideCurrentMessage();
    } else {
        if (!sender) {
            anonymous->setNick(nick);
            sender = anonymous.get();
        }
        if (!lastMessage)
            side = 2;
        else if (sameSender)
            side = lastSide;
        else
            side = lastSide == 1 ? 2 : 1;
        if (!sameSender)
            insertRow(new NyUserName_item(sender, side, this));
    }

    auto* bubble = new NyMessageItem(sender, html, side, this);
    insertRow(bubble);
    if (sameSender) {
        lastMessage->setBottomSpacing(0);
        bubble->setTopSpacing(1);
    }
    lastMessage = bubble;
    lastSide = side;
    lastNick = nick;
    bubble->setBottomSpacing(5);
    refreshView();
}

void NyChatModel::onChatMsgUpdated(const QString& text)
{
    if (text.isEmpty()) {
        hideTimer.start(hideDelay);
        return;
    }
    NyMasterUser* identity = chat ? chat->getMasterUser() : nullptr;
    liveBubble->setMessage(
        identity ? NyHtmlSanitizer::clean(identity->formatMessage(text)) : NyHtmlSanitizer::escape(text), false);
    hideTimer.stop();
    liveBubble->show();
}

void NyChatModel::onHideCurrentMessage()
{
    hideTimer.stop();
    liveBubble->hide();
}

void NyChatModel::onUpdate()
{
    liveBubble->setUserPicture(ownSender()->getPicture());
    onChatMsgUpdated(chat ? chat->getMsg() : QString());
}

void NyChatModel::setWidth(int width)
{
    NyBaseModel::setWidth(width);
    int total = 0;
    for (NyBaseItem* item : std::as_const(items))
        if (!item->isHidden())
            total += item->heightForWidth(width);
    if (total == totalHeight)
        return;
    Q_EMIT layoutAboutToBeChanged();
    totalHeight = total;
    if (view)
        view->setContentHeight(total);
    Q_EMIT layoutChanged();
}
