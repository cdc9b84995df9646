#include "shell/NyQuickViewController.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySettableLayout.h"

NyQuickViewController::~NyQuickViewController()
{
    if (quickView)
        quickView->deleteLater();
    disconnect();
}

void NyQuickViewController::create(QWidget* parent)
{
    Q_UNUSED(parent);
    NyLog::instance()->trace("--- Creating the quick view ---\n");
    if (!quickView) {
        // A window of its own that places itself beside its master.
        quickView = new NySettableLayout;
        quickView->setWindowFlags(Qt::ToolTip);
        quickView->setVisible(false);
    }
    NyLog::instance()->trace("--- Creating the quick view over ---\n");
}

void NyQuickViewController::clearView()
{
    if (quickView)
        quickView->clear();
}

void NyQuickViewController::hideOtherQuickViews(QObject* except)
{
    // One panel serves every source, so any other source means hiding it.
    if (quickView && except == nullptr)
        quickView->hide();
}
