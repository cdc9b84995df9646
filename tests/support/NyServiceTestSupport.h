#pragma once

#include "NyTestSupport.h"
#include "bridge/NyApiController.h"
#include "conversations/NyConversationController.h"
#include "app/NyClientController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"

#include <QDir>
#include <QObject>
#include <QVector>

namespace NyServiceTest {

// Accounts exist only with their protocol's manager, which needs the
// library thread: tests that make accounts start it first.
inline void startAccounts()
{
    NyApiController::instance()->startThread();
    NyServiceController::instance()->Create();
}

// The controllers that the accounts' contacts, conversations and rooms
// reach, made in the order the program makes them: the conversation and
// room controllers follow the account registry's signals from then on.
inline void startViews()
{
    NyContactController::instance()->Creating();
    NyConversationController::instance()->create();
    NyChatController::instance()->Creating();
}

// The accounts and the controllers they reach.
inline void startAccountsAndViews()
{
    startAccounts();
    startViews();
}

// The controllers startViews() made and the account registry, gone in the
// reverse order, with the deletions pending before and after carried out.
inline void stopViews()
{
    NyTest::flushDeletes();
    NyChatController::kill();
    NyConversationController::kill();
    NyContactController::kill();
    NyServiceController::kill();
    NyTest::flushDeletes();
}

inline void stopAccounts()
{
    NyApiController::kill();
    NyServiceController::kill();
}

// An empty profile folder, as on a first start.
inline void emptyUsersFolder()
{
    QDir(QStringLiteral("nyData/nyUsers")).removeRecursively();
    QDir().mkpath(QStringLiteral("nyData/nyUsers"));
}

// Adds a profile to the client controller's list as the creation pages
// leave a new one: saved, with its main identity holding one enabled XMPP
// account, and writes the list. The accounts' manager must run.
inline void addProfileWithAccount(const QString& name, const QString& nick, const QString& accountLogin,
                                  const QString& password)
{
    NyClientController* client = NyClientController::instance();
    NyGlobalUser* profile = client->addGlobalUser();
    profile->loaded = true;
    profile->login = name;
    profile->mainMasterUser->saved = true;
    profile->mainMasterUser->setNick(nick);
    NyServiceInterpreter* account = profile->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
    account->setLogin(accountLogin);
    account->setPassword(password);
    account->setEnabled(true);
    account->setCreated(true);
    client->saveGlobalUserList();
}

// The accounts one signal of the registry carried, in order. The signals
// carry a reference, which QSignalSpy cannot keep.
class AccountSignals : public QObject
{
public:
    template <typename Signal>
    explicit AccountSignals(Signal signal)
    {
        connect(NyServiceController::instance(), signal, this,
                [this](NyServiceInterpreter& account) { accounts.append(&account); });
    }

    int count() const { return int(accounts.size()); }

    QVector<NyServiceInterpreter*> accounts;
};

}
