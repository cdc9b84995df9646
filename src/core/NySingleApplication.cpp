/*
 * Keeps one running instance per user. The constructor derives a socket name from the id and the
 * user's uid. sendMessage hands text to a running instance's local server. initialize makes this
 * process that server. Each message is a four-byte length written by QDataStream, then that many
 * UTF-8 bytes, at most maxMessageSize. The receiver acknowledges a complete message with the byte
 * "1".
 */
#include "core/NySingleApplication.h"

#include "core/NyClientController.h"
#include "shell/NyClientView.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace {

// Reads exactly n bytes or gives up at the deadline.
bool readExactly(QLocalSocket& socket, qint64 n, QByteArray& out, const QDeadlineTimer& deadline)
{
    out.clear();
    while (out.size() < n) {
        // Waits only when nothing is buffered, for the deadline's remaining time but never less
        // than 1 ms.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        out += socket.read(n - out.size());
        // Bytes that arrive after expiry still count when they complete the read.
        if (deadline.hasExpired() && out.size() < n)
            return false;
    }
    return true;
}

}

NySingleApplication::NySingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
{
    // One server per user: another user's instance must never receive our text.
    const QByteArray key = id.toUtf8() + '-' + QByteArray::number(qulonglong(getuid()));
    // Two users with the same id hash different keys (the id, a dash and the uid), so they get
    // different names; the name keeps the id and adds 16 hex digits of the hash.
    socketName = id + QLatin1Char('-') + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

NySingleApplication::~NySingleApplication()
{
    if (server)
        server->close();
}

bool NySingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Longer texts are cut here, because the receiver refuses any length above maxMessageSize.
    const QByteArray bytes = message.toUtf8().left(int(maxMessageSize));
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(bytes.size());
    frame += bytes;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers with one byte once it took the text.
    QByteArray ack;
    // Only the single byte "1" counts as taken; silence, a closed socket or another byte gives
    // false.
    const bool taken = readExactly(socket, 1, ack, QDeadlineTimer(timeoutMs)) && ack == "1";
    socket.disconnectFromServer();
    return taken;
}

bool NySingleApplication::initialize(bool activate)
{
    if (server)
        return true;
    server = new QLocalServer(this);
    // Limits connections to the current user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName)) {
        // Nobody answered sendMessage, so a socket left here belongs to a dead instance.
        QLocalServer::removeServer(socketName);
        if (!server->listen(socketName))
            return false;
    }
    connect(server, &QLocalServer::newConnection, this, &NySingleApplication::onNewConnection);
    if (activate)
        connect(this, &NySingleApplication::messageReceived, this, &NySingleApplication::activateMainWidget);
    return true;
}

void NySingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        // The guard turns null if the socket is deleted during the blocking reads, and the socket
        // is then left alone.
        QPointer<QLocalSocket> guard(socket);
        // One two-second deadline covers header and body together, bounding how long a slow client
        // holds this thread.
        const QDeadlineTimer deadline(2000);
        QByteArray header;
        QString message;
        bool ok = readExactly(*socket, 4, header, deadline);
        if (ok) {
            QDataStream in(header);
            quint32 size = 0;
            in >> size;
            QByteArray body;
            // A length above the cap is refused before any body is read.
            ok = size <= maxMessageSize && readExactly(*socket, size, body, deadline);
            if (ok)
                message = QString::fromUtf8(body);
        }
        if (guard && ok) {
            socket->write("1");
            socket->waitForBytesWritten(1000);
        }
        if (guard) {
            socket->disconnectFromServer();
            socket->deleteLater();
        }
        // Emitted after the socket is released, and even when the socket vanished after a complete
        // read.
        if (ok)
            Q_EMIT messageReceived(message);
    }
}

void NySingleApplication::activateMainWidget()
{
    // instance() would create a controller, so existence is checked first.
    if (!NyClientController::exists())
        return;
    if (NyClientView* view = NyClientController::instance()->getClientView())
        view->Restore();
}
