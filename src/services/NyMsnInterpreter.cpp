/*
 * An MSN account built on NyMsnManager's singleton. The constructor makes its own new-account
 * page, option menu and edit page, publishes them through the base class's page fields, and sets
 * the MSN icon and banner. The destructor deletes those three pages and nulls both sets of
 * pointers. ServiceType and typeName return the same name.
 */
#include "services/NyMsnInterpreter.h"

#include "core/NyLog.h"
#include "services/NyMsnManager.h"
#include "settings/NyMsnOptionList.h"
#include "settings/NyMsnServiceList.h"

NyMsnInterpreter::NyMsnInterpreter(NyMasterUser* owner)
    : NyServiceInterpreter(NyMsnManager::instance(), owner)
    , msnManager(NyMsnManager::instance())
{
    NyLog::instance()->trace("NyMsnInterpreter - NyMsnInterpreter\n");
    msnNewAccountPage = new NyMsnServiceList(owner, this, 0);
    msnOptionMenu = new NyMsnOptionList(this);
    msnEditPage = new NyMsnServiceList(owner, this, 1);
    newAccountPage = msnNewAccountPage;
    optionMenu = msnOptionMenu;
    editPage = msnEditPage;
    icon = QStringLiteral("nyData/nyIcon/iconMsn.png");
    banner = QStringLiteral("nyData/nyLogo/bannerMsn.png");
}

NyMsnInterpreter::~NyMsnInterpreter()
{
    NyLog::instance()->trace("NyMsnInterpreter - ~NyMsnInterpreter\n");
    delete msnNewAccountPage;
    delete msnOptionMenu;
    delete msnEditPage;
    // The base class's destructor runs after this one, so it sees null rather than deleted pages.
    newAccountPage = optionMenu = editPage = nullptr;
    msnNewAccountPage = msnEditPage = nullptr;
    msnOptionMenu = nullptr;
}

QString NyMsnInterpreter::ServiceType()
{
    return typeName();
}

QString NyMsnInterpreter::typeName()
{
    return QStringLiteral("Windows Live Messenger");
}
