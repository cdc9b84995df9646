/*
 * Keeps a message list in order. Live bubbles appended by addLiveBubble stay the last rows, and
 * insertRow puts every other row above them. A message passes through makeRoom, addTimeRowIfDue,
 * an add method and placeMessage. lastMessage is the row the next message may group under, and it
 * is cleared by a system line or when its row is dropped. ownBubble shows the user's own text, and
 * ownHideTimer hides it.
 */
#include "model/messages/NyMessageModel.h"

#include "core/NyHtmlSanitizer.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTimeItem.h"

#include <QDateTime>

#include <algorithm>

qint64 (*NyMessageModel::clock)() = &QDateTime::currentMSecsSinceEpoch;

NyMessageModel::NyMessageModel(NyViewWidget* view, QObject* parent)
    : NyBaseModel(view, parent)
{
    // start() restarts a running timer, so every new empty text pushes the hiding back a full
    // delay.
    ownHideTimer.setSingleShot(true);
    ownHideTimer.setInterval(hideDelay);
    connect(&ownHideTimer, &QTimer::timeout, this, &NyMessageModel::onHideCurrentMessage);
}

NyMessageModel::~NyMessageModel()
{
    // Stopped and disconnected first, so no timeout reaches onHideCurrentMessage while the model
    // is being destroyed.
    ownHideTimer.stop();
    disconnect();
}

NyMessageItem* NyMessageModel::addLiveBubble(NyUser* author, int side)
{
    auto* bubble = new NyMessageItem(author, NySafeHtml(), side, this);
    bubble->setTopSpacing(5);
    bubble->setBottomSpacing(5);
    if (author)
        bubble->setUserPicture(author->getPicture());
    appendItem(bubble);
    // Hidden after it is appended: the row holds its place at the end but shows nothing until
    // showOwnText.
    bubble->hide();
    liveBubbles.append(bubble);
    // Each call replaces ownBubble, so the last bubble added takes the own text.
    ownBubble = bubble;
    return bubble;
}

void NyMessageModel::followUser(NyMasterUser* identity)
{
    if (!identity)
        return;
    connect(identity, &NyUser::userPictureUpdate, this, &NyMessageModel::onUpdate);
    connect(identity, &NyUser::userColorUpdate, this, &NyMessageModel::onUpdate);
    connect(identity, &NyMasterUser::masterUser_textUpdate, this, &NyMessageModel::onUpdate);
}

void NyMessageModel::insertRow(NyBaseItem* row)
{
    // With 10 rows, 2 of them live bubbles, the row goes to index 8. The index is clamped at 0.
    insertItem(std::max(count() - int(liveBubbles.size()), 0), row);
}

NyInfoItem* NyMessageModel::addInfoItem(const NySafeHtml& text)
{
    auto* row = new NyInfoItem(text, this);
    insertRow(row);
    return row;
}

NyMessageItem* NyMessageModel::addMessageItem(NyUser* author, const NySafeHtml& text, int side)
{
    auto* row = new NyMessageItem(author, text, side, this);
    insertRow(row);
    return row;
}

NyTimeItem* NyMessageModel::addTimeItem(const QTime& time)
{
    auto* row = new NyTimeItem(this, time);
    insertRow(row);
    return row;
}

void NyMessageModel::addTimeRowIfDue(qint64 moment)
{
    if (lastTimeRow) {
        const qint64 elapsed = moment - *lastTimeRow;
        // With the last row at 100000, a moment of 160000 adds nothing, while 160001 or 99999 adds
        // a row.
        if (elapsed >= 0 && elapsed <= timeRowGap)
            return;
    }
    addTimeItem(QDateTime::fromMSecsSinceEpoch(moment).time());
    // Moves only when a row is added, so the gap is measured from the last time row and not from
    // the last message.
    lastTimeRow = moment;
}

void NyMessageModel::makeRoom()
{
    if (count() == liveBubbles.size())
        for (NyMessageItem* bubble : std::as_const(liveBubbles))
            bubble->setTopSpacing(0);
    while (count() > rowLimit) {
        // Cleared before the removal, so the next message cannot group under a row that has left
        // the list.
        if (itemAt(0) == lastMessage)
            lastMessage = nullptr;
        removeItemAt(0);
    }
}

void NyMessageModel::addSystemLine(const NySafeHtml& text)
{
    addInfoItem(text);
    lastMessage = nullptr;
}

void NyMessageModel::placeMessage(NyMessageItem* row, bool sameSender)
{
    if (lastMessage && sameSender) {
        lastMessage->setBottomSpacing(0);
        // Together these leave one pixel between the two rows of a group.
        row->setTopSpacing(1);
    }
    lastMessage = row;
    // Kept only until a message from the same sender follows.
    row->setBottomSpacing(5);
    // The spacing setters do not repaint, so the view is refreshed here.
    refreshView();
}

bool NyMessageModel::showOwnText(const QString& text, NyMasterUser* identity)
{
    if (text.isEmpty()) {
        // The last text stays a moment, so that a quick correction does not flicker.
        ownHideTimer.start(hideDelay);
        return false;
    }
    // Needs ownBubble from addLiveBubble. Not animated, so each keystroke shows at once.
    ownBubble->setMessage(
        identity ? NyHtmlSanitizer::clean(identity->formatMessage(text)) : NyHtmlSanitizer::escape(text), false);
    // A pending hide from an earlier empty text would otherwise hide the new text.
    ownHideTimer.stop();
    ownBubble->show();
    return true;
}

void NyMessageModel::onHideCurrentMessage()
{
    // Stops a running timer when this slot is called directly.
    ownHideTimer.stop();
    ownBubble->hide();
}

void NyMessageModel::setWidth(int width)
{
    NyBaseModel::setWidth(width);
    relayout(width);
}
