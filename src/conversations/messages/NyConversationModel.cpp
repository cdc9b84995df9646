#include "conversations/messages/NyConversationModel.h"

#include "conversations/messages/NyConversationView_widget.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTimeItem.h"

#include <algorithm>

namespace {

const int day = 24 * 60 * 60 * 1000;

}

NyConversationModel::NyConversationModel(NyConversation* owner, NyConversationView_widget* view, QObject* parent)
    : NyBaseModel(view, parent)
    , conversation(owner)
    , conversationView(view)
{
    NyLog::instance()->trace("NyConversationModel - ctor\n");
    NyContactUser* contact = owner ? owner->getContact() : nullptr;
    NyMasterUser* identity = owner ? owner->getIdentity() : nullptr;

    typingBubble = new NyMessageItem(contact, NySafeHtml(), 2, this);
    typingBubble->setTopSpacing(5);
    typingBubble->setBottomSpacing(5);
    if (contact)
        typingBubble->setUserPicture(contact->getPicture());
    appendItem(typingBubble);
    typingBubble->hide();

    ownBubble = new NyMessageItem(identity, NySafeHtml(), 1, this);
    // The text being typed may use the whole row.
    ownBubble->setWidthMargin(0);
    ownBubble->setTopSpacing(5);
    ownBubble->setBottomSpacing(5);
    if (identity)
        ownBubble->setUserPicture(identity->getPicture());
    appendItem(ownBubble);
    ownBubble->hide();

    if (identity) {
        connect(identity, &NyUser::userPictureUpdate, this, &NyConversationModel::onUpdate);
        connect(identity, &NyUser::userColorUpdate, this, &NyConversationModel::onUpdate);
        connect(identity, &NyMasterUser::masterUser_textUpdate, this, &NyConversationModel::onUpdate);
    }
    if (contact) {
        connect(contact, &NyUser::userPictureUpdate, this, &NyConversationModel::onUpdate);
        connect(contact, &NyUser::userColorUpdate, this, &NyConversationModel::onUpdate);
        connect(contact, &NyContactUser::contact_textUpdate, this, &NyConversationModel::onUpdate);
    }
    if (owner) {
        connect(owner, &NyConversation::convMessageAdded, this, &NyConversationModel::onConvMessageAdded);
        connect(owner, &NyConversation::convTyping, this, &NyConversationModel::onConvTyping);
        connect(owner, &NyConversation::convMsgUpdated, this, &NyConversationModel::onConvMsgUpdated);
    }
    connect(&ownHideTimer, &QTimer::timeout, this, &NyConversationModel::onHideCurrentMessage);
    // The messages that came before the view, as many as it keeps rows for,
    // shown whole.
    if (owner && contact) {
        const QVector<NyConversation::ShownMessage>& earlier = owner->getShownMessages();
        for (qsizetype i = std::max<qsizetype>(0, earlier.size() - rowLimit); i < earlier.size(); ++i)
            addMessage(*contact, earlier.at(i).text, earlier.at(i).type, false, earlier.at(i).at);
    }
}

NyConversationModel::~NyConversationModel()
{
    NyLog::instance()->trace("NyConversationModel - dtor\n");
    ownHideTimer.stop();
    disconnect();
}

void NyConversationModel::insertRow(NyBaseItem* row)
{
    // Everything but the live bubbles goes above them.
    insertItem(std::max(count() - 2, 0), row);
}

NyTimeItem* NyConversationModel::addTimeItem(const QTime& time)
{
    auto* row = new NyTimeItem(this, time);
    insertRow(row);
    return row;
}

NyInfoItem* NyConversationModel::addInfoItem(const NySafeHtml& text)
{
    auto* row = new NyInfoItem(text, this);
    insertRow(row);
    return row;
}

NyMessageItem* NyConversationModel::addMessageItem(NyUser* author, const NySafeHtml& text, int side)
{
    auto* row = new NyMessageItem(author, text, side, this);
    insertRow(row);
    return row;
}

void NyConversationModel::onConvMessageAdded(NyContactUser& contact, const NySafeHtml& text,
                                             convMessageType type)
{
    NyLog::instance()->trace("NyConversationModel - onConvMessageAdded\n");
    addMessage(contact, text, type, true);
}

