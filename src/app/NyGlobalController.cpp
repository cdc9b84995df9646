/*
 * Starts and ends the program's controllers in a fixed order and keeps services they share:
 * translators and the language choice, the global tick, a cache of message documents and the hooks
 * given to the kit services. The constructor locks nyData to its owner and starts the tick. run
 * clears temporary files, installs the French translator, then creates the style, client, quick
 * view, conversation, chat, page, service, smiley, contextual and external controllers, and ends
 * by building the home view. quit and stop end the program through deleteLater; the destructor
 * saves the profile list, then kills the singletons.
 */
#include "app/NyGlobalController.h"

#include "bridge/NyApiController.h"
#include "conversations/NyConversationController.h"
#include "app/NyClientController.h"
#include "core/NyDirectoryManager.h"
#include "core/NyErrorManager.h"
#include "app/NyExternalController.h"
#include "core/NyLanguageController.h"
#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "look/NyKitServices.h"
#include "look/NyPicturePool.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "services/NyContactPictures.h"
#include "services/NyServiceController.h"
#include "shell/NyClientView.h"
#include "shell/NyEventManager.h"
#include "shell/NyQuickViewController.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_controller.h"
#include "widgets/hosts/NyContextualController.h"
#include "widgets/pages/NyPageController.h"
#include "widgets/text/NyMessageWidget.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QThread>
#include <QTranslator>
#include <QWidget>


NyGlobalController::NyGlobalController()
{
    // Profiles, accounts and the trace log live under nyData: before the log
    // is made, close the folder to everyone but its owner, whatever its mode.
    QFile::setPermissions(QStringLiteral("nyData"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    NyLog::instance()->trace("--- Creating the global controller ---\n");
    // Each document is inserted with cost 1, so the cache keeps up to 250 documents and deletes
    // the ones it evicts.
    documentCache.setMaxCost(250);
    tick.start(10);
}

void NyGlobalController::run()
{
    NyLog::instance()->trace("--- Running the global controller ---\n");

    NyPicturePool::instance()->Creating();
    NyLog::instance()->enabled = keepTracing;

    {
        // The temporary folder and its pixmap folder are emptied at each start. The block ends the
        // two managers at once.
        NyDirectoryManager temp(QStringLiteral("nyData/"), QStringLiteral("nyTemp"));
        temp.deleteFiles();
        NyDirectoryManager pixmaps(QStringLiteral("nyData/nyTemp/"), QStringLiteral("nyPixmap"));
        pixmaps.deleteFiles();
    }

    loadTranslators();
    // Index 1 is the second translator loaded, nyVo_fr.qm, so the program starts in French and the
    // library is told "fr".
    setLanguageIndex(1);
    NyLanguageController::instance()->Creating();
    // Fontconfig's first use costs several milliseconds that the window
    // pays anyway: it is paid while libpurple starts in its own thread.
    NyApiController::instance()->startThread([] {
        const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 8));
        metrics.horizontalAdvance(QStringLiteral("Nyvora"));
    });
    NyStyle::instance()->init();
    NyClientController::instance()->create();
    // The quick view is created after the client controller, because it needs the client view's
    // quickViewParent.
    NyQuickViewController::instance()->create(NyClientController::instance()->getClientView()->quickViewParent());
    NyConversationController::instance()->create();
    NyChatController::instance()->Creating();
    NyChatList_controller::instance()->Creating();
    NyPageController::instance()->init();
    NyServiceController::instance()->Create();
    NySmileyController::instance()->Creating();
    NyContextualController::instance()->Creating();
    NyExternalController::instance()->Creating();
    // The home view is built last, once every controller it may reach exists.
    NyClientController::instance()->getClientView()->createHome();
}

void NyGlobalController::quit()
{
    // The destructor runs later from the event loop, not inside the caller's stack.
    deleteLater();
    // The program ends here, not when its last window closes: a main window
    // hidden to the tray closes no visible window, and the event loop would
    // run on with nothing shown. Queued, so that the close under way ends
    // first; main then stops as it does on SIGTERM. Code that runs the
    // controller without an event loop of its own (a test) keeps running.
    if (QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                                  Qt::QueuedConnection);
}

void NyGlobalController::stop()
{
    NyClientView* view = NyClientController::exists() ? NyClientController::instance()->getClientView() : nullptr;
    if (view)
        view->slotClose();
    // Closing the window has asked for the end already; asked again, the
    // end comes all the same when no window was there to close.
    quit();
}

