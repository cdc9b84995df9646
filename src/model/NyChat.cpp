#include "model/NyChat.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"

namespace {

std::function<void(NyChat&)>& alertSeam()
{
    static std::function<void(NyChat&)> seam;
    return seam;
}

bool isWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isTagName(QStringView html, qsizetype at, QLatin1String name)
{
    if (html.mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + name.size();
    return after >= html.size() || html.at(after) == u'>' || html.at(after) == u'/' || isWhiteSpace(html.at(after).unicode());
}

// The character a reference "&...;" of clean text stands for, or 0 when it
// is none we read: it then stays as written.
char32_t resolveReference(QStringView name)
{
    bool ok = false;
    uint code = 0;
    if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
        code = name.mid(2).toUInt(&ok, 16);
    else if (name.startsWith(u'#'))
        code = name.mid(1).toUInt(&ok, 10);
    else if (name == QLatin1String("amp"))
        return U'&';
    else if (name == QLatin1String("lt"))
        return U'<';
    else if (name == QLatin1String("gt"))
        return U'>';
    else if (name == QLatin1String("quot"))
        return U'"';
    else if (name == QLatin1String("apos"))
        return U'\'';
    else if (name == QLatin1String("nbsp"))
        return U'\xa0';
    return ok && code > 0 && code <= 0x10ffff ? char32_t(code) : 0;
}

// The text a reader of clean markup sees, read in one pass: tags left out,
// references resolved, each run of white space one space, a line break a
// new line and a picture the object mark, as a text document shows them.
QString shownText(QStringView html)
{
    QString text;
    text.reserve(html.size());
    bool space = false;
    const auto add = [&text, &space](char32_t c) {
        if (c == U' ') {
            if (!space)
                text += u' ';
            space = true;
            return;
        }
        space = false;
        if (c == U'\xa0') {
            text += u' '; // shown as a space, though never run together
            return;
        }
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    };
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = html.at(i).unicode();
        if (c == u'<') {
            // Clean markup has no "<" but those of its tags; a quoted value
            // may hold a ">".
            const qsizetype start = i + 1;
            if (isTagName(html, start, QLatin1String("br")))
                add(U'\n');
            else if (isTagName(html, start, QLatin1String("img")))
                add(U'\xfffc');
            char16_t quote = 0;
            for (++i; i < n; ++i) {
                const char16_t t = html.at(i).unicode();
                if (quote) {
                    if (t == quote)
                        quote = 0;
                } else if (t == u'"' || t == u'\'') {
                    quote = t;
                } else if (t == u'>') {
                    break;
                }
            }
            continue;
        }
        if (c == u'&') {
            qsizetype semi = -1;
            for (qsizetype j = i + 1; j < n && j - i <= 12; ++j) {
                const char16_t t = html.at(j).unicode();
                if (isWhiteSpace(t) || t == u'&' || t == u'<')
                    break;
                if (t == u';') {
                    semi = j;
                    break;
                }
            }
            const char32_t resolved = semi < 0 ? 0 : resolveReference(html.mid(i + 1, semi - i - 1));
            if (resolved) {
                add(resolved);
                i = semi;
                continue;
            }
        }
        add(isWhiteSpace(c) ? U' ' : char32_t(c));
    }
    return text;
}

}

NyChat::NyChat(NyServiceInterpreter* owner, const QString& roomName)
    : account(owner)
    , name(roomName)
{
    NyLog::instance()->trace("NyChat - NyChat\n");
}

NyChat::~NyChat()
{
    NyLog::instance()->trace("NyChat - ~NyChat\n");
    Q_EMIT chatClosed(*this);
    // The members go with the room as its QObject children.
    users.clear();
    usersByLogin.clear();
    disconnect();
}

NyContactUser* NyChat::AddUser(const QString& nick, const QString& alias)
{
    const QString login = name + QLatin1Char('/') + nick;
    if (NyContactUser* member = getUser(login))
        return member;
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    // Members belong to their room, not to the account.
    member->setParent(this);
    member->setLogin(login);
    member->setNick(alias.isEmpty() ? nick : alias);
    member->setStatus(Online);
    member->setColor(NyStyle::instance()->getRandomColor());
    users.append(member);
    usersByLogin.insert(login, member);
    Q_EMIT chatUserAdded(*member);
    return member;
}

