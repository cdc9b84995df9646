#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// Types of the program's signals and slots. They are known to the meta-type
// system by name: requests carry them to the library thread as queued
// signals, and connects made by text name them.

// Presence of a user; 6 means "no status" (user cards hide their status line).
enum Status { Online = 0, Away = 1, Busy = 2, Idle = 3, Invisible = 4, Offline = 5, NoStatus = 6 };

// Connection state of an account.
enum serviceStatus { SERVICE_DISCONNECTED = 0, SERVICE_DISCONNECTING = 1, SERVICE_CONNECTING = 2, SERVICE_CONNECTED = 3 };

// Outcome of an in-band account registration.
enum serviceNotify { SERVICE_REGISTERED = 0, SERVICE_NOT_REGISTERED = 1 };

// 0 contact of an account's list, 1 chat-room member, 2 stored contact not registered.
enum contactType { CONTACT_ACCOUNT = 0, CONTACT_CHAT = 1, CONTACT_STORED = 2 };

// 0 one-to-one conversation, 1 chat room.
enum convType { CONV_IM = 0, CONV_CHAT = 1 };

// 0 sent by the user, 1 received, 2 system line.
enum convMessageType { CONV_MESSAGE_SENT = 0, CONV_MESSAGE_RECEIVED = 1, CONV_MESSAGE_SYSTEM = 2 };

// What a hover source asks of the hover-panel broker (NyDynamicInterface):
// show its detail at once, hide it after a short delay unless shown again, or
// hide it at once. Kit widgets send it; the shell's broker takes it.
enum dynamicInterfaceOption {
    DYNAMIC_INTERFACE_WIDGET_SHOW = 0,
    DYNAMIC_INTERFACE_WIDGET_HIDE = 1,
    DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE = 2
};

Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(serviceStatus)
Q_DECLARE_METATYPE(serviceNotify)
Q_DECLARE_METATYPE(contactType)
Q_DECLARE_METATYPE(convType)
Q_DECLARE_METATYPE(convMessageType)
Q_DECLARE_METATYPE(dynamicInterfaceOption)

// The number of users of a listed room when the server gave none: such a
// room is listed without a number, after the rooms that have one.
constexpr uint unknownUserCount = 0xFFFFFFFFu;

// Slide of a page change, a plain number: 0 the new page comes in from the
// right, 1 from the left, 2 down from above, 3 up from below, 4 no slide.
typedef quint32 pageTransition;
