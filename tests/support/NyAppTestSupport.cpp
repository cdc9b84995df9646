#include "NyTestSupport.h"

#include "core/NyGlobalController.h"

// The part of the test support that links the application.
namespace NyTest {

void installAppServices()
{
    NyGlobalController::installKitServices();
}

}
