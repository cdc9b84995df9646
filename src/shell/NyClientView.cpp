/*
 * Builds the main window: the header card and a tab column in a vertical splitter, placed beside a
 * hidden dock holder inside a horizontal splitter, along with a tray icon and its menu. The home
 * tab at index 0 hosts a list widget, whose pages createHome and onEditIdentity replace and
 * showHome walks back. onTabChanging keeps savedMasterUser in step as the user leaves and
 * re-enters Home. AttachWidget and DetachWidget grow and shrink the window on its left by the dock
 * width, keeping its right edge where it was. The "x" hides the window to the tray or minimises
 * it; only closeEvent ends the program.
 */
#include "shell/NyClientView.h"

#include "conversations/NyConversationController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyIdentityList.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "shell/NyStatus_menuList.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>

namespace {
// The same picture serves as the window icon, the title-band icon and the tray icon.
const QString iconPath = QStringLiteral("nyData/nyIcon/iconNyvora.png");
const QSize undockedMinimum(200, 400);
// The docked minimum is wider than dockWidth (500) so that room is left for the tab column.
const QSize dockedMinimum(640, 450);
}

NyClientView::NyClientView(QWidget* parent)
    : NyvoraWindow(tr("Nyvora BETA"), iconPath, parent)
    , headerCard(new NyMasterUserGraphicWidget(NyClientController::instance()->getCurrentMasterUser()))
    , homeTab(new NyStandardTabWidget(QString(), QStringLiteral("nyData/nyIcon/iconHome.png")))
    , homeListWidget(new NyListWidget)
    , tabWidget(new NyTabWidget)
    , verticalSplitter(new NySplitterWidget(Qt::Vertical))
    , horizontalSplitter(new NySplitterWidget(Qt::Horizontal, this))
    , trayIcon(this)
    , trayMenu(new QMenu(this))
    , dockHolder(new NySettableLayout)
    , tabColumn(new NySettableColumnWidget)
    , searchBox(new NySearchWidget)
    , trayAvailable(QSystemTrayIcon::isSystemTrayAvailable())
{
    setWindowIcon(QIcon(iconPath));
    searchBox->setVisible(false);
    // The card's hover "x" stays off in this window.
    headerCard->setCloseButtonDisabled(true);

    tabColumn->addWidget(tabWidget, 0);
    tabColumn->addWidget(searchBox, 0);
    tabColumn->boxLayout()->setSpacing(0);
    setMouseTracking(true);
    // The maximise button appears only while a widget is docked; AttachWidget shows it.
    maximizeButton->hide();
    minimizeButton->hide();
    // Connected before the tab widget hears the click, so that the slot sees
    // the tab that was shown before it.
    connect(homeTab, &NyStandardTabWidget::clicked, this, &NyClientView::onHomeTabClicked);
    // Home is tab 0, the index that every SelectTabAt(0) in this window relies on.
    tabWidget->AddTab(homeTab, homeListWidget, 0, Qt::AlignLeft | Qt::AlignBottom);

    verticalSplitter->addWidget(headerCard);
    verticalSplitter->addWidget(tabColumn);
    // The header can be collapsed away, but the tabs cannot; extra height goes to the tabs, and
    // the header starts at 55, the card's minimum height.
    verticalSplitter->setCollapsible(0, true);
    verticalSplitter->setCollapsible(1, false);
    verticalSplitter->setStretchFactor(0, 0);
    verticalSplitter->setStretchFactor(1, 1);
    verticalSplitter->setSizes({ 55 });

    horizontalSplitter->addWidget(dockHolder);
    horizontalSplitter->addWidget(verticalSplitter);
    horizontalSplitter->setCollapsible(0, false);
    horizontalSplitter->setCollapsible(1, false);
    // While docked, extra width goes to the dock, and the tab column keeps its width.
    horizontalSplitter->setStretchFactor(0, 1);
    horizontalSplitter->setStretchFactor(1, 0);
    // The holder stays hidden until AttachWidget puts a widget in it.
    dockHolder->hide();

    // Below the window's title band, in the window's own column.
    addWidget(horizontalSplitter, 10);

    setMinimumSize(undockedMinimum);
    verticalSplitter->setMinimumWidth(180);
    resize(200, 500);

    createTrayActions();
    trayIcon.setIcon(QIcon(iconPath));
    trayIcon.setContextMenu(trayMenu);
    // Without a tray there is nothing to show it in.
    if (trayAvailable)
        trayIcon.setVisible(true);
    connect(&trayIcon, &QSystemTrayIcon::activated, this, &NyClientView::onTrayActivated);
    // Runs after resize because the position uses the width: on a screen 1920 wide, a window 200
    // wide goes to x 1620, y 50.
    moveToScreenRight();

    connect(tabWidget, &NyTabWidget::tabChanging, this, &NyClientView::onTabChanging);
    connect(tabWidget, &NyTabWidget::tabSelected, this, &NyClientView::onTabSelected);
    connect(headerCard, &NyBaseContactWidget::backClick, this, &NyClientView::onEditIdentity);
    connect(headerCard, &NyBaseContactWidget::closeClick, this, &NyClientView::onDisconnect);
    connect(headerCard->statusMenu, &NyStatus_menuList::moreClicked, this, &NyClientView::onEditIdentity);
    connect(homeListWidget, &NyListWidget::pageSet, this, &NyClientView::onPageSet);
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyClientView::onLanguageChanged);
    showsWallpaper = true;
}

