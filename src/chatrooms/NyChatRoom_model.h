#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVector>

class NyChatRoom_data;
class NyServiceInterpreter;

// The rooms of one conference server of one account: kept in descending
// order of users (the rooms without a count last), one room per name (without regard to case), filtered by a
// search text, and marked when the account has the room open. The rows are
// the rooms the filter leaves; the model tells its page how tall the rows
// are, so that its list never scrolls by itself.
class NyChatRoom_model : public QAbstractListModel
{
    Q_OBJECT
public:
    NyChatRoom_model(NyServiceInterpreter* account, const QString& server);
    ~NyChatRoom_model() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Adds a room, or replaces the room of that name wherever it stands.
    void addRoom(const QString& name, const QString& description, uint participants);
    // Takes the record out of the list and deletes it; a record that is not
    // the list's is left alone.
    void removeRoom(NyChatRoom_data* room);
    NyChatRoom_data* findRoom(const QString& name) const;
    // Hides the rooms whose name does not hold the text; true when a room
    // holds it (an empty text shows every room and reports false).
    bool setFilter(const QString& text);
    void clear();
    void refresh();
    void rebuildVisible();

    const QString& getServer() const { return server; }
    NyServiceInterpreter* getAccount() const { return account; }
    const QString& getFilter() const { return filter; }
    const QVector<NyChatRoom_data*>& getRooms() const { return rooms; }
    const QPixmap& getRoomPicture() const { return roomPicture; }
    const QPixmap& getJoinedIcon() const { return joinedIcon; }

    // The profile's row size of room lists (0 small, 1 medium, 2 large),
    // read afresh at every use; medium without a profile.
    int viewMode() const;
    static int pictureSize(int mode);
    static int rowHeight(int mode);

Q_SIGNALS:
    void refreshHeight(uint height);

public Q_SLOTS:
    void onServiceChat_opened(const QString& name);
    void onServiceChat_closed(const QString& name);

private:
    void setJoined(const QString& chatName, bool joined);
    void loadRoomPicture(int size);
    void deleteRooms();

    QVector<NyChatRoom_data*> rooms;
    QVector<NyChatRoom_data*> rows;
    // The rooms by lower-cased name: a server reports its rooms one by one,
    // and each report looks its name up.
    QHash<QString, NyChatRoom_data*> byName;
    QPixmap roomPicture;
    QPixmap joinedIcon;
    // Not owned; an account that goes leaves the list without one.
    QPointer<NyServiceInterpreter> account;
    QString server;
    QString filter;
};
