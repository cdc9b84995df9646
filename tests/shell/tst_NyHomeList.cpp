#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAccountList.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QLabel>
#include <QTest>

// The welcome page of the main window and what sits beside it: it keeps no
// forward page, asks before a profile goes, leaves through the window's own
// way out, and the hover panel opens beside the pages of the tabs.
namespace {

NyClientController* controller()
{
    return NyClientController::instance();
}

NyClientView* view()
{
    return controller()->getClientView();
}

NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

void startWith(const QStringList& logins)
{
    NyClientController::kill();
    NyTest::flushDeletes();
    NyServiceTest::emptyUsersFolder();
    controller()->create();
    for (const QString& login : logins) {
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->loaded = true;
        profile->login = login;
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(login.toUpper());
    }
    controller()->saveGlobalUserList();
    NyClientController::kill();
    NyTest::flushDeletes();
    controller()->create();
    view()->createHome();
}

NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

}

class tst_NyHomeList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
    }

    void cleanupTestCase()
    {
        NyQuickViewController::kill();
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    // The pages opened from the welcome page are never its forward pages:
    // back on it, nothing leads forward again.
    void welcomePageKeepsNoForwardPage()
    {
        startWith({ QStringLiteral("alpha"), QStringLiteral("beta") });
        NyHomeList* home = view()->homeList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QVERIFY(home->forwardBlocked);
        home->onAddAccount();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home->accountList));
        QVERIFY(home->accountList->canGoBack());
        home->accountList->GoBack(0);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QCOMPARE(home->forwardPage(), nullptr);
        QVERIFY(!home->canGoForward());
    }

    // The delete confirmation is made asking "Are you sure"; the row's menu
    // then names the profile.
    void deletingAsksFirst()
    {
        startWith({ QStringLiteral("alpha"), QStringLiteral("beta") });
        NyHomeList* home = view()->homeList;
        QCOMPARE(home->deleteConfirm->question, QStringLiteral("Are you sure"));
        QVERIFY(home->deleteConfirm->forwardBlocked || !home->deleteConfirm->acceptsForward);
    }

    // The hover panel opens beside the pages of the tabs: its right edge on
    // their left edge, its top on their top, below the header card and tabs.
    void hoverPanelOpensBesideTheTabPages()
    {
        startWith({ QStringLiteral("alpha"), QStringLiteral("beta") });
        view()->resize(220, 520);
        view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(view()));
        QWidget* master = view()->quickViewParent();
        QCOMPARE(master, static_cast<QWidget*>(view()->tabWidget->pageArea()));
        NyQuickViewController::kill();
        NyTest::flushDeletes();
        NyQuickViewController::instance()->create(master);
        NyQuickView* panel = NyQuickViewController::instance()->quickView;
        auto* detail = new QLabel(QStringLiteral("detail"));
        detail->setFixedHeight(120);
        panel->setWidget(detail, 0, Qt::Alignment());
        panel->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(panel->isVisible());

        QTRY_VERIFY(master->height() > 200);
        const QPoint pages = master->mapToGlobal(QPoint(0, 0));
        QCOMPARE(panel->pos(), pages - QPoint(250, 0));
        // Below the header card and the tab bar, in the window's upper half.
        const QPoint window = view()->mapToGlobal(QPoint(0, 0));
        QVERIFY(pages.y() - window.y() > view()->headerCard->height());
        QVERIFY(pages.y() - window.y() < view()->height() / 2);
        // It follows the window.
        view()->move(view()->x() + 30, view()->y() + 20);
        QTRY_COMPARE(panel->pos(), master->mapToGlobal(QPoint(0, 0)) - QPoint(250, 0));
        panel->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE);
    }

    // Last: "Quit" on the start page is the main window's own way out.
    void startPageQuitsThroughTheWindow()
    {
        startWith({});
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        NyButtonWidget* quit = footerButton(*start, QStringLiteral("Quit"));
        QVERIFY(quit);
        NyLog::kill();
        QTest::mouseClick(quit, Qt::LeftButton);
        QVERIFY(!view()->isVisible());
        NyLog::kill();
        QFile log(QStringLiteral("nyData/nyLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("NyClientView - slotClose\n"));
    }
};

NY_TEST_MAIN(tst_NyHomeList)
#include "tst_NyHomeList.moc"
