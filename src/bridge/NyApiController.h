#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyPurpleApi;

// Starts the library thread during start-up, hands its api object to the
// protocol managers, and stops the thread at shut-down.
class NyApiController : public QObject, public NySingleton<NyApiController>
{
    Q_OBJECT
public:
    NyApiController();
    ~NyApiController() override;

    // Returns once the library thread's loop runs.
    void startThread();
    // The api object of the running loop; ends the program when there is none.
    NyPurpleApi* getApi();

private:
    // Prints which dispatcher the GUI thread runs and which thread serves
    // GLib's default context.
    void reportThreads();
};
