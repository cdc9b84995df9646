#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyExternalCommand;
class NyServiceInterpreter;

// Commands given as "xmpp" addresses, on the command line or by a later
// start: "xmpp:" address "?" action, then ";" parameters that are ignored.
// They wait until the current profile has a connected XMPP account. Joining
// a room and adding a contact come from outside the program, so they run
// only once the user has agreed through a confirm toast; opening a
// conversation sends nothing and runs at once.
class NyExternalController : public QObject, public NySingleton<NyExternalController>
{
    Q_OBJECT
public:
    // The longest text looked at, and the most commands kept waiting.
    static constexpr int maxMessageLength = 16384;
    static constexpr int maxCommands = 50;
    // A JID's parts are at most 1023 bytes each in UTF-8, 3071 in all.
    static constexpr int maxJidPartBytes = 1023;
    static constexpr int maxJidBytes = 3071;

    // A command text split by the grammar, the address percent-decoded.
    struct Command
    {
        bool valid = false;
        QString address;
        // Lower-cased; empty when the text has no "?".
        QString action;
        bool hasAction = false;
    };

    ~NyExternalController() override;

    void Creating();
    void AddExternalMessage(const QString& message);
    void addCommand(int type, const QString& text);
    void onServiceConnected();
    void processCommands();
    void processXmpp_command(const QString& text, NyServiceInterpreter* account);
    void removeCommand(NyExternalCommand* command);
    // The user's answer to a command waiting for confirmation.
    void answerCommand(NyExternalCommand* command, bool accepted);

    static bool isXmppCommand(const QString& text);
    static QString getCommandText(const QString& text);
    static Command parseCommand(const QString& text);
    // RFC 3986 percent-decoding into UTF-8; false for a broken escape or
    // bytes that are not UTF-8.
    static bool percentDecode(const QString& text, QString* decoded);
    static bool isValidJid(const QString& jid);

    // The queue, oldest first, and the commands the user is asked about.
    QVector<NyExternalCommand*> commands;
    QVector<NyExternalCommand*> confirming;

public Q_SLOTS:
    void onExternalMessage(const QString& message);

private:
    void askConfirmation(NyExternalCommand* command, const Command& parsed, NyServiceInterpreter* account);
    void runCommand(const Command& parsed, NyServiceInterpreter* account);
};
