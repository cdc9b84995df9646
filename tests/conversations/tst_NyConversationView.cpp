// NY_SCREENSHOTS: newWindowStandsBesideTheMainWindow
#include "NyAttentionRecorder.h"
#include "NyContactListSupport.h"
#include "NyConversationTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/NyStartConv_widget.h"
#include "conversations/actions/NyConversationUserList.h"
#include "app/NyClientController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "look/NyMessageDocument.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The conversation window: where it stands, docking into the main window
// and back, its "x", and how it asks for the user's eye.
class tst_NyConversationView : public QObject
{
    Q_OBJECT

    NyGlobalUser* profile = nullptr;
    std::unique_ptr<NyConversationView> window;

    static NyClientController* client() { return NyClientController::instance(); }
    static NyClientView* main() { return NyClientController::instance()->clientView; }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyConversationController::instance()->create();
        client()->create();
        profile = client()->addGlobalUser();
        client()->setGlobalUser(profile);
        main()->resize(380, 560);
        main()->move(700, 120);
        main()->show();
    }

    void init()
    {
        profile->isAttached = false;
        window = std::make_unique<NyConversationView>();
        NyConversationController::instance()->setConversationWindow(window.get());
        window->getUserList()->selectApp(0);
    }

    void cleanup()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        window->HideAll();
        window.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        NyClientController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
    }

    // A new window has its size and stands with its right edge on the main
    // window's left edge, tops level; the "Web" module is shown.
    void newWindowStandsBesideTheMainWindow()
    {
        QCOMPARE(window->getTitle(), QStringLiteral("Conversation"));
        QCOMPARE(window->size(), QSize(600, 400));
        QCOMPARE(window->minimumHeight(), 300);
        QCOMPARE(window->x(), main()->x() - (window->width() - 1));
        QCOMPARE(window->y(), main()->y());
        QVERIFY(window->getSplitter()->parentWidget() == window.get());
        QVERIFY(window->shownWidget());
        QCOMPARE(window->shownWidget(), profile->webPage);
        window->showByPreference();
        QVERIFY(window->isVisible());
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("conversation_window_alone")));
    }

    // Docked, the window hides and its splitter lives in the main window,
    // which grows; undocked, all comes back as it was.
    void dockAndUndock()
    {
        const int mainWidth = main()->width();
        const int rightEdge = main()->geometry().right();
        profile->isAttached = true;
        window->showByPreference();
        QVERIFY(window->isAttached());
        QVERIFY(!window->isVisible());
        QVERIFY(main()->isAncestorOf(window->getSplitter()));
        QVERIFY(main()->width() > mainWidth);
        QVERIFY(window->getSplitter()->isVisible());
        window->Attach();
        QVERIFY(window->isAttached());

        window->Detach();
        QVERIFY(!window->isAttached());
        QCOMPARE(window->getSplitter()->parentWidget(), static_cast<QWidget*>(window.get()));
        QVERIFY(window->isVisible());
        // The main window gives back what its dock held (the splitter's
        // handle aside) and keeps its right edge.
        QVERIFY(qAbs(main()->width() - mainWidth) <= main()->horizontalSplitter->handleWidth());
        QCOMPARE(main()->geometry().right(), rightEdge);
        window->Detach();
        QVERIFY(!window->isAttached());

        // Log-out's hiding undocks first.
        window->Attach();
        window->HideAll();
        QVERIFY(!window->isAttached());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->getSplitter()->parentWidget(), static_cast<QWidget*>(window.get()));
        QCOMPARE(main()->geometry().right(), rightEdge);
    }

    // The "x" minimises and keeps the window; a message alerts it for
    // 5000 ms, showing it minimised when it was hidden; docked and hidden,
    // the main window is alerted instead.
    void closeButtonAndAlerts()
    {
        NyAttentionRecorder attention;
        window->show();
        QTest::mouseClick(window->closeButton, Qt::LeftButton);
        QVERIFY(window->isMinimized());
        QVERIFY(window->isVisible());

        window->hide();
        window->alert();
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        QCOMPARE(attention.alerts.size(), 1);
        QCOMPARE(attention.alerts.first().window.data(), static_cast<QWidget*>(window.get()));
        QCOMPARE(attention.alerts.first().milliseconds, 5000);

        window->Attach();
        window->getSplitter()->hide();
        main()->hide();
        window->alert();
        QCOMPARE(attention.alerts.size(), 2);
        QCOMPARE(attention.alerts.last().window.data(), static_cast<QWidget*>(main()));
        QVERIFY(main()->isMinimized());
        QVERIFY(!window->isVisible());

        // Shown again: the docked content comes forward in the main window.
        window->showWindow();
        QVERIFY(window->getSplitter()->isVisible());
        QVERIFY(!main()->isMinimized());
        QCOMPARE(attention.activations.last().window.data(), static_cast<QWidget*>(main()));
        window->Detach();
        window->showMinimized();
        window->showWindow();
        QVERIFY(!window->isMinimized());
        QCOMPARE(attention.activations.last().window.data(), static_cast<QWidget*>(window.get()));
        main()->showNormal();
    }

    // Moving or resizing the window tells the hover panel each time.
    void moveAndResizeTellTheHoverPanel()
    {
        window->show();
        QSignalSpy updates(window.get(), &NyConversationView::updateQuickView);
        window->move(window->pos() + QPoint(15, 10));
        QTRY_VERIFY(updates.count() >= 1);
        const int moved = updates.count();
        window->resize(640, 420);
        QTRY_VERIFY(updates.count() > moved);
    }

    // Another page on the right hides the one it replaces.
    void changeWidgetHidesThePreviousPage()
    {
        window->show();
        QWidget* web = window->shownWidget();
        QVector<QWidget*> changes;
        connect(window.get(), &NyConversationView::widgetChanged, this, [&changes](QWidget& page) { changes.append(&page); });
        window->getUserList()->selectApp(1);
        QCOMPARE(changes, QVector<QWidget*>({ profile->chatPage }));
        QCOMPARE(window->shownWidget(), profile->chatPage);
        QVERIFY(!web->isVisible());
        QVERIFY(profile->chatPage->isVisible());
        window->ChangeWidget(nullptr);
        QVERIFY(!window->shownWidget());
        QVERIFY(!profile->chatPage->isVisible());
    }

    // At the window's smallest width the Actions page is at its narrowest:
    // the start-conversation form's error then breaks only between words,
    // spans the form, and "Cancel" and "Start" stay in view.
    void startFormErrorReadsAtTheSmallestWidth_data()
    {
        NyConversationTest::addStartFormRefusals();
    }
    void startFormErrorReadsAtTheSmallestWidth()
    {
        QFETCH(QString, login);
        QFETCH(bool, connected);
        QFETCH(QString, error);
        NyContactListTest::RecordingAccount account(profile->mainMasterUser);
        account.setLogin(QStringLiteral("me@here"));
        if (connected)
            account.setStatus(SERVICE_CONNECTED);
        NyMasterUser* identity = profile->mainMasterUser;
        identity->accounts.append(&account);
        struct LetGo
        {
            NyMasterUser* identity;
            ~LetGo()
            {
                NyConversationController::instance()->closeAllConversations();
                identity->accounts.clear();
            }
        } letGo { identity };

        // Open conversations' entries above the form: the Actions page then
        // shows its scroll bar, which narrows the form further.
        for (const char* partner : { "bob@there", "carol@there", "dan@there" })
            QVERIFY(NyConversationController::instance()->OpenConversation(&account, QString::fromLatin1(partner)));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(1, 400);
        QTRY_COMPARE(window->getListWidget()->width(), NyConversationView::actionsMinimumWidth);
        const QList<NyStartConv_widget*> forms = window->findChildren<NyStartConv_widget*>();
        QCOMPARE(forms.size(), 1);
        NyStartConv_widget* form = forms.first();
        QTest::mouseClick(form->getButton(), Qt::LeftButton);
        QVERIFY(form->isOpen());
        QTest::keyClicks(form->getLoginEdit(), login);
        QTest::keyClick(form->getLoginEdit(), Qt::Key_Return);
        QCOMPARE(form->getErrorText(), error);

        // Once the open form is on show, its layouts take the error's height.
        QTRY_VERIFY(form->getErrorRow()->isVisible() && form->getCancelButton()->isVisible());
        NyTest::settleLayouts();
        QVERIFY(window->getListWidget()->body->scrollBar->isVisible());
        NyMessageWidget* message = form->getErrorMessage();
        NyParagraphWidget* text = message->bubble->paragraph->paragraph;
        QVERIFY(NyTest::shownWhole(*form->getCancelButton()));
        QVERIFY(NyTest::shownWhole(*form->getButton()));
        QCOMPARE(text->document()->textWidth(), qreal(text->width()));
        QCOMPARE(NyTest::brokenLines(*text->document()), QStringList());
        QCOMPARE(text->document()->toPlainText(), error);
        // The error line runs from one side of the form to the other, its
        // row's margins aside.
        const QRect line(message->mapTo(form, QPoint(0, 0)), message->size());
        QVERIFY2(line.left() <= 3 && line.right() >= form->width() - 4,
                 qPrintable(QStringLiteral("%1 wide at %2 in a form %3 wide")
                                .arg(line.width()).arg(line.left()).arg(form->width())));
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("startconv-error-smallest-width-%1")
                                                    .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')))));
        form->onReset();
    }
};

NY_TEST_MAIN(tst_NyConversationView)
#include "tst_NyConversationView.moc"
