#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyPicturePool : public QObject, public NySingleton<NyPicturePool>
{
    Q_OBJECT
public:
    void Creating();
};
