#include "shell/NyClientView.h"

#include "core/NyGlobalController.h"
#include "core/NyLog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

NyClientView::NyClientView(QWidget* parent)
    : NyvoraWindow(parent)
    , pageArea(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Nyvora"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageArea);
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
