#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <account.h>
#include <connection.h>
#include <conversation.h>
#include <request.h>

#include <cstdarg>

class NyPurpleApi;

// The library object's answers to libpurple's questions: the conference
// server of a room list, a new room's defaults, a certificate it cannot
// verify, the in-band registration form, and the invitations to rooms that
// wait for the user. Any other question (a form, a file offered by someone,
// a file or folder to choose) is refused through its own way out, so that
// the library frees what it kept for it and tells the asker where it can:
// the program asked for none of them. Each answer is given one loop pass
// after the question, unless libpurple closed it meanwhile. Invitations
// waiting for the user are kept up to maxWaitingInvitations, the oldest
// being declined for a new one, and those of a connection that goes are
// declined as it signs off.
class NyPurpleRequests
{
public:
    // As many as the events page keeps records: an older one could no
    // longer be answered there.
    static constexpr int maxWaitingInvitations = 200;

    explicit NyPurpleRequests(NyPurpleApi& api);
    ~NyPurpleRequests();

    // Follows the connections signing off, under libpurple's signal handle.
    void start(void* handle);

    // The request table's work; each gives the handle of a question it
    // answers or refuses, or null for one left open.
    void* requestInput(const char* title, GCallback okCb, GCallback cancelCb, PurpleAccount* account,
                       void* userData);
    void* requestChoice(const char* title, int defaultValue, GCallback cancelCb, void* userData);
    void* requestAction(const char* title, const char* primary, PurpleAccount* account, const char* who,
                        PurpleConversation* conversation, void* userData, size_t actionCount, va_list actions);
    void* requestField(const char* title, PurpleRequestFields* fields, GCallback okCb, GCallback cancelCb,
                       PurpleAccount* account, void* userData);
    void* requestFile(const char* title, GCallback cancelCb, void* userData);
    void* requestFolder(const char* title, GCallback cancelCb, void* userData);
    void closeRequest(void* uiHandle);
    // Invitations waiting for the user's answer.
    int waitingInvitations() const { return int(invitations.size()); }

    // The account's registration form is awaited on the connection
    // libpurple opened to register it, or no longer (the account's, or
    // every one on that connection once it has gone).
    void expectRegistration(PurpleAccount* account, PurpleConnection* connection);
    void endRegistration(PurpleAccount* account);
    void endRegistrationOn(PurpleConnection* connection);
    // The invitation that libpurple's signal reported: its question follows.
    void noteInvitation(PurpleAccount* account, const char* inviter, const char* chat);
    // The user's answer to the invitation of that account to that room.
    void confirmInvitation(PurpleAccount* account, const QString& room, bool accept);
    // Declines every waiting invitation, as the library quits: it would
    // close them unanswered, and an invitation's data is freed only by its
    // answer.
    void declineAllInvitations();

private:
    // A question answered one loop pass after libpurple asked it.
    struct PendingAnswer
    {
        PurpleRequestType type;
        GCallback callback;
        void* userData;
        int action;
        // The text of an input answer.
        QByteArray text {};
        // The form of a fields answer, owned by the user interface.
        PurpleRequestFields* fields = nullptr;
    };
    // An invitation to a room waiting for the user's answer.
    struct PendingInvitation
    {
        PurpleAccount* account;
        QString room;
        void* userData;
        GCallback acceptCallback;
        int acceptAction;
        GCallback rejectCallback;
        int rejectAction;
    };
    void answerLater(PendingAnswer* answer);
    void answer(PendingAnswer* answer);
    // Refuses a question the program does not take, through the callback
    // given: its cancel, or the action that declines. Null without one.
    void* refuse(PurpleRequestType type, GCallback callback, void* userData, const char* title, int action = 0);
    void* refuseAction(const char* title, void* userData, size_t actionCount, va_list actions);
    void* askInvitation(PurpleAccount* account, const char* who, void* userData, size_t actionCount,
                        va_list actions);
    // Declines a waiting invitation and lets the library free it.
    void declineInvitation(PendingInvitation* invitation);
    // Those of one account, or of every account for null.
    void declineInvitationsOf(PurpleAccount* account);
    static void onSigningOff(PurpleConnection* gc, void* data);

    NyPurpleApi& api;
    QVector<PendingAnswer*> pendingAnswers;
    QVector<PendingInvitation*> invitations;
    // An in-band registration the registration page started: the account
    // and the connection libpurple opened for it. Only that connection's
    // form is ever answered with the account's password.
    struct Registration
    {
        PurpleAccount* account;
        PurpleConnection* connection;
    };
    bool isRegistrationForm(PurpleAccount* account) const;
    QVector<Registration> registrations;
    // The last invitation reported by libpurple's signal.
    PurpleAccount* invitedAccount = nullptr;
    QString invitedRoom;
    QString invitedBy;
};
