#include "services/NyAccountNotices.h"

#include "app/NyClientController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyCertificateQuestion.h"
#include "services/NyChatInvitation.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"

namespace {

// The login that a confirm event asks about: its text up to the first space.
QString loginOfRequest(const NyConfirmEvent& event)
{
    const QString& text = event.description.html();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

// An event of the account, kept on Home, in the words of the language now
// and again in those of each language switched to.
void addWordedEvent(const NyServiceInterpreter& account, const NyEventManager::ToastOptions::WordingSource& wording)
{
    NyEventManager::instance()->AddWordedEvent(wording, account.getIcon(), account.getIdentity());
}

}

NyAccountNotices::NyAccountNotices(NyServiceInterpreter& owner)
    : account(owner)
{
}

void NyAccountNotices::connectionRefused(const std::function<QString()>& notice)
{
    addWordedEvent(account, [notice] {
        return NyEventWidget::Wording { NyServiceInterpreter::tr("Connection refused"),
                                        NyHtmlSanitizer::escape(notice()) };
    });
}

void NyAccountNotices::connectionFailed(bool wasConnected, const QString& reason)
{
    // The reason is the library's text, the login the user's: both plain.
    const QString who = account.getLogin();
    const auto wording = [wasConnected, who, reason] {
        const QString text = wasConnected ? NyServiceInterpreter::tr("The account %1 lost its connection: %2")
                                          : NyServiceInterpreter::tr("The account %1 could not connect: %2");
        return NyEventWidget::Wording { NyServiceInterpreter::tr("Connection failed"),
                                        NyHtmlSanitizer::escape(text.arg(who, reason)) };
    };
    addWordedEvent(account, wording);
}

void NyAccountNotices::askTrust(const QString& server, const QString& fingerprint, const QDateTime& validFrom,
                                const QDateTime& validTo)
{
    auto* question = new NyCertificateQuestion(&account, server, fingerprint);
    // The toast only tells which server asks and where the answer is given:
    // the record on the Home page holds the whole fingerprint.
    const auto wording = [server] {
        return NyEventWidget::Wording { NyCertificateQuestion::tr("Untrusted server"),
                                        NyCertificateQuestion::announce(server) };
    };
    NyEventManager::ToastOptions options;
    options.wording = wording;
    options.recordWording = [server, fingerprint, validFrom, validTo] {
        return NyEventWidget::Wording { NyCertificateQuestion::tr("Untrusted server"),
                                        NyCertificateQuestion::describe(server, fingerprint, validFrom, validTo),
                                        NyCertificateQuestion::tr("Trust") };
    };
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget&) { onGoBackHome(); };
    NyEventManager::instance()->AddWordedConfirm(question, QStringLiteral("1onTrust(NyConfirmEvent&)"),
                                                 QStringLiteral("1onRefuse(NyConfirmEvent&)"), account.getIcon(),
                                                 account.getIdentity(), options);
}

void NyAccountNotices::certificateRefused(const QString& server)
{
    const QString login = account.getLogin();
    addWordedEvent(account, [server, login] {
        return NyEventWidget::Wording {
            NyServiceInterpreter::tr("Untrusted server"),
            NyHtmlSanitizer::escape(
                NyServiceInterpreter::tr(
                    "The certificate of the server %1 is not trusted: the account %2 was not connected.")
                    .arg(server, login))
        };
    });
}

void NyAccountNotices::contactDeleted(NyContactUser& contact)
{
    // The name is the contact's or its server's choice: shown as it is
    // written, never as a link or styled text inside the program's notice.
    const QString name = NyRemoteText::isolate(contact.getNick());
    NyEventManager::instance()->AddWordedEvent(
        [name] {
            return NyEventWidget::Wording { NyServiceInterpreter::tr("User deleted"),
                                            NyHtmlSanitizer::escape(name + NyServiceInterpreter::tr(" deleted.")) };
        },
        contact.getPicture(), account.getIdentity(), true);
}

void NyAccountNotices::contactOnline(NyContactUser& contact)
{
    const QString login = contact.getLogin();
    if (NyEventManager::instance()->HasEvent(login))
        return;
    NyEventManager::ToastOptions options;
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget& toast) { onStartConversation(toast); };
    NyEventManager::instance()->AddEvent(NyHtmlSanitizer::escape(NyServiceInterpreter::tr("I'm Connected...")),
                                         contact.getPicture(),
                                         account.getIdentity(), login, false, false, options);
}

