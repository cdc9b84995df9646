#include "bridge/NyPurpleRequests.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "core/NyLog.h"

#include <cstring>

NyPurpleRequests::NyPurpleRequests(NyPurpleApi& owner)
    : api(owner)
{
}

NyPurpleRequests::~NyPurpleRequests()
{
    qDeleteAll(pendingAnswers);
    pendingAnswers.clear();
    qDeleteAll(invitations);
    invitations.clear();
}

void NyPurpleRequests::start(void* handle)
{
    purple_signal_connect(purple_connections_get_handle(), "signing-off", handle, PURPLE_CALLBACK(onSigningOff),
                          this);
}

void NyPurpleRequests::onSigningOff(PurpleConnection* gc, void* data)
{
    // The library closes a connection's questions after it has gone without
    // answering them, and an invitation frees its data only through its
    // answer: the ones still waiting are declined while the connection is
    // whole. They could no longer be accepted anyway.
    if (PurpleAccount* account = purple_connection_get_account(gc))
        static_cast<NyPurpleRequests*>(data)->declineInvitationsOf(account);
}

void NyPurpleRequests::declineAllInvitations()
{
    declineInvitationsOf(nullptr);
}

void NyPurpleRequests::declineInvitationsOf(PurpleAccount* account)
{
    const QVector<PendingInvitation*> waiting = invitations;
    for (PendingInvitation* invitation : waiting)
        if ((!account || invitation->account == account) && invitations.contains(invitation))
            declineInvitation(invitation);
}

void NyPurpleRequests::expectRegistration(PurpleAccount* account, PurpleConnection* connection)
{
    endRegistration(account);
    registrations.append(Registration { account, connection });
}

bool NyPurpleRequests::isRegistrationForm(PurpleAccount* account) const
{
    // Before it logs in, a connection hears only its own server: a form on
    // the connection made to register comes from the account's server.
    PurpleConnection* connection = account ? purple_account_get_connection(account) : nullptr;
    if (!connection)
        return false;
    for (const Registration& registration : registrations)
        if (registration.account == account && registration.connection == connection)
            return true;
    return false;
}

void NyPurpleRequests::endRegistration(PurpleAccount* account)
{
    registrations.removeIf([account](const Registration& registration) { return registration.account == account; });
}

void NyPurpleRequests::endRegistrationOn(PurpleConnection* connection)
{
    registrations.removeIf(
        [connection](const Registration& registration) { return registration.connection == connection; });
}

void NyPurpleRequests::noteInvitation(PurpleAccount* account, const char* inviter, const char* chat)
{
    invitedAccount = account;
    invitedRoom = NyPurpleApi::fromLibrary(chat);
    invitedBy = NyPurpleApi::fromLibrary(inviter);
}

// A question the bridge does not take is refused one loop pass later
// through its own way out: the library then frees what it kept for it (a
// form, a file offered by someone) and, where its protocol has one, sends
// the asker a refusal. A certificate the library cannot verify is declined
// as well, so that it never connects silently nor leaves the account
// waiting: the certificate is kept, and the user is asked afterwards
// whether to trust it for the next attempt.

namespace {

// The labels of the actions that say no, as the library words them.
const char* const refusalLabels[] = { "_Cancel", "Cancel", "_No", "No", "_Reject", "Reject", "_Decline", "Decline",
                                      "_Deny", "Deny" };

bool isRefusal(const char* label)
{
    for (const char* refusal : refusalLabels)
        if (NyPurpleApi::isLibraryText(label, refusal))
            return true;
    return false;
}

}