NyGlobalController::~NyGlobalController()
{
    NyLog::instance()->trace("Deleting globalController\n");
    // Saved first, while the client controller and its profile list still exist.
    NyClientController::instance()->saveGlobalUserList();
    if (NyClientView* view = NyClientController::instance()->getClientView())
        view->showHome();
    if (NyQuickViewController::exists())
        NyQuickViewController::instance()->clearView();

    // The client controller dies before the external controller, whose processCommands checks
    // exists() before reaching it.
    NyContextualController::kill();
    NyApiController::kill();
    NyServiceController::kill();
    NyContactPictures::kill();
    NyConversationController::kill();
    NyChatController::kill();
    NyChatList_controller::kill();
    NyClientController::kill();
    NyQuickViewController::kill();
    NyEventManager::kill();
    NyErrorManager::kill();
    NySmileyController::kill();
    NyLanguageController::kill();
    NyExternalController::kill();

    NyLog::instance()->trace("clearTranslatorVector\n");
    // Each translator is removed from the application before it is deleted.
    clearTranslatorVector();
    clearTextDocuments();
    NyPicturePool::kill();
    disconnect();
    // Nothing may reach the dying controller through the singleton any more.
    pointer = nullptr;
}

void NyGlobalController::EnableAll()
{
    // A window is reached only if its controller exists and has made it, so these calls work
    // during start and shutdown.
    if (NyConversationController::exists())
        if (NyvoraWindow* window = NyConversationController::instance()->getConversationWindow())
            window->Enable();
    if (NyClientController::exists())
        if (NyClientView* view = NyClientController::instance()->getClientView())
            view->Enable();
}

void NyGlobalController::DisableAll()
{
    if (NyConversationController::exists())
        if (NyvoraWindow* window = NyConversationController::instance()->getConversationWindow())
            window->Disable();
    if (NyClientController::exists())
        if (NyClientView* view = NyClientController::instance()->getClientView())
            view->Disable();
}

void NyGlobalController::UpdateAll()
{
    if (NyConversationController::exists())
        if (NyvoraWindow* window = NyConversationController::instance()->getConversationWindow())
            window->update();
    if (NyClientController::exists())
        if (NyClientView* view = NyClientController::instance()->getClientView())
            view->update();
}

void NyGlobalController::applyStyle(QObject* object)
{
    if (!object)
        return;
    // findChildren searches recursively, so every descendant widget gets the style; the object
    // itself is not restyled.
    const QList<QWidget*> widgets = object->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->setStyle(NyStyle::instance());
}

void NyGlobalController::installKitServices()
{
    NyKitServices::Hooks hooks;
    hooks.tick = [] { return &NyGlobalController::instance()->tick; };
    // Veiling disables the conversation window and the client view; unveiling enables them again.
    hooks.veilWindows = [](bool veiled) {
        if (veiled)
            NyGlobalController::instance()->DisableAll();
        else if (NyGlobalController::exists())
            NyGlobalController::instance()->EnableAll();
    };
    hooks.repaintWindows = [] {
        if (NyGlobalController::exists())
            NyGlobalController::instance()->UpdateAll();
    };
    hooks.lendTextBrowser = [](QObject* asker) { return NyClientController::instance()->getTextBrowser(asker); };
    // Returning checks that the client controller exists, since a holder may give the browser back
    // during shutdown.
    hooks.returnTextBrowser = [](QObject* holder) {
        if (NyClientController::exists())
            NyClientController::instance()->ClearTextBrowser(holder);
    };
    // An invalid QColor, and below an empty path, when no identity is current.
    hooks.identityColour = [] {
        if (NyClientController::exists())
            if (const NyMasterUser* user = NyClientController::instance()->getCurrentMasterUser())
                return user->getColor();
        return QColor();
    };
    hooks.identityWallpaper = [] {
        if (NyClientController::exists())
            if (const NyMasterUser* user = NyClientController::instance()->getCurrentMasterUser())
                return user->wallpaper;
        return QString();
    };
    hooks.setIdentityWallpaper = [](const QString& path) {
        if (NyClientController::exists())
            if (NyMasterUser* user = NyClientController::instance()->getCurrentMasterUser())
                user->setWallpaper(path);
    };
    // Links clicked inside the program go through the same checks and confirmations as those from
    // outside.
    hooks.openXmppLink = [](const QString& uri) { NyExternalController::instance()->AddExternalMessage(uri); };
    hooks.sender = [](NyUser* user) {
        NyKitServices::Sender sender;
        sender.object = user;
        sender.colour = user->getColor();
        sender.picture = user->getPicture();
        sender.defaultPicture = user->isDefaultPicture();
        return sender;
    };
    hooks.followPicture = [](NyUser* user, NyMessageWidget* line) {
        // UniqueConnection: a row asked to follow the same user twice gets one connection.
        QObject::connect(user, &NyUser::userPictureUpdate, line, &NyMessageWidget::onUserPictureUpdate,
                         Qt::UniqueConnection);
    };
    NyKitServices::install(hooks);
}

