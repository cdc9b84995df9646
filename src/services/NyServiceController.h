#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyServiceController : public QObject, public NySingleton<NyServiceController>
{
    Q_OBJECT
public:
    void Create();
};