void* NyPurpleRequests::requestInput(const char* title, GCallback okCb, GCallback cancelCb, PurpleAccount* account,
                                     void* userData)
{
    // The conference server of a room list: the head of the account's queue,
    // only inside the room-list request the program itself made.
    if (okCb && account && title && strcmp(title, "Enter a Conference Server") == 0) {
        const QString server = api.answerConferenceServer(account);
        if (!server.isEmpty()) {
            const QByteArray utf8 = server.toUtf8();
            gchar* normal = g_utf8_normalize(utf8.constData(), -1, G_NORMALIZE_DEFAULT);
            auto* pending = new PendingAnswer { PURPLE_REQUEST_INPUT, okCb, userData, 0,
                                                QByteArray(normal ? normal : utf8.constData()) };
            g_free(normal);
            answerLater(pending);
            return pending;
        }
    }
    return refuse(PURPLE_REQUEST_INPUT, cancelCb, userData, title);
}

void* NyPurpleRequests::requestChoice(const char* title, int defaultValue, GCallback cancelCb, void* userData)
{
    return refuse(PURPLE_REQUEST_CHOICE, cancelCb, userData, title, defaultValue);
}

void* NyPurpleRequests::requestAction(const char* title, const char* primary, PurpleAccount* account, const char* who,
                                      PurpleConversation* conversation, void* userData, size_t actionCount,
                                      va_list actions)
{
    // Read again from the start when the question is refused.
    va_list labels;
    va_copy(labels, actions);
    void* handle = nullptr;
    bool taken = true;
    // --- Requests and notices ---
    if (NyPurpleApi::isLibraryText(title, "Create New Room")) {
        if (!api.isJoining(account, conversation)) {
            NyLog::instance()->trace("NyPurpleApi - room creation for a room not being joined left unanswered\n");
        } else {
            // A room that does not exist yet is made with its default configuration.
            for (size_t i = 0; i < actionCount && !handle; ++i) {
                const char* label = va_arg(actions, const char*);
                GCallback callback = va_arg(actions, GCallback);
                if (callback && NyPurpleApi::isLibraryText(label, "_Accept Defaults")) {
                    auto* pending = new PendingAnswer { PURPLE_REQUEST_ACTION, callback, userData, int(i) };
                    answerLater(pending);
                    handle = pending;
                }
            }
        }
    } else if (NyPurpleApi::isLibraryText(primary, "Accept chat invitation?")) {
        handle = askInvitation(account, who, userData, actionCount, actions);
        taken = handle != nullptr;
    } else if (NyPurpleApi::isLibraryText(title, "SSL Certificate Verification")) {
        for (size_t i = 0; i < actionCount && !handle; ++i) {
            const char* label = va_arg(actions, const char*);
            GCallback callback = va_arg(actions, GCallback);
            if (callback && NyPurpleApi::isLibraryText(label, "Reject")) {
                NyLog::instance()->trace("NyPurpleApi - requestAction: certificate declined\n");
                // Kept for the user, who may trust it: the attempt fails meanwhile.
                api.getCertificates().capture(userData);
                auto* pending = new PendingAnswer { PURPLE_REQUEST_ACTION, callback, userData, int(i) };
                answerLater(pending);
                handle = pending;
            }
        }
        if (!handle)
            NyLog::instance()->trace(
                "NyPurpleApi - requestAction: certificate question without a way to decline it\n");
    } else {
        taken = false;
    }
    // --- End of requests and notices ---
    if (!taken)
        handle = refuseAction(title, userData, actionCount, labels);
    va_end(labels);
    return handle;
}

void* NyPurpleRequests::refuseAction(const char* title, void* userData, size_t actionCount, va_list actions)
{
    for (size_t i = 0; i < actionCount; ++i) {
        const char* label = va_arg(actions, const char*);
        GCallback callback = va_arg(actions, GCallback);
        if (callback && isRefusal(label))
            return refuse(PURPLE_REQUEST_ACTION, callback, userData, title, int(i));
    }
    NyLog::instance()->trace("NyPurpleApi - requestAction %s without a way to decline it left unanswered\n",
                             title ? title : "");
    return nullptr;
}

