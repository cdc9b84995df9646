#pragma once

#include "bridge/NyPurpleAccounts.h"
#include "bridge/NyPurpleBuddies.h"
#include "bridge/NyPurpleCertificates.h"
#include "bridge/NyPurpleConversations.h"
#include "bridge/NyPurpleDiscovery.h"
#include "bridge/NyPurpleLeftRooms.h"
#include "bridge/NyPurpleRequests.h"
#include "bridge/NyPurpleRoomLists.h"
#include "bridge/NyPurpleRoomMembers.h"
#include "bridge/NyPurpleStanzaFilter.h"
#include "core/NyTypes.h"
#include "core/NyServiceApi.h"

#include <QMutex>
#include <QString>
#include <QTimer>
#include <QVector>

#include <account.h>
#include <blist.h>
#include <connection.h>
#include <conversation.h>
#include <notify.h>
#include <request.h>
#include <roomlist.h>
#include <status.h>

#include <cstdarg>

class NyPurpleAccount;
struct NyPurpleChatUser;
struct NyPurpleConversation;
struct NyPurpleInfoRequest;

// The program's only binding to libpurple. It lives in the library thread:
// its slots receive the protocol managers' queued requests, libpurple's
// user-interface callbacks reach it through the thread singleton, and its
// signals carry the library's events back to the GUI thread keyed by
// account id. Its accounts, its buddy list and its conversations are handled
// by private helpers (NyPurpleAccounts, NyPurpleBuddies,
// NyPurpleConversations); its room-list queue, its answers to libpurple's questions, its
// room members and the conference services found at log-in live in private
// helpers (NyPurpleRoomLists, NyPurpleRequests, NyPurpleRoomMembers,
// NyPurpleDiscovery), its callback tables in NyPurpleCallbacks, its look at
// what the XMPP plug-in receives in NyPurpleStanzaFilter.
class NyPurpleApi : public NyServiceApi
{
    Q_OBJECT
public:
    // The id carried by a result whose library account has no record: no
    // manager holds it, so the result is dropped on the GUI side.
    static constexpr uint NoAccountId = uint(-1);
    // Passed to libpurple as the user interface's id.
    static const char* const uiId;
    // The name and version the library gives others for the program
    // (service discovery, software version questions).
    static const char* const clientName;
    static const char* const clientVersion;
    static const char* const userFolder;
    static const char* const pluginFolder;

    NyPurpleApi();
    ~NyPurpleApi() override;

    void init() override;
    void InitPurpleApi();
    bool isRunning();
    void setRunning(bool value);

    NyPurpleAccount* findAccountById(uint id) const;
    PurpleAccount* libraryAccountOf(uint id) const;
    // What the XMPP plug-in was let learn of other people's capabilities;
    // read in the library thread.
    const NyPurpleCapabilityBudget& capabilityBudget() const { return stanzaFilter.capabilityBudget(); }
    // The joins of rooms that wait for the XMPP plug-in to let a room the
    // account just left go; read in the library thread.
    const NyPurpleLeftRooms& leftRooms() const { return rejoins; }
    NyPurpleLeftRooms& leftRooms() { return rejoins; }
    NyPurpleAccount* findAccount(PurpleAccount* account) const;
    uint accountIdOf(PurpleAccount* account) const;
    void emitAccountNotify(uint id, serviceNotify notify, const QString& text);
    const QVector<NyPurpleAccount*>& getAccounts() const { return accounts; }
    NyPurpleConversation* findConversation(PurpleConversation* conversation) const;
    // The account's conversation or room of that name, whatever its kind.
    static PurpleConversation* findNamedConversation(PurpleAccount* account, const QString& name);
    const QVector<NyPurpleConversation*>& getConversations() const { return conversations; }

    // Values of convType and convMessageType for a libpurple conversation
    // and message, and a conversation's partner without resource.
    static convType convTypeOf(PurpleConversation* conversation);
    static convMessageType messageTypeFromFlags(PurpleMessageFlags flags);
    static QString stripResource(PurpleConversation* conversation);
    // Logins cross to libpurple lower-cased, as UTF-8, in one normal form;
    // conversation names as UTF-8 in the normal form given, case kept.
    static QByteArray normalizedName(const QString& login);
    static QByteArray conversationName(const QString& name, GNormalizeMode mode);
    // A text of the library as UTF-8, empty for none.
    static QString fromLibrary(const char* text);
    // Whether the library's text is that English one, or its translation in
    // the language the library runs in.
    static bool isLibraryText(const char* text, const char* english);
    // Runs the library's messages in that language ("en", "fr"), with the
    // translations installed with it; called in the library thread.
    static void useLanguage(const QByteArray& code);
    // The certificates the library could not verify, kept for the user.
    NyPurpleCertificates& getCertificates() { return certificates; }
    // Invitations to rooms waiting for the user's answer.
    int waitingInvitations() const { return requests.waitingInvitations(); }