void NyAccountNotices::askAccountAdd(const QString& login)
{
    NyMasterUser* identity = account.getIdentity();
    // The login leads the question in every language, as the answer reads
    // it back.
    NyEventManager::ToastOptions options;
    options.wording = [login] {
        return NyEventWidget::Wording {
            NyServiceInterpreter::tr("New contact"),
            NyHtmlSanitizer::escape(login + NyServiceInterpreter::tr(" wants to be your friend"))
        };
    };
    // The same request still waiting for its answer is not asked twice.
    if (NyEventManager::instance()->FindConfirm(options.wording().text, identity))
        return;
    options.clickReceiver = this;
    options.onClick = [this](NyEventWidget&) { onGoBackHome(); };
    NyEventManager::instance()->AddWordedConfirm(this, QStringLiteral("1onConfirmAccountAdd(NyConfirmEvent &)"),
                                                 QStringLiteral("1onCancelAccountAdd(NyConfirmEvent &)"),
                                                 identity ? identity->getPicture() : QString(), identity, options);
}

void NyAccountNotices::askChatInvite(const QString& room, const QString& inviter)
{
    NyMasterUser* identity = account.getIdentity();
    // The names come from another user: shown as they are written, and
    // neither may turn the sentence around.
    const QString from = NyRemoteText::isolate(NyRemoteText::cut(inviter, NyRemoteText::nameLength));
    const QString to = NyRemoteText::isolate(room);
    NyEventManager::ToastOptions options;
    options.wording = [from, to] {
        return NyEventWidget::Wording { NyChatInvitation::tr("Chat room invitation"),
                                        NyHtmlSanitizer::escape(
                                            NyChatInvitation::tr("%1 invites you to the chat room %2").arg(from, to)) };
    };
    // The same invitation still waiting for its answer is not asked twice.
    if (NyEventManager::instance()->FindConfirm(options.wording().text, identity))
        return;
    auto* invitation = new NyChatInvitation(&account, room);
    NyEventManager::instance()->AddWordedConfirm(invitation, QStringLiteral("1onConfirmInvitation(NyConfirmEvent&)"),
                                                 QStringLiteral("1onCancelInvitation(NyConfirmEvent&)"),
                                                 identity ? identity->getPicture() : QString(), identity, options);
}

void NyAccountNotices::roomRefused(const QString& room, const QString& reason)
{
    // The room's name and the reason are other people's words: plain text,
    // and neither may turn the sentence around.
    const auto wording = [room, reason] {
        return NyEventWidget::Wording { NyServiceInterpreter::tr("Chat room refused"),
                                        NyHtmlSanitizer::escape(refusal(room, reason)) };
    };
    addWordedEvent(account, wording);
}

void NyAccountNotices::roomsClosed(const QStringList& rooms, const std::function<QString()>& why)
{
    // The rooms' names are other people's words: plain text, and none may
    // turn the sentence around.
    const auto wording = [rooms, why] {
        QStringList names;
        for (const QString& room : rooms)
            names.append(NyRemoteText::isolate(room));
        const bool one = rooms.size() == 1;
        const QString text = one ? NyServiceInterpreter::tr("The chat room %1 was closed. %2")
                                 : NyServiceInterpreter::tr("The chat rooms %1 were closed. %2");
        return NyEventWidget::Wording {
            one ? NyServiceInterpreter::tr("Chat room closed") : NyServiceInterpreter::tr("Chat rooms closed"),
            NyHtmlSanitizer::escape(text.arg(names.join(QStringLiteral(", ")), why()))
        };
    };
    addWordedEvent(account, wording);
}

QString NyAccountNotices::refusal(const QString& room, const QString& reason)
{
    const QString name = NyRemoteText::isolate(room);
    if (reason.isEmpty())
        return NyServiceInterpreter::tr("The chat room %1 refused to let you in.").arg(name);
    return NyServiceInterpreter::tr("The chat room %1 refused to let you in: %2")
        .arg(name, NyRemoteText::isolate(reason));
}

void NyAccountNotices::onConfirmAccountAdd(NyConfirmEvent& event)
{
    NyLog::instance()->trace("NyServiceInterpreter - onConfirmAccountAdd\n");
    const QString login = loginOfRequest(event);
    if (!login.isEmpty())
        account.ConfirmContact(login, true);
}

void NyAccountNotices::onCancelAccountAdd(NyConfirmEvent& event)
{
    NyLog::instance()->trace("NyServiceInterpreter - onCancelAccountAdd\n");
    const QString login = loginOfRequest(event);
    if (!login.isEmpty())
        account.ConfirmContact(login, false);
}

void NyAccountNotices::onStartConversation(NyEventWidget& toast)
{
    NyLog::instance()->trace("NyServiceInterpreter - onStartConversation\n");
    const QString login = toast.getTitle();
    account.OpenConversation(login, true);
    Q_EMIT NyServiceController::instance()->conversationSelected(account, login);
}

void NyAccountNotices::onGoBackHome()
{
    NyLog::instance()->trace("NyServiceInterpreter - onGoBackHome\n");
    if (!NyClientController::exists())
        return;
    if (NyClientView* view = NyClientController::instance()->getClientView()) {
        view->showHome();
        view->Restore();
    }
}
