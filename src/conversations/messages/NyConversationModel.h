#pragma once

#include "core/NyTypes.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyMessageModel.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

class NyContactUser;
class NyConversation;
class NyConversationView_widget;

// The rows of one one-to-one conversation as they arrive: a time row when
// more than a minute has passed since the last one, message bubbles grouped
// by author, information rows for system lines, and two live bubbles that
// are always the last two rows: the contact's "I'm typing..." bubble and
// the user's own text being typed. At most 251 rows exist at any time.
//
// A model made after the conversation's first messages (its page is made
// when first shown) begins with the last of them as the conversation
// announced them, then follows what arrives; it never reads the raw history.
class NyConversationModel : public NyMessageModel
{
    Q_OBJECT
public:
    NyConversationModel(NyConversation* conversation, NyConversationView_widget* view, QObject* parent = nullptr);
    ~NyConversationModel() override;

    NyMessageItem* typingItem() const { return typingBubble; }
    NyMessageItem* ownItem() const { return ownBubble; }
    NyMessageItem* lastMessageItem() const { return lastMessage; }
    const QTimer& hideTimer() const { return ownHideTimer; }

public Q_SLOTS:
    void onConvMessageAdded(NyContactUser& contact, const NySafeHtml& text, convMessageType type);
    void onConvTyping(bool typing);
    void onConvMsgUpdated(const QString& text);
    void onUpdate() override;

private:
    // A message's rows; typed in, or shown whole (the earlier messages). A
    // valid time is the one the message counts from (an earlier message shown
    // again when the view is made after it).
    void addMessage(NyContactUser& contact, const NySafeHtml& text, convMessageType type, bool typed,
                    const QDateTime& at = QDateTime());

    QPointer<NyConversation> conversation;
    NyConversationView_widget* conversationView;
    NyMessageItem* typingBubble = nullptr;
};
