#pragma once

#include "core/NySingleton.h"

#include <QObject>

class QTextDocument;

class NySmileyController : public QObject, public NySingleton<NySmileyController>
{
    Q_OBJECT
public:
    void Creating();
    void insertSmileys(QTextDocument* document);
};
