#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class NyConfirmEvent;
class NyServiceInterpreter;

// One command given from outside: an "xmpp" address with its action. While
// the user is asked to confirm it, it also remembers the account it is for
// and receives the answer.
class NyExternalCommand : public QObject
{
    Q_OBJECT
public:
    NyExternalCommand(int type, const QString& text);
    ~NyExternalCommand() override;

    // 0: an XMPP command, the only kind there is.
    int type = 0;
    // The address and its action: what follows the scheme and its colon.
    QString text;
    // The account the command runs on once the user agrees.
    QPointer<NyServiceInterpreter> account;

public Q_SLOTS:
    void onConfirmCommand(NyConfirmEvent& event);
    void onCancelCommand(NyConfirmEvent& event);
};
