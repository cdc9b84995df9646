#pragma once

#include "core/NyTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

// What the account services expect of the messaging library's api object,
// which lives in the library thread. The protocol managers send it their
// requests as queued signals, each connected to the request slot declared
// here of the same name with "on" in front. Its results are the signals
// declared here, each carrying the account id, emitted in the library
// thread; the managers take them there and hand them over through their
// call queue (core/NyCallQueue), so that they run in the managers' thread
// in the order they were emitted.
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
    // A conference server asked for its rooms gave none: it stayed silent
    // until the list was given up, or answered with an error.
    void accountChatNoAnswer(uint id, QString server);
    // A conference server asked for its rooms gave its whole list, which
    // may have held none.
    void accountChatListed(uint id, QString server);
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
    // The server would not let the account into the room it asked to join,
    // with the server's reason in the library's words (empty when it gave
    // none).
    void chatJoinFailed(uint id, QString room, QString reason);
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

public Q_SLOTS:
    // The requests, each run in the library thread for the account of that
    // id; a request for an id the library was never given does nothing.
    // The add requests create the account's library account (XMPP or MSN).
    virtual void onAddXmpp(uint id, QString login, QString password) = 0;
    virtual void onAddMsn(uint id, QString login, QString password) = 0;
    virtual void onDeleteAccount(uint id) = 0;
    virtual void onConnectAccount(uint id) = 0;
    virtual void onDisconnectAccount(uint id) = 0;
    virtual void onRegisterAccount(uint id) = 0;
    virtual void onUnregisterAccount(uint id) = 0;
    virtual void onUpdateAccount(uint id, QString nick, Status status, QString statusText, QString picturePath) = 0;
    virtual void onUpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked) = 0;
    virtual void onRefreshChat(uint id, QString server) = 0;
    virtual void onRegisterContact(uint id, QString contact) = 0;
    virtual void onUnregisterContact(uint id, QString contact) = 0;
    virtual void onConfirmContact(uint id, QString login, bool accept) = 0;
    virtual void onBlockContact(uint id, QString contact) = 0;
    virtual void onConversationOpen(uint id, QString name) = 0;
    virtual void onConversationWrite(uint id, QString name, QString ownLogin, QString message) = 0;
    virtual void onChatOpen(uint id, QString room, QString password) = 0;
    virtual void onChatInvite(uint id, QString room, const QVector<QString> users) = 0;
    // The user's answer to an invitation to a room: join or decline.
    virtual void onConfirmChat(uint id, QString room, bool accept) = 0;
    virtual void onConversationClose(uint id, QString name) = 0;
    // The user trusts the certificate with that fingerprint that the server
    // showed: it is pinned for that server, and the next attempt accepts it.
    virtual void onTrustCertificate(uint id, QString server, QString fingerprint) = 0;
};
