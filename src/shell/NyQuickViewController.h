#pragma once

#include "core/NySingleton.h"

#include <QObject>

class QWidget;

class NyQuickViewController : public QObject, public NySingleton<NyQuickViewController>
{
    Q_OBJECT
public:
    void create(QWidget* parent);
    void clearView();
};
