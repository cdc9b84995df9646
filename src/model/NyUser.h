#pragma once

#include "core/NySafeHtml.h"
#include "core/NyTypes.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

// Base of every person the program shows: an identity of the profile, a
// contact of an account or a chat-room member. Views never poll it: every
// field has one change signal, emitted only when the value really changes.
class NyUser : public QObject
{
    Q_OBJECT
public:
    NyUser();
    ~NyUser() override;

    virtual Status getStatus() const;
    virtual void setStatus(Status status);
    virtual void setPicture(const QString& path);

    void setLogin(const QString& login);
    void setNick(const QString& nick);
    void setEmote(const QString& emote);
    void setColor(const QColor& color);
    void setStatusString(const QString& text);

    const QString& getLogin() const { return login; }
    const QString& getNick() const { return nick; }
    const QString& getEmote() const { return emote; }
    const QColor& getColor() const { return color; }
    const QFont& getFont() const { return font; }
    const QString& getPicture() const { return picture; }
    // The family is changed in place, without a signal: it is read the next
    // time the user's messages are formatted or drawn.
    void setFontFamily(const QString& family) { font.setFamily(family); }
    void setFont(const QFont& value) { font = value; }

    // The stored message, or the current status's name when it is empty and raw is false.
    QString getStatusString(bool raw = false) const;
    // The same as rich text that shows it as it is: the message is kept plain,
    // whatever markup it came in.
    NySafeHtml getStatusHtml() const;
    QString getStatusText() const;
    QString getCurrentStatusName() const;
    QString getNickWithEmote() const;
    QString getLoginName() const;
    bool isOnline() const;
    QString getStatusPicture() const;
    bool isDefaultPicture() const;

    // The nick in lower case, as the sorted lists compare it; kept until the
    // nick changes. The source keeps a shared copy of the nick it was made
    // from, so its data cannot be reused by another text while the key is
    // held: the same data means the same nick.
    const QString& getNickKey() const
    {
        if (nickKeySource.constData() != nick.constData() || nickKeySource.size() != nick.size())
            makeNickKey();
        return nickKey;
    }

    static QString getStatusName(Status status);
    static QString getDefaultPicture(Status status);
    // True for the pictures that stand for a status rather than for a person.
    static bool isStatusPicture(const QString& path);

Q_SIGNALS:
    void userLoginUpdate(const QString& login);
    void userNickUpdate(const QString& nick);
    void userEmoteUpdate(const QString& emote);
    void userStatusUpdate(Status status);
    void userStatusStringUpdate(const QString& text);
    void userPictureUpdate(const QString& path);
    void userColorUpdate(const QColor& color);

protected:
    // The fields that lists of people show.
    enum class Field { Login, Nick, Emote, Status, StatusString, Picture };

    // Stores a picture that loads and announces it with userPictureUpdate;
    // returns false when the picture was refused.
    bool acceptPicture(const QString& path);
    // Called after the change signal of a shown field: a subclass passes the
    // change on where a connection per user would cost too much (rosters of
    // thousands of contacts).
    virtual void fieldChanged(Field field);

    QString login;
    QString nick;
    QString emote;
    Status status = Offline;
    QString statusString;
    QColor color;
    QString picture;
    QFont font;

private:
    void makeNickKey() const;
    static const QFont& defaultFont();

    mutable QString nickKey;
    mutable QString nickKeySource;
};