void* NyPurpleRequests::requestField(const char* title, PurpleRequestFields* fields, GCallback okCb,
                                     GCallback cancelCb, PurpleAccount* account, void* userData)
{
    // An in-band registration is sent with the account's password and the
    // values libpurple put in the other fields, but only on the connection
    // the registration page opened to register: any other form, whatever
    // its title, may come from anyone and is refused.
    if (okCb && fields && isRegistrationForm(account)) {
        endRegistration(account);
        PurpleRequestField* field = purple_request_fields_get_field(fields, "password");
        if (field && account)
            purple_request_field_string_set_value(field, purple_account_get_password(account));
        // A server form leaves the user name to fill: the login's own.
        PurpleRequestField* user = purple_request_fields_get_field(fields, "username");
        const char* current = user ? purple_request_field_string_get_value(user) : nullptr;
        if (user && account && (!current || !*current)) {
            const QByteArray node = QString::fromUtf8(purple_account_get_username(account))
                                        .section(QLatin1Char('@'), 0, 0)
                                        .toUtf8();
            purple_request_field_string_set_value(user, node.constData());
        }
        auto* pending = new PendingAnswer { PURPLE_REQUEST_FIELDS, okCb, userData, 0 };
        pending->fields = fields;
        answerLater(pending);
        return pending;
    }
    auto* pending = static_cast<PendingAnswer*>(refuse(PURPLE_REQUEST_FIELDS, cancelCb, userData, title));
    // The user interface owns the form it was handed, refused or not.
    if (pending)
        pending->fields = fields;
    else if (fields)
        purple_request_fields_destroy(fields);
    return pending;
}

void* NyPurpleRequests::requestFile(const char* title, GCallback cancelCb, void* userData)
{
    // The program never asks the library to choose a file: such a question
    // comes of a file someone offers.
    return refuse(PURPLE_REQUEST_FILE, cancelCb, userData, title);
}

void* NyPurpleRequests::requestFolder(const char* title, GCallback cancelCb, void* userData)
{
    return refuse(PURPLE_REQUEST_FOLDER, cancelCb, userData, title);
}

void* NyPurpleRequests::refuse(PurpleRequestType type, GCallback callback, void* userData, const char* title,
                               int action)
{
    if (!callback) {
        NyLog::instance()->trace("NyPurpleApi - request %s without a way to decline it left unanswered\n",
                                 title ? title : "");
        return nullptr;
    }
    NyLog::instance()->trace("NyPurpleApi - request %s refused\n", title ? title : "");
    auto* pending = new PendingAnswer { type, callback, userData, action };
    answerLater(pending);
    return pending;
}

void NyPurpleRequests::closeRequest(void* uiHandle)
{
    auto* invitation = static_cast<PendingInvitation*>(uiHandle);
    if (invitations.removeOne(invitation)) {
        delete invitation;
        return;
    }
    auto* pending = static_cast<PendingAnswer*>(uiHandle);
    if (pendingAnswers.removeOne(pending)) {
        // The user interface owns the form it was handed.
        if (pending->fields)
            purple_request_fields_destroy(pending->fields);
        delete pending;
    }
}

void NyPurpleRequests::answerLater(PendingAnswer* pending)
{
    // Answering inside the request would free what libpurple still uses on
    // its way back from asking: the answer waits for the next loop pass.
    pendingAnswers.append(pending);
    QMetaObject::invokeMethod(&api, [this, pending] { answer(pending); }, Qt::QueuedConnection);
}

void NyPurpleRequests::answer(PendingAnswer* pending)
{
    // Closed by libpurple meanwhile (its connection went): nothing to answer.
    if (!pendingAnswers.contains(pending) || !api.isRunning())
        return;
    if (pending->type == PURPLE_REQUEST_ACTION)
        reinterpret_cast<PurpleRequestActionCb>(pending->callback)(pending->userData, pending->action);
    else if (pending->type == PURPLE_REQUEST_CHOICE)
        reinterpret_cast<PurpleRequestChoiceCb>(pending->callback)(pending->userData, pending->action);
    else if (pending->type == PURPLE_REQUEST_INPUT)
        reinterpret_cast<PurpleRequestInputCb>(pending->callback)(pending->userData, pending->text.constData());
    else if (pending->type == PURPLE_REQUEST_FIELDS)
        reinterpret_cast<PurpleRequestFieldsCb>(pending->callback)(pending->userData, pending->fields);
    else if (pending->type == PURPLE_REQUEST_FILE || pending->type == PURPLE_REQUEST_FOLDER)
        reinterpret_cast<PurpleRequestFileCb>(pending->callback)(pending->userData, nullptr);
    // The answer may have closed the request already; otherwise close it now.
    if (pendingAnswers.contains(pending))
        purple_request_close(pending->type, pending);
    if (pendingAnswers.removeOne(pending))
        delete pending;
}

