#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyContactController : public QObject, public NySingleton<NyContactController>
{
    Q_OBJECT
public:
    void Creating();
};
