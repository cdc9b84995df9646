/*
 * Tests NyTabWidget using a fixture that puts a tab widget in a shown window and adds minimal
 * button widgets, each with an optional page parented to the window. The fixture reads the tab
 * order two ways: from the tab bar's layout and from the widget's own tab list, so each insertion
 * is checked in both. An Announcements recorder logs tabChanging and tabSelected in one list,
 * together with what currentTab() returned at that moment. That shows both the order of the two
 * signals and when the current tab actually changes. Each test builds its own local Fixture, so no
 * state carries over between tests.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QLayout>
#include <QSignalSpy>
#include <QTest>

namespace {

// The least tab button: the two members the tab widget connects by name,
// and a log of what it heard.
class ProbeTab : public QWidget
{
    Q_OBJECT
public:
    // The object name is what heard logs and what rowOrder and listOrder report. The fixed 20 by
    // 20 size is what barLayout's pixel arithmetic is built on.
    explicit ProbeTab(const QString& name)
    {
        setObjectName(name);
        setFixedSize(20, 20);
    }

    // Emits clicked with itself, as a real tab button would when pressed; the tests expect the tab
    // widget to select this tab in response.
    void click() { Q_EMIT clicked(*this); }

    QStringList heard;

public Q_SLOTS:
    // Each button in the widget hears every selection, not only its own, so this log lists every
    // tab selected while the button was connected.
    void onSelect(QWidget& tab) { heard << tab.objectName(); }

Q_SIGNALS:
    void clicked(QWidget& self);
};

}

// The tab widget: which tab is current, which page shows, what is announced
// and in which order, and where inserted buttons land.
class tst_NyTabWidget : public QObject
{
    Q_OBJECT

    struct Fixture {
        // The window is shown, so isVisible() on pages and buttons reflects real visibility and
        // not just a hidden ancestor.
        QWidget window;
        NyTabWidget* tabs;
        QList<ProbeTab*> buttons;
        QList<QWidget*> pages;

        Fixture()
        {
            window.resize(300, 200);
            // Parented to the window, so the tab widget and everything it holds go when the
            // fixture ends.
            tabs = new NyTabWidget(&window);
            tabs->resize(300, 200);
            window.show();
        }

        ProbeTab* makeButton(const QString& name)
        {
            // Created without a parent; the tab widget takes it on AddTab or InsertTab. Every
            // button is kept in buttons so tests can read its geometry or delete the ones the
            // widget no longer lists.
            ProbeTab* button = new ProbeTab(name);
            buttons << button;
            return button;
        }

        QWidget* makePage(const QString& name)
        {
            // Pages are window children from the start, so a page the widget hides reports
            // isVisible() false against a visible ancestor.
            QWidget* page = new QWidget(&window);
            page->setObjectName(name);
            pages << page;
            return page;
        }

        ProbeTab* add(const QString& name, bool withPage = true)
        {
            ProbeTab* button = makeButton(name);
            // A false withPage passes nullptr and gives a tab without a page. Pages are named
            // after their button plus "Page".
            tabs->AddTab(button, withPage ? makePage(name + QStringLiteral("Page")) : nullptr);
            // A layout shows the children it takes on a visible parent later.
            QCoreApplication::processEvents();
            return button;
        }

        // The names of the widgets in the tab row, in the row's order.
        QStringList rowOrder() const
        {
            QStringList names;
            QLayout* row = tabs->tabBar()->layout();
            // Layout items that hold no widget, such as spacings, are skipped, so only buttons
            // appear in the list.
            for (int i = 0; i < row->count(); ++i)
                if (QWidget* w = row->itemAt(i)->widget())
                    names << w->objectName();
            return names;
        }

        QStringList listOrder() const
        {
            QStringList names;
            // Uses the widget's own index API, so tests can compare it with the order in the bar's
            // layout.
            for (int i = 0; i < tabs->tabCount(); ++i)
                names << tabs->tabAt(i)->objectName();
            return names;
        }
    };

    // Records both signals in one list, with what currentTab() said then.
    struct Announcements {
        QStringList events;

        // Both connections use tabs as context, so they end when the tab widget is destroyed.
        explicit Announcements(NyTabWidget* tabs)
        {
            QObject::connect(tabs, &NyTabWidget::tabChanging, tabs, [this, tabs](QWidget& tab) {
                // Runs before the switch: currentTab() still names the old tab, or is null when
                // none was current yet.
                events << QStringLiteral("changing %1 (current %2)")
                              .arg(tab.objectName(), tabs->currentTab() ? tabs->currentTab()->objectName()
                                                                        : QStringLiteral("none"));
            });
            QObject::connect(tabs, &NyTabWidget::tabSelected, tabs, [this, tabs](QWidget& tab) {
                // Runs after the switch, so currentTab() already returns the new tab and is read
                // without a null check.
                events << QStringLiteral("selected %1 (current %2)")
                              .arg(tab.objectName(), tabs->currentTab()->objectName());
            });
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // The style is initialised once, before any tab widget is built.
        NyStyle::instance()->init();
    }

    void firstTabBecomesCurrent()
    {
        Fixture f;
        // Connected before the first add, so the automatic selection of the first tab is recorded.
        Announcements said(f.tabs);

        ProbeTab* home = f.add(QStringLiteral("home"));
        QCOMPARE(said.events, QStringList({ QStringLiteral("changing home (current none)"),
                                             QStringLiteral("selected home (current home)") }));
        QCOMPARE(f.tabs->currentTab(), home);
        QCOMPARE(f.tabs->currentIndex(), 0);
        QCOMPARE(f.tabs->currentPage(), f.pages[0]);
        QVERIFY(f.pages[0]->isVisible());
        // Connected before the switch, so the button heard its own selection.
        QCOMPARE(home->heard, QStringList({ QStringLiteral("home") }));

        said.events.clear();
        // A later tab is added without being selected: no signals, its page stays hidden and its
        // button hears nothing.
        ProbeTab* second = f.add(QStringLiteral("second"));
        QVERIFY(said.events.isEmpty());
        QCOMPARE(f.tabs->currentTab(), home);
        QVERIFY(!f.pages[1]->isVisible());
        QVERIFY(second->heard.isEmpty());
    }

    void switchingShowsOnePage()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        ProbeTab* other = f.add(QStringLiteral("other"));
        // Set up after both adds, so the first tab's automatic selection is not in the log.
        Announcements said(f.tabs);

        other->click();
        QCOMPARE(said.events, QStringList({ QStringLiteral("changing other (current home)"),
                                             QStringLiteral("selected other (current other)") }));
        QCOMPARE(f.tabs->currentPage(), f.pages[1]);
        QVERIFY(f.pages[1]->isVisible());
        QVERIFY(!f.pages[0]->isVisible());
        // home was not clicked, yet it heard the selection of other.
        QCOMPARE(home->heard.last(), QStringLiteral("other"));

        // Selecting the current tab again is silent.
        said.events.clear();
        // Three ways to reselect the current tab: by pointer, by click and by index.
        f.tabs->SelectTab(other);
        other->click();
        f.tabs->SelectTabAt(1);
        QVERIFY(said.events.isEmpty());

        // Switching back by index hides the page of other and shows the page of home again.
        f.tabs->SelectTabAt(0);
        QCOMPARE(f.tabs->currentTab(), home);
        QVERIFY(f.pages[0]->isVisible());
        QVERIFY(!f.pages[1]->isVisible());
    }

    void tabWithoutPageEmptiesTheArea()
    {
        Fixture f;
        f.add(QStringLiteral("home"));
        ProbeTab* bare = f.add(QStringLiteral("bare"), false);

        // Selecting a tab without a page hides the old page and leaves currentPage() null.
        bare->click();
        QCOMPARE(f.tabs->currentTab(), bare);
        QCOMPARE(f.tabs->currentPage(), nullptr);
        QVERIFY(!f.pages[0]->isVisible());
    }

    void removingTheCurrentTab()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        ProbeTab* other = f.add(QStringLiteral("other"));
        Announcements said(f.tabs);

        // Removing the current tab selects no other tab and emits nothing. Its page is taken out
        // of the page area, whose layout is left empty.
        f.tabs->RemoveTab(0);
        QVERIFY(said.events.isEmpty());
        QCOMPARE(f.tabs->currentTab(), nullptr);
        QCOMPARE(f.tabs->currentIndex(), -1);
        QCOMPARE(f.tabs->currentPage(), nullptr);
        QCOMPARE(f.tabs->pageArea()->layout()->count(), 0);
        QCOMPARE(f.listOrder(), QStringList({ QStringLiteral("other") }));
        QCOMPARE(f.rowOrder(), QStringList({ QStringLiteral("other") }));
        // Neither the button nor the page was deleted, and they no longer talk.
        QVERIFY(!f.tabs->hasTab(home));
        // Clicks on home no longer reach the widget, and the later selection of other no longer
        // reaches home's onSelect.
        home->click();
        QVERIFY(said.events.isEmpty());
        other->click();
        QCOMPARE(home->heard, QStringList({ QStringLiteral("home") }));
        QCOMPARE(f.tabs->currentTab(), other);
        // home is no longer one of the widget's tabs, so the test frees it itself.
        delete home;
    }

    void removingAnotherTabKeepsTheCurrent()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        ProbeTab* other = f.add(QStringLiteral("other"));
        // Removes by button pointer rather than by index; current tab and page stay unchanged.
        f.tabs->RemoveTabButton(other);
        QCOMPARE(f.tabs->currentTab(), home);
        QCOMPARE(f.tabs->currentPage(), f.pages[0]);
        QCOMPARE(f.tabs->indexOfTab(other), -1);
        delete other;
    }

    void insertPositions_data()
    {
        // fromEnd is subtracted from the bar layout's item count; atStart overrides that with
        // index 2.
        QTest::addColumn<int>("fromEnd");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("before the last") << 2 << false
                                         << QStringList({ QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("B") });
        QTest::newRow("appended") << 1 << false
                                  << QStringList({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new") });
        QTest::newRow("first") << 0 << true
                               << QStringList({ QStringLiteral("new"), QStringLiteral("A"), QStringLiteral("B") });
    }

    void insertPositions()
    {
        QFETCH(int, fromEnd);
        QFETCH(bool, atStart);
        QFETCH(QStringList, order);

        Fixture f;
        f.add(QStringLiteral("A"));
        f.add(QStringLiteral("B"));
        // The index counts items in the bar's layout, not tabs. With tabs A and B, count() minus 2
        // lands between them, count() minus 1 lands after B, and 2 lands before A.
        const int index = atStart ? 2 : f.tabs->tabBar()->count() - fromEnd;
        ProbeTab* added = f.makeButton(QStringLiteral("new"));
        f.tabs->InsertTab(index, added, f.makePage(QStringLiteral("newPage")), 0, Qt::AlignLeft | Qt::AlignBottom);

        QCOMPARE(f.rowOrder(), order);
        QCOMPARE(f.listOrder(), order);
        QCOMPARE(f.tabs->indexOfTab(added), int(order.indexOf(QStringLiteral("new"))));
        // Inserting does not change the current tab, which is still A, auto-selected as the first
        // tab.
        QCOMPARE(f.tabs->currentTab()->objectName(), QStringLiteral("A"));
        // Its page follows it to the same position.
        added->click();
        QCOMPARE(f.tabs->currentPage()->objectName(), QStringLiteral("newPage"));
    }

    void badIndexesAndStrangersAreIgnored()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        Announcements said(f.tabs);
        // With one tab, count is 1: the first index past the end.
        const int count = f.tabs->tabCount();

        // Indexes out of range in either direction are ignored by both SelectTabAt and RemoveTab.
        f.tabs->SelectTabAt(count);
        f.tabs->SelectTabAt(-1);
        f.tabs->RemoveTab(count);
        f.tabs->RemoveTab(-1);
        QCOMPARE(f.tabs->tabAt(count), nullptr);
        ProbeTab stranger(QStringLiteral("stranger"));
        // A button that was never added: selecting or removing it is ignored.
        f.tabs->SelectTab(&stranger);
        f.tabs->RemoveTabButton(&stranger);
        // Adding the same button again changes nothing.
        f.tabs->AddTab(home, f.makePage(QStringLiteral("again")));
        // Indexes that would put a button among the bar's spacings.
        ProbeTab* lost = f.makeButton(QStringLiteral("lost"));
        // Neither call adds lost, which is why the test deletes it at the end.
        f.tabs->InsertTab(1, lost, nullptr);
        f.tabs->InsertTab(f.tabs->tabBar()->count(), lost, nullptr);

        QVERIFY(said.events.isEmpty());
        QCOMPARE(f.tabs->tabCount(), 1);
        QCOMPARE(f.rowOrder(), QStringList({ QStringLiteral("home") }));
        QCOMPARE(f.tabs->currentTab(), home);
        // The second AddTab for home made a page "again" as pages[1], but the current page is
        // still pages[0].
        QCOMPARE(f.tabs->currentPage(), f.pages[0]);
        delete lost;
    }

    void clearForgetsEverything()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        f.add(QStringLiteral("other"));
        Announcements said(f.tabs);

        // Clearing with two tabs emits no signal, as the empty log checked after the click below
        // shows.
        f.tabs->clear();
        QCOMPARE(f.tabs->tabCount(), 0);
        QCOMPARE(f.tabs->currentTab(), nullptr);
        QCOMPARE(f.tabs->currentPage(), nullptr);
        QVERIFY(f.rowOrder().isEmpty());
        // After clear, home's click reaches nothing; the recorder stays empty.
        home->click();

        // The first-tab rule applies once in a widget's life.
        ProbeTab* later = f.add(QStringLiteral("later"));
        QVERIFY(said.events.isEmpty());
        // A tab added after clear is not selected automatically, unlike the very first tab.
        QCOMPARE(f.tabs->currentTab(), nullptr);
        QCOMPARE(f.tabs->currentPage(), nullptr);
        later->click();
        QCOMPARE(f.tabs->currentTab(), later);
        // pages[2] belongs to later; pages[0] and pages[1] were home's and other's.
        QCOMPARE(f.tabs->currentPage(), f.pages[2]);
        // home and other stopped being tabs at clear, so the test deletes them; later is still one
        // of the widget's tabs.
        qDeleteAll(f.buttons.mid(0, 2));
    }

    void buttonVisibility()
    {
        Fixture f;
        ProbeTab* home = f.add(QStringLiteral("home"));
        ProbeTab* search = f.add(QStringLiteral("search"));

        // Hides the button by its page, not by its index.
        f.tabs->hidePageTab(f.pages[1]);
        QVERIFY(!search->isVisible());
        QVERIFY(home->isVisible());
        f.tabs->showPageTab(f.pages[1]);
        QVERIFY(search->isVisible());
        f.tabs->hideAllTabs();
        QVERIFY(!home->isVisible() && !search->isVisible());
        // After hiding all buttons, only the button at index 0 is shown again.
        f.tabs->showTabAt(0);
        QVERIFY(home->isVisible() && !search->isVisible());
        f.tabs->showAllTabs();
        f.tabs->hideTabAt(1);
        // There are only two tabs, so index 2 is past the end and hides nothing.
        f.tabs->hideTabAt(2);
        QVERIFY(home->isVisible() && !search->isVisible());
        // Hiding buttons leaves pages and the current tab alone.
        QCOMPARE(f.tabs->currentTab(), home);
        QVERIFY(f.pages[0]->isVisible());
    }

    void barLayout()
    {
        Fixture f;
        f.add(QStringLiteral("home"));
        f.add(QStringLiteral("other"));
        // Both are resized so the bar and page area are laid out again at 400 by 300.
        f.window.resize(400, 300);
        f.tabs->resize(400, 300);
        QCoreApplication::processEvents();
        // 5 px in, 3 px between buttons, the bar as high as the buttons plus 5.
        QCOMPARE(f.buttons[0]->x(), 5);
        QCOMPARE(f.buttons[1]->x(), 5 + 20 + 3);
        // The page area starts below the bar: 20 px buttons plus 5 gives 25, leaving 300 − 25 =
        // 275 px of height.
        QCOMPARE(f.tabs->pageArea()->y(), 20 + 5);
        QCOMPARE(f.tabs->pageArea()->height(), 300 - 25);
    }
};

NY_TEST_MAIN(tst_NyTabWidget)
#include "tst_NyTabWidget.moc"