void NyChat::removeUser(const QString& nick)
{
    const QString login = name + QLatin1Char('/') + nick;
    NyContactUser* member = getUser(login);
    if (!member)
        return;
    users.removeOne(member);
    usersByLogin.remove(login);
    if (account)
        account->CloseChat(login);
    Q_EMIT chatUserRemoved(*member);
    member->deleteLater();
}

NyContactUser* NyChat::getUser(const QString& login) const
{
    return usersByLogin.value(login, nullptr);
}

bool NyChat::addMessage(const QString& who, const QString& html, convMessageType type, const QDateTime& sent)
{
    if (sent.isValid()) {
        // Only what the room showed before it was joined again is matched:
        // two alike messages of one history both show. The history replays
        // in the order it was written, the shown messages are in the order
        // they came: a match never goes back, so that a message written
        // again while the account was away is not taken for an older one
        // the replay left out. The line that tells the subject comes after
        // the history, each time: it is matched wherever it stands and
        // leaves the history's place as it is.
        const bool subjectLine = type == CONV_MESSAGE_SYSTEM;
        for (int i = subjectLine ? 0 : replayFrom; i < replayEnd; ++i) {
            const Seen& earlier = seen.at(i);
            if (earlier.who == who && earlier.html == html && qAbs(earlier.at.secsTo(sent)) <= replaySkewSecs) {
                if (!subjectLine)
                    replayFrom = i + 1;
                return false;
            }
        }
    }
    if (history.append(html)) {
        // The oldest message went to make room.
        seen.removeFirst();
        replayFrom = qMax(0, replayFrom - 1);
        replayEnd = qMax(0, replayEnd - 1);
    }
    seen.append(Seen { who, html, sent.isValid() ? sent : QDateTime::currentDateTimeUtc() });

    NyUser* sender = nullptr;
    NyContactUser* member = nullptr;
    QString text = html;
    if (type == CONV_MESSAGE_SENT) {
        sender = getMasterUser();
    } else if ((member = getUser(name + QLatin1Char('/') + who))) {
        sender = member;
        text = NyMessageMarkup::applyTo(*member, html);
    }
    // Everything after this point reads the message only as clean text.
    const NySafeHtml shown = NyHtmlSanitizer::clean(text);
    if (member && account && mentions(shown, account->getLogin().section(QLatin1Char('@'), 0, 0)))
        alertConversationWindow();
    Q_EMIT chatMessageAdded(sender, who, shown, type);
    return true;
}

void NyChat::historyReplayStarts()
{
    replayFrom = 0;
    replayEnd = int(seen.size());
}

bool NyChat::mentions(const NySafeHtml& html, const QString& localPart)
{
    if (localPart.isEmpty())
        return false;
    // The markup's tag and attribute names never count: only what a reader
    // of the message sees.
    return shownText(html.html()).contains(localPart, Qt::CaseInsensitive);
}

void NyChat::setMsg(const QString& text)
{
    if (text == typedText)
        return;
    typedText = text;
    Q_EMIT chatMsgUpdated(typedText);
}

void NyChat::setTopic(const QString& text)
{
    if (text == topic)
        return;
    topic = text;
    Q_EMIT chatTopicUpdated(topic);
}

NyServiceInterpreter* NyChat::getAccount() const
{
    return account.data();
}

NyMasterUser* NyChat::getMasterUser() const
{
    return account ? account->getIdentity() : nullptr;
}

QColor NyChat::getColor() const
{
    NyMasterUser* identity = getMasterUser();
    return identity ? identity->getColor() : QColor();
}

QString NyChat::getShortName() const
{
    return NyChatController::getShortName(name);
}

void NyChat::setAlertSeam(std::function<void(NyChat&)> seam)
{
    alertSeam() = std::move(seam);
}

void NyChat::alertConversationWindow()
{
    NyLog::instance()->trace("NyChat - alertConversationWindow\n");
    if (alertSeam()) {
        alertSeam()(*this);
        return;
    }
    if (!NyConversationController::exists())
        return;
    if (auto* window = qobject_cast<NyConversationView*>(NyConversationController::instance()->getConversationWindow()))
        window->alert();
}
