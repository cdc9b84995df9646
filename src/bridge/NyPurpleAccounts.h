#pragma once

#include "core/NyTypes.h"

#include <QString>
#include <QVector>

#include <account.h>
#include <connection.h>

class NyPurpleAccount;
class NyPurpleApi;

// The library object's accounts: the records made for the managers' ids and
// the requests on them (connect, disconnect, delete, register and
// unregister on the server, presence, nick, picture and privacy), and the
// connection table's callbacks that report their connections.
class NyPurpleAccounts
{
public:
    explicit NyPurpleAccounts(NyPurpleApi& api);

    void add(uint id, const QString& login, const QString& password, const char* protocolId);
    void connect(uint id);
    void disconnect(uint id);
    void remove(uint id);
    void registerOnServer(uint id);
    void unregisterOnServer(uint id);
    void update(uint id, const QString& nick, Status status, const QString& statusText, const QString& picturePath);
    void updatePrivacy(uint id, const QVector<QString>& allowed, const QVector<QString>& blocked);
    void trustCertificate(uint id, const QString& server, const QString& fingerprint);
    // Sends the picture waiting for the connected account.
    void uploadPicture(NyPurpleAccount* record);

    // The outcome of a registration, given by libpurple with its account.
    static void registrationDone(PurpleAccount* account, gboolean succeeded, void* data);
    // Connection table.
    static void connectionConnected(PurpleConnection* gc);
    static void connectionDisconnected(PurpleConnection* gc);
    static void connectionReportDisconnectReason(PurpleConnection* gc, PurpleConnectionError reason,
                                                 const char* text);

private:
    static PurpleAccount* generateAccount(const QString& login, const char* protocolId);
    static void applyPassword(NyPurpleAccount* record);
    void dropRecord(NyPurpleAccount* record);
    // Puts the nick into the XMPP account's vCard on its server, where the
    // user's contacts read it.
    void publishNick(NyPurpleAccount* record, const QString& nick);

    NyPurpleApi& api;
};
