#include "app/NySingleApplication.h"


#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads exactly n bytes or gives up at the deadline. Used only by the
// sending side, which has no window to keep alive.
bool readExactly(QLocalSocket& socket, qint64 n, QByteArray& out, const QDeadlineTimer& deadline)
{
    out.clear();
    while (out.size() < n) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        out += socket.read(n - out.size());
        if (deadline.hasExpired() && out.size() < n)
            return false;
    }
    return true;
}

// A real folder (no link) owned by this user that no one else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat info;
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & 077) == 0;
}

// Set on a connection once its message is taken and answered.
const char* const answeredProperty = "nyAnswered";

}

NySingleApplication::NySingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
{
    const QString folder = channelFolder();
    if (!folder.isEmpty())
        socketName = folder + QLatin1Char('/') + id;
}

NySingleApplication::~NySingleApplication()
{
    if (server)
        server->close();
    releaseStartLock();
}

void NySingleApplication::takeStartLock(int timeoutMs)
{
    if (startLock >= 0 || socketName.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(socketName + QStringLiteral(".lock"));
    startLock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (startLock < 0)
        return;
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    while (flock(startLock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            releaseStartLock();
            return;
        }
        // Whoever holds it is starting: past the deadline this start goes
        // on without the lock rather than not at all.
        if (deadline.hasExpired()) {
            releaseStartLock();
            return;
        }
        usleep(2000);
    }
}

void NySingleApplication::releaseStartLock()
{
    if (startLock < 0)
        return;
    // Closing the file releases the lock.
    ::close(startLock);
    startLock = -1;
}

QString NySingleApplication::channelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache) || !QDir().mkpath(cache))
        return QString();
    const QString folder = cache + QStringLiteral("/nyvora");
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info;
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return QString();
    if ((info.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0)
        return QString();
    return folder;
}

bool NySingleApplication::peerIsThisUser(const QLocalSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred credentials;
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return false;
    return credentials.uid == getuid();
}

NySingleApplication::HandOver NySingleApplication::handOver(const QString& message, int timeoutMs)
{
    if (socketName.isEmpty())
        return HandOver::NoInstance;
    // A start under way holds the lock until it listens; the answer's
    // time-out counts from then.
    takeStartLock(timeoutMs);
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketName);
    // A socket that refuses the connection, or none at all, is what a
    // stopped or crashed instance leaves: the channel is free.
    if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return socket.error() == QLocalSocket::SocketTimeoutError ? HandOver::NoAnswer : HandOver::NoInstance;
    // Whoever listens there must be this user's own instance.
    if (!peerIsThisUser(socket)) {
        socket.abort();
        return HandOver::NoInstance;
    }
    const QByteArray bytes = message.toUtf8().left(int(maxMessageSize));
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(bytes.size());
    frame += bytes;
    socket.write(frame);
    // The running instance answers with one byte once it took the text.
    QByteArray ack;
    const bool taken = socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))
        && readExactly(socket, 1, ack, deadline) && ack == "1";
    socket.disconnectFromServer();
    if (!taken)
        return HandOver::NoAnswer;
    // An instance runs: this process will not become one.
    releaseStartLock();
    return HandOver::Taken;
}

bool NySingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    return handOver(message, timeoutMs) == HandOver::Taken;
}

bool NySingleApplication::initialize(bool activate)
{
    // Whatever the outcome, the next start may look for this instance.
    const struct Release
    {
        NySingleApplication* self;
        ~Release() { self->releaseStartLock(); }
    } release { this };
    if (server)
        return true;
    if (socketName.isEmpty()) {
        error = QStringLiteral("no private folder for the single-instance channel "
                               "($XDG_RUNTIME_DIR and the cache folder are unusable)");
        return false;
    }
    auto* made = new QLocalServer(this);
    made->setSocketOptions(QLocalServer::UserAccessOption);
    if (!made->listen(socketName)) {
        // Nobody answered sendMessage, so a socket left here belongs to a dead instance.
        QLocalServer::removeServer(socketName);
        if (!made->listen(socketName)) {
            error = made->errorString();
            delete made;
            return false;
        }
    }
    server = made;
    connect(server, &QLocalServer::newConnection, this, &NySingleApplication::onNewConnection);
    if (activate)
        connect(this, &NySingleApplication::messageReceived, this, &NySingleApplication::activateMainWidget);
    return true;
}

void NySingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The message is read as it comes, never waited for: a slow or
        // silent client costs the window nothing and is dropped in time.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(readTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void NySingleApplication::readFrom(QLocalSocket* socket)
{
    if (socket->property(answeredProperty).toBool())
        return; // already answered
    const qint64 available = socket->bytesAvailable();
    if (available < 4)
        return;
    QByteArray header = socket->peek(4);
    QDataStream in(header);
    quint32 size = 0;
    in >> size;
    if (size > maxMessageSize) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (available < qint64(4 + size))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(size));
    socket->setProperty(answeredProperty, true);
    socket->write("1");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT messageReceived(message);
}

void NySingleApplication::activateMainWidget()
{
    Q_EMIT mainWidgetActivationRequested();
}
