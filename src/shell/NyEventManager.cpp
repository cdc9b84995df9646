#include "shell/NyEventManager.h"

#include "core/NyClientController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEvent.h"
#include "shell/NyEventWidget.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

const int toastLifeMs = 5000;
const int stackGap = 5;
// Distance of the lowest toast's top from the bottom of the screen, and of
// a resting toast's right edge from the screen's right edge.
const int bottomOffset = 135;
const int edgeGap = 5;
// A toast slides in by its width and the gap in 400 ms; toasts fall into a
// gap of one toast and the space between (105 pixels) in 20 ms.
const double slideSpeed = 205.0 / 400.0;
const double fallSpeed = 105.0 / 20.0;

// The full screen, not the available area: toasts sit over a bottom panel.
QRect screenArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

// One coordinate a step towards its target, never beyond it.
int stepTowards(int from, int to, double speed, int elapsedMs)
{
    const int distance = std::abs(to - from);
    const int step = std::min(distance, std::max(1, int(std::lround(speed * elapsedMs))));
    return from < to ? from + step : from - step;
}

}

NyEventManager::NyEventManager()
{
    NyLog::instance()->trace("--- Creating NyEventManager ---\n");
}

NyEventManager::~NyEventManager()
{
    NyLog::instance()->trace("--- Deleting NyEventManager ---\n");
    Clear();
    stopMoving();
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
    if (eventWidgets.size() < maxShownToasts) {
        showToast(toast);
    } else {
        waitingToasts.append(toast);
        // A flood does not pile up windows: the oldest waiting ones go.
        while (waitingToasts.size() > maxWaitingToasts)
            releaseToast(waitingToasts.takeFirst());
    }
    return toast;
}

void NyEventManager::showToast(NyEventWidget* toast)
{
    const QRect area = screenArea();
    // It starts just beyond the right edge, at its place in the stack.
    toast->showAt(QPoint(area.x() + area.width(), area.y() + area.height() - bottomOffset - StackHeight()));
    eventWidgets.append(toast);
    startMoving();
}

void NyEventManager::showWaiting()
{
    while (eventWidgets.size() < maxShownToasts && !waitingToasts.isEmpty())
        showToast(waitingToasts.takeFirst());
}

void NyEventManager::releaseToast(NyEventWidget* toast)
{
    toast->hide();
    toast->disconnect(this);
    toast->deleteLater();
}

void NyEventManager::keepRecord(NyEvent* record, NyEventWidget* toast)
{
    recordToasts.insert(record, toast);
    Q_EMIT eventCreated(*record);
    events.append(record);
    if (events.size() <= maxRecords)
        return;
    // The newest records stay; the oldest leave with their toasts.
    while (events.size() > maxRecords) {
        NyEvent* oldest = events.takeFirst();
        const QPointer<NyEventWidget> oldToast = recordToasts.take(oldest);
        if (oldToast)
            RemoveEventWidget(oldToast.data());
        Q_EMIT eventDeleted(*oldest);
        oldest->deleteLater();
        ++dropped;
    }
    Q_EMIT eventsDropped(dropped);
}

NyEventWidget* NyEventManager::AddEvent(const QString& text, const QString& picture, NyMasterUser* identity,
                                        const QString& title, bool clearTitle, bool keep)
{
    NyLog::instance()->trace("NyEventManager - AddEvent\n");
    NyEventWidget* toast = newToast(identity, title, text, picture);
    if (!keep)
        return toast;
    keepRecord(new NyEvent(identity, text, picture, clearTitle ? QString() : title), toast);
    return toast;
}

NyEventWidget* NyEventManager::AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                                          const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                                          const QString& title, bool clearTitle)
{
    NyLog::instance()->trace("NyEventManager - AddConfirm\n");
    NyEventWidget* toast = newToast(identity, title, text, picture);
    keepRecord(new NyConfirmEvent(receiver, identity, text, confirmSlot, cancelSlot, picture,
                                  clearTitle ? QString() : title),
               toast);
    return toast;
}

NyEventWidget* NyEventManager::FindEvent(const QString& title) const
{
    for (const QVector<NyEventWidget*>* list : { &eventWidgets, &waitingToasts })
        for (NyEventWidget* toast : *list)
            if (toast->getTitle() == title)
                return toast;
    return nullptr;
}

NyConfirmEvent* NyEventManager::FindConfirm(const QString& text, NyMasterUser* identity) const
{
    for (NyEvent* record : events) {
        auto* question = qobject_cast<NyConfirmEvent*>(record);
        if (question && question->masterUser == identity && question->description == text)
            return question;
    }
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
    QVector<NyEventWidget*> toasts = eventWidgets + waitingToasts;
    eventWidgets.clear();
    waitingToasts.clear();
    stopMoving();
    for (NyEventWidget* toast : toasts)
        releaseToast(toast);
    const QVector<NyEvent*> records = events;
    events.clear();
    recordToasts.clear();
    for (NyEvent* record : records) {
        Q_EMIT eventDeleted(*record);
        record->deleteLater();
    }
    if (dropped > 0) {
        dropped = 0;
        Q_EMIT eventsDropped(0);
    }
}

void NyEventManager::RemoveEvent(NyEvent* event)
{
    if (!event || !events.contains(event))
        return;
    NyLog::instance()->trace("NyEventManager - RemoveEvent\n");
    const QPointer<NyEventWidget> toast = recordToasts.take(event);
    if (toast)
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
    for (const QVector<NyEventWidget*>* list : { &eventWidgets, &waitingToasts }) {
        const QVector<NyEventWidget*> toasts = *list;
        for (NyEventWidget* toast : toasts)
            if (toast->isClosed())
                RemoveEventWidget(toast);
    }
}

void NyEventManager::RemoveEventWidget(NyEventWidget* widget)
{
    if (waitingToasts.removeOne(widget)) {
        releaseToast(widget);
        return;
    }
    const int index = int(eventWidgets.indexOf(widget));
    if (index < 0)
        return;
    eventWidgets.removeAt(index);
    releaseToast(widget);
    // The toasts stacked above it come down into its place, and a waiting
    // one takes the place freed at the top.
    showWaiting();
    startMoving();
}

// --- The stack's moves ------------------------------------------------------------
// Every shown toast has its place: at the right edge of the screen, stacked
// on the toasts below it. One step on each tick of the global tick takes each
// toast towards its place, whatever the number of toasts; the tick is left as
// soon as all of them rest.

void NyEventManager::startMoving()
{
    if (moving)
        return;
    moving = true;
    NyGlobalController::instance()->registerTimer(this, QStringLiteral("1onStackTick(int)"));
}

void NyEventManager::stopMoving()
{
    if (!moving)
        return;
    moving = false;
    if (NyGlobalController::exists())
        NyGlobalController::instance()->unregisterTimer(this);
}

void NyEventManager::onStackTick(int elapsedMs)
{
    const QRect area = screenArea();
    bool anyMoved = false;
    int below = 0;
    for (NyEventWidget* toast : std::as_const(eventWidgets)) {
        const QPoint place(area.x() + area.width() - toast->width() - edgeGap,
                           area.y() + area.height() - bottomOffset - below);
        below += toast->height() + stackGap;
        const QPoint at = toast->pos();
        if (at == place)
            continue;
        toast->move(stepTowards(at.x(), place.x(), slideSpeed, elapsedMs),
                    stepTowards(at.y(), place.y(), fallSpeed, elapsedMs));
        anyMoved = true;
    }
    if (!anyMoved)
        stopMoving();
}
