#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QPointer>

class NySettableLayout;
class QWidget;

class NyQuickViewController : public QObject, public NySingleton<NyQuickViewController>
{
    Q_OBJECT
public:
    ~NyQuickViewController() override;

    void create(QWidget* parent);
    void clearView();

    // The hover panel beside the main window; one content widget at a time.
    QPointer<NySettableLayout> quickView;
};
