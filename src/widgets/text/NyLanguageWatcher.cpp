/*
 * Installs itself as an event filter on the widget it is a child of. It calls the rewording
 * function on each language change that widget receives.
 */
#include "widgets/text/NyLanguageWatcher.h"

#include <QEvent>
#include <QWidget>

NyLanguageWatcher::NyLanguageWatcher(QWidget* watched, std::function<void()> rewording)
    : QObject(watched)
    , reword(std::move(rewording))
{
    if (watched)
        watched->installEventFilter(this);
}

bool NyLanguageWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && watched == parent() && reword)
        reword();
    return QObject::eventFilter(watched, event);
}