    // The api object that the plain libpurple callbacks work for, or null
    // when the library thread has none.
    static NyPurpleApi* current();
    // libpurple's state files, removed at every start and at quit so that
    // the program's own files are the only state kept between runs.
    static void deleteStateFiles();

    // The 500 ms GLib timeout.
    static gboolean onTick(gpointer data);
    // Reaps the child processes the library started from its thread that
    // have ended (its own name resolvers, should it ever use them again:
    // NyPurpleResolver answers its look-ups): the library kills them but
    // never waits for them. Gives those still running up to waitMs to end.
    void reapChildren(int waitMs);
    void picture();

    // --- Chat rooms ---
    // Room names of this many characters or more are never joined.
    static constexpr int roomNameLimit = 1024;
    // A member's details are asked again after this many ticks (30 s).
    static constexpr int chatUserTicks = 60;
    // Where the copies of members' pictures are written; the folder is
    // emptied when the first one comes, and kept within its limits.
    static const char* const photoFolder;
    NyPurpleChatUser* addChatUser(NyPurpleConversation* record, const QString& name, bool ignored);
    void removeChatUser(NyPurpleConversation* record, const QString& name);
    void renameChatUser(NyPurpleConversation* record, const QString& oldName, const QString& newName);
    void deleteChatUser(NyPurpleChatUser* user);
    // Deletes a conversation record with its members and their pictures.
    void deleteConversation(NyPurpleConversation* record);
    static NyPurpleChatUser* findUser(NyPurpleConversation* record, const QString& name);
    NyPurpleChatUser* findChatUser(const QString& who, PurpleConnection* gc) const;
    void tickChatUser(NyPurpleChatUser* user);
    // Puts a member's details request at the end of the queue, once.
    void queueInfoRequest(NyPurpleInfoRequest* request);
    void updateChatUserInfo();
    const QVector<NyPurpleInfoRequest*>& getInfoRequests() const { return members.getInfoRequests(); }
    // What a member's details text says: its status word, its message and
    // the picture it shows (copied when its size changed).
    static Status notify_getStatus(const QString& text);
    static QString notify_getStatusString(const QString& text);
    void notify_getPhotoPath(NyPurpleChatUser* user, const QString& text);
    // The worker that makes the members' picture copies.
    NyPictureShrinker& memberPhotos() { return members.photos(); }
    // True when a room's creation question may be answered: the account is
    // joining a room it asked for, not yet entered.
    bool isJoining(PurpleAccount* account, PurpleConversation* conversation) const;
    // The longest subject passed on: a room's subject is anybody's text.
    static constexpr int topicLimit = 4096;
    // --- End of chat rooms ---

    // Core table.
    static void initPreference();
    static void keepPresenceOwn();
    static void initPurple();
    static void endPurple();
    static GHashTable* uiInfo();
    // Account table.
    static void accountAdded(PurpleAccount* account, const char* remoteUser, const char* id, const char* alias,
                             const char* message);
    // Connection table.
    static void ConnectionProgress(PurpleConnection* gc, const char* text, size_t step, size_t stepCount);
    static void connectionNotice(PurpleConnection* gc, const char* text);
    // Notify table.
    static void* notifyMessage(PurpleNotifyMsgType type, const char* title, const char* primary, const char* secondary);
    static void* notifyUserInfo(PurpleConnection* gc, const char* who, PurpleNotifyUserInfo* userInfo);
    // Request table.
    static void* requestInput(const char* title, const char* primary, const char* secondary, const char* defaultValue,
                              gboolean multiline, gboolean masked, gchar* hint, const char* okText, GCallback okCb,
                              const char* cancelText, GCallback cancelCb, PurpleAccount* account, const char* who,
                              PurpleConversation* conversation, void* userData);
    static void* requestChoice(const char* title, const char* primary, const char* secondary, int defaultValue,
                               const char* okText, GCallback okCb, const char* cancelText, GCallback cancelCb,
                               PurpleAccount* account, const char* who, PurpleConversation* conversation,
                               void* userData, va_list choices);
    static void* requestAction(const char* title, const char* primary, const char* secondary, int defaultAction,
                               PurpleAccount* account, const char* who, PurpleConversation* conversation,
                               void* userData, size_t actionCount, va_list actions);
    static void closeRequest(PurpleRequestType type, void* uiHandle);
    static void* requestField(const char* title, const char* primary, const char* secondary,
                              PurpleRequestFields* fields, const char* okText, GCallback okCb, const char* cancelText,
                              GCallback cancelCb, PurpleAccount* account, const char* who,
                              PurpleConversation* conversation, void* userData);
    static void* requestFile(const char* title, const char* fileName, gboolean saving, GCallback okCb,
                             GCallback cancelCb, PurpleAccount* account, const char* who,
                             PurpleConversation* conversation, void* userData);
    static void* requestFolder(const char* title, const char* folderName, GCallback okCb, GCallback cancelCb,
                               PurpleAccount* account, const char* who, PurpleConversation* conversation,
                               void* userData);
    // Room-list table.
    static void roomlistAddRoom(PurpleRoomlist* list, PurpleRoomlistRoom* room);
    static void roomlistInProgress(PurpleRoomlist* list, gboolean inProgress);
    static void roomlistDestroy(PurpleRoomlist* list);

