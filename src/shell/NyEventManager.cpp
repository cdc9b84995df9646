#include "shell/NyEventManager.h"

#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "look/NyMoveManager.h"
#include "look/NyStyle.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEvent.h"
#include "shell/NyEventWidget.h"

namespace {

const int toastLifeMs = 5000;
const int stackGap = 5;
const int fallMs = 20;
const int fallTickMs = 1;

}

NyEventManager::NyEventManager()
{
    NyLog::instance()->trace("--- Creating NyEventManager ---\n");
}

NyEventManager::~NyEventManager()
{
    NyLog::instance()->trace("--- Deleting NyEventManager ---\n");
    Clear();
    disconnect();
}

NyEventWidget* NyEventManager::newToast(NyMasterUser*& identity, const QString& title, const QString& text,
                                        const QString& picture)
{
    if (!identity && NyClientController::exists())
        identity = NyClientController::instance()->currentMasterUser;
    // A toast is drawn in the style's colours, also when it comes before
    // anything has given the style its themes.
    if (!NyStyle::instance()->currentTheme)
        NyStyle::instance()->init();
    auto* toast = new NyEventWidget(identity, title, text, picture, toastLifeMs, nullptr);
    connect(toast, &NyEventWidget::timeout, this, &NyEventManager::onTimeout);
    eventWidgets.append(toast);
    return toast;
}

NyEventWidget* NyEventManager::AddEvent(const QString& text, const QString& picture, NyMasterUser* identity,
                                        const QString& title, bool clearTitle, bool keep)
{
    NyLog::instance()->trace("NyEventManager - AddEvent\n");
    NyEventWidget* toast = newToast(identity, title, text, picture);
    if (!keep)
        return toast;
    auto* record = new NyEvent(identity, text, picture, clearTitle ? QString() : title);
    recordToasts.insert(record, toast);
    Q_EMIT eventCreated(*record);
    events.append(record);
    return toast;
}

NyEventWidget* NyEventManager::AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                                          const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                                          const QString& title, bool clearTitle, const QString& confirmText)
{
    NyLog::instance()->trace("NyEventManager - AddConfirm\n");
    NyEventWidget* toast = newToast(identity, title, text, picture);
    auto* record = new NyConfirmEvent(receiver, identity, text, confirmSlot, cancelSlot, picture,
                                      clearTitle ? QString() : title);
    record->confirmText = confirmText;
    recordToasts.insert(record, toast);
    Q_EMIT eventCreated(*record);
    events.append(record);
    return toast;
}

NyEventWidget* NyEventManager::FindEvent(const QString& title) const
{
    for (NyEventWidget* toast : eventWidgets)
        if (toast->getTitle() == title)
            return toast;
    return nullptr;
}

int NyEventManager::StackHeight() const
{
    int height = 0;
    for (NyEventWidget* toast : eventWidgets)
        height += toast->height() + stackGap;
    return height;
}

void NyEventManager::Clear()
{
    NyLog::instance()->trace("NyEventManager - Clear\n");
    const QVector<NyEventWidget*> toasts = eventWidgets;
    eventWidgets.clear();
    for (NyEventWidget* toast : toasts) {
        NyMoveManager::instance()->cancelMoves(toast);
        toast->disconnect(this);
        toast->deleteLater();
    }
    const QVector<NyEvent*> records = events;
    events.clear();
    recordToasts.clear();
    for (NyEvent* record : records) {
        Q_EMIT eventDeleted(*record);
        record->deleteLater();
    }
}

void NyEventManager::RemoveEvent(NyEvent* event)
{
    if (!event || !events.contains(event))
        return;
    NyLog::instance()->trace("NyEventManager - RemoveEvent\n");
    const QPointer<NyEventWidget> toast = recordToasts.take(event);
    if (toast && eventWidgets.contains(toast.data()))
        RemoveEventWidget(toast.data());
    events.removeOne(event);
    event->deleteLater();
}

void NyEventManager::onTimeout(NyEventWidget&)
{
    NyLog::instance()->trace("NyEventManager - onTimeout\n");
    onDelete();
}

void NyEventManager::onDelete()
{
    const QVector<NyEventWidget*> toasts = eventWidgets;
    for (NyEventWidget* toast : toasts)
        if (toast->isClosed() && eventWidgets.contains(toast))
            RemoveEventWidget(toast);
}

void NyEventManager::RemoveEventWidget(NyEventWidget* widget)
{
    const int index = eventWidgets.indexOf(widget);
    if (index < 0)
        return;
    NyMoveManager::instance()->cancelMoves(widget);
    const int h = widget->height();
    widget->hide();
    widget->disconnect(this);
    widget->deleteLater();
    eventWidgets.removeAt(index);
    // The toasts that were stacked above it come down into its place.
    MoveEvents(index, h + stackGap);
}

void NyEventManager::MoveEvents(int index, int distance)
{
    for (int i = index; i < eventWidgets.size(); ++i)
        NyMoveManager::instance()->moveWidget(eventWidgets.at(i), 0, distance, fallMs, fallTickMs);
}
