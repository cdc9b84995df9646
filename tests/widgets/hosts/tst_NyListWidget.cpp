/*
 * Exercises the list host that shows one page at a time. TestPage pushes its labels into the
 * host's body column through addWidget. The tests check how setPage, a page's own setPage signal
 * and GoBack pick a transition direction, and what the host does when its page or the host itself
 * is destroyed. They also check where headers, footers, side widgets and front layers go, and how
 * painting, key presses and the size hint behave. Each test builds its own shown Host, so only the
 * style and the global tick carry across; initTestCase stops the tick so no timer fires by itself.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A page as the program's pages are written: it builds its widgets afresh
// each time it is shown and follows the destructor rule.
class TestPage : public NyPageList
{
    Q_OBJECT
public:
    // rows sets how many 30-pixel labels each CreatePage adds, and the object name becomes every
    // label's text, so rows from different pages can be told apart.
    explicit TestPage(const QString& name, int rows = 1)
        : rows(rows)
    {
        setObjectName(name);
    }

    // Only a page that is still shown announces its deletion and tears down its labels. Naming
    // TestPage::DeletePage makes plain which override runs, since a virtual call in a destructor
    // reaches no further than this class. The nullptr means no next page.
    ~TestPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            TestPage::DeletePage(nullptr);
        }
    }

    // The base call runs first and takes the host and previous page, which backPage later reports.
    // created counts builds so a test can see a rebuild, and each new label reaches the host only
    // through the addWidget signal.
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        ++created;
        for (int i = 0; i < rows; ++i) {
            auto* label = new QLabel(objectName());
            label->setFixedHeight(30);
            labels << label;
            Q_EMIT addWidget(*label);
        }
    }

    // The base teardown runs before the labels are deleted. The vector is cleared afterwards so
    // that a later teardown, such as the one in the destructor, never deletes the same pointers
    // twice.
    void DeletePage(NyPageList* next) override
    {
        NyPageList::DeletePage(next);
        qDeleteAll(labels);
        labels.clear();
    }

    int rows;
    // created counts CreatePage calls across the page's life, while labels holds only the widgets
    // of the current build.
    int created = 0;
    QVector<QLabel*> labels;
};

// A bare object that carries the backClick signal, which is all setBackWidget needs to connect to.
class BackButton : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void backClick();
};

// Records whether the painter it is handed is active and which rect it gets, then fills that rect
// red so a grabbed image can show the drawing landed.
class Painter : public QObject
{
    Q_OBJECT
public:
    QRect rect;
    bool active = false;
public Q_SLOTS:
    void paint(QPainter& painter, QRect r)
    {
        active = painter.isActive();
        rect = r;
        painter.fillRect(r, Qt::red);
    }
};

// pageSet carries a reference, which a signal spy cannot keep.
struct PageSetCounter {
    // The lambda captures this, so the destructor must drop the connection before the counter goes
    // away. sameHost stays true only if every pageSet names the watched host as its sender.
    explicit PageSetCounter(NyListWidget* host)
    {
        connection = QObject::connect(host, &NyListWidget::pageSet, [this, host](NyListWidget& sender) {
            ++calls;
            sameHost = sameHost && &sender == host;
        });
    }
    ~PageSetCounter() { QObject::disconnect(connection); }
    int count() const { return calls; }
    int calls = 0;
    bool sameHost = true;
    QMetaObject::Connection connection;
};

// A shown host of 220 by 160. items() counts the widgets tracked by the body's item column, which
// is what the tests mean by rows on show.
struct Host {
    Host()
    {
        host = std::make_unique<NyListWidget>();
        host->resize(220, 160);
        host->show();
    }
    NyBaseListWidget* body() const { return host->body; }
    int items() const { return int(host->body->itemColumn->trackedWidgets().size()); }
    std::unique_ptr<NyListWidget> host;
};

}

class tst_NyListWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->tick.stop();
    }

    // With no page before it, setPage runs no slide: the transition timer stays idle, the snapshot
    // stays hidden, and the direction reads 4. The page gets no back page, both its labels are
    // tracked and visible, and pageSet fires once from this host.
    void firstPageShowsWithoutSlide()
    {
        Host h;
        TestPage a(QStringLiteral("A"), 2);
        PageSetCounter set(h.host.get());

        h.host->setPage(&a);

        QCOMPARE(h.host->currentPage.data(), &a);
        QCOMPARE(h.body()->transitionDirection, 4);
        QVERIFY(!h.body()->transitionTimer.isActive());
        QVERIFY(!h.body()->snapshot->isVisible());
        QCOMPARE(a.backPage(), nullptr);
        QCOMPARE(h.items(), 2);
        QVERIFY(a.labels.first()->isVisible());
        QCOMPARE(set.count(), 1);
        QVERIFY(set.sameHost);
    }

    // Forward must read the entering page B's enterDirection (2); back must read the leaving page
    // B's backDirection (3).
    void slideComesFromTheRightPage_data()
    {
        QTest::addColumn<bool>("goingBack");
        QTest::addColumn<int>("expected");
        QTest::newRow("forward: the entering page's enter direction") << false << 2;
        QTest::newRow("back: the leaving page's back direction") << true << 3;
    }

    // The four direction fields hold distinct values, so reading the wrong field shows up as a
    // wrong number. Page A's 0 and 1 must never be used in either row. Either way a slide starts
    // and only one single-row page is tracked.
    void slideComesFromTheRightPage()
    {
        QFETCH(bool, goingBack);
        QFETCH(int, expected);
        Host h;
        TestPage a(QStringLiteral("A"));
        TestPage b(QStringLiteral("B"));
        // Each page's own fields: only the ones named by the rule may count.
        a.enterDirection = 0;
        a.backDirection = 1;
        b.enterDirection = 2;
        b.backDirection = 3;
        h.host->setPage(&a);
        // A page moves the host on through its own setPage signal. The host records A as B's back
        // page, which GoBack then returns to.
        Q_EMIT a.setPage(b);
        QCOMPARE(h.host->currentPage.data(), &b);
        if (goingBack) {
            b.GoBack(0);
            QCOMPARE(h.host->currentPage.data(), &a);
        }
        QCOMPARE(h.body()->transitionDirection, expected);
        QVERIFY(h.body()->transitionTimer.isActive());
        QCOMPARE(h.items(), 1);
    }

    // Showing the current page again rebuilds it in place. created goes from 1 to 2, and the old
    // label is deleted, so the QPointer reads null. There is no slide, pageSet fires exactly once,
    // and the page keeps A as its back page.
    void currentPageAgainIsRebuiltWithoutSlide()
    {
        Host h;
        TestPage a(QStringLiteral("A"));
        TestPage b(QStringLiteral("B"));
        h.host->setPage(&a);
        Q_EMIT a.setPage(b);
        // The slide is finished by hand in 10 ms steps, because the global tick is stopped, so the
        // rebuild starts from a resting body.
        while (h.body()->transitionTimer.isActive())
            h.body()->transitionTimer.advance(10);
        QPointer<QLabel> before = b.labels.first();
        PageSetCounter set(h.host.get());

        h.host->setPage(&b);

        QCOMPARE(h.body()->transitionDirection, 4);
        QVERIFY(!h.body()->transitionTimer.isActive());
        QCOMPARE(b.created, 2);
        QVERIFY(!before);
        QCOMPARE(h.items(), 1);
        QCOMPARE(h.body()->itemColumn->trackedWidgets().first(), b.labels.first());
        QCOMPARE(set.count(), 1);
        // Shown again in place, it takes no new back page.
        QCOMPARE(b.backPage(), &a);
    }

    // Deleting the shown page makes its destructor emit pageDelete. The host then drops the page
    // and empties its three rows without emitting pageSet. The next page shows as a first page
    // would: no slide and no back page.
    void destroyedCurrentPageEmptiesTheBody()
    {
        Host h;
        // Held in a unique_ptr so the page can be destroyed partway through while the host lives
        // on.
        auto a = std::make_unique<TestPage>(QStringLiteral("A"), 3);
        h.host->setPage(a.get());
        QCOMPARE(h.items(), 3);
        PageSetCounter set(h.host.get());

        a.reset();

        QCOMPARE(h.items(), 0);
        QCOMPARE(h.host->currentPage.data(), nullptr);
        QCOMPARE(set.count(), 0);

        TestPage b(QStringLiteral("B"));
        h.host->setPage(&b);
        QCOMPARE(h.body()->transitionDirection, 4);
        QCOMPARE(b.backPage(), nullptr);
    }

    // A deletion notice for a page that is not current leaves the current page and its row
    // untouched.
    void otherPagesDeletionIsIgnored()
    {
        Host h;
        TestPage a(QStringLiteral("A"));
        TestPage other(QStringLiteral("other"));
        h.host->setPage(&a);
        h.host->onPageDelete(other);
        QCOMPARE(h.host->currentPage.data(), &a);
        QCOMPARE(h.items(), 1);
    }

    // When the host goes first it takes the page off: shown turns false and the labels are freed,
    // so the page's own destructor later has nothing left to do.
    void hostDestructionTakesThePageOff()
    {
        TestPage a(QStringLiteral("A"));
        {
            Host h;
            h.host->setPage(&a);
            QVERIFY(a.shown);
        }
        QVERIFY(!a.shown);
        QVERIFY(a.labels.isEmpty());
        // No connection is left to the dead host.
        Q_EMIT a.clear();
    }

    // clearList takes the page off as well as emptying the body, so the page ends up not shown.
    void clearListLeavesNoPage()
    {
        Host h;
        TestPage a(QStringLiteral("A"), 2);
        h.host->setPage(&a);
        h.host->clearList();
        QCOMPARE(h.host->currentPage.data(), nullptr);
        QCOMPARE(h.items(), 0);
        QVERIFY(!a.shown);
    }

    // setBackWidget replaces the earlier widget rather than adding a second, so only second steps
    // back. With no page on show, a back click leaves currentPage null; after A then B, it returns
    // to A.
    void backWidgetStepsBack()
    {
        Host h;
        TestPage a(QStringLiteral("A"));
        TestPage b(QStringLiteral("B"));
        BackButton first;
        BackButton second;
        h.host->setBackWidget(&first);
        h.host->setBackWidget(&second);

        Q_EMIT second.backClick();
        QCOMPARE(h.host->currentPage.data(), nullptr);

        h.host->setPage(&a);
        Q_EMIT a.setPage(b);
        // The replaced back widget is not heard any more.
        Q_EMIT first.backClick();
        QCOMPARE(h.host->currentPage.data(), &b);
        Q_EMIT second.backClick();
        QCOMPARE(h.host->currentPage.data(), &a);
    }

    // Each new header goes on top, so newer sits at index 0 above top, followed by the body line
    // and then the footer. The side widgets flank the body inside the body line. Removing the same
    // header twice does no harm: the counts end at 2 (newer and the body line) and 1 (the body
    // alone).
    void headersFootersAndSides()
    {
        Host h;
        QLabel top(QStringLiteral("top")), newer(QStringLiteral("newer")), foot(QStringLiteral("foot"));
        QLabel left(QStringLiteral("left")), right(QStringLiteral("right"));
        QBoxLayout* box = h.host->boxLayout();

        h.host->onSetHeader(top);
        h.host->onSetHeader(newer);
        h.host->onSetFooter(foot);
        h.host->onSetLeft_widget(left);
        h.host->onSetRight_widget(right);

        QCOMPARE(box->itemAt(0)->widget(), &newer);
        QCOMPARE(box->itemAt(1)->widget(), &top);
        QCOMPARE(box->itemAt(2)->widget(), h.host->bodyLine);
        QCOMPARE(box->itemAt(3)->widget(), &foot);
        QBoxLayout* line = h.host->bodyLine->boxLayout();
        QCOMPARE(line->itemAt(0)->widget(), &left);
        QCOMPARE(line->itemAt(1)->widget(), h.body());
        QCOMPARE(line->itemAt(2)->widget(), &right);

        h.host->onRemoveHeader(top);
        h.host->onRemoveHeader(top);
        h.host->onRemoveFooter(foot);
        h.host->onRemoveLeft_widget(left);
        h.host->onRemoveRight_widget(right);
        QCOMPARE(box->count(), 2);
        QCOMPARE(line->count(), 1);
        // Removing the last header returns the layout to how it began before the stack labels are
        // destroyed.
        h.host->onRemoveHeader(newer);
    }

    // The 2 is the frame. Two 30-pixel labels give the body a height of 60, so the host's height
    // is 62. A 500-pixel side widget leaves that unchanged, and a header adds its own hint height.
    // An empty host is 2 by 2.
    void sizeHintCountsTheBodyNotTheSides()
    {
        Host h;
        TestPage a(QStringLiteral("A"), 2);
        h.host->setPage(&a);
        QCOMPARE(h.host->sizeHint(), QSize(qMax(2, h.body()->sizeHint().width()), 2 + h.body()->sizeHint().height()));

        QLabel side(QStringLiteral("a very wide side widget indeed"));
        side.setFixedHeight(500);
        h.host->onSetLeft_widget(side);
        QCOMPARE(h.host->sizeHint().height(), 2 + 60);

        QLabel header(QStringLiteral("header"));
        h.host->onSetHeader(header);
        QCOMPARE(h.host->sizeHint().height(), 2 + 60 + header.sizeHint().height());
        h.host->onRemoveHeader(header);
        h.host->onRemoveLeft_widget(side);

        NyListWidget empty;
        QCOMPARE(empty.sizeHint(), QSize(2, 2));
    }

    // A front widget is parented to the host and placed inside the 1-pixel frame, so 220 by 160
    // becomes (1, 1, 218, 158). A newer one takes frontWidget over but leaves the first one in
    // place. Once the margins are zero, a resize to 300 by 200 makes the current widget and the
    // buffer fill the host, while the replaced one keeps its old geometry. onRemoveFrontWidget
    // clears the pointer but does not hide the widget.
    void frontLayers()
    {
        Host h;
        QVERIFY(!h.host->frontBuffer->isVisible());
        QWidget first, second;
        h.host->onSetFrontWidget(first);
        QCOMPARE(first.parentWidget(), h.host.get());
        QCOMPARE(first.geometry(), QRect(1, 1, 218, 158));
        QVERIFY(first.isVisible());

        // A new one leaves the old one where it was.
        h.host->onSetFrontWidget(second);
        QCOMPARE(h.host->frontWidget.data(), &second);
        QVERIFY(first.isVisible());
        QCOMPARE(first.geometry(), QRect(1, 1, 218, 158));

        // Without a frame the layers fill the host on its next resize.
        h.host->boxLayout()->setContentsMargins(0, 0, 0, 0);
        h.host->resize(300, 200);
        QCOMPARE(second.geometry(), QRect(0, 0, 300, 200));
        QCOMPARE(h.host->frontBuffer->geometry(), QRect(0, 0, 300, 200));
        QCOMPARE(first.geometry(), QRect(1, 1, 218, 158));

        h.host->onRemoveFrontWidget();
        QCOMPARE(h.host->frontWidget.data(), nullptr);
        QVERIFY(second.isVisible());
        second.setParent(nullptr);
        first.setParent(nullptr);
    }

    // paintMe hands over an active painter together with the buffer's local rect inside the frame,
    // (0, 0, 218, 158). The red at host point (100, 80) shows that the drawing reaches the grabbed
    // image.
    void frontBufferHandsItsPainterOver()
    {
        Host h;
        Painter page;
        connect(h.host->frontBuffer, &NyFrontBuffer::paintMe, &page, &Painter::paint);
        h.host->frontBuffer->show();
        const QImage image = h.host->grab().toImage();
        QVERIFY(page.active);
        QCOMPARE(page.rect, QRect(0, 0, 218, 158));
        QCOMPARE(image.pixelColor(100, 80), QColor(Qt::red));
    }

    // With the default margin, the border colour shows at both edge columns, 0 and 219, of the
    // 220-pixel host. With zero margins and the body hidden, the green fill survives at (0, 80),
    // so no frame is painted.
    void framePaintedOnlyWithAMargin()
    {
        Host h;
        const QColor border = NyStyle::instance()->borderColor;
        QImage image(h.host->size(), QImage::Format_ARGB32);
        image.fill(QColor(0, 255, 0));
        h.host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(0, 80), border);
        QCOMPARE(image.pixelColor(219, 80), border);

        h.host->boxLayout()->setContentsMargins(0, 0, 0, 0);
        h.host->body->hide();
        image.fill(QColor(0, 255, 0));
        h.host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(0, 80), QColor(0, 255, 0));
    }

    // The host emits keyPressed once and accepts the press. The parent's filter stays at zero,
    // which shows the event never propagated up to the parent.
    void keysAreHandedOnAndConsumed()
    {
        QWidget parent;
        // Owned by parent, which deletes it when the test ends.
        auto* host = new NyListWidget(&parent);
        int parentKeys = 0;
        class KeyCounter : public QObject
        {
        public:
            int* count;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress)
                    ++*count;
                return false;
            }
        } counter;
        counter.count = &parentKeys;
        parent.installEventFilter(&counter);
        int keys = 0;
        connect(host, &NyListWidget::keyPressed, this, [&](QKeyEvent*) { ++keys; });

        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(host, &press);

        QCOMPARE(keys, 1);
        QVERIFY(press.isAccepted());
        QCOMPARE(parentKeys, 0);
    }

    // A widget the body does not hold changes nothing. Removing a tracked label drops only that
    // label.
    void removingUnknownWidgetsOnlyRefits()
    {
        Host h;
        TestPage a(QStringLiteral("A"), 2);
        h.host->setPage(&a);
        QLabel stranger;
        h.host->onRemoveWidget(stranger);
        QCOMPARE(h.items(), 2);
        h.host->onRemoveWidget(*a.labels.first());
        QCOMPARE(h.items(), 1);
        QVERIFY(!h.host->hasItem(a.labels.first()));
        QVERIFY(h.host->hasItem(a.labels.last()));
    }

    // Index 1 puts the widget between the two labels. Index 99 lies past the end, so the widget
    // lands last at index 3, after two labels and the inserted one. Both widgets are removed
    // before they go out of scope.
    void insertedWidgetsGoWhereAsked()
    {
        Host h;
        TestPage a(QStringLiteral("A"), 2);
        h.host->setPage(&a);
        QLabel inserted(QStringLiteral("inserted"));
        Q_EMIT a.insertWidget(1, inserted);
        QCOMPARE(h.body()->itemColumn->boxLayout()->itemAt(1)->widget(), &inserted);
        QLabel last(QStringLiteral("last"));
        Q_EMIT a.insertWidget(99, last);
        QCOMPARE(h.body()->itemColumn->boxLayout()->itemAt(3)->widget(), &last);
        h.host->onRemoveWidget(inserted);
        h.host->onRemoveWidget(last);
    }
};

NY_TEST_MAIN(tst_NyListWidget)
#include "tst_NyListWidget.moc"
