#pragma once

#include "core/NySingleton.h"
#include "look/NyTimer.h"

#include <QCache>
#include <QObject>
#include <QString>
#include <QVector>

class NyBaseItem;
class NyMessageDocument;
class NySingleApplication;
class QTranslator;

// Brings the program up in one fixed order and takes it down in another;
// owns the languages, the 10 ms global tick and the text-document cache.
class NyGlobalController : public QObject, public NySingleton<NyGlobalController>
{
    Q_OBJECT
public:
    NyGlobalController();
    ~NyGlobalController() override;

    void run();
    void quit();
    // The stop asked from outside (SIGTERM, SIGINT) takes the road of
    // "Quit": a profile still logged in logs out first, so that its windows,
    // the web page among them, go while the event loop still runs.
    void stop();

    void EnableAll();
    void DisableAll();
    void UpdateAll();
    void applyStyle(QObject* object);

    // Hands the widget kit the program's services (NyKitServices): the tick
    // and the veil above, the client controller's text browser, the current
    // identity's colour and wallpaper, and the external commands for "xmpp:"
    // links. Each reaches its singleton when the kit asks, so this may run
    // before any of them is made.
    static void installKitServices();

    // Ends the process at once after closing the log (exit code 1).
    [[noreturn]] static void fatalExit();

    // Languages.
    void loadTranslators();
    void setLanguageIndex(int index);
    int getLanguageIndex() const;
    void updateLanguageNames();
    void clearTranslatorVector();

    // Global tick.
    void registerTimer(QObject* receiver, const QString& slot);
    void unregisterTimer(QObject* receiver);

    // Text-document cache.
    NyMessageDocument* getTextDocument(NyBaseItem* item, bool* created);
    void removeTextDocument(NyBaseItem* item);
    void clearTextDocuments();
    NyMessageDocument* cloneTextDocument(NyBaseItem* item);

    QVector<QString> languageNames;
    QVector<QTranslator*> translators;
    QTranslator* currentTranslator = nullptr;
    NySingleApplication* application = nullptr;
    // Keeps the trace log on for the whole run instead of only its first
    // steps (NYVORA_KEEP_TRACE in the environment); the program's own tests
    // of a running process read it.
    bool keepTracing = false;
    QCache<NyBaseItem*, NyMessageDocument> documentCache;
    NyTimer tick;

Q_SIGNALS:
    void languageChanged();
};
