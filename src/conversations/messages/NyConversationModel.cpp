/*
 * Feeds one conversation's rows into the message model. The constructor adds the contact's typing
 * bubble and the user's own live bubble, connects the conversation's signals and replays the last
 * earlier messages. Each incoming message goes through addMessage, which makes room, adds a time
 * row when due, then adds a system line or a bubble on the author's side. The typing and input
 * signals show or hide the two live bubbles and set the gap between them, and onUpdate applies
 * pictures and texts again after a user change.
 */
#include "conversations/messages/NyConversationModel.h"

#include "conversations/messages/NyConversationView_widget.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyMessageItem.h"

#include <algorithm>

NyConversationModel::NyConversationModel(NyConversation* owner, NyConversationView_widget* view, QObject* parent)
    : NyMessageModel(view, parent)
    , conversation(owner)
    , conversationView(view)
{
    NyLog::instance()->trace("NyConversationModel - ctor\n");
    NyContactUser* contact = owner ? owner->getContact() : nullptr;
    NyMasterUser* identity = owner ? owner->getIdentity() : nullptr;

    // Side 2 is the contact's side, the same one addMessage uses for received messages; the bubble
    // is kept so the typing signals can reach it.
    typingBubble = addLiveBubble(contact, 2);
    // The text being typed may use the whole row.
    addLiveBubble(identity, 1)->setWidthMargin(0);

    followUser(identity);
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
    // The messages that came before the view, as many as it keeps rows for,
    // shown whole.
    if (owner && contact) {
        const QVector<NyConversation::ShownMessage>& earlier = owner->getShownMessages();
        // Starts at size minus rowLimit but never below 0: with 5 more earlier messages than
        // rowLimit, the first 5 are skipped; with fewer than rowLimit, all are shown.
        for (qsizetype i = std::max<qsizetype>(0, earlier.size() - rowLimit); i < earlier.size(); ++i)
            addMessage(*contact, earlier.at(i).text, earlier.at(i).type, false, earlier.at(i).at);
    }
}

NyConversationModel::~NyConversationModel()
{
    NyLog::instance()->trace("NyConversationModel - dtor\n");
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
    // Room is made before any row of the message is added.
    makeRoom();

    // A message that waited on the server (offline storage) is shown at
    // the time it was sent.
    const QDateTime sent = at.isValid() ? at : (conversation ? conversation->getMessageSent() : QDateTime());
    addTimeRowIfDue(sent.isValid() ? sent.toMSecsSinceEpoch() : clock());

    // A system line gets no bubble and no author, so it takes no part in grouping by author.
    if (type == CONV_MESSAGE_SYSTEM) {
        addSystemLine(text);
        return;
    }

    NyUser* author = &contact;
    int side = 2;
    // Own messages go on side 1 under the conversation's identity, which is null if the
    // conversation is gone.
    if (type == CONV_MESSAGE_SENT) {
        onHideCurrentMessage();
        author = conversation ? conversation->getIdentity() : nullptr;
        side = 1;
    }
    // A typed row gets its text when it is made; a row shown whole gets it afterwards through
    // setMessage with false.
    NyMessageItem* row = addMessageItem(author, typed ? text : NySafeHtml(), side);
    if (!typed)
        row->setMessage(text, false);
    // The second argument is true when the previous message row has the same author, so
    // consecutive bubbles from one author are grouped.
    placeMessage(row, lastMessage && lastMessage->author() == row->author());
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
    // The gap is 2 while the own bubble shows and 5 while it is hidden, the same rule
    // onConvMsgUpdated applies.
    typingBubble->setBottomSpacing(ownBubble->isHidden() ? 5 : 2);
    typingBubble->show();
    refreshView();
}

void NyConversationModel::onConvMsgUpdated(const QString& text)
{
    // showOwnText reports whether the own bubble is now shown, which decides the typing bubble's
    // gap.
    const bool shown = showOwnText(text, conversation ? conversation->getIdentity() : nullptr);
    // The typing bubble sits closer to the own one while that shows.
    if (!typingBubble->isHidden())
        typingBubble->setBottomSpacing(shown ? 2 : 5);
    refreshView();
}

void NyConversationModel::onUpdate()
{
    if (!conversation)
        return;
    if (NyMasterUser* identity = conversation->getIdentity())
        ownBubble->setUserPicture(identity->getPicture());
    if (NyContactUser* contact = conversation->getContact())
        typingBubble->setUserPicture(contact->getPicture());
    // Runs the input handler again, and the typing handler if its bubble shows, so both live
    // bubbles pick up the contact's new look.
    onConvMsgUpdated(conversation->getInputText());
    if (!typingBubble->isHidden())
        onConvTyping(true);
}
