#pragma once

#include "core/NySingleton.h"

#include <QObject>

// Starts and stops the messaging-library thread.
class NyApiController : public QObject, public NySingleton<NyApiController>
{
    Q_OBJECT
public:
    ~NyApiController() override;

    void startThread();
};
