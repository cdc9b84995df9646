/*
 * Exercises the pop-up that hosts a menu page: its size and position against an anchor, the header
 * and close button a titled menu gets, replacing its page, and the veils it lays over the main and
 * conversation windows. BlockMenu builds a fresh fixed-size Block each time it is shown, so every
 * expected size is a Block size plus the view's own allowance. Listener opens a view it owns and,
 * when told the view hid, counts the hide, schedules the view's deletion and forgets it.
 * initTestCase must run first to create the style, the controller and both windows. cleanup
 * flushes deferred deletes before checking that no view is still registered and no veil is left.
 */
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "app/NyClientController.h"
#include "look/NyStyle.h"
#include "shell/NyClientView.h"
#include "shell/NyvoraWindow.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyContextualController.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>

using NyTest::flushDeletes;

namespace {

// A block that asks for one size and nothing else.
class Block : public QWidget
{
public:
    explicit Block(const QSize& size)
        : wanted(size)
    {
    }
    // Both hints return the same size, so a layout gives the block exactly that size and the tests
    // can derive the pop-up's size from it.
    QSize sizeHint() const override { return wanted; }
    QSize minimumSizeHint() const override { return wanted; }

private:
    QSize wanted;
};

// A menu as the program's menus are written: new widgets for each showing.
class BlockMenu : public NyMenuList
{
    Q_OBJECT
public:
    // An empty title makes an untitled menu, which the tests show gets no header and no close
    // button.
    explicit BlockMenu(const QSize& size, const QString& title = QString())
        : size(size)
    {
        setTitle(title);
    }
    ~BlockMenu() override
    {
        // A menu destroyed while still shown emits pageDelete for whatever hosts it, then tears
        // down its own page; the qualified call names this class's DeletePage explicitly.
        if (shown) {
            Q_EMIT pageDelete(*this);
            BlockMenu::DeletePage(nullptr);
        }
    }

    // The base sets up the page first; then a new Block is made and announced through addWidget,
    // so the host lays out a fresh widget on every showing.
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyMenuList::CreatePage(newHost, previous);
        block = new Block(size);
        Q_EMIT addWidget(*block);
    }

    // block is a QPointer, so the check covers a Block already destroyed elsewhere; its deletion
    // is deferred until the event loop or flushDeletes runs deferred deletes.
    void DeletePage(NyPageList* next) override
    {
        NyMenuList::DeletePage(next);
        if (block)
            block->deleteLater();
    }

    QSize size;
    QPointer<Block> block;
};

// Keeps its view as every opener does and releases it when it hides.
class Listener : public QObject
{
    Q_OBJECT
public:
    // The view is owned by the listener, and placement is set before showAt because showAt
    // computes the position from it.
    NyContextualView* open(NyMenuList& menu, QWidget& anchor, int placement = 0)
    {
        view = new NyContextualView(this);
        view->placement = placement;
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
        return view;
    }

    QPointer<NyContextualView> view;
    int hidden = 0;

public Q_SLOTS:
    // The tests expect one call per hide; the view is only scheduled for deletion, since the call
    // arrives while the view is still hiding, and the pointer is cleared at once so the listener
    // has no open view even before that deletion runs.
    void onViewHidden(NyContextualView& hiddenView)
    {
        ++hidden;
        hiddenView.deleteLater();
        view = nullptr;
    }
};

