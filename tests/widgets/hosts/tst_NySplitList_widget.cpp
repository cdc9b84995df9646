#include "NyTestSupport.h"

#include "core/NyConnect.h"
#include "look/NyStyle.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/hosts/NySplitList_widget.h"
#include "widgets/boxes/NySplitterWidget.h"

#include <QPointer>
#include <QTest>

namespace {

// A widget that asks for a fixed height, like the account list of a
// contacts page.
class TallWidget : public QWidget
{
public:
    explicit TallWidget(int wanted)
        : wanted(wanted)
    {
    }
    QSize sizeHint() const override { return QSize(50, wanted); }
    int wanted;
};

// A page that hands the split list a lower pane, as the contacts page does:
// through the four signals, connected to whatever host shows it.
class PanePage : public NyPageList
{
    Q_OBJECT
public:
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        NyConnect::text(this, SIGNAL(setSplitter(QWidget&)), newHost, SLOT(onSetSplitter(QWidget&)));
        NyConnect::text(this, SIGNAL(showSplitter()), newHost, SLOT(onShowSplitter()));
        NyConnect::text(this, SIGNAL(hideSplitter()), newHost, SLOT(onHideSplitter()));
        NyConnect::text(this, SIGNAL(updateSplitter()), newHost, SLOT(onUpdateSplitter()));
    }

    void DeletePage(NyPageList* next) override
    {
        if (host)
            QObject::disconnect(this, nullptr, host.data(), nullptr);
        NyPageList::DeletePage(next);
    }

    void hand(QWidget& widget) { Q_EMIT setSplitter(widget); }
    void showPane() { Q_EMIT showSplitter(); }
    void hidePane() { Q_EMIT hideSplitter(); }
    void refit() { Q_EMIT updateSplitter(); }

Q_SIGNALS:
    void setSplitter(QWidget& widget);
    void showSplitter();
    void hideSplitter();
    void updateSplitter();
};

}

// The split list: the lower pane's size follows its widget's wish within a
// third of the list, and a page change hides and empties it.
class tst_NySplitList_widget : public QObject
{
    Q_OBJECT

    struct Fixture {
        NySplitList_widget list;
        PanePage page;

        explicit Fixture(int height)
        {
            list.resize(200, height);
            list.show();
            list.setPage(&page);
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void theListSitsOverThePaneInASplitter()
    {
        NySplitList_widget list;
        QCOMPARE(list.splitter->orientation(), Qt::Vertical);
        QCOMPARE(list.splitter->count(), 2);
        QCOMPARE(list.splitter->widget(0), list.bodyLine);
        QCOMPARE(list.splitter->widget(1), list.lowerPane);
        QVERIFY(!list.splitter->isCollapsible(0));
        QVERIFY(!list.splitter->isCollapsible(1));
        QVERIFY(list.hasWidget(list.splitter));
        QVERIFY(!list.hasWidget(list.bodyLine));
        QVERIFY(list.lowerPane->isHidden());
    }

    void paneFitsItsWidget_data()
    {
        QTest::addColumn<int>("listHeight");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("minimum");
        QTest::newRow("a third is less than asked") << 300 << 120 << 100;
        QTest::newRow("asked is less than a third") << 300 << 60 << 60;
    }

    void paneFitsItsWidget()
    {
        QFETCH(int, listHeight);
        QFETCH(int, wanted);
        QFETCH(int, minimum);

        Fixture f(listHeight);
        TallWidget* pane = new TallWidget(wanted);
        f.page.hand(*pane);
        QCOMPARE(f.list.lowerPane->contentWidget(), pane);
        QVERIFY(f.list.lowerPane->isHidden());

        f.page.showPane();
        QVERIFY(f.list.lowerPane->isVisible());
        QCOMPARE(pane->minimumHeight(), minimum);
        // The pane gets what was asked; the list takes the rest.
        const QList<int> sizes = f.list.splitter->sizes();
        QCOMPARE(sizes.at(1), wanted);
        // The handle appears with the pane once the events are through.
        QCoreApplication::processEvents();
        QCOMPARE(f.list.splitter->sizes().at(1), wanted);
        QCOMPARE(pane->height(), wanted);
        QCOMPARE(f.list.bodyLine->height(), f.list.splitter->height() - wanted - f.list.splitter->handle(1)->height());
    }

    void paneIsNotFittedWhenItCannotBe()
    {
        Fixture f(300);
        TallWidget* pane = new TallWidget(400);
        f.page.hand(*pane);
        f.page.showPane();
        QCOMPARE(pane->minimumHeight(), 0);

        // A wish of nothing is not fitted either.
        pane->wanted = 0;
        f.page.refit();
        QCOMPARE(pane->minimumHeight(), 0);

        // Nor while the split list is not on screen.
        pane->wanted = 90;
        f.list.hide();
        f.page.refit();
        QCOMPARE(pane->minimumHeight(), 0);
        f.list.show();
        f.page.refit();
        QCOMPARE(pane->minimumHeight(), 90);
        QCOMPARE(f.list.splitter->sizes().at(1), 90);
    }

    void showingWithoutAWidgetShowsNothing()
    {
        Fixture f(300);
        f.page.showPane();
        QVERIFY(f.list.lowerPane->isHidden());
        f.page.refit();
        QVERIFY(f.list.lowerPane->isHidden());
    }

    void hidingKeepsTheWidget()
    {
        Fixture f(300);
        TallWidget* pane = new TallWidget(60);
        f.page.hand(*pane);
        f.page.showPane();
        f.page.hidePane();
        QVERIFY(f.list.lowerPane->isHidden());
        QCOMPARE(f.list.lowerPane->contentWidget(), pane);
        // Handing the same widget again keeps it as it is.
        f.page.hand(*pane);
        QCOMPARE(f.list.lowerPane->contentWidget(), pane);
        QCOMPARE(f.list.lowerPane->layout()->count(), 1);
        f.page.showPane();
        QVERIFY(f.list.lowerPane->isVisible());
    }

    void pageChangeHidesAndClearsThePane()
    {
        Fixture f(300);
        QPointer<TallWidget> pane = new TallWidget(60);
        f.page.hand(*pane);
        f.page.showPane();
        QVERIFY(f.list.lowerPane->isVisible());

        PanePage next;
        f.list.setPage(&next);
        QVERIFY(f.list.lowerPane->isHidden());
        QCOMPARE(f.list.lowerPane->contentWidget(), nullptr);
        QCOMPARE(f.list.lowerPane->layout()->count(), 0);
        QCOMPARE(f.list.currentPage.data(), &next);
        // The old page no longer reaches the pane; the widget is its owner's.
        f.page.showPane();
        QVERIFY(f.list.lowerPane->isHidden());
        QVERIFY(pane);
        delete pane;

        // A page change with no widget in the pane only hides it.
        f.list.setPage(&f.page);
        QVERIFY(f.list.lowerPane->isHidden());
    }
};

NY_TEST_MAIN(tst_NySplitList_widget)
#include "tst_NySplitList_widget.moc"
