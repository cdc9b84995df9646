/*
 * Keeps a flat list of room records it does not own and answers every count by walking that list
 * on each call, so results always follow the records' hidden and count flags as they stand.
 * Records add and remove themselves, and each change is announced by a signal that carries the
 * record.
 */
#include "shell/rooms/NyChatList_controller.h"

#include "core/NyLog.h"
#include "shell/rooms/NyChatRoom_data.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

NyChatList_controller::~NyChatList_controller() = default;

void NyChatList_controller::Creating()
{
    NyLog::instance()->trace("NyChatList_controller - Creating\n");
}

void NyChatList_controller::registerRoom(NyChatRoom_data& room)
{
    // The linear search keeps each record in the list at most once, so removing a record only ever
    // has to drop one pointer.
    if (entries.contains(&room))
        return;
    entries.append(&room);
    Q_EMIT roomRegistered(room);
}

void NyChatList_controller::unregisterRoom(NyChatRoom_data& room)
{
    // A list is emptied from its end as often as from its start: look from
    // the end first.
    const qsizetype index = entries.lastIndexOf(&room);
    if (index < 0)
        return;
    entries.removeAt(index);
    Q_EMIT roomUnregistered(room);
}

uint NyChatList_controller::visibleRoomCount() const
{
    uint count = 0;
    for (const NyChatRoom_data* room : entries)
        if (!room->isHidden())
            ++count;
    return count;
}

uint NyChatList_controller::countedRoomCount() const
{
    uint count = 0;
    for (const NyChatRoom_data* room : entries)
        if (!room->isHidden() && room->hasParticipantCount())
            ++count;
    return count;
}

uint NyChatList_controller::totalParticipants() const
{
    uint total = 0;
    for (const NyChatRoom_data* room : entries) {
        if (room->isHidden())
            continue;
        // Each room is capped before it is added, so a claimed count of 4000000000 adds only
        // 100000. qAddOverflow reports a wrap-around, and the sum then stays at the largest uint
        // instead of wrapping.
        if (qAddOverflow(total, std::min(room->getParticipants(), roomParticipantsLimit), &total))
            return std::numeric_limits<uint>::max();
    }
    return total;
}