void click(QWidget& widget)
{
    // Press and release at (3, 3) land inside even small widgets and make the pair a button needs
    // to count a click.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The pop-up window of every menu: its size, its place against the widget
// that opened it, its header and close button, and the veils it lays over
// the main windows while it is up.
class tst_NyContextualView : public QObject
{
    Q_OBJECT

private:
    NyvoraWindow* conversationWindow = nullptr;

    NyvoraWindow* mainWindow() { return NyClientController::instance()->getClientView(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The style comes first, then the controller that creates the main window; the windows sit
        // side by side, 400 to 700 and 750 to 1050 across, and the second is registered so that
        // pop-ups veil it too.
        NyStyle::instance()->init();
        NyClientController::instance()->create();
        mainWindow()->setGeometry(400, 100, 300, 400);
        mainWindow()->show();
        conversationWindow = new NyvoraWindow(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
        conversationWindow->setGeometry(750, 100, 300, 400);
        conversationWindow->show();
        NyConversationController::instance()->setConversationWindow(conversationWindow);
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    }

    void cleanupTestCase()
    {
        // Unregistered before it is deleted, so the controller keeps no pointer to a destroyed
        // window.
        NyConversationController::instance()->setConversationWindow(nullptr);
        delete conversationWindow;
    }

    void cleanup()
    {
        // Deferred deletes run first, so views released by listeners have left the controller's
        // list before it is checked.
        flushDeletes();
        QVERIFY(NyContextualController::instance()->views.isEmpty());
        QVERIFY(!mainWindow()->getVeil());
    }

    void placesItselfAgainstTheAnchor_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QPoint>("position");
        // Anchor (100, 100) of 50 x 20, pop-up 120 x 80.
        QTest::newRow("0: over the anchor, right edges aligned") << 0 << QPoint(30, 100);
        // Right-aligned x is 100 + 50 - 120 = 30; below is y 100 + 20 = 120, above is 100 - 80 =
        // 20, and left-aligned x is the anchor's own 100.
        QTest::newRow("1: below, right edges aligned") << 1 << QPoint(30, 120);
        QTest::newRow("2: below, left edges aligned") << 2 << QPoint(100, 120);
        QTest::newRow("3: above, right edges aligned") << 3 << QPoint(30, 20);
        QTest::newRow("any other value as 0") << 7 << QPoint(30, 100);
    }

    void placesItselfAgainstTheAnchor()
    {
        QFETCH(int, placement);
        QFETCH(QPoint, position);
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        // The expected positions hold only if the anchor's global origin is exactly (100, 100).
        QCOMPARE(anchor.mapToGlobal(QPoint(0, 0)), QPoint(100, 100));

        // 108 + 12 wide; 78 + the 2-pixel frame high.
        BlockMenu menu(QSize(108, 78));
        Listener listener;
        NyContextualView* view = listener.open(menu, anchor, placement);
        QCOMPARE(view->anchorPoint, QPoint(100, 100));
        QCOMPARE(view->anchorSize, QSize(50, 20));
        QCOMPARE(view->size(), QSize(120, 80));
        QCOMPARE(view->pos(), position);

        // Both main windows are veiled while it is up, and only then.
        QVERIFY(mainWindow()->getVeil());
        QVERIFY(conversationWindow->getVeil());
        // Hiding, not deleting, is what reaches the listener, lifts both veils and unshows the
        // menu.
        view->hideView();
        QCOMPARE(listener.hidden, 1);
        QVERIFY(!mainWindow()->getVeil());
        QVERIFY(!conversationWindow->getVeil());
        QVERIFY(!menu.shown);
    }

    void aTitledMenuHasAHeaderAndACloseButton()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu menu(QSize(150, 40), QStringLiteral("Options"));
        Listener listener;
        NyContextualView* view = listener.open(menu, anchor);

        // The header and close button exist only because the menu has a title, and the header is
        // locked so a click on it cannot collapse it.
        QVERIFY(view->header);
        QCOMPARE(view->header->title->getText(), QStringLiteral("Options"));
        QVERIFY(view->header->isLocked());
        QVERIFY(view->closeButton);
        // topRight of a QRect is its last pixel, x + width - 1, so the expected width - 2 leaves
        // one pixel clear on the right.
        QCOMPARE(view->closeButton->textWidget->getText(), QStringLiteral("x"));
        QVERIFY(view->closeButton->textWidget->getFont().bold());
        // In the top right corner, inside the 1-pixel margin.
        QCOMPARE(view->closeButton->geometry().topRight(), QPoint(view->width() - 2, 1));
        // The header adds its height to the page's.
        QCOMPARE(view->height(), 40 + 2 + view->header->sizeHint().height());

        // The guarded pointer is checked with no flushDeletes, so the header must be deleted
        // during the close itself.
        QPointer<NyExpandItemWidget> header = view->header;
        click(*view->closeButton);
        QCOMPARE(listener.hidden, 1);
        QVERIFY(!menu.shown);
        QVERIFY(!header);
    }

    void anUntitledMenuHasNeither()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu menu(QSize(150, 40));
        Listener listener;
        NyContextualView* view = listener.open(menu, anchor);
        QVERIFY(!view->header);
        QVERIFY(!view->closeButton);
        // The page's 150 x 40 plus 12 across and 2 down, with no header height added.
        QCOMPARE(view->size(), QSize(162, 42));
        view->hideView();
    }

    void widthFollowsTheWiderOfHeaderAndItemsWithinTheMaximum_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<int>("maximumWidth");
        QTest::addColumn<bool>("headerDecides");
        QTest::addColumn<int>("expected");
        // 162 is 150 + 12; a 300-wide row under a 200 maximum is clipped to 200; the header row's
        // expected width is computed in the test after showing.
        QTest::newRow("items decide") << QString() << 150 << 1000 << false << 162;
        QTest::newRow("rows clipped to 200") << QString() << 300 << 200 << false << 200;
        QTest::newRow("a wide header decides")
            << QStringLiteral("A rather long title for so small a menu") << 20 << 1000 << true << 0;
    }

    void widthFollowsTheWiderOfHeaderAndItemsWithinTheMaximum()
    {
        QFETCH(QString, title);
        QFETCH(int, itemWidth);
        QFETCH(int, maximumWidth);
        QFETCH(bool, headerDecides);
        QFETCH(int, expected);
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu menu(QSize(itemWidth, 30), title);
        Listener listener;
        // Built by hand rather than through open, so the maximum width is in place before setPage
        // and showAt size the view.
        listener.view = new NyContextualView(&listener);
        NyContextualView* view = listener.view;
        view->setMaximumWidth(maximumWidth);
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
        // The header exists only after showAt, so its width is read here; 12 is the same allowance
        // across that the page gets.
        if (headerDecides)
            expected = view->header->minimumSizeHint().width() + 12;
        QCOMPARE(view->width(), expected);
        QCOMPARE(view->sizeHint().width(), expected);
        view->hideView();
    }

    void aSecondPageReplacesTheFirst()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu first(QSize(100, 30), QStringLiteral("First"));
        BlockMenu second(QSize(100, 30), QStringLiteral("Second"));
        Listener listener;
        NyContextualView* view = listener.open(first, anchor);
        QPointer<NyExpandItemWidget> firstHeader = view->header;
        QPointer<NyButtonWidget> firstButton = view->closeButton;

        view->setPage(&second);
        // Changing pages schedules the first header and button for deferred deletion, hence the
        // flush before the guarded pointers are checked.
        flushDeletes();
        QVERIFY(!firstHeader);
        QVERIFY(!firstButton);
        QVERIFY(!first.shown);
        QVERIFY(second.shown);
        QCOMPARE(view->header->title->getText(), QStringLiteral("Second"));
        QVERIFY(view->closeButton);

        // The first menu no longer closes the view; the second does.
        Q_EMIT first.closeMenu();
        QVERIFY(view->isVisible());
        Q_EMIT second.closeMenu();
        QCOMPARE(listener.hidden, 1);
        QVERIFY(!second.shown);
    }

    void theVeilsAreNotCounted()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu one(QSize(100, 30));
        BlockMenu two(QSize(100, 30));
        Listener first;
        Listener second;
        first.open(one, anchor);
        second.open(two, anchor);
        // Each open registers its view with the controller, so two opens give two entries.
        QCOMPARE(NyContextualController::instance()->views.size(), 2);
        QVERIFY(mainWindow()->getVeil());

        // One of two hides: both windows lose their veil while the other is up.
        first.view->hideView();
        QVERIFY(second.view->isVisible());
        QVERIFY(!mainWindow()->getVeil());
        QVERIFY(!conversationWindow->getVeil());
        // The second hide leaves nothing for cleanup to find.
        second.view->hideView();
    }

    void aVisiblePopupDeletedTakesTheVeilsAlong()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu menu(QSize(100, 30));
        Listener listener;
        QPointer<NyContextualView> view = listener.open(menu, anchor);
        QVERIFY(mainWindow()->getVeil());
        QVERIFY(NyContextualController::instance()->views.contains(view.data()));

        // Deleted outright rather than hidden: the listener's handler never runs, yet destroying
        // the view still lifts the veils, removes its registry entry and unshows the menu, and
        // listener.view, a QPointer, goes null by itself.
        delete view.data();
        QCOMPARE(listener.hidden, 0);
        QVERIFY(!mainWindow()->getVeil());
        QVERIFY(!conversationWindow->getVeil());
        QVERIFY(NyContextualController::instance()->views.isEmpty());
        QVERIFY(!menu.shown);
    }

    void aMenuItemClosesThePopupBeforeItActs()
    {
        QWidget anchor;
        anchor.setGeometry(100, 100, 50, 20);
        anchor.show();
        BlockMenu menu(QSize(100, 30));
        Listener listener;
        listener.open(menu, anchor);
        // Starts true so the check fails if the action never runs.
        bool veiledWhenActing = true;
        // An item's action, connected after the pop-up's own link.
        connect(&menu, &NyMenuList::closeMenu, this,
                [&] { veiledWhenActing = mainWindow()->getVeil() != nullptr; });
        // Slots run in connection order, so the view's own handler has hidden it and lifted the
        // veils before the lambda looks.
        Q_EMIT menu.closeMenu();
        QVERIFY(!veiledWhenActing);
        QCOMPARE(listener.hidden, 1);
    }
};

NY_TEST_MAIN(tst_NyContextualView)
#include "tst_NyContextualView.moc"
