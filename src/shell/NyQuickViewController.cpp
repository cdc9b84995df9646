#include "shell/NyQuickViewController.h"

#include "core/NyLog.h"

void NyQuickViewController::create(QWidget* parent)
{
    Q_UNUSED(parent);
    NyLog::instance()->trace("--- Creating the quick view ---\n");
    NyLog::instance()->trace("--- Creating the quick view over ---\n");
}

void NyQuickViewController::clearView()
{
}
