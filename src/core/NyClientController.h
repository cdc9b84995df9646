#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyClientView;
class NyMasterUser;

// Profiles, log-in and log-out; builds the main window.
class NyClientController : public QObject, public NySingleton<NyClientController>
{
    Q_OBJECT
public:
    ~NyClientController() override;

    void create();
    void saveGlobalUserList();
    NyClientView* getClientView() const { return clientView; }

    // The identity shown in the header card, whose theme is applied (not owned).
    NyMasterUser* currentMasterUser = nullptr;

private:
    NyClientView* clientView = nullptr;
};
