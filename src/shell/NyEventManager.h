#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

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

    // Deletes every toast and every event record.
    void Clear();

    // The texts told so far, oldest first.
    QVector<QString> texts;
};
