#pragma once

#include "NyTestAccount.h"

#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyDynamicInterface.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"

#include <QObject>
#include <QStringList>
#include <QVector>

// Shared pieces of the contact list tests: an account that writes down what
// the lists ask of it, listed contacts, and a recorder of the rows' hover
// requests (they carry a reference, which QSignalSpy cannot keep).
namespace NyContactListTest {

// The account's operations the rows and menus call, written down in order
// ("open bob@localhost select", "block bob@localhost", ...). Removal really
// removes: the contact goes as it does for a real account.
class RecordingAccount : public NyTestAccount
{
public:
    explicit RecordingAccount(NyMasterUser* identity = nullptr)
        : NyTestAccount(identity)
    {
    }

    void OpenConversation(QString login, bool select) override
    {
        calls.append(QStringLiteral("open ") + login + (select ? QStringLiteral(" select") : QString()));
    }
    void BlockContact(QString login) override { calls.append(QStringLiteral("block ") + login); }
    void RegisterContact(QString login) override
    {
        calls.append(QStringLiteral("add ") + login);
        NyTestAccount::RegisterContact(login);
    }
    void UnregisterContact(NyContactUser& contact) override
    {
        calls.append(QStringLiteral("delete ") + contact.getLogin());
        NyTestAccount::UnregisterContact(contact);
    }

    QStringList calls;
};

// An active, listed contact of the account with its nick and status; the
// login is the lower-case nick at localhost unless given.
inline NyContactUser* listedContact(NyServiceInterpreter* account, const QString& nick, Status status,
                                    const QString& login = QString())
{
    NyContactUser* contact =
        account->addContact(login.isEmpty() ? nick.toLower() + QStringLiteral("@localhost") : login);
    contact->setNick(nick);
    contact->setStatus(status);
    contact->setInList(true);
    return contact;
}

// The nicks of a list's rows, in row order.
inline QStringList rowNicks(const NyContactModel& model)
{
    QStringList nicks;
    for (NyContactItem* row : model.contactItems())
        nicks.append(row->getContact() ? row->getContact()->getNick() : QString());
    return nicks;
}

// The hover requests of rows, as "show", "hide" and "instant".
class HoverRecorder : public QObject
{
public:
    void watch(NyContactItem* row)
    {
        connect(row, &NyContactItem::updateDynamicWidget, this, [this](QObject&, dynamicInterfaceOption option) {
            static const char* const names[] = { "show", "hide", "instant" };
            requests.append(QString::fromLatin1(names[int(option)]));
        });
    }
    QStringList requests;
};

}
