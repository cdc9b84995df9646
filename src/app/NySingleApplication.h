#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running instance per user: a later start hands its text to the first
// over a local socket and ends. The socket lives in a folder that only the
// user can enter, and each side checks that the other runs as the same user,
// so no one else can take the text (an "xmpp:" link may carry a room
// password) or stand in for the running instance.
class NySingleApplication : public QApplication
{
    Q_OBJECT
public:
    NySingleApplication(const QString& id, int& argc, char** argv);
    ~NySingleApplication() override;

    // What became of a text handed to a running instance.
    enum class HandOver {
        Taken,      // a running instance answered that it took the text
        NoInstance, // nobody listens on the channel: this start may become the instance
        NoAnswer,   // something holds the channel but gave no answer in time
    };
    // Hands the text to the running instance within the time-out. Unless
    // it is taken, from here until initialize returns this process holds
    // the channel's start lock: a start at the same instant waits for it and
    // then finds this instance listening, so two starts never both become
    // the instance.
    HandOver handOver(const QString& message, int timeoutMs);
    // True when a running instance took the text within the time-out.
    bool sendMessage(const QString& message, int timeoutMs);
    // Makes this process the receiving instance; false when the channel
    // cannot be opened (errorString() says why). Releases the start lock.
    bool initialize(bool activate = true);
    QString serverName() const { return socketName; }
    QString errorString() const { return error; }

    // The user's own folder for the channel: $XDG_RUNTIME_DIR when it is a
    // folder of this user closed to others, else nyvora under the user's
    // cache folder, made and kept 0700. Empty when neither can be had.
    static QString channelFolder();
    // True when the process at the other end of the socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket& socket);

    // Largest message accepted from another process, in bytes.
    static constexpr quint32 maxMessageSize = 64 * 1024;
    // A client that has not sent its whole message by then is dropped.
    static constexpr int readTimeoutMs = 2000;

public Q_SLOTS:
    // Asks for the main window to be restored; the channel knows no window,
    // whoever shows the main window listens to the signal.
    void activateMainWidget();

Q_SIGNALS:
    void messageReceived(const QString& message);
    void mainWidgetActivationRequested();

private Q_SLOTS:
    void onNewConnection();

private:
    void readFrom(QLocalSocket* socket);
    // Takes the lock file beside the socket (an flock, released by the
    // system if the process dies), waiting at most timeoutMs for it.
    void takeStartLock(int timeoutMs);
    void releaseStartLock();

    int startLock = -1;
    QString socketName;
    QString error;
    QLocalServer* server = nullptr;
};
