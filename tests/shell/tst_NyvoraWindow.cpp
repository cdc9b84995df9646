/*
 * Checks the frameless main window. It covers its shaped mask, the four corner resize grips, the
 * veil laid over the content by Disable, maximise and restore against the primary screen's
 * available area, dragging by the pointer, and repainting on a theme change. sendMouse builds
 * events with an explicit global position because the window's drag logic is checked in screen
 * coordinates; available() gives the area that maximise fills and that the drag tests step
 * outside.
 */
#include "NyTestSupport.h"

#include "look/NyDisableWidget.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "shell/NyvoraWindow.h"
#include "widgets/boxes/NySizeGripWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

// A mouse event with a chosen global position, as the window system sends it.
void sendMouse(QWidget& widget, QEvent::Type type, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
{
    // Release reports no held buttons; press and move keep the left button held. Move events name
    // no acting button, as the window system sends them.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The local position is derived from the global one, so the window sees both coordinates
    // agree.
    const QPointF local = widget.mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    // Delivered synchronously, so the window's geometry can be checked right after each call.
    QApplication::sendEvent(&widget, &event);
}

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

}

// Counts the window's paint events.
class PaintCounter : public NyvoraWindow
{
public:
    PaintCounter()
        : NyvoraWindow(QString(), QString())
    {
    }
    // Zeroed by the test once the first paints are over.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        NyvoraWindow::paintEvent(event);
    }
};

