#pragma once

#include <QMetaType>
#include <QString>

class QPixmap;

// One room of one conference server's list, as the server reported it: its
// name (without the server), its description and its number of users, which
// the server may not give (then it counts as none in sums). Its
// list owns it and sets its flags; every record is known to the room-entry
// registry from its making to its end.
class NyChatRoom_data
{
public:
    // A count of unknownUserCount is a count the server did not give.
    NyChatRoom_data(const QString& name, const QString& description, uint participants, const QPixmap* picture);
    virtual ~NyChatRoom_data();

    NyChatRoom_data(const NyChatRoom_data&) = delete;
    NyChatRoom_data& operator=(const NyChatRoom_data&) = delete;

    const QString& getName() const { return name; }
    const QString& getDescription() const { return description; }
    uint getParticipants() const { return participants; }
    bool hasParticipantCount() const { return counted; }
    // The list's shared room picture; not owned.
    const QPixmap* getPicture() const { return picture; }

    // Between a mouse press (or a double click) on the row and the release.
    bool isPressed() const { return pressed; }
    void setPressed(bool on) { pressed = on; }
    // Left out by the list's name filter.
    bool isHidden() const { return hidden; }
    void setHidden(bool on) { hidden = on; }
    // The account has this very room (name and server) open.
    bool isJoined() const { return joined; }
    void setJoined(bool on) { joined = on; }

    // The name a join may use: a room name that holds an at-sign, a slash or
    // white space would make another address than the room's, so such a
    // room can be shown but not joined.
    bool isJoinable() const;
    // The room's full address on that server ("room@server"), or an empty
    // text when the room cannot be joined.
    QString joinAddress(const QString& server) const;

private:
    QString name;
    QString description;
    uint participants;
    bool counted;
    const QPixmap* picture;
    bool pressed = false;
    bool hidden = false;
    bool joined = false;
};

Q_DECLARE_METATYPE(NyChatRoom_data*)
