/*
 * Checks the kit's service registry in its two states: with nothing installed, the kit runs its
 * own tick, falls back to the style's colour, drops wallpaper changes, lends no text browser,
 * turns down xmpp links and shows pop-ups without veiling anything. With a Hooks set installed,
 * each of those calls is routed to the matching lambda instead. Each lambda records what it was
 * given in a local, so the test can compare call counts and arguments. init and cleanup both clear
 * the registry, so each test starts empty and leaves nothing installed behind it. TickCounter is
 * the receiver that proves ticks arrive and stop after unregistering.
 */
#include "NyTestSupport.h"

#include "look/NyKitServices.h"
#include "look/NyStyle.h"
#include "look/NyTimer.h"
#include "widgets/hosts/NyContextualController.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QPointer>
#include <QUrl>
#include <QTest>

// Links the base and the kit alone: the kit works with its services empty,
// and uses each service the program hands it.
namespace {

// Counts the ticks it receives and keeps the elapsed milliseconds of the latest one, so a test can
// tell whether a registered receiver was called and with which step.
class TickCounter : public QObject
{
    Q_OBJECT
public:
    int ticks = 0;
    int lastMs = 0;

public Q_SLOTS:
    void onTick(int ms)
    {
        ++ticks;
        lastMs = ms;
    }
};

}

