#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QVector>

class NyContextualView;

// Lists the live pop-ups; it owns none of them.
class NyContextualController : public QObject, public NySingleton<NyContextualController>
{
    Q_OBJECT
public:
    ~NyContextualController() override;

    void Creating();
    void addView(NyContextualView* view);
    void removeView(NyContextualView* view);

    QVector<NyContextualView*> views;
};
