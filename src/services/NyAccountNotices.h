#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class NyConfirmEvent;
class NyContactUser;
class NyEventWidget;
class NyServiceInterpreter;

// What one account tells and asks its user through toasts and the event
// records of the Home page: connections refused or failed, servers not
// trusted, contacts coming online or removed, other users' requests to add
// the account and invitations to rooms. The user's answers go back to the
// account.
class NyAccountNotices : public QObject
{
    Q_OBJECT
public:
    explicit NyAccountNotices(NyServiceInterpreter& account);

    // The account did not connect, for the reason that notice words in the
    // language now.
    void connectionRefused(const std::function<QString()>& notice);
    // The attempt or the established connection failed with the library's
    // reason.
    void connectionFailed(bool wasConnected, const QString& reason);
    // The user is asked whether to trust the server's certificate.
    void askTrust(const QString& server, const QString& fingerprint, const QDateTime& validFrom,
                  const QDateTime& validTo);
    void certificateRefused(const QString& server);
    void contactDeleted(NyContactUser& contact);
    // The contact came online; one toast per contact at a time.
    void contactOnline(NyContactUser& contact);
    // Another user asks to add the account; the same question still waiting
    // is not asked twice.
    void askAccountAdd(const QString& login);
    // Another user invites the account to a room.
    void askChatInvite(const QString& room, const QString& inviter);
    // The server would not let the account into the room, for that reason
    // (empty when it gave none).
    void roomRefused(const QString& room, const QString& reason);
    // The words of that refusal, as the room or its event shows them.
    static QString refusal(const QString& room, const QString& reason);
    // The rooms were closed, for the reason that why words in the language
    // now.
    void roomsClosed(const QStringList& rooms, const std::function<QString()>& why);

public Q_SLOTS:
    void onConfirmAccountAdd(NyConfirmEvent& event);
    void onCancelAccountAdd(NyConfirmEvent& event);
    void onStartConversation(NyEventWidget& toast);
    void onGoBackHome();

private:
    NyServiceInterpreter& account;
};
