#include "shell/NyClientView.h"

#include "core/NyClientController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QCloseEvent>

NyClientView::NyClientView(QWidget* parent)
    : NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
    , headerCard(new NyMasterUserGraphicWidget(NyClientController::instance()->currentMasterUser, this))
    , homeTab(new NyStandardTabWidget(QString(), QStringLiteral("nyData/nyIcon/iconHome.png")))
    , homeListWidget(new NyListWidget)
    , tabWidget(new NyTabWidget(this))
    , searchBox(new NySearchWidget(this))
    , pageArea(new QWidget(this))
{
    searchBox->setVisible(false);
    tabWidget->AddTab(homeTab, homeListWidget, 0, Qt::AlignLeft | Qt::AlignBottom);
    // Below the window's title band, in the window's own column.
    addWidget(headerCard);
    addWidget(tabWidget, 1);
    addWidget(searchBox);
    addWidget(pageArea);
    resize(360, 640);
}

void NyClientView::createHome()
{
    NyLog::instance()->trace("NyClientView - createHome\n");
    // The only profile is logged in at once; no pass is asked.
    NyClientController* controller = NyClientController::instance();
    if (controller->globalUsers.size() == 1)
        controller->connectGlobalUser(controller->globalUsers.first());
    show();
    Restore();
}

void NyClientView::showHome()
{
    NyLog::instance()->trace("NyClientView - showHome\n");
    tabWidget->SelectTabAt(0);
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
