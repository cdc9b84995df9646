/*
 * Defines the thread interface's defaults; its run does nothing and returns at once.
 */
#include "core/NyThreadApi.h"

NyThreadApi::NyThreadApi() = default;

NyThreadApi::~NyThreadApi() = default;

void NyThreadApi::run()
{
}
