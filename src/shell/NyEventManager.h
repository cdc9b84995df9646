#pragma once

#include "core/NySingleton.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class NyEvent;
class NyEventWidget;
class NyMasterUser;

// Creates every toast, keeps them stacked upward from the bottom of the
// screen, oldest lowest, and keeps the event records that the events page
// lists. Toasts and records are two lists: a toast may have no record, and a
// record outlives its toast. Owns both.
class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:
    NyEventManager();
    ~NyEventManager() override;

    NyEventWidget* AddEvent(const QString& text, const QString& picture, NyMasterUser* identity, const QString& title,
                            bool clearTitle, bool keep);
    // A record that asks the receiver a question: "Yes" runs confirmSlot,
    // "No" runs cancelSlot (slot texts in Qt's connection form, "1" and the
    // signature; an empty one reaches nobody). confirmText, when given, is
    // shown in place of "Yes".
    NyEventWidget* AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                              const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                              const QString& title, bool clearTitle, const QString& confirmText = QString());
    // The first toast of the stack with exactly that title, or null.
    NyEventWidget* FindEvent(const QString& title) const;
    void Clear();
    // Removes a record and, while it is still shown, its own toast.
    void RemoveEvent(NyEvent* event);

    // The height the stack takes: each toast's height plus 5.
    int StackHeight() const;
    void RemoveEventWidget(NyEventWidget* widget);
    // Slides every toast from index on down by the distance.
    void MoveEvents(int index, int distance);

    QVector<NyEventWidget*> eventWidgets;
    QVector<NyEvent*> events;

Q_SIGNALS:
    void eventCreated(NyEvent& event);
    void eventDeleted(NyEvent& event);

public Q_SLOTS:
    void onTimeout(NyEventWidget& widget);
    void onDelete();

private:
    NyEventWidget* newToast(NyMasterUser*& identity, const QString& title, const QString& text,
                            const QString& picture);

    // The toast each record was raised with, so that removing a record never
    // closes another event's toast.
    QHash<NyEvent*, QPointer<NyEventWidget>> recordToasts;
};
