#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class NyConfirmEvent;
class NyServiceInterpreter;

// Another user's invitation to a room, waiting for the user's answer on its
// confirm record: "Yes" joins the room, "No" declines it. A record closed
// or cleared without an answer answers nothing.
class NyChatInvitation : public QObject
{
    Q_OBJECT
public:
    NyChatInvitation(NyServiceInterpreter* account, const QString& room);

    const QString& getRoom() const { return room; }

public Q_SLOTS:
    void onConfirmInvitation(NyConfirmEvent& event);
    void onCancelInvitation(NyConfirmEvent& event);

private:
    QPointer<NyServiceInterpreter> account;
    QString room;
};
