#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>

#include <functional>

class QThread;

class NyServiceApi;

// Starts the library thread during start-up, hands its api object to the
// protocol managers, and stops the thread at shut-down.
class NyApiController : public QObject, public NySingleton<NyApiController>
{
    Q_OBJECT
public:
    NyApiController();
    ~NyApiController() override;

    // Returns once the library thread's loop runs. The GUI thread runs
    // meanwhile, if given, work that does not need the library.
    void startThread(const std::function<void()>& meanwhile = {});
    // The api object of the running loop, seen through the interface the
    // account services know; ends the program when there is none.
    NyServiceApi* getApi();
    // The thread that ran an idle source added to the library's GLib
    // context, or null when none ran it within the time.
    static QThread* threadRunningLibrarySource(int timeoutMs);
    // Keeps libpurple off the session bus: its D-Bus service would let any
    // program of the session drive the accounts, and nothing here uses it.
    // Must run before anything in the process reaches D-Bus, so first in main.
    static void keepLibraryOffSessionBus();
    // The language of the library's own words (statuses, room notices,
    // failure reasons), as a language code ("en", "fr"): applied in the
    // library thread now if it runs, else once it starts.
    void setLibraryLanguage(const QString& code);

private:
    void applyLibraryLanguage();

    QString libraryLanguage;
};
