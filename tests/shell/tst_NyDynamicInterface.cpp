/*
 * Exercises the broker that fills the quick view panel with per-source detail widgets. Each test
 * gets a fresh master widget and controller from init, with sources "a" and "b" each bound to
 * their own Target. Tests drive show, hide and instant-hide requests through each Source's signal.
 * They then check the panel's visibility and content widget, the broker's current binding, and how
 * often target "a" built or removed its detail. A plain hide is expected to act only after a
 * delay: the panel is gone after 700 ms but still shows if a show follows 200 ms later. cleanup
 * destroys sources before targets and the controller, then flushes deferred deletions.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "shell/NyDynamicEvent.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

// A hover source, as item lines and pictures are.
class Source : public QObject
{
    Q_OBJECT
public:
    // Passes the source itself as the first argument; Target compares it with its own source, so
    // requests from other sources are ignored.
    void request(dynamicInterfaceOption option) { Q_EMIT updateDynamicWidget(*this, option); }
Q_SIGNALS:
    void updateDynamicWidget(QObject& source, dynamicInterfaceOption option);
};

// A target: builds its detail once per show and deletes it on hide, for its own source only.
class Target : public QObject
{
    Q_OBJECT
public:
    explicit Target(QObject* ownSource)
        : source(ownSource)
    {
    }
    // Only compared by address, never called, so it may point at a Source that has since been
    // destroyed.
    QObject* source;
    // QPointer reads as null once the label is deleted by anyone, which lets the next show build a
    // fresh one.
    QPointer<QLabel> detail;
    // Compared with the showsOfA and hidesOfA columns of the state table.
    int shows = 0;
    int hides = 0;

public Q_SLOTS:
    void onShowDetail(QObject& from, NyDynamicInterface& broker)
    {
        // A show for another source, or a repeat show while the detail still exists, builds
        // nothing; this is why "show, hide, show the same" keeps showsOfA at 1.
        if (&from != source || detail)
            return;
        ++shows;
        detail = new QLabel(QStringLiteral("detail"));
        detail->setMinimumHeight(80);
        // The test later expects the panel's contentWidget to be exactly this label.
        broker.addWidget(detail);
    }
    void onHideDetail(QObject& from, NyDynamicInterface&)
    {
        if (&from != source)
            return;
        ++hides;
        // Deleting a null QPointer target does nothing, so hides still counts a hide that arrives
        // after the detail is already gone.
        delete detail;
    }
};

class tst_NyDynamicInterface : public QObject
{
    Q_OBJECT

private:
    // Parent for the controller's panel, recreated by init for every test.
    QWidget* master = nullptr;
    // Keyed by the names used in step strings; unique_ptr lets a test destroy a source just by
    // erasing its entry.
    std::map<QString, std::unique_ptr<Source>> sources;
    std::map<QString, std::unique_ptr<Target>> targets;

    // Looked up on each call because init and cleanup recreate the controller singleton.
    static NyDynamicInterface* broker() { return NyQuickViewController::instance()->getDynamicInterface(); }
    static NyQuickView* panel() { return NyQuickViewController::instance()->quickView; }

    // Creates a source and a target that answers only that source, then registers them with the
    // broker as show slot, hide slot and triggering signal.
    void bind(const QString& name)
    {
        sources[name] = std::make_unique<Source>();
        targets[name] = std::make_unique<Target>(sources[name].get());
        // The three member names are in the same string form the SLOT and SIGNAL macros produce.
        broker()->addEventMatch(sources[name].get(), targets[name].get(),
                                "1onShowDetail(QObject &, NyDynamicInterface &)",
                                "1onHideDetail(QObject &, NyDynamicInterface &)",
                                "2updateDynamicWidget(QObject &, dynamicInterfaceOption)");
    }

private Q_SLOTS:
    // The style is set up once for the whole run, not per test.
    void initTestCase() { NyStyle::instance()->init(); }

    void init()
    {
        master = new QWidget;
        master->setGeometry(400, 300, 300, 400);
        // The panel and broker used by the accessors above exist only from here until cleanup
        // kills the controller.
        NyQuickViewController::instance()->create(master);
        bind(QStringLiteral("a"));
        bind(QStringLiteral("b"));
    }

    void cleanup()
    {
        // Sources go first, while the broker still exists, so it sees their destruction before
        // their targets and the controller go away.
        sources.clear();
        targets.clear();
        NyQuickViewController::kill();
        delete master;
        // Runs pending deleteLater calls so no widget from this test survives into the next.
        NyTest::flushDeletes();
    }

    // Steps: "show a", "hide a", "instant a", "wait N" (milliseconds).
    // "blinked" tells whether the panel was ever hidden on the way.
    void stateTable_data()
    {
        // Each step is a request verb and a source name, or "wait" and a number of milliseconds.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("visible");
        // Name of the source whose detail must fill the panel; empty means no content and no
        // current binding.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("blinked");
        QTest::addColumn<int>("showsOfA");
        QTest::addColumn<int>("hidesOfA");

        QTest::newRow("show") << QStringList { "show a" } << true << "a" << false << 1 << 0;
        QTest::newRow("show, hide, show the same within 500 ms")
            << QStringList { "show a", "hide a", "wait 200", "show a", "wait 500" } << true << "a" << false << 1 << 0;
        QTest::newRow("show, hide, show the next within 500 ms")
            << QStringList { "show a", "hide a", "wait 200", "show b", "wait 500" } << true << "b" << false << 1 << 1;
        QTest::newRow("hide and the timer empty and hide")
            << QStringList { "show a", "hide a", "wait 700" } << false << "" << true << 1 << 1;
        // The second hide at 300 ms is followed by an instant hide, and 350 ms later the panel is
        // still expected to be hidden with only one hide counted.
        QTest::newRow("a second hide does not restart the timer")
            << QStringList { "show a", "hide a", "wait 300", "hide a", "instant a", "wait 350" } << false << "" << true
            << 1 << 1;
        // hidesOfA is 1 because switching to b removes a's detail. The later hide from a changes
        // nothing, and b still shows after 700 ms.
        QTest::newRow("a hide from a replaced source is ignored")
            << QStringList { "show a", "show b", "hide a", "wait 700" } << true << "b" << false << 1 << 1;
        QTest::newRow("instant hide") << QStringList { "show a", "instant a" } << false << "" << true << 1 << 1;
        // Neither a hide with nothing shown nor an instant hide from an unshown source may reach a
        // target or emit an instant-hide update.
        QTest::newRow("a hide while idle is ignored") << QStringList { "hide a", "instant b", "wait 600" } << false
                                                      << "" << false << 0 << 0;
        // showsOfA is 2 because the delayed hide deleted the first detail, so the second show
        // builds another; the panel hid in between, hence blinked.
        QTest::newRow("showing again after a hide")
            << QStringList { "show a", "hide a", "wait 700", "show a" } << true << "a" << true << 2 << 1;
    }

    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, visible);
        QFETCH(QString, shown);
        QFETCH(bool, blinked);
        QFETCH(int, showsOfA);
        QFETCH(int, hidesOfA);

        // Records every panel update; each emission's first argument is read below as the option
        // it carried.
        QSignalSpy panelUpdates(broker(), &NyDynamicInterface::settableWidgetUpdated);
        for (const QString& step : std::as_const(steps)) {
            // Steps are split on single spaces, so a name or number must not contain one.
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.at(0) == QLatin1String("wait")) {
                // qWait runs the event loop, so the broker's timers can fire during the wait.
                QTest::qWait(words.at(1).toInt());
                continue;
            }
            // Any verb other than show or hide counts as an instant hide, which is how "instant"
            // is read.
            const dynamicInterfaceOption option = words.at(0) == QLatin1String("show") ? DYNAMIC_INTERFACE_WIDGET_SHOW
                                                  : words.at(0) == QLatin1String("hide")
                                                      ? DYNAMIC_INTERFACE_WIDGET_HIDE
                                                      : DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE;
            // at() throws on an unknown name rather than creating an empty entry.
            sources.at(words.at(1))->request(option);
        }

        bool hidden = false;
        // blinked is true if any update carried the instant-hide option, that is, if the panel was
        // hidden at some point.
        for (const QList<QVariant>& update : std::as_const(panelUpdates))
            hidden = hidden || update.at(0).value<dynamicInterfaceOption>() == DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE;
        QCOMPARE(panel()->isVisible(), visible);
        QCOMPARE(hidden, blinked);
        QCOMPARE(targets.at(QStringLiteral("a"))->shows, showsOfA);
        QCOMPARE(targets.at(QStringLiteral("a"))->hides, hidesOfA);
        if (shown.isEmpty()) {
            QCOMPARE(panel()->contentWidget(), nullptr);
            QCOMPARE(broker()->currentEvent(), nullptr);
        } else {
            // Compared with the target's QPointer, so a deleted detail would read as null here.
            QCOMPARE(panel()->contentWidget(), targets.at(shown)->detail.data());
            QCOMPARE(broker()->currentEvent()->getSource(), sources.at(shown).get());
        }
    }

    // Destroying a source while its detail shows hides the panel at once,
    // whether the source unbinds itself or forgets to.
    void destroyingTheShownSourceHidesAtOnce_data()
    {
        QTest::addColumn<bool>("unbinds");
        QTest::newRow("unbinds itself") << true;
        QTest::newRow("forgets to unbind") << false;
    }

    void destroyingTheShownSourceHidesAtOnce()
    {
        QFETCH(bool, unbinds);
        Source* a = sources.at(QStringLiteral("a")).get();
        // Show followed by a plain hide leaves the delayed hide pending while the panel stays
        // visible; that is the state under test.
        a->request(DYNAMIC_INTERFACE_WIDGET_SHOW);
        a->request(DYNAMIC_INTERFACE_WIDGET_HIDE);
        QVERIFY(panel()->isVisible());

        // In the other row the broker must notice the source's destruction by itself.
        if (unbinds)
            broker()->DeleteEventMatch(a);
        // Destroys the Source; from here on `a` is used only as an address to look up bindings.
        sources.erase(QStringLiteral("a"));
        QVERIFY(!panel()->isVisible());
        QCOMPARE(panel()->contentWidget(), nullptr);
        // The target's hide slot ran exactly once, even when both unbinding and destruction
        // happened.
        QCOMPARE(targets.at(QStringLiteral("a"))->hides, 1);
        QVERIFY(targets.at(QStringLiteral("a"))->detail.isNull());
        QVERIFY(broker()->eventsOf(a).isEmpty());
        // The pending delayed hide must be cancelled, or it would later act on a state that no
        // longer exists.
        QVERIFY(!broker()->isHidePending());
        // The next source is shown as from idle.
        sources.at(QStringLiteral("b"))->request(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(panel()->isVisible());
    }

    // A source bound twice has two bindings, the last one first; a target
    // that went away is not called.
    void bindingsOfOneSource()
    {
        Source* a = sources.at(QStringLiteral("a")).get();
        // A second target that also claims source a, so its guard admits a's requests.
        auto other = std::make_unique<Target>(a);
        // Same signatures written without spaces; the count below shows the binding is accepted.
        broker()->addEventMatch(a, other.get(), "1onShowDetail(QObject&,NyDynamicInterface&)",
                                "1onHideDetail(QObject&,NyDynamicInterface&)",
                                "2updateDynamicWidget(QObject&,dynamicInterfaceOption)");
        const QList<NyDynamicEvent*> bindings = broker()->eventsOf(a);
        QCOMPARE(bindings.size(), 2);
        // The newest binding is listed first.
        QCOMPARE(bindings.first()->getTarget(), other.get());

        // Only one binding handles the show, and it is the newer one: a's own target sees nothing.
        a->request(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QCOMPARE(other->shows, 1);
        QCOMPARE(targets.at(QStringLiteral("a"))->shows, 0);
        a->request(DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE);
        QCOMPARE(other->hides, 1);

        // Destroys the target while its binding stays registered.
        other.reset();
        a->request(DYNAMIC_INTERFACE_WIDGET_SHOW);
        // Nothing filled the panel: it stays hidden while the binding counts as current.
        QVERIFY(!panel()->isVisible());
        QCOMPARE(broker()->currentEvent(), bindings.first());
    }
};

NY_TEST_MAIN(tst_NyDynamicInterface)
#include "tst_NyDynamicInterface.moc"