NyClientView::~NyClientView()
{
    disconnect();
    delete homeList;
    homeList = nullptr;
    trayIcon.hide();
}

void NyClientView::createTrayActions()
{
    showAction = new QAction(tr("Show"), this);
    disconnectAction = new QAction(tr("Disconnect"), this);
    quitAction = new QAction(tr("Quit"), this);
    connect(showAction, &QAction::triggered, this, &NyClientView::Restore);
    connect(disconnectAction, &QAction::triggered, this, &NyClientView::onDisconnect);
    connect(quitAction, &QAction::triggered, this, &NyClientView::slotClose);
    trayMenu->addAction(showAction);
    trayMenu->addSeparator();
    trayMenu->addAction(disconnectAction);
    trayMenu->addAction(quitAction);
}

void NyClientView::onLanguageChanged()
{
    // The tray menu lives as long as the window: its texts follow the language.
    showAction->setText(tr("Show"));
    disconnectAction->setText(tr("Disconnect"));
    quitAction->setText(tr("Quit"));
}

void NyClientView::moveToScreenRight()
{
    // With no primary screen, the window keeps the position it already has.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(screen->geometry().width() - width() - 100, 50);
}

void NyClientView::createHome()
{
    NyLog::instance()->trace("NyClientView - createHome\n");
    NyClientController* client = NyClientController::instance();
    homeList = new NyHomeList;
    homeList->backBlocked = true;
    connect(homeList, &NyHomeList::globalUserClicked, client, &NyClientController::onGlobalUserClicked);
    homeListWidget->setPage(homeList);
    // Counts only profiles that have loaded. None opens the add-account form, exactly one is
    // connected at once, and with two or more the start page is left for the user to choose.
    int profiles = 0;
    NyGlobalUser* only = nullptr;
    for (NyGlobalUser* profile : std::as_const(client->globalUsers)) {
        if (!profile->loaded)
            continue;
        ++profiles;
        only = profile;
    }
    if (profiles == 0)
        homeList->AddAccount(true);
    else if (profiles == 1)
        client->connectGlobalUser(only);
    // Restore also brings back the conversation window when it is not docked.
    show();
    Restore();
}

void NyClientView::showHome(bool dropEdits)
{
    NyLog::instance()->trace("NyClientView - showHome\n");
    // The home tab is brought forward even when nothing is connected; only the walk back needs a
    // profile.
    tabWidget->SelectTabAt(0);
    NyClientController* client = NyClientController::instance();
    if (!client->isConnected() || !client->currentGlobalUser)
        return;
    NyPageList* home = client->currentGlobalUser->masterUserList;
    // A step back that leaves the page unchanged ends the walk.
    while (NyPageList* page = homeListWidget->currentPage.data()) {
        if (page == home || page == homeList)
            break;
        page->GoBack(0);
        // The page's own check is passed by: it leaves backwards without
        // saving, and drops what it has not saved.
        if (dropEdits && homeListWidget->currentPage.data() == page)
            page->stepBack(0);
        if (homeListWidget->currentPage.data() == page)
            break;
    }
}

void NyClientView::Restore()
{
    NyLog::instance()->trace("NyClientView - Restore\n");
    // A docked conversation window lives inside this window, so it is restored separately only
    // when undocked.
    if (NyConversationController::exists()) {
        QWidget* conversations = NyConversationController::instance()->getConversationWindow();
        if (conversations && !docked) {
            conversations->setVisible(true);
            conversations->showNormal();
            conversations->activateWindow();
        }
    }
    setVisible(true);
    showNormal();
    activateWindow();
}

void NyClientView::onTabChanging(QWidget& tab)
{
    NyClientController* client = NyClientController::instance();
    QWidget* current = tabWidget->currentTab();
    // Leaving Home records the current identity; coming back from a tab that still exists restores
    // it. For example, a user on identity A opens another tab, switches to B there and returns,
    // and A becomes the default again.
    if (&tab != homeTab && current == homeTab) {
        savedMasterUser = client->getCurrentMasterUser();
    } else if (&tab == homeTab && current && tabWidget->hasTab(current) && savedMasterUser) {
        client->setDefaultMasterUser(savedMasterUser);
    }
}

void NyClientView::onTabSelected(QWidget&)
{
    // Each newly selected tab hands focus to the search field, if it has one.
    if (searchBox->lineEdit)
        searchBox->lineEdit->setFocus(Qt::OtherFocusReason);
}

void NyClientView::onDisconnect()
{
    NyLog::instance()->trace("NyClientView - onDisconnect\n");
    // The window is shown first, so the user sees the log-out happen.
    Restore();
    NyClientController* client = NyClientController::instance();
    if (client->isConnected() && client->currentGlobalUser)
        client->currentGlobalUser->masterUserList->disconnectUser();
}

