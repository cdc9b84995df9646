#include "core/NySecretBox.h"

#include "core/NyLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <qt6keychain/keychain.h>
#include <glib.h>
#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const tokenMark = "nysb1:";
const char* const keyringService = "Nyvora";
const char* const keyringKey = "installation-key";
// A keyring that does not answer within this time is treated as absent.
const int keyringTimeout = 10000;

// The keyring library answers through GLib callbacks. Qt's loop does not
// run GLib here, and GLib's default context belongs to the messaging
// library's thread: the keyring gets a context of its own, made the GUI
// thread's default only while a job runs and iterated by the job's wait.
GMainContext* keyringContext()
{
    static GMainContext* context = g_main_context_new();
    return context;
}

// Runs a keychain job to its end; true when it finished without error.
bool runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &job, [&done] { done = true; });
    GMainContext* context = keyringContext();
    g_main_context_push_thread_default(context);
    job.start();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < keyringTimeout) {
        QCoreApplication::sendPostedEvents(&job);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        while (g_main_context_iteration(context, FALSE)) {
        }
        if (!done)
            QThread::msleep(1);
    }
    g_main_context_pop_thread_default(context);
    return done && job.error() == QKeychain::NoError;
}

}

NySecretBox::NySecretBox()
{
    if (sodium_init() < 0)
        NyLog::instance()->trace("NySecretBox - the cryptography library cannot start\n");
}

QString NySecretBox::keyFilePath()
{
    return QStringLiteral("nyData/nySecretKey");
}

QString NySecretBox::keyringMarkPath()
{
    return QStringLiteral("nyData/nyKeyringKey");
}

bool NySecretBox::isToken(const QString& stored)
{
    return stored.startsWith(QLatin1String(tokenMark));
}

QString NySecretBox::protect(const QString& plain, const QString& previous)
{
    if (plain.isEmpty()) {
        QString unused;
        return isToken(previous) && !open(previous, unused) ? previous : QString();
    }
    // Already stored as it is: nothing to seal again.
    QString current;
    if (isToken(previous) && open(previous, current) && current == plain)
        return previous;
    if (!loadKey() && !makeKey()) {
        // Writing the password in the clear is never an option: the file
        // keeps what it had, the password lasts for this run, and the user
        // is told.
        NyLog::instance()->trace("NySecretBox - no key: a password is not stored\n");
        const QByteArray digest = QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha256);
        if (!reported.contains(digest)) {
            reported.append(digest);
            Q_EMIT passwordNotStored(failureReason());
        }
        return isToken(previous) ? previous : QString();
    }
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          message.size(), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return QLatin1String(tokenMark) + QString::fromLatin1(sealed.toBase64());
}

QString NySecretBox::failureReason() const
{
    return failureWording()();
}

std::function<QString()> NySecretBox::failureWording() const
{
    return [source = failure] { return source ? tr(source) : QString(); };
}

QString NySecretBox::reveal(const QString& stored)
{
    if (!isToken(stored))
        return stored;
    QString plain;
    if (!open(stored, plain)) {
        NyLog::instance()->trace("NySecretBox - a stored password cannot be opened: %s\n", failure ? failure : "");
        return QString();
    }
    return plain;
}

bool NySecretBox::open(const QString& stored, QString& plain)
{
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(int(strlen(tokenMark))).toLatin1());
    const int length = sealed.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (length < 0) {
        failure = QT_TR_NOOP("the stored value is damaged");
        return false;
    }
    if (!loadKey())
        return false;
    QByteArray message(length, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto tryKeys = [&] {
        for (const QByteArray& candidate : { key, spareKey }) {
            if (candidate.size() != int(crypto_secretbox_KEYBYTES))
                continue;
            if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                           nonce + crypto_secretbox_NONCEBYTES,
                                           sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                           reinterpret_cast<const unsigned char*>(candidate.constData()))
                == 0) {
                plain = QString::fromUtf8(message);
                return true;
            }
        }
        return false;
    };
    if (tryKeys())
        return true;
    // Opened with the key file while the keyring that holds the other key
    // did not answer: the keyring may answer now.
    if (keyring != Keyring::Found && QFile::exists(keyringMarkPath())) {
        askKeyring();
        if (tryKeys())
            return true;
    }
    failure = keyring != Keyring::Found && QFile::exists(keyringMarkPath())
        ? QT_TR_NOOP("the keyring is locked or does not answer")
        : QT_TR_NOOP("the key that sealed it is lost or the value is damaged");
    return false;
}

