#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

// Commands given as "xmpp" addresses on the command line or by a later start.
class NyExternalController : public QObject, public NySingleton<NyExternalController>
{
    Q_OBJECT
public:
    void Creating();
    void AddExternalMessage(const QString& message);

    const QVector<QString>& waitingMessages() const { return messages; }

public Q_SLOTS:
    void onExternalMessage(const QString& message);
    // An account has connected: the commands that wait for one may run.
    void onServiceConnected();

private:
    QVector<QString> messages;
};
