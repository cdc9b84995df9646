#pragma once

#include "core/NySingleton.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

// Keeps the passwords of the profile and account files out of the clear.
// Each value is sealed with libsodium's secretbox under one random 32-byte
// key per installation. The key lives in the desktop keyring when a Secret
// Service answers, otherwise in a key file of mode 0600 inside nyData.
// A stored value reads "nysb1:" followed by the base64 of nonce and box, so
// a value without that mark is an older plain password and is taken as it is.
//
// A keyring that holds the key but is locked or away never leads to a
// weaker state: the values stay sealed and unread (the caller is told why),
// and no key file is made while the keyring holds the key. A mark file
// beside the data says that it does; it holds nothing secret.
class NySecretBox : public QObject, public NySingleton<NySecretBox>
{
    Q_OBJECT
public:
    NySecretBox();

    // The stored form of a password; an empty password stays empty. A value
    // that opens to the same password is kept as it is. An empty password
    // read from a token that could not be opened keeps that token (given as
    // previous), so that the value comes back with its key instead of being
    // overwritten. A password that cannot be sealed now keeps the previous
    // value too, and passwordNotStored says why.
    QString protect(const QString& plain, const QString& previous = QString());
    // The password of a stored form. A token that cannot be opened (the
    // keyring is locked or away, the key is lost or the value damaged) gives
    // an empty password, and failureReason() says why.
    QString reveal(const QString& stored);
    // Why the last value could not be opened or sealed, for the user, in
    // the language now; failureWording words that reason again in the
    // language of each later call.
    QString failureReason() const;
    std::function<QString()> failureWording() const;

    static bool isToken(const QString& stored);

    // Where the key was found or made: "keyring", "file" or empty before first use.
    QString keyOrigin() const { return origin; }
    static QString keyFilePath();
    // Present while the installation's key is kept in the keyring.
    static QString keyringMarkPath();

    // A keyring that did not answer is asked again after this long.
    static constexpr int keyringRetryMs = 30000;

Q_SIGNALS:
    // A password could not be sealed, and so is not stored: it lasts only
    // as long as the program runs. Once per password.
    void passwordNotStored(const QString& reason);

private:
    enum class Keyring { Found, Missing, Unavailable };

    void askKeyring();
    bool loadKey();
    bool makeKey();
    bool open(const QString& stored, QString& plain);
    Keyring readKeyring(QByteArray& value);
    bool writeKeyring(const QByteArray& value);
    bool readKeyFile(QByteArray& value);
    bool writeKeyFile(const QByteArray& value);
    static bool writeKeyringMark();

    // The key new values are sealed with, and the key file's key when the
    // keyring holds the first one: values sealed while no keyring answered
    // still open.
    QByteArray key;
    QByteArray spareKey;
    QString origin;
    // The untranslated words of the last failure, or null.
    const char* failure = nullptr;
    // The keyring's last answer and when it came (0: not asked yet).
    Keyring keyring = Keyring::Unavailable;
    qint64 keyringAskedAt = 0;
    // Digests of the passwords already reported as not stored.
    QVector<QByteArray> reported;
};
