#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

// Display names and flag pictures of the languages, in translator order.
class NyLanguageController : public QObject, public NySingleton<NyLanguageController>
{
    Q_OBJECT
public:
    void Creating();

    QVector<QString> languageNames;
    QVector<QString> flagPaths;
};
