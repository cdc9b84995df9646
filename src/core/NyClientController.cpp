#include "core/NyClientController.h"

#include "core/NyLog.h"
#include "core/NyTypes.h"
#include "model/NyContactController.h"
#include "shell/NyClientView.h"

NyClientController::~NyClientController()
{
    NyContactController::kill();
    // The main window is already closing when the controller goes; let Qt
    // finish with it first.
    if (clientView)
        clientView->deleteLater();
}

void NyClientController::create()
{
    NyLog::instance()->trace("--- Creating the client controller ---\n");
    NyContactController::instance()->Creating();
    qRegisterMetaType<Status>("Status");
    qRegisterMetaType<contactType>("contactType");
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<QVector<QString>>("const QVector<QString>");
    clientView = new NyClientView;
    NyLog::instance()->trace("--- Creating the client controller over ---\n");
}

void NyClientController::saveGlobalUserList()
{
    NyLog::instance()->trace("NyClientController - saveGlobalUserList\n");
}
