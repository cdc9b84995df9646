/*
 * The broker maps sources to bindings and keeps two markers: current, whose target fills the
 * panel, and pending, the binding waiting on the single-shot hide timer. A show cancels any wait
 * and swaps the bindings. A hide starts the timer, and an instant hide empties the panel at once.
 * Other hides go through hideNow, which clears both markers before the target is called.
 */
#include "shell/NyDynamicInterface.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "shell/NyDynamicEvent.h"
#include "shell/NyQuickView.h"

NyDynamicInterface::NyDynamicInterface(NyQuickView* quickView)
    : panel(quickView)
{
    hideTimer.setSingleShot(true);
    if (quickView)
        connect(this, &NyDynamicInterface::settableWidgetUpdated, quickView, &NyQuickView::onSettableLayoutUpdate);
    connect(&hideTimer, &QTimer::timeout, this, &NyDynamicInterface::onHideEvent);
}

NyDynamicInterface::~NyDynamicInterface()
{
    if (current)
        hideNow(current);
    const QList<NyDynamicEvent*> all = bindings.values();
    bindings.clear();
    qDeleteAll(all);
    disconnect();
}

void NyDynamicInterface::addEventMatch(QObject* source, QObject* target, const char* showSlot, const char* hideSlot,
                                       const char* sourceSignal)
{
    if (!source)
        return;
    auto* binding = new NyDynamicEvent(this, source, target, QString::fromLatin1(showSlot),
                                       QString::fromLatin1(hideSlot));
    bindings.insert(source, binding);
    NyConnect::text(source, sourceSignal, this, SLOT(onWidgetEventUpdate(QObject&,dynamicInterfaceOption)));
    // A source that goes without unbinding itself must not stay in the map:
    // its detail would outlive it and its address could come back as another
    // object's.
    connect(source, &QObject::destroyed, this, [this, source] { DeleteEventMatch(source); },
            Qt::DirectConnection);
}

void NyDynamicInterface::DeleteEventMatch(QObject* source)
{
    // Cutting the source's connections also drops the destroyed handler, so a later deletion of
    // the source does not run this again.
    disconnect(source, nullptr, this, nullptr);
    const QList<NyDynamicEvent*> ofSource = bindings.values(source);
    bindings.remove(source);
    for (NyDynamicEvent* binding : ofSource) {
        // A binding shown or waiting is taken out of the markers before it is deleted, so neither
        // points to freed memory.
        if (binding == current)
            hideNow(binding);
        if (binding == pending)
            pending = nullptr;
        delete binding;
    }
}

void NyDynamicInterface::addWidget(QWidget* detail)
{
    if (panel)
        panel->setWidget(detail, 0, Qt::Alignment());
}

QList<NyDynamicEvent*> NyDynamicInterface::eventsOf(QObject* source) const
{
    return bindings.values(source);
}

void NyDynamicInterface::onWidgetEventUpdate(QObject& source, dynamicInterfaceOption option)
{
    const QList<NyDynamicEvent*> ofSource = eventsOf(&source);
    if (ofSource.isEmpty())
        return;
    switch (option) {
    case DYNAMIC_INTERFACE_WIDGET_SHOW: {
        // With several bindings for a source, only the one added last is shown.
        NyDynamicEvent* binding = ofSource.first();
        hideTimer.stop();
        pending = nullptr;
        // Showing the binding already current only cancels the waiting hide and announces show
        // again; the panel keeps its content.
        if (binding != current) {
            if (current) {
                NyDynamicEvent* previous = current;
                // current is cleared and the panel emptied before the old target's hide slot runs,
                // so that slot sees no binding shown.
                current = nullptr;
                if (panel)
                    panel->clear();
                previous->emitHide();
            }
            current = binding;
            binding->emitShow();
        }
        Q_EMIT settableWidgetUpdated(DYNAMIC_INTERFACE_WIDGET_SHOW);
        break;
    }
    case DYNAMIC_INTERFACE_WIDGET_HIDE:
        // Ignored while a hide is pending or when this source's bindings are not the one shown, so
        // a source left after another took over cannot hide it.
        if (pending || !ofSource.contains(current))
            return;
        pending = current;
        Q_EMIT settableWidgetUpdated(DYNAMIC_INTERFACE_WIDGET_HIDE);
        hideTimer.start(hideDelayMs);
        break;
    case DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE:
        if (pending || !ofSource.contains(current))
            return;
        hideNow(current);
        break;
    }
}

void NyDynamicInterface::onHideEvent()
{
    // The timed hide counts only if the binding that waited is still the one shown.
    if (!pending || pending != current)
        return;
    hideNow(pending);
}

void NyDynamicInterface::hideNow(NyDynamicEvent* binding)
{
    hideTimer.stop();
    current = nullptr;
    pending = nullptr;
    Q_EMIT settableWidgetUpdated(DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE);
    if (panel)
        panel->clear();
    binding->emitHide();
}
