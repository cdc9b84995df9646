#include "model/NyUser.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"

#include <QImage>
#include <QSet>

namespace {

const QString onlinePicture = QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png");
const QString awayPicture = QStringLiteral("nyData/nyPictures/defaultAwayPicture.png");
const QString busyPicture = QStringLiteral("nyData/nyPictures/defaultBusyPicture.png");
const QString offlinePicture = QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png");

// Every contact without a photo reloads a status picture at each status
// change. Those are read-only pictures of the installation, so once one has
// loaded it is not decoded again; a picture that failed is tried anew.
QSet<QString>& loadedStatusPictures()
{
    static QSet<QString> loaded;
    return loaded;
}

bool canLoad(const QString& path)
{
    if (path.isEmpty())
        return false;
    const bool statusPicture = NyUser::isStatusPicture(path);
    if (statusPicture && loadedStatusPictures().contains(path))
        return true;
    QImage image;
    if (!image.load(path))
        return false;
    if (statusPicture)
        loadedStatusPictures().insert(path);
    return true;
}

}

NyUser::NyUser()
    : picture(offlinePicture)
    , font(defaultFont())
{
    NyLog::instance()->trace("--- Creating user ---\n");
    color = NyStyle::instance()->defaultBubbleColor;
}

// Every user starts with the same font, shared until one is changed: a
// roster of thousands holds one font, not one each.
const QFont& NyUser::defaultFont()
{
    static const QFont arial = [] {
        QFont font;
        font.setFamily(QStringLiteral("Arial"));
        return font;
    }();
    return arial;
}

NyUser::~NyUser()
{
    // Views holding on to this user must hear nothing from a half-destroyed object.
    disconnect();
}

Status NyUser::getStatus() const
{
    return status;
}

void NyUser::setStatus(Status newStatus)
{
    if (newStatus == status)
        return;
    status = newStatus;
    // Without a photo of its own the picture always tells the status.
    if (isDefaultPicture())
        setPicture(getDefaultPicture(newStatus));
    Q_EMIT userStatusUpdate(newStatus);
    fieldChanged(Field::Status);
}

void NyUser::setPicture(const QString& path)
{
    acceptPicture(path);
}

bool NyUser::acceptPicture(const QString& path)
{
    if (path == picture)
        return false;
    if (!canLoad(path)) {
        NyLog::instance()->trace("NyUser - setPicture: cannot load %s\n", qPrintable(path));
        return false;
    }
    picture = path;
    // A status picture given for another status is corrected to the stored one.
    if (isDefaultPicture())
        picture = getDefaultPicture(status);
    Q_EMIT userPictureUpdate(picture);
    fieldChanged(Field::Picture);
    return true;
}

void NyUser::fieldChanged(Field) {}

void NyUser::setLogin(const QString& text)
{
    if (text == login)
        return;
    login = text;
    Q_EMIT userLoginUpdate(login);
    fieldChanged(Field::Login);
}

void NyUser::setNick(const QString& text)
{
    if (text == nick)
        return;
    nick = text;
    Q_EMIT userNickUpdate(nick);
    fieldChanged(Field::Nick);
}

void NyUser::setEmote(const QString& text)
{
    if (text == emote)
        return;
    emote = text;
    Q_EMIT userEmoteUpdate(emote);
    fieldChanged(Field::Emote);
}

void NyUser::setColor(const QColor& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    Q_EMIT userColorUpdate(color);
}

void NyUser::setStatusString(const QString& text)
{
    if (text == statusString)
        return;
    // A message that only repeats the status's name is no message; the
    // views are told even when it was already empty.
    if (text == getCurrentStatusName())
        statusString.clear();
    else
        statusString = text;
    Q_EMIT userStatusStringUpdate(statusString);
    fieldChanged(Field::StatusString);
}

QString NyUser::getStatusString(bool raw) const
{
    if (raw || !statusString.isEmpty())
        return statusString;
    return getCurrentStatusName();
}

NySafeHtml NyUser::getStatusHtml() const
{
    return NyHtmlSanitizer::escape(getStatusString(false));
}

QString NyUser::getStatusText() const
{
    return getStatusString(false);
}

QString NyUser::getCurrentStatusName() const
{
    return getStatusName(getStatus());
}

QString NyUser::getNickWithEmote() const
{
    if (emote.isEmpty())
        return nick;
    return nick + QStringLiteral(" - ") + emote;
}

QString NyUser::getLoginName() const
{
    const qsizetype at = login.indexOf(QLatin1Char('@'));
    return at < 0 ? login : login.left(at);
}

bool NyUser::isOnline() const
{
    return status != Invisible && status != Offline;
}

QString NyUser::getStatusPicture() const
{
    return getDefaultPicture(getStatus());
}

bool NyUser::isDefaultPicture() const
{
    return isStatusPicture(picture);
}

void NyUser::makeNickKey() const
{
    nickKeySource = nick;
    nickKey = nick.toLower();
}

QString NyUser::getStatusName(Status value)
{
    switch (value) {
    case Online:
        return tr("Online");
    case Away:
        return tr("Away");
    case Busy:
        return tr("Busy");
    case Idle:
        return tr("Idle");
    case Invisible:
        return tr("Invisible");
    case Offline:
        return tr("Offline");
    default:
        return QString();
    }
}

QString NyUser::getDefaultPicture(Status value)
{
    switch (value) {
    case Online:
        return onlinePicture;
    case Away:
    case Idle:
        return awayPicture;
    case Busy:
        return busyPicture;
    default:
        return offlinePicture;
    }
}

bool NyUser::isStatusPicture(const QString& path)
{
    return path == onlinePicture || path == awayPicture || path == busyPicture || path == offlinePicture;
}