class tst_NyKitServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style singleton is set up once for the whole run; the wallpaper checks below read and
    // write through it.
    void initTestCase() { NyStyle::instance()->init(); }
    // Clearing both before and after each test means no hooks from one test reach the next.
    void init() { NyKitServices::clear(); }
    void cleanup() { NyKitServices::clear(); }

    void emptyServicesLeaveTheKitWorking()
    {
        // The kit steps on a tick of its own.
        NyTimer* tick = NyKitServices::tick();
        QVERIFY(tick);
        QVERIFY(tick->isActive());
        TickCounter counter;
        // The receiver is named by a signature string whose leading "1" is the same code Qt's
        // SLOT() macro puts before a slot name.
        NyKitServices::registerTimer(&counter, QStringLiteral("1onTick(int)"));
        // One advance of 20 ms gives exactly one tick carrying 20, so the counter reads 1 tick and
        // 20 ms.
        tick->advance(20);
        QCOMPARE(counter.ticks, 1);
        QCOMPARE(counter.lastMs, 20);
        NyKitServices::unregisterTimer(&counter);
        // Once the receiver is unregistered, a further advance must leave the count at 1.
        tick->advance(20);
        QCOMPARE(counter.ticks, 1);

        // No identity: the style's own colour, no wallpaper, and setting
        // one goes nowhere.
        QCOMPARE(NyKitServices::identityColour(Qt::red), QColor(Qt::red));
        // With no wallpaper hook the path is dropped, so reading it back gives nothing.
        NyStyle::instance()->setWallpaper(QStringLiteral("nyData/some.png"));
        QVERIFY(NyStyle::instance()->getWallpaper().isEmpty());

        // No browser to lend, and an "xmpp:" link is not taken.
        QObject asker;
        QVERIFY(!NyKitServices::lendTextBrowser(&asker));
        // Returning a browser that was never lent must pass quietly when no hook is installed.
        NyKitServices::returnTextBrowser(&asker);
        QVERIFY(!NyTextBrowser_widget::followLink(QUrl(QStringLiteral("xmpp:alice@localhost?message"))));

        // A pop-up opens and closes with no window to veil.
        QWidget anchor;
        anchor.resize(100, 30);
        anchor.show();
        // Constructing the view registers it with the contextual controller. The QPointer lets the
        // test reach the raw pointer for the membership check and the delete below.
        QPointer<NyContextualView> view = new NyContextualView(nullptr);
        QVERIFY(NyContextualController::instance()->views.contains(view.data()));
        view->showAt(anchor, 0, 0);
        QVERIFY(view->isVisible());
        view->hideView();
        QVERIFY(!view->isVisible());
        // Deleting at once, not later, lets the next line check that the view has already been
        // removed from the controller's list.
        delete view.data();
        QVERIFY(NyContextualController::instance()->views.isEmpty());
    }

    // Every hook writes into a local captured by reference. cleanup clears the installed hooks
    // after this function returns.
    void filledServicesAreUsed()
    {
        NyTimer programTick;
        QVector<bool> veils;
        int repaints = 0;
        QStringList links;
        QString wallpaper = QStringLiteral("nyData/dunes.png");
        QObject* lentTo = nullptr;
        QObject* returnedBy = nullptr;
        NyTextBrowser_widget browser;

        NyKitServices::Hooks hooks;
        hooks.tick = [&] { return &programTick; };
        hooks.veilWindows = [&](bool veiled) { veils.append(veiled); };
        hooks.repaintWindows = [&] { ++repaints; };
        hooks.lendTextBrowser = [&](QObject* asker) {
            lentTo = asker;
            return &browser;
        };
        hooks.returnTextBrowser = [&](QObject* holder) { returnedBy = holder; };
        // This hook ignores the fallback colour, so the Qt::red passed at the check below comes
        // back as (10, 20, 30).
        hooks.identityColour = [] { return QColor(10, 20, 30); };
        hooks.identityWallpaper = [&] { return wallpaper; };
        hooks.setIdentityWallpaper = [&](const QString& path) { wallpaper = path; };
        hooks.openXmppLink = [&](const QString& uri) { links.append(uri); };
        NyKitServices::install(hooks);

        // Receivers hang on the program's tick and let go of it.
        QCOMPARE(NyKitServices::tick(), &programTick);
        TickCounter counter;
        NyKitServices::registerTimer(&counter, QStringLiteral("1onTick(int)"));
        programTick.advance(10);
        QCOMPARE(counter.ticks, 1);
        NyKitServices::unregisterTimer(&counter);
        programTick.advance(10);
        QCOMPARE(counter.ticks, 1);

        QCOMPARE(NyKitServices::identityColour(Qt::red), QColor(10, 20, 30));
        QCOMPARE(NyStyle::instance()->getWallpaper(), QStringLiteral("nyData/dunes.png"));
        // setWallpaper goes through setIdentityWallpaper, so the captured string takes the new
        // path.
        NyStyle::instance()->setWallpaper(QStringLiteral("nyData/sea.png"));
        QCOMPARE(wallpaper, QStringLiteral("nyData/sea.png"));

        QObject asker;
        QCOMPARE(NyKitServices::lendTextBrowser(&asker), &browser);
        QCOMPARE(lentTo, &asker);
        NyKitServices::returnTextBrowser(&asker);
        QCOMPARE(returnedBy, &asker);

        const QString link = QStringLiteral("xmpp:alice@localhost?message");
        // followLink reports true once the openXmppLink hook has taken the link, and that hook
        // receives the link's full text unchanged.
        QVERIFY(NyTextBrowser_widget::followLink(QUrl(link)));
        QCOMPARE(links, QStringList{ link });

        // The main windows wear the veil while a pop-up shows.
        QWidget anchor;
        anchor.resize(100, 30);
        anchor.show();
        auto* view = new NyContextualView(nullptr);
        view->showAt(anchor, 0, 0);
        // Showing the pop-up asks once for the veil. Hiding it lifts the veil, and deleting an
        // already hidden view makes no further call.
        QCOMPARE(veils, QVector<bool>{ true });
        view->hideView();
        QCOMPARE(veils, (QVector<bool>{ true, false }));
        delete view;
        QCOMPARE(veils, (QVector<bool>{ true, false }));

        NyKitServices::repaintWindows();
        QCOMPARE(repaints, 1);
    }
};

NY_TEST_MAIN(tst_NyKitServices)

#include "tst_NyKitServices.moc"
