#pragma once

#include "core/NySingleton.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Keeps the passwords of the profile and account files out of the clear.
// Each value is sealed with libsodium's secretbox under one random 32-byte
// key per installation. The key lives in the desktop keyring when a Secret
// Service answers, otherwise in a key file of mode 0600 inside nyData.
// A stored value reads "nysb1:" followed by the base64 of nonce and box, so
// a value without that mark is an older plain password and is taken as it is.
class NySecretBox : public QObject, public NySingleton<NySecretBox>
{
    Q_OBJECT
public:
    NySecretBox();

    // The stored form of a password; an empty password stays empty. An
    // empty password read from a token that could not be opened keeps that
    // token (given as previous), so that the value comes back with its key
    // instead of being overwritten.
    QString protect(const QString& plain, const QString& previous = QString());
    // The password of a stored form. A token that cannot be opened (the key
    // is lost or the value damaged) gives an empty password and a trace.
    QString reveal(const QString& stored);

    static bool isToken(const QString& stored);

    // Where the key was found or made: "keyring", "file" or empty before first use.
    QString keyOrigin() const { return origin; }
    static QString keyFilePath();

private:
    bool ensureKey();
    bool open(const QString& stored, QString& plain);
    bool readKeyring(QByteArray& value, bool& missing);
    bool writeKeyring(const QByteArray& value);
    bool readKeyFile(QByteArray& value);
    bool writeKeyFile(const QByteArray& value);

    // The key new values are sealed with, and the key file's key when the
    // keyring holds the first one: values sealed while no keyring answered
    // still open.
    QByteArray key;
    QByteArray spareKey;
    QString origin;
};