void NyGlobalController::fatalExit()
{
    NyErrorManager::exitNow();
}

// --- Languages --------------------------------------------------------------

void NyGlobalController::loadTranslators()
{
    updateLanguageNames();
    // Loaded in the order of languageNames: index 0 English, index 1 French. A translator that
    // fails to load is still appended, so the indexes stay aligned.
    for (const char* file : { "nyVo_en.qm", "nyVo_fr.qm" }) {
        auto* translator = new QTranslator;
        if (!translator->load(QString::fromLatin1(file)))
            NyLog::instance()->trace("NyGlobalController - loadTranslators cannot load %s\n", file);
        translators.append(translator);
    }
}

void NyGlobalController::setLanguageIndex(int index)
{
    // The index must fit both lists.
    if (index < 0 || index >= translators.size() || index >= languageNames.size())
        return;
    // Choosing the language already installed does nothing and emits no signal.
    if (currentTranslator == translators.at(index))
        return;
    if (currentTranslator)
        QCoreApplication::removeTranslator(currentTranslator);
    currentTranslator = translators.at(index);
    QCoreApplication::installTranslator(currentTranslator);
    // The library's own words come in the same language.
    NyApiController::instance()->setLibraryLanguage(index == 1 ? QStringLiteral("fr") : QStringLiteral("en"));
    // Rebuilt after the new translator is installed, so tr gives the names in the new language.
    // Cleared first because updateLanguageNames appends.
    languageNames.clear();
    updateLanguageNames();
    Q_EMIT languageChanged();
}

int NyGlobalController::getLanguageIndex() const
{
    // -1 while no translator is installed.
    return currentTranslator ? int(translators.indexOf(currentTranslator)) : -1;
}

void NyGlobalController::updateLanguageNames()
{
    languageNames.append(tr("English"));
    languageNames.append(tr("French"));
}

void NyGlobalController::clearTranslatorVector()
{
    languageNames.clear();
    if (currentTranslator)
        QCoreApplication::removeTranslator(currentTranslator);
    currentTranslator = nullptr;
    qDeleteAll(translators);
    translators.clear();
}

// --- Global tick --------------------------------------------------------------

void NyGlobalController::registerTimer(QObject* receiver, const QString& slot)
{
    tick.attach(receiver, slot);
}

void NyGlobalController::unregisterTimer(QObject* receiver)
{
    tick.detach(receiver);
}

// --- Text-document cache ------------------------------------------------------

NyMessageDocument* NyGlobalController::getTextDocument(NyBaseItem* item, bool* created)
{
    // A cached document is returned with *created untouched, so callers set it to false
    // beforehand, as cloneTextDocument does.
    if (NyMessageDocument* document = documentCache.object(item))
        return document;
    auto* document = new NyMessageDocument;
    // The cache owns the document; a later insert beyond 250 may evict and delete it, so the
    // returned pointer is not meant to be kept.
    documentCache.insert(item, document, 1);
    if (created)
        *created = true;
    return document;
}

void NyGlobalController::removeTextDocument(NyBaseItem* item)
{
    // Removing from the cache also deletes the document.
    documentCache.remove(item);
}

void NyGlobalController::clearTextDocuments()
{
    documentCache.clear();
}

NyMessageDocument* NyGlobalController::cloneTextDocument(NyBaseItem* item)
{
    bool created = false;
    NyMessageDocument* document = getTextDocument(item, &created);
    // The copy gets the smileys; it then replaces the original under the same item.
    NyMessageDocument* copy = document->clone();
    NySmileyController::instance()->insertSmileys(copy);
    // Taken out first, so a full cache does not evict another row's document
    // to make room for a replacement.
    delete documentCache.take(item);
    documentCache.insert(item, copy, 1);
    return copy;
}
