#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:

};