void NyClientView::onEditIdentity()
{
    NyClientController* client = NyClientController::instance();
    if (!client->isConnected() || !client->getCurrentMasterUser())
        return;
    showHome();
    savedMasterUser = client->getCurrentMasterUser();
    tabWidget->SelectTabAt(0);
    NyMasterUser* identity = client->getCurrentMasterUser();
    // The identity owns its options page.
    NyIdentityList* page = identity->getIdentityList();
    homeListWidget->setPage(page);
}

void NyClientView::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A single click shows the window too: some desktops never report a
    // double click on a tray icon.
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
        Restore();
}

void NyClientView::slotClose()
{
    NyLog::instance()->trace("NyClientView - slotClose\n");
    NyClientController* client = NyClientController::instance();
    // When no profile is connected, the list is walked back to Home instead; either way close()
    // then reaches closeEvent and ends the program.
    if (client->isConnected() && client->currentGlobalUser)
        client->currentGlobalUser->masterUserList->disconnectUser();
    else
        showHome();
    close();
}

void NyClientView::onHomeTabClicked(QWidget&)
{
    // Another tab shown: the click only brings Home forward, at the page it
    // was left on.
    if (tabWidget->currentTab() != homeTab)
        return;
    NyLog::instance()->trace("NyClientView - onHomeTabClicked\n");
    showHome();
}

void NyClientView::onPageSet(NyListWidget& list)
{
    tabWidget->SelectTabAt(0);
    NyClientController* client = NyClientController::instance();
    // Acts only when the start page has just been set and exactly one profile exists, so a profile
    // that was just created connects without a choice.
    if (list.currentPage.data() != homeList || client->globalUsers.size() != 1)
        return;
    NyGlobalUser* profile = client->globalUsers.first();
    if (!profile->isNew)
        return;
    // The flag is cleared before connecting, so a pageSet raised during the connection finds it
    // already false.
    profile->isNew = false;
    client->connectGlobalUser(profile);
}

bool NyClientView::hidesToTray() const
{
    // The tray was checked once, in the constructor.
    return trayAvailable;
}

void NyClientView::onCloseClicked(NyButtonWidget&)
{
    if (hidesToTray()) {
        NyLog::instance()->trace("NyClientView - onCloseClicked: hidden to the tray\n");
        // Hidden rather than closed, so closeEvent does not run and the program keeps going.
        setVisible(false);
    } else {
        NyLog::instance()->trace("NyClientView - onCloseClicked: minimised\n");
        showMinimized();
    }
}

void NyClientView::AttachWidget(QWidget* widget)
{
    // The sizes are captured before the window changes: 500 for the dock and the tab column's
    // present width.
    const QList<int> sizes = { dockWidth, verticalSplitter->width() };
    const int oldWidth = width();
    const QRect old = geometry();
    // Hidden while it grows, so the move and the resize appear as one step.
    hide();
    // The window's own rectangle, not its frame's: the right edge is what stays.
    setGeometry(old.x() - dockWidth, old.y(), old.width(), old.height());
    dockHolder->setWidget(widget, 0, Qt::Alignment());
    dockHolder->show();
    setMinimumSize(dockedMinimum);
    // The window is widened by the dock width, so the right edge stays put: x 1620 and 200 wide
    // become x 1120 and 700 wide.
    resize(oldWidth + dockWidth, height());
    horizontalSplitter->setSizes(sizes);
    docked = true;
    maximizeButton->show();
    show();
}

void NyClientView::DetachWidget(QWidget*, bool keepHolder)
{
    if (keepHolder) {
        // Only the holder's content goes: the window keeps its width and docked stays true.
        dockHolder->clear();
        maximizeButton->hide();
        return;
    }
    // Unmaximised first, so the geometry read next is the normal one.
    unmaximize();
    // A hidden holder takes no width, so nothing is subtracted for it.
    const int holderWidth = dockHolder->isVisible() ? dockHolder->width() : 0;
    const QRect old = geometry();
    const int newWidth = old.width() - holderWidth;
    // The reverse of AttachWidget: x 1120 and 700 wide become x 1620 and 200 wide.
    setGeometry(old.x() + holderWidth, old.y(), old.width(), old.height());
    dockHolder->clear();
    dockHolder->hide();
    setMinimumSize(undockedMinimum);
    resize(newWidth, height());
    docked = false;
    show();
    maximizeButton->hide();
}

QWidget* NyClientView::quickViewParent() const
{
    // The hover panel opens beside the pages of the tabs.
    return tabWidget->pageArea();
}

void NyClientView::moveEvent(QMoveEvent* event)
{
    NyvoraWindow::moveEvent(event);
    // Listeners reposition the quick view whenever the window moves or is resized.
    Q_EMIT updateQuickView();
}

void NyClientView::resizeEvent(QResizeEvent* event)
{
    NyvoraWindow::resizeEvent(event);
    Q_EMIT updateQuickView();
}

void NyClientView::closeEvent(QCloseEvent* event)
{
    // Closing the window quits the whole program; the title-band "x" goes through onCloseClicked
    // and only hides the window instead.
    NyGlobalController::instance()->quit();
    event->accept();
}
