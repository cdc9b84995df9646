#pragma once

#include <QObject>
#include <QString>

class NyMasterUser;

// A kept notification: what the events page lists.
class NyEvent : public QObject
{
    Q_OBJECT
public:
    NyEvent(NyMasterUser* identity, const QString& description, const QString& iconPath, const QString& title);

    NyMasterUser* masterUser = nullptr;
    QString description;
    QString iconPath;
    QString title;
};
