/*
 * Declares the page controller as a QObject singleton with one init call.
 */
#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyPageController : public QObject, public NySingleton<NyPageController>
{
    Q_OBJECT
public:
    void init();
};