    // --- Room lists ---
    // A silent list is cancelled on the tick after this many quiet ones.
    static constexpr int roomListTicks = 20;
    // The user count and the description in a room's visible text:
    // "Lobby (3)" gives 3 and "Lobby", "Chat (2/10)" 2 and "Chat"; a text
    // without a count ("Main hall") gives -1 and itself.
    static int roomUserCount(const QString& text);
    static QString roomDescription(const QString& text);
    // The room-list step of the tick for one account.
    void roomListTick(NyPurpleAccount* record);
    void startRoomList(NyPurpleAccount* record);
    void startNextRoomList(NyPurpleAccount* record);
    void Abort_currentServer(NyPurpleAccount* record);
    // The conference server to name to libpurple for the account's list,
    // or an empty text when it has none waiting.
    QString answerConferenceServer(PurpleAccount* account);
    // --- End of room lists ---

    // The requests of NyServiceApi (slots there), each handed to the helper
    // of its kind.
    void onAddXmpp(uint id, QString login, QString password) override;
    void onAddMsn(uint id, QString login, QString password) override;
    void onDeleteAccount(uint id) override;
    void onConnectAccount(uint id) override;
    void onDisconnectAccount(uint id) override;
    void onRegisterAccount(uint id) override;
    void onUnregisterAccount(uint id) override;
    void onUpdateAccount(uint id, QString nick, Status status, QString statusText, QString picturePath) override;
    void onUpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked) override;
    void onRefreshChat(uint id, QString server) override;
    void onRegisterContact(uint id, QString contact) override;
    void onUnregisterContact(uint id, QString contact) override;
    void onConfirmContact(uint id, QString login, bool accept) override;
    void onBlockContact(uint id, QString contact) override;
    void onConversationOpen(uint id, QString name) override;
    void onConversationWrite(uint id, QString name, QString ownLogin, QString message) override;
    void onChatOpen(uint id, QString room, QString password) override;
    void onChatInvite(uint id, QString room, const QVector<QString> users) override;
    void onConfirmChat(uint id, QString room, bool accept) override;
    void onConversationClose(uint id, QString name) override;
    void onTrustCertificate(uint id, QString server, QString fingerprint) override;

public Q_SLOTS:
    void onQuitLoop();

private:
    // The helpers work on the records and the library's state held here.
    friend class NyPurpleAccounts;
    friend class NyPurpleBuddies;
    friend class NyPurpleConversations;

    void EmitAccountDisconnected(uint id);

    QVector<NyPurpleAccount*> accounts;
    QVector<PurpleAccount*> unregisterQueue;
    QVector<NyPurpleConversation*> conversations;
    int signalHandle = 0;
    QTimer idleTimer;
    NyPurpleCertificates certificates;
    NyPurpleRoomLists roomLists { *this };
    NyPurpleRequests requests { *this };
    NyPurpleRoomMembers members { *this };
    NyPurpleDiscovery discovery { *this };
    NyPurpleStanzaFilter stanzaFilter;
    NyPurpleLeftRooms rejoins;
    NyPurpleAccounts accountCalls { *this };
    NyPurpleBuddies buddyCalls { *this };
    NyPurpleConversations conversationCalls { *this };
    guint tickSource = 0;
    // The library thread's own id: its children are the library's.
    long libraryThread = 0;
    bool running = false;
    QMutex runningMutex;
};
