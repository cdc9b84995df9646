#include "NyTestSupport.h"

#include "contacts/menus/NyUser_menuList.h"
#include "core/NyGlobalController.h"
#include "shell/NyViewServices.h"

// The part of the test support that links the application.
namespace NyTest {

void installAppServices()
{
    NyGlobalController::installKitServices();
    // The views' services, as the program's start hands them to the rows.
    NyViewServices::Hooks views;
    views.contactMenu = &NyUser_menuList::forRow;
    NyViewServices::install(views);
}

}
