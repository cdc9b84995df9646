#pragma once

#include "core/NyTypes.h"

#include <QMultiMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

class NyDynamicEvent;
class NyQuickView;
class QWidget;

// The broker between hover sources and the hover panel. Each source is bound
// to a target with a show slot and a hide slot; the broker takes the
// source's requests, has the right target fill or empty the panel and tells
// the panel to fade in, fade out or hide. A hide waits 500 ms, so that moving
// from one source to the next never makes the panel blink.
class NyDynamicInterface : public QObject
{
    Q_OBJECT
public:
    static constexpr int hideDelayMs = 500;

    explicit NyDynamicInterface(NyQuickView* panel);
    ~NyDynamicInterface() override;

    // Binds a source to a target. The slots are texts in Qt's connect form
    // ("1onShowPhoto(QObject&,NyDynamicInterface&)"), the source's signal too
    // ("2updateDynamicWidget(QObject&,dynamicInterfaceOption)").
    void addEventMatch(QObject* source, QObject* target, const char* showSlot, const char* hideSlot,
                       const char* sourceSignal);
    void DeleteEventMatch(QObject* source);
    // Called by a target from its show slot: the detail becomes the panel's content.
    void addWidget(QWidget* detail);
    // The source's bindings, the one added last first.
    QList<NyDynamicEvent*> eventsOf(QObject* source) const;

    NyDynamicEvent* currentEvent() const { return current; }
    bool isHidePending() const { return hideTimer.isActive(); }

Q_SIGNALS:
    void settableWidgetUpdated(dynamicInterfaceOption option);

public Q_SLOTS:
    void onWidgetEventUpdate(QObject& source, dynamicInterfaceOption option);
    void onHideEvent();

private:
    // Empties the panel at once and lets the binding's target drop its detail.
    void hideNow(NyDynamicEvent* binding);

    QPointer<NyQuickView> panel;
    QMultiMap<QObject*, NyDynamicEvent*> bindings;
    QTimer hideTimer;
    NyDynamicEvent* current = nullptr;
    NyDynamicEvent* pending = nullptr;
};
