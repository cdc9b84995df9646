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
    // Hides every hover panel but the one shown for the given source; null
    // hides them all.
    void hideOtherQuickViews(QObject* except);

    // The hover panel beside the main window; one content widget at a time.
    QPointer<NySettableLayout> quickView;
};
