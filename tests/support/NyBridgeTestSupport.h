#pragma once

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneManager.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <memory>


// Helpers of the tests that run the library thread.
namespace NyBridgeTest {

// An account that only records what its protocol manager hands it.
class RecordingAccount : public NyServiceInterpreter
{
public:
    RecordingAccount(NyServiceManager* manager, const QString& login, const QString& password)
        : NyServiceInterpreter(manager, nullptr)
    {
        setLogin(login);
        setPassword(password);
    }

    QString ServiceType() override { return QStringLiteral("recording"); }

    void OnAccountConnected(QString text) override { note(QStringLiteral("connected(%1)").arg(text)); }
    void OnAccountDisconnected() override { note(QStringLiteral("disconnected")); }
    void OnAccountAdd(QString login, QString message) override
    {
        note(QStringLiteral("add(%1,%2)").arg(login, message));
    }
    void OnAccountNotify(serviceNotify notify, QString text) override
    {
        note(QStringLiteral("notify(%1,%2)").arg(int(notify)).arg(text));
    }
    void OnAccountAddChat(QString server, QString room, QString description, uint users) override
    {
        note(QStringLiteral("addChat(%1,%2,%3,%4)").arg(server, room, description).arg(users));
    }
    void OnAccountChatNoAnswer(QString server) override { note(QStringLiteral("noAnswer(%1)").arg(server)); }
    void OnAccountChatListed(QString server) override { note(QStringLiteral("listed(%1)").arg(server)); }
    void OnContactAdd(contactType type, QString login, QString alias, Status status, QString statusText,
                      QString picture, bool blocked) override
    {
        note(QStringLiteral("contactAdd(%1,%2,%3,%4,%5,%6,%7)")
                 .arg(int(type))
                 .arg(login, alias)
                 .arg(int(status))
                 .arg(statusText, picture)
                 .arg(blocked));
    }
    void OnConversationOpen(QString name, convType type) override
    {
        note(QStringLiteral("conversationOpen(%1,%2)").arg(name).arg(int(type)));
    }
    void OnConversationClose(QString name, convType type) override
    {
        note(QStringLiteral("conversationClose(%1,%2)").arg(name).arg(int(type)));
    }
    void OnConversationWrite(QString name, QString sender, QString message, convType type,
                             convMessageType messageType) override
    {
        note(QStringLiteral("conversationWrite(%1,%2,%3,%4,%5)")
                 .arg(name, sender, message)
                 .arg(int(type))
                 .arg(int(messageType)));
    }
    void OnConversationTyping(QString name, bool typing) override
    {
        note(QStringLiteral("typing(%1,%2)").arg(name).arg(typing));
    }
    void OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored) override
    {
        note(QStringLiteral("chatUpdateUser(%1,%2,%3,%4)").arg(room, nick, alias).arg(ignored));
    }
    void OnChatRemoveUser(QString room, QString nick) override
    {
        note(QStringLiteral("chatRemoveUser(%1,%2)").arg(room, nick));
    }

    bool hasEventStartingWith(const QString& prefix) const
    {
        for (const QString& event : events)
            if (event.startsWith(prefix))
                return true;
        return false;
    }

    // Whether the library told the account of every nick in the room.
    bool toldOfMembers(const QString& room, const QStringList& nicks) const
    {
        for (const QString& nick : nicks)
            if (!hasEventStartingWith(QStringLiteral("chatUpdateUser(%1,%2,").arg(room, nick)))
                return false;
        return true;
    }

    // Every call, in arrival order, and whether each came in the GUI thread.
    QStringList events;
    bool allInGuiThread = true;

private:
    void note(const QString& event)
    {
        if (QThread::currentThread() != thread())
            allInGuiThread = false;
        events.append(event);
    }
};