// Asks the keyring for the key, at most once per keyringRetryMs while it
// does not answer. A key found there becomes the key new values are sealed
// with; a key file's key stays to open what it sealed.
void NySecretBox::askKeyring()
{
    if (keyring == Keyring::Found)
        return;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed() + 1;
    if (keyringAskedAt != 0 && now - keyringAskedAt < keyringRetryMs)
        return;
    keyringAskedAt = now;
    QByteArray value;
    keyring = readKeyring(value);
    if (keyring == Keyring::Found) {
        if (key.size() == int(crypto_secretbox_KEYBYTES) && key != value)
            spareKey = key;
        key = value;
        origin = QStringLiteral("keyring");
        writeKeyringMark();
    }
    // A locked keyring answers as if it held nothing: the mark, not the
    // answer, says whether it holds the installation's key.
}

// The key is looked for in the keyring, then in the key file. Nothing is
// made here: reading never creates a key.
bool NySecretBox::loadKey()
{
    if (key.size() == int(crypto_secretbox_KEYBYTES))
        return true;
    askKeyring();
    QByteArray fileKey;
    const bool fileHasKey = readKeyFile(fileKey);
    if (keyring == Keyring::Found) {
        if (fileHasKey && fileKey != key)
            spareKey = fileKey;
        return true;
    }
    if (fileHasKey) {
        key = fileKey;
        origin = QStringLiteral("file");
        return true;
    }
    failure = QFile::exists(keyringMarkPath()) ? QT_TR_NOOP("the keyring is locked or does not answer")
                                               : QT_TR_NOOP("no key was found to open it");
    return false;
}

// Only when neither keyring nor key file has a key: a new one goes to the
// keyring when it answers, else to the key file, unless the keyring holds
// the installation's key and is only locked or away.
bool NySecretBox::makeKey()
{
    QByteArray value(int(crypto_secretbox_KEYBYTES), '\0');
    randombytes_buf(value.data(), size_t(value.size()));
    // A keyring that takes a new key is open: the one it held, if any, is
    // gone. A locked one takes nothing.
    if (keyring == Keyring::Missing && writeKeyring(value)) {
        key = value;
        origin = QStringLiteral("keyring");
        keyring = Keyring::Found;
        writeKeyringMark();
        NyLog::instance()->trace("NySecretBox - a new installation key is kept in the keyring\n");
        return true;
    }
    if (QFile::exists(keyringMarkPath())) {
        failure = QT_TR_NOOP("the keyring is locked or does not answer");
        return false;
    }
    if (writeKeyFile(value)) {
        key = value;
        origin = QStringLiteral("file");
        NyLog::instance()->trace("NySecretBox - a new installation key is kept in the key file\n");
        return true;
    }
    failure = QT_TR_NOOP("the key file cannot be written");
    return false;
}

NySecretBox::Keyring NySecretBox::readKeyring(QByteArray& value)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(keyringService));
    job.setKey(QString::fromLatin1(keyringKey));
    const bool found = runJob(job);
    if (!found) {
        if (job.error() == QKeychain::EntryNotFound)
            return Keyring::Missing;
        NyLog::instance()->trace("NySecretBox - no keyring (error %d)\n", int(job.error()));
        return Keyring::Unavailable;
    }
    value = QByteArray::fromBase64(job.binaryData());
    // A damaged entry is as good as none: a new key may take its place.
    return value.size() == int(crypto_secretbox_KEYBYTES) ? Keyring::Found : Keyring::Missing;
}

bool NySecretBox::writeKeyring(const QByteArray& value)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(keyringService));
    job.setKey(QString::fromLatin1(keyringKey));
    job.setBinaryData(value.toBase64());
    return runJob(job);
}

bool NySecretBox::writeKeyringMark()
{
    const QString path = keyringMarkPath();
    if (QFile::exists(path))
        return true;
    QFile mark(path);
    if (!mark.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    mark.write("The installation key is kept in the desktop keyring.\n");
    return true;
}

bool NySecretBox::readKeyFile(QByteArray& value)
{
    QFile file(keyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    value = QByteArray::fromBase64(file.readAll().trimmed());
    if (value.size() != int(crypto_secretbox_KEYBYTES)) {
        NyLog::instance()->trace("NySecretBox - the key file is damaged\n");
        return false;
    }
    return true;
}

// Written beside its final place with mode 0600 from the start, then
// renamed over it, so the key is never readable by others nor half written.
bool NySecretBox::writeKeyFile(const QByteArray& value)
{
    const QByteArray path = QFile::encodeName(keyFilePath());
    const QByteArray temporary = path + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        NyLog::instance()->trace("NySecretBox - the key file cannot be written\n");
        return false;
    }
    const QByteArray text = value.toBase64() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        NyLog::instance()->trace("NySecretBox - the key file cannot be written\n");
        return false;
    }
    return true;
}
