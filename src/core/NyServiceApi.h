#pragma once

#include "core/NyTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// What the account services expect of the messaging library's api object,
// which lives in the library thread. The protocol managers send it their
// requests as queued signals, to request slots of the concrete object (two
// of them are declared here). Its results are the signals declared here,
// each carrying the account id, emitted in the library thread; the managers
// take them there and hand them over through their call queue
// (core/NyCallQueue), so that they run in the managers' thread in the order
// they were emitted.
class NyServiceApi : public QObject
{
    Q_OBJECT
public:
    NyServiceApi();
    ~NyServiceApi() override;

    // Starts the messaging library; runs in the library thread.
    virtual void init() = 0;

Q_SIGNALS:
    void accountConnected(uint id, QString text);
    void accountDisconnected(uint id);
    void accountAdd(uint id, QString login, QString message);
    void accountNotify(uint id, serviceNotify notify, QString text);
    void accountAddChat(uint id, QString server, QString room, QString description, uint users);
    // The library found a text conference service on the account's own server.
    void accountChatService(uint id, QString server);
    void contactAdd(contactType type, uint id, QString login, QString alias, int status, QString statusText,
                    QString picturePath, bool blocked);
    void conversationOpen(uint id, QString name, convType type);
    void conversationClose(uint id, QString name, convType type);
    void conversationWrite(uint id, QString name, QString sender, QString message, convType type,
                           convMessageType messageType);
    // A message that waited on the server (offline storage), with the time
    // it was sent, in place of conversationWrite.
    void conversationWriteSent(uint id, QString name, QString sender, QString message, convType type,
                               convMessageType messageType, QDateTime sent);
    void conversationTyping(uint id, QString name, bool typing);
    void chatUpdateUser(uint id, QString room, QString user, QString alias, bool ignored);
    void chatRemoveUser(uint id, QString room, QString user);
    // Another user invites the account to a room; only the user's answer
    // (onConfirmChat) joins it.
    void chatInvited(uint id, QString room, QString inviter);
    // The room's subject as it now stands (empty when cleared), plain text
    // cut to the api's limit of a subject.
    void chatTopic(uint id, QString room, QString topic);
    // The server's certificate could not be verified and was declined: the
    // attempt fails, and the account should not try again.
    void accountCertificateRefused(uint id, QString server);
    // The same, for a certificate the user may choose to trust: its SHA-256
    // fingerprint and validity, as the library read them.
    void accountCertificateUntrusted(uint id, QString server, QString fingerprint, QDateTime validFrom,
                                     QDateTime validTo);
    // An attempt or a connection ended with the library's reason, in its words;
    // fatal when trying again would meet the same refusal.
    void accountConnectionError(uint id, QString reason, bool fatal);

private Q_SLOTS:
    virtual void onDeleteAccount(uint id) = 0;
    virtual void onConnectAccount(uint id) = 0;
};
