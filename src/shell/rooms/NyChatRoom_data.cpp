/*
 * Builds a room record, turning a count the server did not give into zero plus a cleared counted
 * flag, and keeps the record in the room registry for its whole life. The join checks look at the
 * name alone.
 */
#include "shell/rooms/NyChatRoom_data.h"

#include "core/NyTypes.h"
#include "shell/rooms/NyChatList_controller.h"

NyChatRoom_data::NyChatRoom_data(const QString& roomName, const QString& roomDescription, uint users,
                                 const QPixmap* roomPicture)
    : name(roomName)
    , description(roomDescription)
    , participants(users == unknownUserCount ? 0 : users)
    , counted(users != unknownUserCount)
    , picture(roomPicture)
{
    NyChatList_controller::instance()->registerRoom(*this);
}

NyChatRoom_data::~NyChatRoom_data()
{
    // Records may outlive the registry at shut-down: nothing to leave then,
    // and no registry is made anew for it.
    if (NyChatList_controller::exists())
        NyChatList_controller::instance()->unregisterRoom(*this);
}

bool NyChatRoom_data::isJoinable() const
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c == u'@' || c == u'/' || c.isSpace())
            return false;
    return true;
}

QString NyChatRoom_data::joinAddress(const QString& server) const
{
    if (!isJoinable() || server.isEmpty())
        return QString();
    // For example, room lobby on server s gives lobby@s.
    return name + QLatin1Char('@') + server;
}
