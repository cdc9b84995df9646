/*
 * Drives NyStyle::applyTheme through its ten named themes and checks what each copies into the
 * shared style, what the style's and a theme's getters then report, and NyTheme's static contrast
 * and readable helpers. Before every slot, init kills the client controller so no identity is
 * current and applies the first theme again, so slots do not depend on the order they run in.
 * themeApplied passes the theme by reference, which AppliedSpy records by count and address. Slots
 * that need a window or an identity create the controller themselves; the wallpaper slots kill it
 * before they return, and the next init kills it in any case.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyMasterUser.h"
#include "widgets/hosts/NyTabWidget.h"
#include "shell/NyClientView.h"

#include <QTest>
#include <QSignalSpy>

#include <algorithm>

// The ten colour themes: what applying each one copies into the style, the
// theme getters, the fall-back for unknown names and the wallpaper rule.
class tst_NyTheme : public QObject
{
    Q_OBJECT

private:
    NyStyle* style = nullptr;

    // Records every themeApplied (the theme is not copyable, so no QSignalSpy).
    struct AppliedSpy {
        // The lambda has no context object, so the connection lives until the destructor cuts it;
        // without that, a later emission would write through a destroyed spy.
        explicit AppliedSpy(NyStyle* style)
        {
            connection = QObject::connect(style, &NyStyle::themeApplied, [this](NyTheme& theme) {
                ++count;
                // The address is kept so slots can compare it with currentTheme or an entry of
                // themes.
                last = &theme;
            });
        }
        ~AppliedSpy() { QObject::disconnect(connection); }
        int count = 0;
        NyTheme* last = nullptr;
        QMetaObject::Connection connection;
    };

    // Counts the repaints asked of a window.
    class RepaintCounter : public QObject
    {
    public:
        int count = 0;

    protected:
        // Both a queued UpdateRequest and a Paint count, so either way of repainting registers.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
                ++count;
            // The base filter returns false, so the events still reach the window.
            return QObject::eventFilter(watched, event);
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        style = NyStyle::instance();
        style->init();
    }

    // QtTest calls this before every test slot, giving each the same starting theme and no
    // identity.
    void init()
    {
        // No controller: no current identity.
        NyClientController::kill();
        style->applyTheme(QStringLiteral("Default apple"), false);
    }

    void initialLook()
    {
        // Ten themes in a fixed order; the first is the one unknown names fall back to.
        QCOMPARE(style->themes.size(), 10);
        QVERIFY(style->currentTheme);
        QCOMPARE(style->currentTheme->name, QStringLiteral("Default apple"));
        QCOMPARE(style->outlineColor, QColor(150, 150, 150));
        QCOMPARE(style->lightColor, QColor(Qt::white));
        QCOMPARE(style->defaultBubbleColor, QColor(Qt::white));
        const char* const names[] = { "Default apple", "Grey safari", "Orange jive", "Pink kitty", "Gray deviant",
                                      "Gloss deviant", "Red gloss", "Live gloss", "Blue book", "Dark steam" };
        for (int i = 0; i < 10; ++i)
            QCOMPARE(style->themes.at(i)->name, QString::fromLatin1(names[i]));
    }

    void applyTheme_data()
    {
        QTest::addColumn<QString>("name");
        // Type 0, 1 or 2 must match isFlatTheme, isShadedTheme or isGlossTheme below.
        QTest::addColumn<int>("type");
        // The six colours a theme copies into the style.
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("gradientTop");
        QTest::addColumn<QColor>("gradientBottom");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("softText");
        // What the getters report of the current theme.
        QTest::addColumn<QColor>("barTop");
        QTest::addColumn<QColor>("barBottom");
        QTest::addColumn<QColor>("buttonTop");
        QTest::addColumn<QColor>("buttonBottom");
        QTest::addColumn<QColor>("highlightText");
        QTest::addColumn<QColor>("itemTop");
        QTest::addColumn<QColor>("itemBottom");

        const QColor white(255, 255, 255), black(0, 0, 0), grey100(100, 100, 100), grey150(150, 150, 150),
            grey180(180, 180, 180), grey200(200, 200, 200);
        QTest::newRow("Default apple") << "Default apple" << 1 << QColor(200, 205, 210) << grey200 << grey150
                                       << grey180 << black << QColor(85, 85, 85) << QColor(200, 210, 220) << QColor(100, 130, 160)
                                       << white << grey200 << white << QColor(200, 210, 220) << QColor(100, 130, 160);
        QTest::newRow("Grey safari") << "Grey safari" << 1 << grey150 << grey200 << grey150 << grey180 << black
                                     << QColor(45, 45, 45) << grey150 << grey100 << white << grey200 << white
                                     << QColor(160, 180, 200) << QColor(100, 120, 160);
        QTest::newRow("Orange jive") << "Orange jive" << 1 << QColor(170, 170, 170) << grey150 << grey100 << grey180
                                     << black << QColor(60, 60, 60) << QColor(255, 200, 0) << QColor(255, 100, 0) << white << grey200
                                     << white << QColor(255, 200, 0) << QColor(255, 100, 0);
        QTest::newRow("Pink kitty") << "Pink kitty" << 1 << QColor(255, 180, 210) << QColor(250, 170, 200)
                                    << QColor(240, 135, 180) << grey200 << black << QColor(80, 80, 80) << QColor(255, 150, 200)
                                    << QColor(250, 50, 150) << white << grey200 << white << QColor(255, 150, 200)
                                    << QColor(250, 50, 150);
        // Gray deviant and Gloss deviant share every colour and differ only in type, 0 against 2,
        // so only the type checks tell them apart.
        QTest::newRow("Gray deviant") << "Gray deviant" << 0 << QColor(185, 195, 190) << QColor(55, 65, 65)
                                      << QColor(55, 65, 65) << QColor(120, 130, 125) << QColor(60, 75, 75)
                                      << QColor(70, 70, 70)
                                      << QColor(80, 100, 100) << QColor(80, 100, 100) << white << grey200 << white
                                      << QColor(80, 100, 100) << QColor(80, 100, 100);
        QTest::newRow("Gloss deviant") << "Gloss deviant" << 2 << QColor(185, 195, 190) << QColor(55, 65, 65)
                                       << QColor(55, 65, 65) << QColor(120, 130, 125) << QColor(60, 75, 75)
                                       << QColor(70, 70, 70)
                                       << QColor(80, 100, 100) << QColor(80, 100, 100) << white << grey200 << white
                                       << QColor(80, 100, 100) << QColor(80, 100, 100);
        QTest::newRow("Red gloss") << "Red gloss" << 2 << QColor(170, 170, 170) << grey150 << grey100 << grey180 << black
                                   << QColor(60, 60, 60)
                                   << QColor(255, 150, 0) << QColor(255, 0, 0) << white << grey200 << white
                                   << QColor(255, 150, 0) << QColor(255, 0, 0);
        QTest::newRow("Live gloss") << "Live gloss" << 2 << QColor(230, 240, 250) << grey150 << grey100 << grey180
                                    << black << grey100 << QColor(60, 180, 220) << QColor(60, 180, 220) << white
                                    << grey200 << white << QColor(60, 180, 220) << QColor(60, 180, 220);
        // Blue book is the only row whose text colour is not white and whose button bottom is
        // white.
        QTest::newRow("Blue book") << "Blue book" << 0 << white << QColor(216, 223, 234) << QColor(216, 223, 234)
                                   << grey180 << black << grey100 << QColor(59, 89, 152) << QColor(59, 89, 152)
                                   << white << white << QColor(59, 89, 152) << QColor(59, 89, 152)
                                   << QColor(59, 89, 152);
        // Dark steam is the only row with a light foreground (220) and light soft text on a dark
        // background.
        QTest::newRow("Dark steam") << "Dark steam" << 2 << QColor(70, 70, 70) << QColor(105, 105, 100)
                                    << QColor(105, 105, 100) << grey100 << QColor(220, 220, 220) << grey200
                                    << QColor(35, 35, 35) << QColor(35, 35, 35) << QColor(90, 90, 90)
                                    << QColor(90, 90, 90) << white
                                    << QColor(35, 35, 35) << QColor(35, 35, 35);
    }

    void applyTheme()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QColor, background);
        QFETCH(QColor, gradientTop);
        QFETCH(QColor, gradientBottom);
        QFETCH(QColor, border);
        QFETCH(QColor, foreground);
        QFETCH(QColor, softText);
        QFETCH(QColor, barTop);
        QFETCH(QColor, barBottom);
        QFETCH(QColor, buttonTop);
        QFETCH(QColor, buttonBottom);
        QFETCH(QColor, highlightText);
        QFETCH(QColor, itemTop);
        QFETCH(QColor, itemBottom);

        // The spy is made just before the call, so the count covers this one apply only.
        AppliedSpy applied(style);
        style->applyTheme(name, false);
        QCOMPARE(applied.count, 1);
        QVERIFY(style->currentTheme);
        QCOMPARE(style->currentTheme->name, name);
        // The signal hands out the stored theme object itself, the same address as currentTheme.
        QCOMPARE(applied.last, style->currentTheme);

        QCOMPARE(style->backgroundColor, background);
        QCOMPARE(style->gradientTopColor, gradientTop);
        QCOMPARE(style->gradientBottomColor, gradientBottom);
        QCOMPARE(style->borderColor, border);
        QCOMPARE(style->foregroundColor, foreground);
        QCOMPARE(style->softTextColor, softText);

        // The getter equals the copied member here because init left no identity; with a wallpaper
        // its alpha changes, as the wallpaper slot shows.
        QCOMPARE(style->getBackgroundColor(), background);
        QCOMPARE(style->getBarTopColor(), barTop);
        QCOMPARE(style->getBarBottomColor(), barBottom);
        QCOMPARE(style->getButtonTopColor(), buttonTop);
        QCOMPARE(style->getButtonBottomColor(), buttonBottom);
        QCOMPARE(style->getTextColor(), highlightText);
        QCOMPARE(style->getItemTopColor(), itemTop);
        QCOMPARE(style->getItemBottomColor(), itemBottom);
        QCOMPARE(style->isFlatTheme(), type == 0);
        QCOMPARE(style->isShadedTheme(), type == 1);
        QCOMPARE(style->isGlossTheme(), type == 2);

        // What no theme touches.
        QCOMPARE(style->outlineColor, QColor(150, 150, 150));
        QCOMPARE(style->lightColor, QColor(Qt::white));
        QCOMPARE(style->defaultBubbleColor, QColor(Qt::white));
        QCOMPARE(style->getStatusColor(Online), QColor(0, 255, 0));
        // One palette entry, index 5, is pinned to show applying a theme leaves the palette as
        // init built it.
        QCOMPARE(style->palette.at(5), QColor(255, 100, 80));
    }

    // Every text colour of every theme against each colour it is painted
    // on: a contrast of at least 4.5:1 (WCAG), so that status lines, event
    // texts and explanations stay readable.
    void everyTextIsReadableOnItsBackground_data()
    {
        // Rows come from the live themes list, so a theme added to it is checked with no change
        // here; this reads style, which initTestCase has set before any data function runs.
        QTest::addColumn<int>("theme");
        for (int i = 0; i < style->themes.size(); ++i)
            QTest::newRow(qPrintable(style->themes.at(i)->name)) << i;
    }

    void everyTextIsReadableOnItsBackground()
    {
        QFETCH(int, theme);
        const NyTheme& shown = *style->themes.at(theme);
        // Each pair holds member pointers to a text colour and the colour under it, plus their
        // names for the message; .* reads both from the theme.
        for (const NyTheme::TextPair& pair : NyTheme::textPairs()) {
            const double ratio = NyTheme::contrast(shown.*pair.textColor, shown.*pair.backgroundColor);
            // The message names the pair and the ratio with two decimals, so a failing row shows
            // how far under 4.5 it fell.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(QLatin1String(pair.text), QLatin1String(pair.background))
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    void contrastIsTheWcagRatio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        // The two ends of the scale: black on white gives 21, a colour on itself gives 1.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same grey") << QColor(100, 100, 100) << QColor(100, 100, 100) << 1.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(118, 118, 118) << 4.54;
        // Pure red has relative luminance about 0.2126, so (0.2126 + 0.05) / (0 + 0.05) gives
        // about 5.25.
        QTest::newRow("pure red on black") << QColor(255, 0, 0) << QColor(Qt::black) << 5.25;
    }

    void contrastIsTheWcagRatio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // A tolerance of 0.01 covers expected values rounded to two decimals.
        QVERIFY2(qAbs(NyTheme::contrast(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(NyTheme::contrast(first, second))));
    }

    // A colour that means something keeps itself where it reads, and
    // otherwise becomes the nearest darker or lighter shade of its hue that
    // reads on every ground given.
    void readableKeepsTheHue_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QVector<QColor>>("grounds");
        // -1 darker, 0 the same, 1 lighter.
        QTest::addColumn<int>("way");
        const QColor red(255, 0, 0), blue(0, 0, 255);
        // Red on black is already about 5.25, above 4.5, so it must come back unchanged.
        QTest::newRow("red on black stays") << red << QVector<QColor> { Qt::black } << 0;
        // Red on grey 70 gives only about 2.4, so it must lighten.
        QTest::newRow("red on dark grey lightens") << red << QVector<QColor> { QColor(70, 70, 70) } << 1;
        // Red on white gives about 4.0, under 4.5, so it must darken.
        QTest::newRow("red on white darkens") << red << QVector<QColor> { Qt::white } << -1;
        QTest::newRow("red on a light gradient darkens")
            << red << QVector<QColor> { QColor(200, 210, 220), QColor(100, 130, 160) } << -1;
        QTest::newRow("blue on mid grey darkens") << blue << QVector<QColor> { QColor(150, 150, 150) } << -1;
        QTest::newRow("blue on dark grey lightens") << blue << QVector<QColor> { QColor(70, 70, 70) } << 1;
        // A grey on itself has ratio 1; the expected way out is darker.
        QTest::newRow("grey on its own grey") << QColor(128, 128, 128) << QVector<QColor> { QColor(128, 128, 128) } << -1;
        // With no ground nothing can fail, so the colour wanted comes back unchanged.
        QTest::newRow("no ground") << red << QVector<QColor>() << 0;
    }

    void readableKeepsTheHue()
    {
        QFETCH(QColor, wanted);
        QFETCH(QVector<QColor>, grounds);
        QFETCH(int, way);
        const QColor shown = NyTheme::readable(wanted, grounds);
        // Whatever way was taken, the result must reach 4.5 on every ground given.
        for (const QColor& ground : std::as_const(grounds))
            QVERIFY2(NyTheme::contrast(shown, ground) >= 4.5, qPrintable(shown.name() + QStringLiteral(" on ") + ground.name()));
        if (way == 0) {
            QCOMPARE(shown, wanted);
            return;
        }
        // Hue is kept in both directions; only value or saturation may move.
        QCOMPARE(shown.hue(), wanted.hue());
        // Darker lowers HSV value at the same saturation; lighter keeps value and lowers
        // saturation, mixing towards white.
        if (way < 0)
            QVERIFY2(shown.value() < wanted.value() && shown.hsvSaturation() == wanted.hsvSaturation(), qPrintable(shown.name()));
        else
            QVERIFY2(shown.value() == wanted.value() && shown.hsvSaturation() < wanted.hsvSaturation(), qPrintable(shown.name()));
        // The least change that reads: a thirty-second of the way back
        // towards the colour wanted no longer does on every ground.
        const int target = way < 0 ? 0 : 255;
        // Moves a channel one thirty-second of the full range back towards the colour wanted, with
        // integer division; for example, darkening red's 255 adds 7, while lightening a green of 0
        // takes 7 away; qBound keeps the result within 0 to 255.
        const auto back = [target](int shownChannel, int wantedChannel) {
            return qBound(0, shownChannel + (wantedChannel - target) / 32, 255);
        };
        const QColor nearer(back(shown.red(), wanted.red()), back(shown.green(), wanted.green()),
                            back(shown.blue(), wanted.blue()));
        // At least one ground must fail with that nearer shade, so readable stopped no further
        // from the colour wanted than this step size allows.
        QVERIFY(std::any_of(grounds.cbegin(), grounds.cend(),
                            [&nearer](const QColor& ground) { return NyTheme::contrast(nearer, ground) < 4.5; }));
    }

    // Where no shade reads on every ground, the one that comes nearest.
    void readableComesNearestWhereNoneReads()
    {
        // Nothing has 4.5:1 on both a dark grey and white.
        const QVector<QColor> grounds { QColor(60, 60, 60), Qt::white };
        const QColor red(255, 0, 0);
        // The lower of the two contrasts, the one readable has to raise.
        const auto worst = [&grounds](const QColor& colour) {
            return std::min(NyTheme::contrast(colour, grounds.at(0)), NyTheme::contrast(colour, grounds.at(1)));
        };
        const QColor shown = NyTheme::readable(red, grounds);
        // Even the best shade stays under 4.5 on one of the grounds.
        QVERIFY(worst(shown) < 4.5);
        // But it must be no worse than red itself, which is where the search starts.
        QVERIFY(worst(shown) >= worst(red));
        // Red's hue, 0, is kept.
        QCOMPARE(shown.hue(), 0);
    }

    void applyingAgainCopiesAndSignalsAgain()
    {
        AppliedSpy applied(style);
        style->applyTheme(QStringLiteral("Red gloss"), false);
        QCOMPARE(applied.last, style->findTheme(QStringLiteral("Red gloss")));
        // Overwriting a copied member between calls shows the second apply copies again instead of
        // skipping a theme already current.
        style->borderColor = Qt::green;
        style->applyTheme(QStringLiteral("Red gloss"), false);
        QCOMPARE(applied.count, 2);
        // 180 grey is Red gloss's border from the applyTheme table.
        QCOMPARE(style->borderColor, QColor(180, 180, 180));
    }

    void unknownNamesApplyTheFirstTheme_data()
    {
        QTest::addColumn<QString>("name");
        // Names compare with letter case, so the lower-case spelling is unknown.
        QTest::newRow("other letter case") << "dark steam";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "Purple rain";
    }

    void unknownNamesApplyTheFirstTheme()
    {
        QFETCH(QString, name);
        // Starting from a different theme makes the fall-back to the first one visible.
        style->applyTheme(QStringLiteral("Dark steam"), false);
        AppliedSpy applied(style);
        style->applyTheme(name, true);
        QCOMPARE(applied.count, 1);
        // The fall-back both becomes current and is signalled, so listeners see the first theme
        // and not a null one.
        QCOMPARE(applied.last, style->themes.first());
        QCOMPARE(style->currentTheme, style->themes.first());
        QCOMPARE(style->foregroundColor, QColor(Qt::black));
        QCOMPARE(style->softTextColor, QColor(85, 85, 85));
        // findTheme finds none of these names, while applyTheme still applies the first theme.
        QVERIFY(!style->findTheme(name));
    }

    void darkSteamRepaintsButItsMisspellingDoesNot()
    {
        NyGlobalController::instance();
        // create builds the client view fetched next, which is shown and counted below.
        NyClientController::instance()->create();
        NyClientView* view = NyClientController::instance()->getClientView();
        QVERIFY(view);
        // List bodies follow every applied theme on their own; what is
        // counted here is the repaint of the window asked for by the caller.
        view->tabWidget->hide();
        view->show();
        // Waiting for exposure and a short pause lets the first paints pass before counting
        // starts.
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTest::qWait(50);
        RepaintCounter counter;
        view->installEventFilter(&counter);

        // With the flag true, applying Dark steam must lead to at least one update or paint of the
        // window; QTRY_VERIFY keeps waiting until its timeout for it.
        style->applyTheme(QStringLiteral("Dark steam"), true);
        QTRY_VERIFY(counter.count > 0);
        QCOMPARE(style->softTextColor, QColor(200, 200, 200));
        QCOMPARE(style->foregroundColor, QColor(220, 220, 220));
        QCOMPARE(style->borderColor, QColor(100, 100, 100));
        QCOMPARE(style->getButtonTopColor(), QColor(90, 90, 90));
        QCOMPARE(style->getButtonBottomColor(), QColor(90, 90, 90));

        // Wait and reset the count so repaints left over from the first apply are not counted.
        QTest::qWait(50);
        counter.count = 0;
        // The window repaints itself on every applied theme; what is checked
        // here is that the style asks for no repaint of its own.
        QObject::disconnect(style, &NyStyle::themeApplied, view, nullptr);
        style->applyTheme(QStringLiteral("dark steam"), true);
        QTest::qWait(100);
        QCOMPARE(counter.count, 0);
        // The misspelt name leaves the first theme current, not Dark steam.
        QCOMPARE(style->currentTheme->name, QStringLiteral("Default apple"));
        view->removeEventFilter(&counter);
        view->hide();
    }

    void wallpaperLetsTheBackgroundShowThrough_data()
    {
        QTest::addColumn<bool>("hasIdentity");
        QTest::addColumn<QString>("wallpaper");
        QTest::addColumn<int>("alpha");
        // Without an identity the background stays opaque.
        QTest::newRow("no identity") << false << "" << 255;
        QTest::newRow("identity without wallpaper") << true << "" << 255;
        // Only an identity with a non-empty wallpaper lowers the alpha, here to 200.
        QTest::newRow("identity with wallpaper") << true << "nyData/nyPictures/defaultWallpapers/wallpaperDusk.png"
                                                 << 200;
    }

    void wallpaperLetsTheBackgroundShowThrough()
    {
        QFETCH(bool, hasIdentity);
        QFETCH(QString, wallpaper);
        QFETCH(int, alpha);
        // The identity lives on the stack; the controller holding it is killed at the end of the
        // slot, before it is destroyed.
        NyMasterUser identity;
        identity.setWallpaper(wallpaper);
        if (hasIdentity)
            NyClientController::instance()->setDefaultMasterUser(&identity);
        // getWallpaper reads the current identity's wallpaper, and gives the same empty text with
        // no identity as with an identity without wallpaper.
        QCOMPARE(style->getWallpaper(), wallpaper);

        style->applyTheme(QStringLiteral("Blue book"), false);
        // With a wallpaper, white comes back as (255, 255, 255, 200), so the wallpaper shows
        // through; otherwise its alpha stays 255.
        QCOMPARE(style->getBackgroundColor(), QColor(255, 255, 255, alpha));
        QCOMPARE(style->getBarTopColor(), QColor(59, 89, 152, alpha));
        QCOMPARE(style->getBarBottomColor(), QColor(59, 89, 152, alpha));
        // The rule follows the identity, whichever theme is asked.
        const NyTheme* safari = style->findTheme(QStringLiteral("Grey safari"));
        QCOMPARE(safari->getBackgroundColor(), QColor(150, 150, 150, alpha));
        // The style's own member stays opaque.
        QCOMPARE(style->backgroundColor.alpha(), 255);
        NyClientController::kill();
    }

    void setWallpaperGoesToTheCurrentIdentity()
    {
        // Called while no identity is current, since init killed the controller; nothing is
        // checked of it beyond the call returning.
        style->setWallpaper(QStringLiteral("ignored.png"));
        NyMasterUser identity;
        NyClientController::instance()->setDefaultMasterUser(&identity);
        style->setWallpaper(QStringLiteral("nyData/nyPictures/defaultWallpapers/wallpaperDunes.png"));
        // The path lands in the identity set just before, not in the style.
        QCOMPARE(identity.wallpaper, QStringLiteral("nyData/nyPictures/defaultWallpapers/wallpaperDunes.png"));
        NyClientController::kill();
    }
};

NY_TEST_MAIN(tst_NyTheme)
#include "tst_NyTheme.moc"
