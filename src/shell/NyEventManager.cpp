#include "shell/NyEventManager.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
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

NyEventWidget* NyEventManager::raiseToast(NyMasterUser* identity, const QString& title, const NySafeHtml& text,
                                          const QString& picture, const ToastOptions& options, NyEvent* record)
{
    const WaitingToast toast { identity, title, text, picture, options.clickReceiver, options.onClick,
                               options.wording, record };
    if (eventWidgets.size() < maxShownToasts && waiting.isEmpty())
        return showToast(toast);
    // A flood piles up no windows: what waits is its text; the oldest
    // waiting toasts go first.
    waiting.append(new WaitingToast(toast));
    while (waiting.size() > maxWaitingToasts)
        delete waiting.takeFirst();
    return nullptr;
}

NyEventWidget* NyEventManager::showToast(const WaitingToast& waitingToast)
{
    // A toast is drawn in the style's colours, also when it comes before
    // anything has given the style its themes.
    if (!NyStyle::instance()->currentTheme)
        NyStyle::instance()->init();
    // A toast of the program's own takes the words of the language now.
    QString title = waitingToast.title;
    NySafeHtml text = waitingToast.text;
    if (waitingToast.wording) {
        const NyEventWidget::Wording words = waitingToast.wording();
        title = words.title;
        text = words.text;
    }
    auto* toast = new NyEventWidget(waitingToast.identity.data(), title, text, waitingToast.picture, toastLifeMs,
                                    nullptr);
    connect(toast, &NyEventWidget::timeout, this, &NyEventManager::onTimeout);
    if (waitingToast.onClick && waitingToast.clickReceiver)
        connect(toast, &NyEventWidget::eventClick, waitingToast.clickReceiver.data(), waitingToast.onClick);
    if (waitingToast.wording)
        toast->setWording(waitingToast.wording);
    if (waitingToast.record && events.contains(waitingToast.record))
        recordToasts.insert(waitingToast.record, toast);
    const QRect area = screenArea();
    // It starts just beyond the right edge, at its place in the stack.
    toast->showAt(QPoint(area.x() + area.width(), area.y() + area.height() - bottomOffset - StackHeight()));
    eventWidgets.append(toast);
    startMoving();
    return toast;
}

void NyEventManager::showWaiting()
{
    while (eventWidgets.size() < maxShownToasts && !waiting.isEmpty()) {
        WaitingToast* next = waiting.takeFirst();
        showToast(*next);
        delete next;
    }
}

void NyEventManager::dropWaiting(NyEvent* record)
{
    for (int i = 0; i < waiting.size(); ++i) {
        if (waiting.at(i)->record == record) {
            delete waiting.takeAt(i);
            return;
        }
    }
}

void NyEventManager::releaseToast(NyEventWidget* toast)
{
    toast->hide();
    toast->disconnect(this);
    toast->deleteLater();
}

void NyEventManager::keepRecord(NyEvent* record)
{
    Q_EMIT eventCreated(*record);
    events.append(record);
    if (events.size() <= maxRecords)
        return;
    // The newest records stay; the oldest leave with their waiting toasts.
    // A toast on the screen ends its life as it would: replacing it would
    // make a window per record in a flood.
    while (events.size() > maxRecords) {
        NyEvent* oldest = events.takeFirst();
        recordToasts.remove(oldest);
        dropWaiting(oldest);
        Q_EMIT eventDeleted(*oldest);
        oldest->deleteLater();
        ++dropped;
    }
    Q_EMIT eventsDropped(dropped);
}

NyEventWidget* NyEventManager::AddEvent(const NySafeHtml& text, const QString& picture, NyMasterUser* identity,
                                        const QString& title, bool clearTitle, bool keep, const ToastOptions& options)
{
    NyLog::instance()->trace("NyEventManager - AddEvent\n");
    if (!identity && NyClientController::exists())
        identity = NyClientController::instance()->getCurrentMasterUser();
    NyEvent* record = keep ? new NyEvent(identity, text, picture, clearTitle ? QString() : title) : nullptr;
    if (record) {
        followLanguage(record, options);
        keepRecord(record);
    }
    return raiseToast(identity, title, text, picture, options, record);
}

NyEventWidget* NyEventManager::AddWordedEvent(const ToastOptions::WordingSource& wording, const QString& picture,
                                              NyMasterUser* identity, bool clearTitle, ToastOptions options)
{
    const NyEventWidget::Wording now = wording();
    options.wording = wording;
    return AddEvent(now.text, picture, identity, now.title, clearTitle, true, options);
}

void NyEventManager::followLanguage(NyEvent* record, const ToastOptions& options)
{
    if (options.recordWording)
        record->setWording(options.recordWording);
    else if (options.wording)
        record->setWording(options.wording);
}

NyEvent* NyEventManager::KeepEvent(const NySafeHtml& text, const QString& picture, NyMasterUser* identity,
                                   const QString& title, const ToastOptions& options)
{
    AddEvent(text, picture, identity, title, false, true, options);
    // The record just kept is the newest.
    return events.isEmpty() ? nullptr : events.last();
}

NyEventWidget* NyEventManager::AddConfirm(QObject* receiver, const NySafeHtml& question, const QString& confirmSlot,
                                          const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                                          const QString& title, bool clearTitle, const QString& confirmText,
                                          const ToastOptions& options)
{
    NyLog::instance()->trace("NyEventManager - AddConfirm\n");
    if (!identity && NyClientController::exists())
        identity = NyClientController::instance()->getCurrentMasterUser();
    auto* record = new NyConfirmEvent(receiver, identity, question, confirmSlot, cancelSlot, picture,
                                      clearTitle ? QString() : title);
    record->confirmText = confirmText;
    followLanguage(record, options);
    keepRecord(record);
    return raiseToast(identity, title, question, picture, options, record);
}

NyEventWidget* NyEventManager::AddWordedConfirm(QObject* receiver, const QString& confirmSlot,
                                                const QString& cancelSlot, const QString& picture,
                                                NyMasterUser* identity, const ToastOptions& options)
{
    const NyEventWidget::Wording now = options.recordWording ? options.recordWording() : options.wording();
    return AddConfirm(receiver, now.text, confirmSlot, cancelSlot, picture, identity, now.title, false, now.answer,
                      options);
}

NyEventWidget* NyEventManager::FindEvent(const QString& title) const
{
    for (NyEventWidget* toast : eventWidgets)
        if (toast->getTitle() == title)
            return toast;
    return nullptr;
}

bool NyEventManager::HasEvent(const QString& title) const
{
    if (FindEvent(title))
        return true;
    for (const WaitingToast* toast : waiting)
        if (toast->title == title)
            return true;
    return false;
}

NyConfirmEvent* NyEventManager::FindConfirm(const NySafeHtml& asked, NyMasterUser* identity) const
{
    for (NyEvent* record : events) {
        auto* question = qobject_cast<NyConfirmEvent*>(record);
        if (question && question->masterUser == identity && question->description == asked)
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
    const QVector<NyEventWidget*> toasts = eventWidgets;
    eventWidgets.clear();
    qDeleteAll(waiting);
    waiting.clear();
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
    dropWaiting(event);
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
        if (toast->isClosed())
            RemoveEventWidget(toast);
}

void NyEventManager::RemoveEventWidget(NyEventWidget* widget)
{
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
