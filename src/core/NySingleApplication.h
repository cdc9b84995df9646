#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;

// One running instance per user: a later start hands its text to the first
// over a local socket and ends.
class NySingleApplication : public QApplication
{
    Q_OBJECT
public:
    NySingleApplication(const QString& id, int& argc, char** argv);
    ~NySingleApplication() override;

    // True when a running instance took the text within the time-out.
    bool sendMessage(const QString& message, int timeoutMs);
    // Makes this process the receiving instance.
    bool initialize(bool activate = true);
    QString serverName() const { return socketName; }

    // Largest message accepted from another process, in bytes.
    static constexpr quint32 maxMessageSize = 64 * 1024;

public Q_SLOTS:
    void activateMainWidget();

Q_SIGNALS:
    void messageReceived(const QString& message);

private Q_SLOTS:
    void onNewConnection();

private:
    QString socketName;
    QLocalServer* server = nullptr;
};
