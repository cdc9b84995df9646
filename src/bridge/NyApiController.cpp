#include "bridge/NyApiController.h"

#include <QThread>

#include <cstdio>

NyApiController::~NyApiController() = default;

void NyApiController::startThread()
{
    printf("Local thread %p\n", static_cast<void*>(QThread::currentThreadId()));
    fflush(stdout);
}
