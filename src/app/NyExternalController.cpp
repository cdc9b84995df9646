/*
 * Filters xmpp links handed in by a later start of the program or clicked inside it, queues the
 * valid ones and runs them on the current profile's first connected XMPP account.
 * AddExternalMessage checks the length, the scheme and the address before addCommand queues the
 * text. processCommands drains the queue each time a command arrives or a service connects.
 * Joining a room and adding a contact go through askConfirmation to a toast, whose answer comes
 * back through the command's slots to answerCommand; other actions run at once. Each command is
 * owned by the queue or by the confirming list until it is deleted.
 */
#include "app/NyExternalController.h"

#include "app/NyClientController.h"
#include "app/NyExternalCommand.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "app/NySingleApplication.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"

#include <QStringDecoder>


namespace {

// The picture shown both on the contact-added notice and on the confirm toast.
const char* const contactPicture = "nyData/nyPictures/defaultOfflinePicture.png";

// Outside text goes to the log on one line, without control characters, and
// cut short: the log must not be flooded or forged by what a link holds.
// Nothing after the action goes there: the parameters may hold a room's
// password, and a trace never holds a password.
QByteArray loggable(const QString& fullText)
{
    const int limit = 200;
    // Only the text before the first ';' is shown. For example "xmpp:room@host?join;password=x" is
    // logged as "xmpp:room@host?join;...".
    const qsizetype parameters = fullText.indexOf(QLatin1Char(';'));
    const QString text = parameters < 0 ? fullText : fullText.left(parameters);
    QString shown;
    shown.reserve(qMin(int(text.size()), limit) + 3);
    for (int i = 0; i < text.size() && i < limit; ++i) {
        const QChar c = text.at(i);
        // A newline or a direction mark in a link becomes '?', so it cannot start what looks like
        // a new log line.
        shown.append(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ? QChar(u'?') : c);
    }
    // A text longer than 200 characters keeps its first 200 and gets "..." after them.
    if (text.size() > limit)
        shown.append(QStringLiteral("..."));
    if (parameters >= 0)
        shown.append(QStringLiteral(";..."));
    return shown.toUtf8();
}

// The value of one hexadecimal digit in either case, or -1 for anything else; 'B' gives 11.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Whitespace, control and format characters, unassigned code points and lone surrogates are
// refused anywhere in a JID, resource included.
bool isForbiddenInJid(QChar c)
{
    if (c.isSpace())
        return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Characters a local part or a domain never holds (RFC 7622); they would
// also turn into markup in the confirm toast.
bool isForbiddenInBareJid(QChar c)
{
    return c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>' || c == u':';
}

}

// Both lists own their commands, so both are deleted here.
NyExternalController::~NyExternalController()
{
    disconnect();
    qDeleteAll(commands);
    commands.clear();
    qDeleteAll(confirming);
    confirming.clear();
}

void NyExternalController::Creating()
{
    NyLog::instance()->trace("NyExternalController - Creating\n");
    // Without the application object no messages come from a later start; links still arrive by
    // direct calls such as the openXmppLink hook.
    if (NySingleApplication* app = NyGlobalController::instance()->application)
        connect(app, &NySingleApplication::messageReceived, this, &NyExternalController::onExternalMessage);
}

void NyExternalController::onExternalMessage(const QString& message)
{
    NyLog::instance()->trace("NyExternalController - onExternalMessage\n");
    AddExternalMessage(message);
}

void NyExternalController::AddExternalMessage(const QString& message)
{
    NyLog::instance()->trace("NyExternalController - AddExternalMessage\n");
    NyLog::instance()->trace("%s\n", loggable(message).constData());
    // The length is checked before any decoding, so a huge message costs only the trace of its
    // first 200 characters.
    if (message.size() > maxMessageLength) {
        NyLog::instance()->trace("NyExternalController - dropped: longer than %d characters\n", maxMessageLength);
        return;
    }
    if (!isXmppCommand(message)) {
        NyLog::instance()->trace("NyExternalController - dropped: not an xmpp address\n");
        return;
    }
    const QString text = getCommandText(message);
    if (!parseCommand(text).valid) {
        NyLog::instance()->trace("NyExternalController - dropped: the address is no valid JID\n");
        return;
    }
    addCommand(0, text);
}

bool NyExternalController::isXmppCommand(const QString& text)
{
    // The scheme is everything before the first colon, compared without case; "xmppx:..." and a
    // text with no colon fail.
    const int colon = text.indexOf(u':');
    return colon >= 0 && QStringView(text).left(colon).compare(u"xmpp", Qt::CaseInsensitive) == 0;
}

QString NyExternalController::getCommandText(const QString& text)
{
    const int colon = text.indexOf(u':');
    // Everything after the first colon, so "xmpp:a@b/c:d" keeps "a@b/c:d", colon in the resource
    // included.
    return colon < 0 ? QString() : text.mid(colon + 1);
}

NyExternalController::Command NyExternalController::parseCommand(const QString& text)
{
    Command command;
    const int question = text.indexOf(u'?');
    const QString address = question < 0 ? text : text.left(question);
    if (!percentDecode(address, &command.address) || !isValidJid(command.address)) {
        // An invalid address leaves valid false and the address empty; action and hasAction are
        // never set.
        command.address.clear();
        return command;
    }
    command.valid = true;
    if (question >= 0) {
        command.hasAction = true;
        const int semicolon = text.indexOf(u';', question + 1);
        const int end = semicolon < 0 ? text.size() : semicolon;
        // Lower-cased so "JOIN" and "join" match the same branch in runCommand.
        command.action = text.mid(question + 1, end - question - 1).toLower();
    }
    return command;
}

bool NyExternalController::percentDecode(const QString& text, QString* decoded)
{
    // The address may be an IRI: its own non-ASCII characters stand for
    // their UTF-8 bytes, as the escapes do.
    const QByteArray raw = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    // Each "%HH" becomes one byte and every other byte is copied; "%C3%A9" gives the two bytes of
    // "é".
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        // Both hex digits must follow the '%': "%4" at the end of the text fails.
        if (i + 2 >= raw.size())
            return false;
        const int high = hexValue(char16_t(uchar(raw.at(i + 1))));
        const int low = hexValue(char16_t(uchar(raw.at(i + 2))));
        if (high < 0 || low < 0)
            return false;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    // Stateless, with hasError checked: bytes that are not UTF-8, such as a lone "%FF", make the
    // whole address fail rather than turn into replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    *decoded = result;
    return true;
}

bool NyExternalController::isValidJid(const QString& jid)
{
    // The character count is a quick bound first: each character takes at least one UTF-8 byte, so
    // more than 3071 characters can never fit.
    if (jid.isEmpty() || jid.size() > maxJidBytes)
        return false;
    for (const QChar c : jid)
        if (isForbiddenInJid(c))
            return false;
    if (jid.toUtf8().size() > maxJidBytes)
        return false;
    // The resource is everything after the first '/', so it may hold '@' or '/', and the bare-JID
    // character rules skip it. It must be 1 to 1023 bytes: "a@b/" fails.
    const int slash = jid.indexOf(u'/');
    const QString bare = slash < 0 ? jid : jid.left(slash);
    if (slash >= 0) {
        const int resourceBytes = jid.mid(slash + 1).toUtf8().size();
        if (resourceBytes == 0 || resourceBytes > maxJidPartBytes)
            return false;
    }
    for (const QChar c : bare)
        if (isForbiddenInBareJid(c))
            return false;
    // The local part ends at the first '@'; with no '@' the whole bare JID is a domain, as in
    // "example.org". A second '@' lands in the domain and fails: "a@b@c".
    const int at = bare.indexOf(u'@');
    const QString local = at < 0 ? QString() : bare.left(at);
    const QString domain = at < 0 ? bare : bare.mid(at + 1);
    if (at >= 0 && (local.isEmpty() || local.toUtf8().size() > maxJidPartBytes))
        return false;
    if (domain.isEmpty() || domain.contains(u'@') || domain.toUtf8().size() > maxJidPartBytes)
        return false;
    // Refuses "a@.org", "a@org." and "a@b..org".
    return !domain.startsWith(u'.') && !domain.endsWith(u'.') && !domain.contains(QStringLiteral(".."));
}

void NyExternalController::addCommand(int type, const QString& text)
{
    NyLog::instance()->trace("NyExternalController - addCommand\n");
    NyLog::instance()->trace("%s\n", loggable(text).constData());
    // At most 50 commands wait; any more are dropped without being stored.
    if (commands.size() >= maxCommands) {
        NyLog::instance()->trace("NyExternalController - dropped: %d commands wait already\n", maxCommands);
        return;
    }
    commands.append(new NyExternalCommand(type, text));
    // Tried at once, so a command runs straight away when an account is already connected.
    processCommands();
}

void NyExternalController::onServiceConnected()
{
    processCommands();
}

void NyExternalController::processCommands()
{
    // Without a current profile or a connected XMPP account the commands stay queued until
    // onServiceConnected tries again. Commands always go to the first connected account.
    NyGlobalUser* profile = NyClientController::exists() ? NyClientController::instance()->currentGlobalUser : nullptr;
    if (!profile)
        return;
    const QVector<NyServiceInterpreter*> accounts = profile->getConnectedXmppAccounts();
    if (accounts.isEmpty())
        return;
    for (;;) {
        NyExternalCommand* next = nullptr;
        // Only type 0 commands are taken; a command of another type stays queued.
        for (NyExternalCommand* command : std::as_const(commands)) {
            if (command->type == 0) {
                next = command;
                break;
            }
        }
        if (!next)
            return;
        // Out of the queue first: whatever the command sets off cannot run it twice.
        commands.removeOne(next);
        const Command parsed = parseCommand(next->text);
        // Join and roster wait for the user. Everything else goes to processXmpp_command, which
        // drops texts without an action; runCommand ignores actions it does not know.
        if (parsed.valid && (parsed.action == QLatin1String("join") || parsed.action == QLatin1String("roster"))) {
            askConfirmation(next, parsed, accounts.first());
            continue;
        }
        processXmpp_command(next->text, accounts.first());
        // Run commands are deleted here; those sent to askConfirmation now belong to the
        // confirming list.
        delete next;
    }
}

void NyExternalController::processXmpp_command(const QString& text, NyServiceInterpreter* account)
{
    NyLog::instance()->trace("NyExternalController - processXmpp_command\n");
    const Command parsed = parseCommand(text);
    if (!parsed.valid || !parsed.hasAction || !account)
        return;
    runCommand(parsed, account);
}

void NyExternalController::runCommand(const Command& parsed, NyServiceInterpreter* account)
{
    if (parsed.action == QLatin1String("join")) {
        account->OpenChat(parsed.address, QString());
    } else if (parsed.action == QLatin1String("message")) {
        account->OpenConversation(parsed.address, true);
    } else if (parsed.action == QLatin1String("roster")) {
        account->RegisterContact(parsed.address);
        // The address is escaped together with the text, so it cannot turn into markup in the
        // notice.
        NyEventManager::instance()->AddWordedEvent(
            [address = parsed.address] {
                return NyEventWidget::Wording { tr("Contact added"), NyHtmlSanitizer::escape(address + tr(" added.")) };
            },
            QString::fromLatin1(contactPicture), account->getIdentity(), true);
    }
}

void NyExternalController::askConfirmation(NyExternalCommand* command, const Command& parsed,
                                           NyServiceInterpreter* account)
{
    // The confirming list is capped at 50 too. The command is already out of the queue, so a
    // dropped one is deleted here.
    if (confirming.size() >= maxCommands) {
        NyLog::instance()->trace("NyExternalController - dropped: %d commands wait for an answer already\n",
                                 maxCommands);
        delete command;
        return;
    }
    // Kept in a QPointer, so answerCommand sees a null account if the account is destroyed while
    // the toast waits.
    command->account = account;
    confirming.append(command);
    NyEventManager::ToastOptions options;
    options.wording = [address = parsed.address, login = account->getLogin(),
                       join = parsed.action == QLatin1String("join")] {
        return NyEventWidget::Wording {
            tr("Link from outside"),
            NyHtmlSanitizer::escape(join ? tr("Join the chat room %1 with the account %2?").arg(address, login)
                                         : tr("Add %1 to the contacts of the account %2?").arg(address, login))
        };
    };
    // The slots are named in Qt's SIGNAL/SLOT string form, where the leading "1" marks a slot.
    NyEventManager::instance()->AddWordedConfirm(command, QStringLiteral("1onConfirmCommand(NyConfirmEvent&)"),
                                                 QStringLiteral("1onCancelCommand(NyConfirmEvent&)"),
                                                 QString::fromLatin1(contactPicture), account->getIdentity(), options);
}

void NyExternalController::answerCommand(NyExternalCommand* command, bool accepted)
{
    // An answer for a command no longer in the list, such as a second answer, is ignored, so each
    // command runs at most once.
    if (!confirming.removeOne(command))
        return;
    NyLog::instance()->trace("NyExternalController - answerCommand %d\n", int(accepted));
    NyServiceInterpreter* account = command->account.data();
    // Parsed before deleteLater. The command's text stays readable until the event loop deletes
    // it, and nothing of it is read after this point.
    const Command parsed = parseCommand(command->text);
    // The answer may come from inside the command's own slot.
    command->deleteLater();
    if (!accepted)
        return;
    // Checked at answer time: the account may have disconnected while the toast was shown.
    if (!account || !account->isConnected()) {
        NyLog::instance()->trace("NyExternalController - the account of the command is no longer connected\n");
        return;
    }
    runCommand(parsed, account);
}

void NyExternalController::removeCommand(NyExternalCommand* command)
{
    // Only commands still queued are deleted; one waiting for an answer is left to answerCommand.
    if (commands.removeOne(command))
        delete command;
}
