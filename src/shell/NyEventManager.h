#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyEvent;
class NyEventWidget;
class NyMasterUser;

// Toast notifications and the records the events page lists.
class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:
    ~NyEventManager() override;

    NyEventWidget* AddEvent(const QString& text, const QString& picture, NyMasterUser* identity, const QString& title,
                            bool clearTitle, bool keep);
    NyEventWidget* AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                              const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                              const QString& title, bool clearTitle);
    void Clear();

    // The kept records, oldest first; owned.
    QVector<NyEvent*> events;
    // The texts told so far, oldest first, kept or not.
    QVector<QString> texts;

Q_SIGNALS:
    void eventCreated(NyEvent& event);
    void eventDeleted(NyEvent& event);
};
