#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyClientView;

// Profiles, log-in and log-out; builds the main window.
class NyClientController : public QObject, public NySingleton<NyClientController>
{
    Q_OBJECT
public:
    ~NyClientController() override;

    void create();
    void saveGlobalUserList();
    NyClientView* getClientView() const { return clientView; }

private:
    NyClientView* clientView = nullptr;
};
