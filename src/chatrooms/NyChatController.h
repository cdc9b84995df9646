#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyChatController : public QObject, public NySingleton<NyChatController>
{
    Q_OBJECT
public:
    void Creating();
};