// The meta types the start sequence registers before any result of the
// library can arrive (the account registry's own come with its Create).
inline void registerMetaTypes()
{
        qRegisterMetaType<Status>("Status");
        qRegisterMetaType<contactType>("contactType");
        qRegisterMetaType<QVector<QString>>("QVector<QString>");
        qRegisterMetaType<QVector<QString>>("const QVector<QString>");
        qRegisterMetaType<convType>("convType");
        qRegisterMetaType<convMessageType>("convMessageType");
}

// What the program's start makes before any account: the meta types, the
// account registry and the library thread.
inline void startLibrary()
{
    registerMetaTypes();
    NyServiceController::instance()->Create();
    NyApiController::instance()->startThread();
}

// The end of a run of startLibrary: the accounts, if any (each a unique_ptr,
// null or not), leave their manager, the library thread and the account
// registry stop, and the accounts go.
template <typename... Accounts>
void stopLibrary(Accounts&... accounts)
{
    // Unused where no account is given.
    [[maybe_unused]] const auto leave = [](RecordingAccount* account) {
        if (account)
            OrvaneManager::instance()->RemoveService(*account);
    };
    (leave(accounts.get()), ...);
    NyApiController::kill();
    NyServiceController::kill();
    (accounts.reset(), ...);
}

// Every file below the folder whose bytes contain the text.
inline QStringList filesContaining(const QString& folder, const QByteArray& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found.append(file.fileName());
    }
    return found;
}

// Runs function(api) in the library thread and returns once it has run there.
template <typename Function>
void inLibrary(Function function)
{
    auto* api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
    QMetaObject::invokeMethod(api, [api, function] { function(api); }, Qt::BlockingQueuedConnection);
}

// Points a library account at the fixture's server: plain connection on
// loopback with clear-text authentication, never a DNS lookup.
inline void useFixtureServer(uint id, int port)
{
    inLibrary([id, port](NyPurpleApi* api) {
        PurpleAccount* account = api->libraryAccountOf(id);
        if (!account)
            return;
        purple_account_set_string(account, "connect_server", "127.0.0.1");
        purple_account_set_int(account, "port", port);
        purple_account_set_string(account, "connection_security", "opportunistic_tls");
        purple_account_set_bool(account, "auth_plain_in_clear", TRUE);
    });
}

// A recording account of the login, added to the registry and pointed at
// the fixture's server on the port.
inline std::unique_ptr<RecordingAccount> fixtureAccount(const QString& login, const QString& password, int port)
{
    auto account = std::make_unique<RecordingAccount>(OrvaneManager::instance(), login, password);
    OrvaneManager::instance()->AddService(*account);
    useFixtureServer(account->getAccountId(), port);
    return account;
}

// Points the library account of a login at the fixture's server before the
// program makes it: libpurple hands back the account it knows for a login,
// so a profile made through the pages connects to the fixture as it is.
// The account asks for the given connection security ("opportunistic_tls"
// also lets it log in in the clear, as the fixture's plain port needs), or
// keeps the library's own with nullptr. Either way no name is looked up.
inline void presetFixtureServer(const QString& login, int port, const char* security = "opportunistic_tls")
{
    const QByteArray name = login.toLower().toUtf8();
    const QByteArray wanted = security ? QByteArray(security) : QByteArray();
    inLibrary([name, port, wanted](NyPurpleApi*) {
        gchar* normal = g_utf8_normalize(name.constData(), -1, G_NORMALIZE_DEFAULT);
        PurpleAccount* account = purple_account_new(normal ? normal : name.constData(), "prpl-jabber");
        g_free(normal);
        if (!account)
            return;
        if (!g_list_find(purple_accounts_get_all(), account))
            purple_accounts_add(account);
        purple_account_set_string(account, "connect_server", "127.0.0.1");
        purple_account_set_int(account, "port", port);
        if (!wanted.isEmpty())
            purple_account_set_string(account, "connection_security", wanted.constData());
        if (wanted == "opportunistic_tls")
            purple_account_set_bool(account, "auth_plain_in_clear", TRUE);
    });
}

}
