/*
 * Keeps the room records of one server as a list model. addRoom places each record at the position
 * NyChatController::getCountPos gives for its user count, indexes it by lower-cased name, hides it
 * if the current search misses it, and marks it joined if the account already has it open. After
 * any change, refresh rebuilds the visible rows from the records that are not hidden, rescales the
 * one room picture every record points at to the profile's mode, resets the model and emits the
 * total row height. The account's chat open and close signals flip the joined mark of the matching
 * room.
 */
#include "chatrooms/NyChatRoom_model.h"

#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatRoom_data.h"

#include <QPixmapCache>

namespace {

const QString roomPicturePath = QStringLiteral("nyData/nyIcon/iconChatBig.png");
const QString joinedIconPath = QStringLiteral("nyData/nyIcon/iconChat.png");

// The picture as the file holds it; the file is read once while the cache
// keeps it.
QPixmap loadPicture(const QString& path)
{
    // On a cache miss the file is loaded and cached. A file that fails to load gives a null pixmap
    // and is not cached, so the next call tries the file again.
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// KeepAspectRatio fits the picture inside size × size; for example, a 64 × 32 source at size 32
// comes out 32 × 16. A null source comes back unscaled.
QPixmap scaledPicture(const QString& path, int size)
{
    const QPixmap source = loadPicture(path);
    if (source.isNull())
        return source;
    return source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}

NyChatRoom_model::NyChatRoom_model(NyServiceInterpreter* serviceAccount, const QString& serverName)
    : account(serviceAccount)
    , server(serverName)
{
    // Registers the pointer type under that spelled name, so that it can be found by that name in
    // the meta-type system.
    qRegisterMetaType<NyChatRoom_data*>("NyChatRoom_data *");
    // The picture starts at the medium size of 32; the first refresh rescales it if the profile
    // asks for another mode.
    loadRoomPicture(pictureSize(1));
    // The joined mark stays 16 pixels in every mode.
    joinedIcon = scaledPicture(joinedIconPath, 16);
    if (account) {
        connect(account, &NyServiceInterpreter::serviceChat_opened, this, &NyChatRoom_model::onServiceChat_opened);
        connect(account, &NyServiceInterpreter::serviceChat_closed, this, &NyChatRoom_model::onServiceChat_closed);
    }
}

NyChatRoom_model::~NyChatRoom_model()
{
    // Drops every connection from this model's own signals, among them refreshHeight, before the
    // records go.
    disconnect();
    if (account)
        account->disconnect(this);
    deleteRooms();
}

int NyChatRoom_model::rowCount(const QModelIndex&) const
{
    return int(rows.size());
}

QVariant NyChatRoom_model::data(const QModelIndex& index, int role) const
{
    // Both roles return the record pointer itself, and the delegate paints from it; any other
    // role, or a row outside the visible rows, gives an empty QVariant.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size())
        return QVariant();
    return QVariant::fromValue(rows.at(index.row()));
}

int NyChatRoom_model::viewMode() const
{
    const NyMasterUser* identity = account ? account->getIdentity() : nullptr;
    if (!identity || !identity->globalUser)
        return 1;
    return identity->globalUser->chatViewMode;
}

int NyChatRoom_model::pictureSize(int mode)
{
    // Mode 0 gives 16 and mode 2 gives 48; mode 1 and any unknown value give 32.
    switch (mode) {
    case 0:
        return 16;
    case 2:
        return 48;
    default:
        return 32;
    }
}

int NyChatRoom_model::rowHeight(int mode)
{
    // For example, 16 gives 20, 32 gives 36 and 48 gives 52. refresh works out the same sum
    // itself.
    return pictureSize(mode) + 4;
}

void NyChatRoom_model::loadRoomPicture(int size)
{
    // A server reports its rooms one by one, each refreshing the list: the
    // picture is scaled again only when the row size changed. Every record
    // points at this one pixmap, so it is replaced in place.
    if (!roomPicture.isNull() && roomPicture.width() == size)
        return;
    roomPicture = scaledPicture(roomPicturePath, size);
}

NyChatRoom_data* NyChatRoom_model::findRoom(const QString& name) const
{
    return byName.value(name.toLower(), nullptr);
}

void NyChatRoom_model::addRoom(const QString& name, const QString& description, uint participants)
{
    // A repeated name, in any case, first removes the earlier record, which refreshes once, so the
    // new record is placed by its new count.
    if (NyChatRoom_data* earlier = findRoom(name))
        removeRoom(earlier);
    // Every record holds the address of this model's roomPicture, so the records have to be
    // deleted before the model; the destructor deletes them.
    auto* room = new NyChatRoom_data(name, description, participants, &roomPicture);
    rooms.insert(NyChatController::getCountPos(rooms, participants), room);
    byName.insert(name.toLower(), room);
    // The search is applied as the room arrives, so a room the current text misses comes in
    // hidden.
    if (!filter.isEmpty() && !name.contains(filter, Qt::CaseInsensitive))
        room->setHidden(true);
    const QString address = room->joinAddress(server);
    // A room whose join address is empty is never marked here.
    if (!address.isEmpty() && NyChatController::instance()->findChat(account, address))
        room->setJoined(true);
    refresh();
}

void NyChatRoom_model::removeRoom(NyChatRoom_data* room)
{
    if (!room)
        return;
    // A record that is not in the list is not deleted, but the list still refreshes.
    const qsizetype index = rooms.indexOf(room);
    if (index >= 0) {
        rooms.removeAt(index);
        const QString key = room->getName().toLower();
        // The key is removed only while it still points at this record.
        if (byName.value(key) == room)
            byName.remove(key);
        // The row goes with its record, before anyone can read it again.
        rows.removeOne(room);
        delete room;
    }
    refresh();
}

bool NyChatRoom_model::setFilter(const QString& text)
{
    filter = text;
    bool found = false;
    for (NyChatRoom_data* room : std::as_const(rooms)) {
        // An empty text shows every room and never sets found. For example, "chat" over the rooms
        // "Chatter" and "Lobby" hides Lobby and returns true.
        const bool shown = text.isEmpty() || room->getName().contains(text, Qt::CaseInsensitive);
        room->setHidden(!shown);
        found = found || (shown && !text.isEmpty());
    }
    refresh();
    return found;
}

void NyChatRoom_model::clear()
{
    // The reset spans the deletion, so views stop reading rows before their records go; the
    // refresh that follows emits a height of 0.
    beginResetModel();
    deleteRooms();
    endResetModel();
    refresh();
}

void NyChatRoom_model::deleteRooms()
{
    // The containers are emptied first, so none of them holds a deleted pointer while the deletes
    // run.
    const QVector<NyChatRoom_data*> leaving = rooms;
    rooms.clear();
    rows.clear();
    byName.clear();
    // From the end: the registry looks for a leaving record from its end.
    for (qsizetype i = leaving.size() - 1; i >= 0; --i)
        delete leaving.at(i);
}

void NyChatRoom_model::rebuildVisible()
{
    // Rows are taken in the order of the rooms, so the visible rows keep the count order.
    rows.clear();
    rows.reserve(rooms.size());
    for (NyChatRoom_data* room : std::as_const(rooms))
        if (!room->isHidden())
            rows.append(room);
}

void NyChatRoom_model::refresh()
{
    beginResetModel();
    rebuildVisible();
    const int size = pictureSize(viewMode());
    loadRoomPicture(size);
    endResetModel();
    // For example, 3 visible rows in large mode give 3 × 52 = 156.
    Q_EMIT refreshHeight(uint(rows.size()) * uint(size + 4));
}

void NyChatRoom_model::onServiceChat_opened(const QString& name)
{
    setJoined(name, true);
}

void NyChatRoom_model::onServiceChat_closed(const QString& name)
{
    setJoined(name, false);
}

// Only the room of this server is meant: a room of the same name on another
// server of the account is another room.
void NyChatRoom_model::setJoined(const QString& chatName, bool joined)
{
    // A name without an '@', or whose part after the first '@' differs from this server, ignoring
    // case, is ignored.
    const qsizetype at = chatName.indexOf(QLatin1Char('@'));
    if (at < 0 || QStringView(chatName).mid(at + 1).compare(server, Qt::CaseInsensitive) != 0)
        return;
    NyChatRoom_data* room = findRoom(NyChatController::getShortName(chatName));
    // Rooms that are not joinable never get the mark.
    if (!room || !room->isJoinable())
        return;
    room->setJoined(joined);
    // A hidden room takes the mark without any row signal and shows it when a later refresh makes
    // it visible again.
    const qsizetype row = rows.indexOf(room);
    if (row >= 0)
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
}
