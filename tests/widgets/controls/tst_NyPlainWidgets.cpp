/*
 * Tests the small widgets that paint only through the shared style. These are a separator that
 * stretches along one side, a frame whose fill depends on a colour marker and on the theme, a
 * splitter handle and a size grip that draw nothing yet still take drags, and an animation label
 * whose movie runs only while it is shown. Each test builds its widget and then either renders it
 * with ownPaint into a transparent image and checks pixels, or sends mouse events with sendMouse
 * and checks the geometry that results. The style singleton is initialised once, before the first
 * widget is built.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/boxes/NyFrameWidget.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/boxes/NySizeGripWidget.h"
#include "widgets/boxes/NySplitterHandleWidget.h"
#include "widgets/boxes/NySplitterWidget.h"

#include <QMouseEvent>
#include <QMovie>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

// The small widgets that draw only with the style: separators, frames, the
// invisible splitter handle and size grip, and the animation label.
class tst_NyPlainWidgets : public QObject
{
    Q_OBJECT

    // What the widget itself paints, on a transparent image.
    static QImage ownPaint(QWidget* widget)
    {
        // ARGB32 filled with transparent, so any pixel the widget does not paint keeps alpha 0;
        // allTransparent and the alpha checks rely on this.
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Only DrawChildren is passed, not DrawWindowBackground, so no background fill lands in
        // the image and what remains is the widget's own painting and its children's.
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // True only if every pixel has alpha 0; an image with width or height 0 also counts as
    // transparent.
    static bool allTransparent(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return false;
        return true;
    }

    // Qt::LeftButton is the button that changed and buttons is the held state, so a release passes
    // NoButton. The event is sent straight to the widget, without going through the window system.
    static void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every widget here takes its colours from this singleton, so it must be set up before any
        // test builds one.
        NyStyle::instance()->init();
    }

    void separatorKeepsItsLongSide_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("horizontal") << true;
        QTest::newRow("vertical") << false;
    }

    void separatorKeepsItsLongSide()
    {
        QFETCH(bool, horizontal);
        QWidget box;
        // The horizontal separator goes in a top-to-bottom box, which stretches it across the
        // width; the vertical one goes in a left-to-right box. The stretch added after it keeps
        // the other side at its hint.
        QBoxLayout* layout = new QBoxLayout(horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, &box);
        layout->setContentsMargins(0, 0, 0, 0);
        NySeparatorWidget* separator = new NySeparatorWidget(nullptr, horizontal);
        // Made without a parent, it asks for no length before a box gives it one.
        QCOMPARE(separator->sizeHint(), horizontal ? QSize(0, 1) : QSize(1, 0));
        layout->addWidget(separator);
        layout->addStretch(1);
        box.resize(120, 80);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        // With a 120x80 box and no margins, the long side takes the full width or height and the
        // short side stays 1 px. The hint then reports the laid-out length, for example 120x1.
        if (horizontal) {
            QCOMPARE(separator->height(), 1);
            QCOMPARE(separator->width(), 120);
            QCOMPARE(separator->sizeHint(), QSize(120, 1));
        } else {
            QCOMPARE(separator->width(), 1);
            QCOMPARE(separator->height(), 80);
            QCOMPARE(separator->sizeHint(), QSize(1, 80));
        }

        const QImage image = ownPaint(separator);
        // rgb() drops alpha, so the colour and the alpha of 200 are compared separately.
        QColor expected = NyStyle::instance()->borderColor;
        expected.setAlpha(200);
        const QColor painted = image.pixelColor(0, 0);
        QCOMPARE(painted.alpha(), 200);
        QCOMPARE(painted.rgb(), expected.rgb());
        // The opposite corner matches the first pixel, so the fill reaches both ends.
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), painted);
    }

    void frameColourMarker_data()
    {
        QTest::addColumn<QColor>("frameColour");
        QTest::addColumn<QColor>("inside");
        const QColor background = NyStyle::instance()->getBackgroundColor();
        // Only the exact marker (4,4,4,0) is replaced by the style background. Each other row
        // differs from it by alpha alone or by red alone, which shows the match is exact.
        QTest::newRow("left at the marker") << QColor(4, 4, 4, 0) << background;
        QTest::newRow("opaque near-black") << QColor(4, 4, 4, 255) << QColor(4, 4, 4, 255);
        QTest::newRow("another transparent colour") << QColor(5, 4, 4, 0) << QColor(5, 4, 4, 0);
        QTest::newRow("plain colour") << QColor(30, 120, 200) << QColor(30, 120, 200);
    }

    void frameColourMarker()
    {
        QFETCH(QColor, frameColour);
        QFETCH(QColor, inside);

        NyFrameWidget frame;
        // A new frame starts at the marker, so by default it paints the theme background.
        QCOMPARE(frame.frameColor, QColor(4, 4, 4, 0));
        frame.frameColor = frameColour;
        frame.resize(40, 30);

        // paintedColor gives the resolved fill without painting, and it must agree with the centre
        // pixel (20,15) of the 40x30 frame.
        QCOMPARE(frame.paintedColor(), inside);
        const QImage image = ownPaint(&frame);
        // A transparent fill leaves the inside untouched.
        if (inside.alpha() == 0)
            QCOMPARE(image.pixelColor(20, 15).alpha(), 0);
        else
            QCOMPARE(image.pixelColor(20, 15), inside);
        // A 1-px outline in the border colour on every side.
        const QRgb border = NyStyle::instance()->borderColor.rgb();
        // The pixels checked are corners (0,0) and (39,29), bottom edge (20,29) and right edge
        // (39,15); 39 and 29 are the last columns and rows of a 40x30 frame.
        QCOMPARE(image.pixelColor(0, 0).rgb(), border);
        QCOMPARE(image.pixelColor(39, 29).rgb(), border);
        QCOMPARE(image.pixelColor(20, 29).rgb(), border);
        QCOMPARE(image.pixelColor(39, 15).rgb(), border);
    }

    void frameFollowsTheTheme()
    {
        NyStyle* style = NyStyle::instance();
        NyFrameWidget frame;
        frame.resize(20, 20);
        QSet<QRgb> seen;
        QVector<QString> names;
        // The names are gathered before any theme is applied, so the loop below does not walk
        // style->themes while applyTheme runs.
        for (NyTheme* theme : std::as_const(style->themes))
            names << theme->name;
        for (const QString& name : std::as_const(names)) {
            style->applyTheme(name, false);
            const QColor inside = ownPaint(&frame).pixelColor(10, 10);
            QCOMPARE(inside, style->getBackgroundColor());
            seen.insert(inside.rgba());
        }
        // At least two themes must give different backgrounds; otherwise matching the background
        // would show nothing about following the theme.
        QVERIFY(seen.size() > 1);
        // Leaves the style on this named theme for the tests that follow.
        style->applyTheme(QStringLiteral("Default apple"), false);
    }

    void frameHoldsOneChildInsideItsBorder()
    {
        NyFrameWidget frame;
        QSignalSpy resized(&frame, &NySettableLayout::layoutResize);
        QWidget* child = new QWidget;
        frame.setWidget(child);
        frame.resize(50, 40);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // A 50x40 frame with a 1 px border on each side leaves 48x38 for the child, placed at
        // (1,1).
        QCOMPARE(child->geometry(), QRect(1, 1, 48, 38));
        // Unlike its box base, a frame does not report its resizes.
        frame.resize(60, 45);
        // Lets any queued resize handling run before the spy is read.
        QCoreApplication::processEvents();
        QCOMPARE(resized.count(), 0);
    }

    void splitterDragsThroughAnInvisibleHandle()
    {
        NySplitterWidget splitter(Qt::Horizontal);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(200, 100);
        // Set after the resize so that the two panes share the 200 px width.
        splitter.setSizes({ 100, 100 });
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));

        // QSplitter never shows handle 0; handle 1 lies between the two panes.
        QSplitterHandle* handle = splitter.handle(1);
        QVERIFY(qobject_cast<NySplitterHandleWidget*>(handle));
        QCOMPARE(handle->orientation(), Qt::Horizontal);
        QVERIFY(handle->width() > 0);
        // Every pixel is transparent, yet the handle has a width and can still be grabbed.
        QVERIFY(allTransparent(ownPaint(handle)));

        const int before = splitter.sizes().at(0);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        // Press in the middle, move 40 px left with the button held, then release: the first pane
        // shrinks by exactly 40 px.
        sendMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, grip + QPoint(-40, 0), Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, grip + QPoint(-40, 0), Qt::NoButton);
        QCOMPARE(splitter.sizes().at(0), before - 40);

        // A handle made later keeps the splitter's orientation of that moment.
        splitter.setOrientation(Qt::Vertical);
        // The third pane brings handle 2, which is made after the switch to vertical.
        splitter.addWidget(new QWidget);
        QCOMPARE(splitter.handle(2)->orientation(), Qt::Vertical);
        QVERIFY(qobject_cast<NySplitterHandleWidget*>(splitter.handle(2)));
    }

    void sizeGripResizesItsWindowUnseen()
    {
        QWidget window;
        window.resize(200, 150);
        NySizeGripWidget* grip = new NySizeGripWidget(&window);
        // The grip is placed at its hint size in the window's bottom-right corner.
        grip->resize(grip->sizeHint());
        grip->move(window.width() - grip->width(), window.height() - grip->height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(allTransparent(ownPaint(grip)));

        // Dragging 30 px right and 20 px down from the grip's middle grows the 200x150 window to
        // 230x170.
        const QPoint at(grip->width() / 2, grip->height() / 2);
        sendMouse(grip, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(grip, QEvent::MouseMove, at + QPoint(30, 20), Qt::LeftButton);
        sendMouse(grip, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::NoButton);
        QCOMPARE(window.size(), QSize(230, 170));
    }

    void animationRestartsOnShow()
    {
        QWidget window;
        window.resize(60, 60);
        // The relative path resolves against the test's working directory.
        NyAnimationWidget* animation = new NyAnimationWidget(QStringLiteral("nyData/nyIcon/gifLoading.gif"), &window);
        QMovie* movie = animation->movie();
        QVERIFY(movie);
        QCOMPARE(movie->parent(), animation);
        // CacheAll keeps frames once they are read, so restarting does not read the file again.
        QCOMPARE(movie->cacheMode(), QMovie::CacheAll);
        QVERIFY(movie->isValid());
        QVERIFY(movie->frameCount() > 1);
        // Not running yet, because the label starts the movie only when it becomes visible.
        QCOMPARE(movie->state(), QMovie::NotRunning);

        window.show();
        QCOMPARE(movie->state(), QMovie::Running);
        // QTRY_VERIFY runs the event loop until the movie passes frame 1, which shows it really
        // plays.
        QTRY_VERIFY(movie->currentFrameNumber() > 1);

        animation->hide();
        QCOMPARE(movie->state(), QMovie::NotRunning);
        animation->show();
        QCOMPARE(movie->state(), QMovie::Running);
        // Showing the label again restarts the movie at frame 0 instead of resuming it.
        QCOMPARE(movie->currentFrameNumber(), 0);

        // Hiding the window hides the label too.
        window.hide();
        QCOMPARE(movie->state(), QMovie::NotRunning);
    }

    void animationOfAMissingFileShowsNothing()
    {
        NyAnimationWidget animation(QStringLiteral("nyData/nyIcon/noSuchAnimation.gif"));
        animation.resize(20, 20);
        animation.show();
        // A file that does not exist gives an invalid movie, and the label then paints nothing.
        QVERIFY(!animation.movie()->isValid());
        QVERIFY(allTransparent(ownPaint(&animation)));
    }
};

NY_TEST_MAIN(tst_NyPlainWidgets)
#include "tst_NyPlainWidgets.moc"
