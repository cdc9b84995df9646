#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>

class NyMasterUser;
class QWidget;

// Toast notifications and the records of past events.
class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:
    QWidget* AddEvent(const QString& text, const QString& picture, NyMasterUser* identity, const QString& title,
                      bool flag, bool record);
    void Clear();
};
