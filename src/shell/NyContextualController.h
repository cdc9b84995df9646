/*
 * A singleton QObject whose only method, Creating, writes a trace.
 */
#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyContextualController : public QObject, public NySingleton<NyContextualController>
{
    Q_OBJECT
public:
    void Creating();
};
