#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyChatContact;

class NyChatController : public QObject, public NySingleton<NyChatController>
{
    Q_OBJECT
public:
    void Creating();

    // Where a room name goes in a list of saved rooms kept in name order:
    // before the first greater name (lower case, code unit by code unit),
    // after the rooms with an equal name.
    static int getChatPos(const QVector<NyChatContact*>& list, const QString& name);
};
