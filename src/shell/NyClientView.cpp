#include "shell/NyClientView.h"

#include "core/NyGlobalController.h"
#include "core/NyLog.h"

#include <QCloseEvent>

NyClientView::NyClientView(QWidget* parent)
    : NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
    , pageArea(new QWidget(this))
{
    addWidget(pageArea, 10);
    resize(360, 640);
}

void NyClientView::createHome()
{
    NyLog::instance()->trace("NyClientView - createHome\n");
    show();
    Restore();
}

void NyClientView::showHome()
{
    NyLog::instance()->trace("NyClientView - showHome\n");
}

void NyClientView::Restore()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

QWidget* NyClientView::quickViewParent() const
{
    return pageArea;
}

void NyClientView::closeEvent(QCloseEvent* event)
{
    NyGlobalController::instance()->quit();
    event->accept();
}