class tst_NyvoraWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void maskBevelsTheTopLeftCorner()
    {
        NyvoraWindow window(QStringLiteral("Title"), QString());
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The mask is read after exposure, once the window has its final 300x200 size.
        const QRegion mask = window.mask();
        QVERIFY(!mask.isEmpty());
        // The bevel cuts the corner in steps; everything else is the window.
        for (const QPoint& out : { QPoint(0, 0), QPoint(1, 1), QPoint(2, 2), QPoint(4, 0), QPoint(0, 4) })
            QVERIFY2(!mask.contains(out), qPrintable(QStringLiteral("(%1,%2)").arg(out.x()).arg(out.y())));
        // (4, 4) is inside while (4, 0) and (0, 4) are outside, so only the corner triangle is
        // cut.
        for (const QPoint& in : { QPoint(10, 0), QPoint(0, 10), QPoint(4, 4), QPoint(299, 0), QPoint(0, 199),
                                  QPoint(299, 199), QPoint(150, 100) })
            QVERIFY2(mask.contains(in), qPrintable(QStringLiteral("(%1,%2)").arg(in.x()).arg(in.y())));
        // The bounding rectangle is still the full 300x200 because only the corner pixels are
        // removed.
        QCOMPARE(mask.boundingRect(), QRect(0, 0, 300, 200));
        QCOMPARE(window.windowTitle(), QStringLiteral("Title"));
        QCOMPARE(window.getTitle(), QStringLiteral("Title"));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // By default the minimise button is hidden while maximise and close show.
        QVERIFY(!window.minimizeButton->isVisible());
        QVERIFY(window.maximizeButton->isVisible());
        QVERIFY(window.closeButton->isVisible());

        // The screenshot is kept for inspection only; nothing is asserted on it.
        QImage shot = window.grab().toImage();
        shot.save(NyTest::outputFolder() + QStringLiteral("/NyvoraWindow.png"));
    }

    void gripsSitInTheCorners()
    {
        NyvoraWindow window{ QString(), QString() };
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each grip is 10x10 on its corner: 300 - 10 = 290 and 200 - 10 = 190.
        QCOMPARE(window.topLeftGrip->geometry(), QRect(0, 0, 10, 10));
        QCOMPARE(window.topRightGrip->geometry(), QRect(290, 0, 10, 10));
        QCOMPARE(window.bottomLeftGrip->geometry(), QRect(0, 190, 10, 10));
        QCOMPARE(window.bottomRightGrip->geometry(), QRect(290, 190, 10, 10));
        window.resize(400, 250);
        // The grips follow a resize: 400 - 10 = 390 and 250 - 10 = 240.
        QCOMPARE(window.bottomRightGrip->geometry(), QRect(390, 240, 10, 10));
    }

    void disableLaysOneVeilBelowTheTitleBand()
    {
        NyvoraWindow window{ QString(), QString() };
        window.resize(300, 200);
        auto* content = new QWidget(&window);
        window.addWidget(content, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.Disable();
        QPointer<NyDisableWidget> veil = window.getVeil();
        QVERIFY(veil);
        // A second Disable reuses the same veil, so the window has exactly one veil child.
        window.Disable();
        QCOMPARE(window.getVeil(), veil.data());
        QCOMPARE(window.findChildren<NyDisableWidget*>().size(), 1);
        // The veil leaves 1 px at left, right and bottom and starts at y 25: width 300 - 2 = 298,
        // height 200 - 25 - 1 = 174.
        QCOMPARE(veil->geometry(), QRect(1, 25, 298, 174));
        QVERIFY(veil->isVisible());
        QCOMPARE(window.childAt(150, 150), veil.data());
        // The title band stays uncovered.
        QVERIFY(window.childAt(150, 10) != veil.data());

        window.resize(400, 300);
        // After the resize: 400 - 2 = 398 and 300 - 26 = 274.
        QCOMPARE(veil->geometry(), QRect(1, 25, 398, 274));

        window.Enable();
        QVERIFY(!window.getVeil());
        // Enable destroys the veil at once, without a flush, and a repeat Enable leaves the window
        // with none.
        QVERIFY(veil.isNull());
        window.Enable();
        QVERIFY(!window.getVeil());
    }

    void maximiseFillsTheAvailableAreaAndRestores()
    {
        NyvoraWindow window{ QString(), QString() };
        window.setGeometry(120, 90, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect normal = window.geometry();

        // Restoring a normal window changes nothing.
        window.unmaximize();
        // unmaximize on a window that is not maximised keeps its geometry.
        QCOMPARE(window.geometry(), normal);
        QVERIFY(!window.isMaximized());

        window.onMaximizeClicked(*window.maximizeButton);
        QVERIFY(window.isMaximized());
        QCOMPARE(window.geometry(), available());
        QCOMPARE(window.maximizeButton->textWidget->getText(), QStringLiteral("-"));
        QVERIFY(window.bottomRightGrip->isHidden());
        // Maximising saves the normal rectangle, shows "-" on the button and hides the
        // bottom-right grip.
        QCOMPARE(window.getNormalGeometry(), normal);

        // A second maximise keeps the saved rectangle.
        window.maximize();
        // The saved rectangle is not overwritten with the maximised one.
        QCOMPARE(window.getNormalGeometry(), normal);

        // Dragging a maximised window does nothing.
        const QPoint inside = available().center();
        sendMouse(window, QEvent::MouseButtonPress, inside);
        sendMouse(window, QEvent::MouseMove, inside);
        sendMouse(window, QEvent::MouseMove, inside + QPoint(30, 20));
        sendMouse(window, QEvent::MouseButtonRelease, inside + QPoint(30, 20));
        // Press, moves and release on a maximised window leave it filling the available area.
        QCOMPARE(window.geometry(), available());

        window.onMaximizeClicked(*window.maximizeButton);
        QVERIFY(!window.isMaximized());
        QCOMPARE(window.geometry(), normal);
        QCOMPARE(window.maximizeButton->textWidget->getText(), QStringLiteral("+"));
        QVERIFY(!window.bottomRightGrip->isHidden());
        // After restore the saved rectangle reads QRect(-1, -1, -1, -1), the value it holds while
        // no maximise is active.
        QCOMPARE(window.getNormalGeometry(), QRect(-1, -1, -1, -1));
    }

    void dragMovesByThePointerAndPausesOutsideTheArea()
    {
        NyvoraWindow window{ QString(), QString() };
        window.setGeometry(100, 100, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        // The press point is the window's centre, (150, 100), in screen coordinates.
        const QPoint grab = window.mapToGlobal(QPoint(150, 100));

        // The first move after the press only records the pointer.
        sendMouse(window, QEvent::MouseButtonPress, grab);
        // The press alone starts dragging without moving the window.
        QVERIFY(window.dragging);
        sendMouse(window, QEvent::MouseMove, grab + QPoint(5, 5));
        QCOMPARE(window.pos(), start);
        sendMouse(window, QEvent::MouseMove, grab + QPoint(15, 25));
        // The window moves by the difference between the two moves: (15, 25) - (5, 5) = (10, 20).
        QCOMPARE(window.pos(), start + QPoint(10, 20));

        // Outside the available area nothing moves and nothing is recorded;
        // back inside, the window jumps by the whole distance.
        const QPoint outside(available().right() + 50, available().bottom() + 50);
        sendMouse(window, QEvent::MouseMove, outside);
        QCOMPARE(window.pos(), start + QPoint(10, 20));
        // The last recorded position stays at the last inside point.
        QCOMPARE(window.lastPosition, grab + QPoint(15, 25));
        sendMouse(window, QEvent::MouseMove, grab + QPoint(45, 25));
        // Back inside, the step is (45, 25) - (15, 25) = (30, 0), for a total of (40, 20).
        QCOMPARE(window.pos(), start + QPoint(40, 20));

        sendMouse(window, QEvent::MouseButtonRelease, grab + QPoint(45, 25));
        // Release ends dragging, so the later move leaves the window where it was.
        QVERIFY(!window.dragging);
        sendMouse(window, QEvent::MouseMove, grab + QPoint(80, 80));
        QCOMPARE(window.pos(), start + QPoint(40, 20));
    }

    void themeChangeRepaintsAndCloseButtonCloses()
    {
        PaintCounter window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Pending paints are drained first, so the counter below sees only those caused by the
        // theme signal.
        QCoreApplication::processEvents();
        window.paints = 0;
        Q_EMIT NyStyle::instance()->themeApplied(*NyStyle::instance()->themes.first());
        // QTRY waits because the repaint arrives as a queued paint, not during the emission.
        QTRY_VERIFY(window.paints > 0);

        QTest::mouseClick(window.closeButton, Qt::LeftButton);
        // A click on the close button leaves the window hidden.
        QVERIFY(!window.isVisible());
    }
};

NY_TEST_MAIN(tst_NyvoraWindow)
#include "tst_NyvoraWindow.moc"
