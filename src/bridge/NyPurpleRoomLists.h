#pragma once

#include <QString>

#include <connection.h>
#include <roomlist.h>
#include <xmlnode.h>

class NyPurpleAccount;
class NyPurpleApi;

// The library object's room-list queue. libpurple lists one conference
// server per request and asks which one through the request table: each
// account queues its servers, lists them one at a time and names the head of
// its queue when asked. A list silent for NyPurpleApi::roomListTicks ticks in
// a row is cancelled. A server that gave no list, silent or answering with
// an error (an unreachable host), is reported (accountChatNoAnswer): without
// a word its section would only stay empty. A server that gave its whole
// list is reported too (accountChatListed), so that one that has no room
// can say so.
class NyPurpleRoomLists
{
public:
    explicit NyPurpleRoomLists(NyPurpleApi& api);

    // Watches what the XMPP plug-in receives, on the api's signal handle,
    // for the error answer of a server being listed.
    void start(void* handle);

    // Queues the server for the account of that id and starts its list when
    // none runs.
    void refreshChat(uint id, const QString& server);
    void startRoomList(NyPurpleAccount* record);
    // The room-list step of the tick for one account.
    void roomListTick(NyPurpleAccount* record);
    void startNextRoomList(NyPurpleAccount* record);
    void Abort_currentServer(NyPurpleAccount* record);
    // The server to name when libpurple asks, inside a list request only.
    QString answerConferenceServer(PurpleAccount* account);
    static int roomUserCount(const QString& text);
    static QString roomDescription(const QString& text);
    // The room-list table's work.
    void roomlistAddRoom(PurpleRoomlist* list, PurpleRoomlistRoom* room);
    void roomlistInProgress(PurpleRoomlist* list, gboolean inProgress);
    void roomlistDestroy(PurpleRoomlist* list);

private:
    static void receiving(PurpleConnection* connection, xmlnode** packet, gpointer data);
    void read(PurpleConnection* connection, xmlnode* packet);

    NyPurpleApi& api;
    // The account whose room list is being asked for right now: the
    // conference-server question is answered only inside that request.
    PurpleAccount* askingAccount = nullptr;
};
