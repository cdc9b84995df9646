#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>

#include <utility>

// A relay on loopback between a client and the test's XMPP server: the
// client connects to the relay's port and talks to the server through it.
// cut() closes every connection through it and takes no new one, as a lost
// network looks to both ends while the server itself stays up (its rooms
// and their history with it); open() lets connections through again on the
// same port. It runs in the test's thread, on its event loop.
class NyTcpRelay : public QObject
{
public:
    explicit NyTcpRelay(quint16 serverPort)
        : server(serverPort)
    {
        connect(&listener, &QTcpServer::newConnection, this, &NyTcpRelay::onNewConnection);
    }
    ~NyTcpRelay() override { cut(); }

    // Listens again on the port it had (any free one the first time).
    bool open() { return listener.isListening() || listener.listen(QHostAddress::LocalHost, relayPort); }
    quint16 port() const { return relayPort ? relayPort : listener.serverPort(); }

    void cut()
    {
        if (listener.isListening()) {
            relayPort = listener.serverPort();
            listener.close();
        }
        const QVector<Pair> cutLinks = std::exchange(links, {});
        for (const Pair& pair : cutLinks) {
            for (QTcpSocket* socket : { pair.client.data(), pair.server.data() }) {
                if (!socket)
                    continue;
                socket->disconnect(this);
                socket->abort();
                socket->deleteLater();
            }
        }
    }

    // Connections made through the relay since it was made.
    int connections() const { return made; }

private:
    struct Pair
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
    };

    void onNewConnection()
    {
        while (QTcpSocket* client = listener.nextPendingConnection()) {
            ++made;
            auto* upstream = new QTcpSocket(this);
            client->setParent(this);
            links.append(Pair { client, upstream });
            // What the client says before the server answers waits in the
            // client's socket until the way on is open.
            const auto relay = [](QTcpSocket* from, QTcpSocket* to) {
                if (to->state() == QAbstractSocket::ConnectedState)
                    to->write(from->readAll());
            };
            connect(upstream, &QTcpSocket::connected, this, [=] { relay(client, upstream); });
            connect(client, &QTcpSocket::readyRead, this, [=] { relay(client, upstream); });
            connect(upstream, &QTcpSocket::readyRead, this, [=] { relay(upstream, client); });
            // Either end going closes the other.
            connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(upstream, &QTcpSocket::errorOccurred, client, &QTcpSocket::disconnectFromHost);
            upstream->connectToHost(QHostAddress::LocalHost, server);
        }
    }

    QTcpServer listener;
    quint16 server;
    quint16 relayPort = 0;
    QVector<Pair> links;
    int made = 0;
};
