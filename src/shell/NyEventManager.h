#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyConfirmEvent;
class NyEventWidget;
class NyMasterUser;

class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:
    // Tells the user something about one of their identities; returns the
    // toast shown for it.
    NyEventWidget* AddEvent(const QString& text, const QString& picture, NyMasterUser* identity, const QString& title,
                            bool clearTitle, bool keep);

    // A record that asks the receiver a question (see NyConfirmEvent).
    NyEventWidget* AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                              const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                              const QString& title, bool clearTitle);
    // Answers a record ("Yes" or "No") and removes it.
    void ConfirmEvent(NyConfirmEvent* event, bool accepted);
    // Removes a record without answering it (its "x").
    void RemoveEvent(NyConfirmEvent* event);

    // Deletes every toast and every event record, answering none.
    void Clear();

    // The texts told so far, oldest first.
    QVector<QString> texts;
    QVector<NyConfirmEvent*> confirmEvents;
};