void NyConversationModel::addMessage(NyContactUser& contact, const NySafeHtml& text, convMessageType type, bool typed,
                                     const QDateTime& at)
{
    if (count() == 2) {
        ownBubble->setTopSpacing(0);
        typingBubble->setTopSpacing(0);
    }
    while (count() > rowLimit) {
        if (itemAt(0) == lastMessage)
            lastMessage = nullptr;
        removeItemAt(0);
    }

    // A message that waited on the server (offline storage) is shown at
    // the time it was sent.
    const QDateTime sent = at.isValid() ? at : (conversation ? conversation->getMessageSent() : QDateTime());
    const QTime now = sent.isValid() ? sent.toLocalTime().time() : NyTimeItem::clock();
    const QTime since = lastTimeRow.isValid() ? lastTimeRow : QTime(0, 0);
    int elapsed = since.msecsTo(now);
    if (elapsed < 0)
        elapsed += day;
    if (elapsed > timeRowGap) {
        addTimeItem(now);
        lastTimeRow = now;
    }

    if (type == CONV_MESSAGE_SYSTEM) {
        addInfoItem(text);
        lastMessage = nullptr;
        return;
    }

    NyUser* author = &contact;
    int side = 2;
    if (type == CONV_MESSAGE_SENT) {
        onHideCurrentMessage();
        author = conversation ? conversation->getIdentity() : nullptr;
        side = 1;
    }
    NyMessageItem* row = addMessageItem(author, typed ? text : NySafeHtml(), side);
    if (!typed)
        row->setMessage(text, false);
    if (lastMessage && lastMessage->author() == row->author()) {
        lastMessage->setBottomSpacing(0);
        row->setTopSpacing(1);
    }
    lastMessage = row;
    row->setBottomSpacing(5);
    refreshView();
}

void NyConversationModel::onConvTyping(bool typing)
{
    if (!typing) {
        typingBubble->hide();
        return;
    }
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    if (!contact)
        return;
    typingBubble->setMessage(NyHtmlSanitizer::clean(contact->formatMessage(tr("I'm typing..."))), true);
    typingBubble->setBottomSpacing(ownBubble->isHidden() ? 5 : 2);
    typingBubble->show();
    refreshView();
}

void NyConversationModel::onConvMsgUpdated(const QString& text)
{
    if (text.isEmpty()) {
        if (!typingBubble->isHidden())
            typingBubble->setBottomSpacing(5);
        // The last text stays a moment, so that a quick correction does not flicker.
        ownHideTimer.start(hideDelay);
        refreshView();
        return;
    }
    NyMasterUser* identity = conversation ? conversation->getIdentity() : nullptr;
    if (identity)
        ownBubble->setMessage(NyHtmlSanitizer::clean(identity->formatMessage(text)), false);
    if (!typingBubble->isHidden())
        typingBubble->setBottomSpacing(2);
    ownHideTimer.stop();
    ownBubble->show();
    refreshView();
}

void NyConversationModel::onHideCurrentMessage()
{
    ownBubble->hide();
    ownHideTimer.stop();
}

void NyConversationModel::onUpdate()
{
    if (!conversation)
        return;
    if (NyMasterUser* identity = conversation->getIdentity())
        ownBubble->setUserPicture(identity->getPicture());
    if (NyContactUser* contact = conversation->getContact())
        typingBubble->setUserPicture(contact->getPicture());
    onConvMsgUpdated(conversation->getInputText());
    if (!typingBubble->isHidden())
        onConvTyping(true);
}

void NyConversationModel::setWidth(int width)
{
    NyBaseModel::setWidth(width);
    relayout(width);
}

void NyConversationModel::relayout(int width)
{
    int total = 0;
    for (NyBaseItem* row : std::as_const(items))
        if (!row->isHidden())
            total += row->heightForWidth(width);
    if (total == totalHeight)
        return;
    Q_EMIT layoutAboutToBeChanged();
    totalHeight = total;
    if (view)
        view->setContentHeight(total);
    Q_EMIT layoutChanged();
}
