#pragma once

#include "core/NyTypes.h"
#include "model/NyChat.h"
#include "model/messages/NyMessageModel.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class NyMessageItem;
class NyUser;
class NyViewWidget;

// The rows of one open room's messages: per message an optional time row,
// an optional nick header and the bubble. Senders take turns at the left
// and the right as the sender changes; a sender writing again at once is
// grouped under one header. The last row is the live bubble, which shows
// what the user is typing in the room and hides a second after the input
// empties. At most 249 rows are kept before each message is added.
class NyChatModel : public NyMessageModel
{
    Q_OBJECT
public:
    NyChatModel(NyChat* chat, NyViewWidget* view, QObject* parent = nullptr);
    ~NyChatModel() override;

    NyMessageItem* getLiveBubble() const { return ownBubble; }
    NyUser* getAnonymousSender() const { return anonymous.get(); }
    const QTimer& getHideTimer() const { return ownHideTimer; }

public Q_SLOTS:
    void onChatMessageAdded(NyUser* sender, const QString& nick, const NySafeHtml& html, convMessageType type);
    void onChatMsgUpdated(const QString& text);
    void onUpdate() override;

private:
    // The sender of the user's own messages and of the live bubble.
    NyUser* ownSender() const;

    QPointer<NyChat> chat;
    // The side of the last message row.
    int lastSide = 1;
    std::unique_ptr<NyUser> anonymous;
    QString lastNick;
};
