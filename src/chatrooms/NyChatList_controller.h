/*
 * Declares the room-list controller, a QObject kept as one instance through NySingleton.
 */
#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyChatList_controller : public QObject, public NySingleton<NyChatList_controller>
{
    Q_OBJECT
public:
    void Creating();
};
