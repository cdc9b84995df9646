/*
 * A singleton that builds the one shared hover panel with its dynamic interface and keeps the list
 * of registered panels. It watches the master's window so that its moves and resizes reach every
 * panel through viewMove.
 */
#include "shell/NyQuickViewController.h"

#include "core/NyLog.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"

#include <QEvent>
#include <QWidget>

NyQuickViewController::~NyQuickViewController()
{
    if (watchedWindow)
        watchedWindow->removeEventFilter(this);
    if (quickView) {
        if (dynamicInterface)
            dynamicInterface->deleteLater();
        quickView->deleteLater();
    }
    disconnect();
}

void NyQuickViewController::create(QWidget* master)
{
    NyLog::instance()->trace("--- Creating the quick view ---\n");
    // Only the first call builds; later calls leave the existing panel and watched window as they
    // are.
    if (!quickView) {
        quickView = new NyQuickView(master);
        dynamicInterface = new NyDynamicInterface(quickView);
        quickView->setVisible(false);
        if (master && master->window()) {
            watchedWindow = master->window();
            watchedWindow->installEventFilter(this);
        }
    }
    NyLog::instance()->trace("--- Creating the quick view over ---\n");
}

void NyQuickViewController::clearView()
{
    if (quickView)
        quickView->clear();
}

void NyQuickViewController::addQuickView(NyQuickView* view)
{
    if (view && !quickViews.contains(view))
        quickViews.append(view);
}

void NyQuickViewController::removeQuickView(NyQuickView* view)
{
    quickViews.removeOne(view);
}

void NyQuickViewController::hideOtherQuickViews(const QObject* except)
{
    // A null except hides every panel.
    for (NyQuickView* view : std::as_const(quickViews))
        if (view != except)
            view->setVisible(false);
}

void NyQuickViewController::onUpdatePosition()
{
    Q_EMIT viewMove();
}

bool NyQuickViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        onUpdatePosition();
    // The event is passed on, never consumed, so the window still handles its own moves and
    // resizes.
    return QObject::eventFilter(watched, event);
}
