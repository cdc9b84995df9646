#pragma once

#include "widgets/listmodel/NyBaseModel.h"

#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QVector>

#include <optional>

class NyInfoItem;
class NyMasterUser;
class NyMessageItem;
class NySafeHtml;
class NyTimeItem;
class NyUser;

// What the rows of a one-to-one conversation and of a room have in common:
// live bubbles that stay the last rows (one of them shows the user's own
// text being typed, and hides a second after the input empties), every
// other row inserted above them, the oldest rows dropped at a cap before a
// message adds its own, a time row before a message when more than a minute
// has passed since the last one, system lines across the row, and a message
// from the author of the message before it grouped under that one.
class NyMessageModel : public NyBaseModel
{
    Q_OBJECT
public:
    ~NyMessageModel() override;

    void setWidth(int width) override;

    // Each makes its row and inserts it above the live bubbles. A time row
    // shows that time of day, or its own clock's without one.
    NyInfoItem* addInfoItem(const NySafeHtml& text);
    NyMessageItem* addMessageItem(NyUser* author, const NySafeHtml& text, int side);
    NyTimeItem* addTimeItem(const QTime& time = QTime());

    // Rows kept, the live bubbles included, before a message adds its own.
    static constexpr int rowLimit = 249;
    static constexpr int hideDelay = 1000;
    // A time row comes before a message when more time than this has passed
    // since the last one.
    static constexpr qint64 timeRowGap = 60000;

    // Where the models read the time, in milliseconds since the epoch;
    // tests put their own clock here.
    static qint64 (*clock)();

public Q_SLOTS:
    void onHideCurrentMessage();
    // The own user's or another sender's picture, colours or font changed.
    virtual void onUpdate() = 0;

protected:
    NyMessageModel(NyViewWidget* view, QObject* parent);

    // Appends a hidden live bubble of the author at that side. The last one
    // added shows the user's own text being typed.
    NyMessageItem* addLiveBubble(NyUser* author, int side);
    // Follows the identity's picture, colours and font with onUpdate.
    void followUser(NyMasterUser* identity);
    // Before a message adds its rows: the first message takes the live
    // bubbles' top spacing, and the oldest rows go down to the cap.
    void makeRoom();
    // Before a message of that moment (milliseconds since the epoch): a
    // time row showing the moment's time of day when none came yet, when
    // more than timeRowGap has passed since the last one, or when the
    // message is older than the last one (it waited on the server). The
    // full time counts: a message a day later gets its row even at the
    // same time of day.
    void addTimeRowIfDue(qint64 moment);
    // A system line; the next message starts a new group.
    void addSystemLine(const NySafeHtml& text);
    // The message row just inserted becomes the last one, grouped under the
    // one before it when that was written by the same sender.
    void placeMessage(NyMessageItem* row, bool sameSender);
    // Shows the text being typed in the identity's markup (escaped without
    // an identity), or starts hiding it when the text is empty. True when
    // the bubble shows text.
    bool showOwnText(const QString& text, NyMasterUser* identity);
    // Everything but the live bubbles goes above them.
    void insertRow(NyBaseItem* row);

    NyMessageItem* ownBubble = nullptr;
    QPointer<NyMessageItem> lastMessage;
    QTimer ownHideTimer;

private:
    QVector<NyMessageItem*> liveBubbles;
    // The moment of the last time row; none before the first.
    std::optional<qint64> lastTimeRow;
};