void* NyPurpleRequests::askInvitation(PurpleAccount* account, const char* who, void* userData, size_t actionCount,
                                      va_list actions)
{
    // The room comes from the invitation signal that libpurple raised just
    // before asking; without it the question stays unanswered.
    const QString inviter = NyPurpleApi::fromLibrary(who);
    if (!account || account != invitedAccount || invitedRoom.isEmpty() || (!who || inviter != invitedBy))
        return nullptr;
    const uint id = api.accountIdOf(account);
    if (id == NyPurpleApi::NoAccountId)
        return nullptr;
    auto* invitation = new PendingInvitation { account, invitedRoom, userData, nullptr, 0, nullptr, 0 };
    invitedAccount = nullptr;
    invitedRoom.clear();
    invitedBy.clear();
    for (size_t i = 0; i < actionCount; ++i) {
        const char* label = va_arg(actions, const char*);
        GCallback callback = va_arg(actions, GCallback);
        if (NyPurpleApi::isLibraryText(label, "_Accept")) {
            invitation->acceptCallback = callback;
            invitation->acceptAction = int(i);
        } else {
            invitation->rejectCallback = callback;
            invitation->rejectAction = int(i);
        }
    }
    // A repeated invitation to the same room replaces the one still
    // waiting, and the oldest ones go beyond the limit: neither could be
    // answered any more, so the library is told no and frees them.
    const QVector<PendingInvitation*> waiting = invitations;
    for (PendingInvitation* earlier : waiting)
        if (earlier->account == account && earlier->room.compare(invitation->room, Qt::CaseInsensitive) == 0)
            declineInvitation(earlier);
    while (invitations.size() >= maxWaitingInvitations)
        declineInvitation(invitations.first());
    invitations.append(invitation);
    NyLog::instance()->trace("NyPurpleApi - invitation to a room for %u\n", id);
    Q_EMIT api.chatInvited(id, invitation->room, inviter);
    return invitation;
}

void NyPurpleRequests::confirmInvitation(PurpleAccount* account, const QString& room, bool accept)
{
    PendingInvitation* invitation = nullptr;
    for (PendingInvitation* pending : std::as_const(invitations))
        if (pending->account == account && pending->room.compare(room, Qt::CaseInsensitive) == 0)
            invitation = pending;
    if (!invitation)
        return;
    if (!accept) {
        declineInvitation(invitation);
        return;
    }
    if (NyPurpleAccount* record = api.findAccount(account))
        record->markJoining(invitation->room);
    if (invitation->acceptCallback)
        reinterpret_cast<PurpleRequestActionCb>(invitation->acceptCallback)(invitation->userData,
                                                                              invitation->acceptAction);
    if (invitations.contains(invitation))
        purple_request_close(PURPLE_REQUEST_ACTION, invitation);
    if (invitations.removeOne(invitation))
        delete invitation;
}

void NyPurpleRequests::declineInvitation(PendingInvitation* invitation)
{
    if (invitation->rejectCallback)
        reinterpret_cast<PurpleRequestActionCb>(invitation->rejectCallback)(invitation->userData,
                                                                              invitation->rejectAction);
    // The answer may have closed the request already; otherwise close it now.
    if (invitations.contains(invitation))
        purple_request_close(PURPLE_REQUEST_ACTION, invitation);
    if (invitations.removeOne(invitation))
        delete invitation;
}
