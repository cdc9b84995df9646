#include "NyTestSupport.h"

#include "contacts/menus/NyUser_menuList.h"
#include "app/NyGlobalController.h"

// The part of the test support that links the application.
namespace NyTest {

void installAppServices()
{
    NyGlobalController::installKitServices();
    // The views' services, as the program's start hands them to the rows.
    NyUser_menuList::installForRows();
}

}
