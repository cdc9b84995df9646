/*
 * Helpers for widget tests: synthetic pointer, wheel and key input, screenshots, and checks of
 * visibility and text layout. enter and leave send one event straight to one widget, while
 * clickThroughWindow and turnWheel hand theirs to the top-level QWindow, so Qt's own dispatch
 * picks the widget under the point. Those two need a window with a native handle and do nothing
 * without one.
 */
#include "NyTestSupport.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// The parts of the test support that need Qt Widgets: tests of the base
// library link without them.
namespace NyTest {

bool saveScreenshot(QWidget& window, const QString& name)
{
    window.show();
    window.raise();
    // Long enough for the page slide to end.
    QTest::qWait(1500);
    QPixmap shot;
    // On xcb the screen area at the window's place is grabbed, so whatever lies over the window
    // shows too; elsewhere the widget paints itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen())
        shot = window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
    else
        shot = window.grab();
    return !shot.isNull() && shot.save(outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool shownWhole(const QWidget& widget)
{
    // visibleRegion leaves out what parents clip or siblings cover: a 100x20 widget half scrolled
    // away has a 100x10 bounding rect and fails.
    return widget.isVisible() && widget.visibleRegion().boundingRect() == widget.rect();
}

QStringList brokenLines(const QTextDocument& text)
{
    QStringList broken;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString shown = block.text().mid(line.textStart(), line.textLength());
            const bool last = i == layout->lineCount() - 1;
            // Wrapping breaks after a space, so a line that is not the last and ends without one
            // was cut inside a word: "hello world" as "hello " and "world" passes, "hel" and "lo
            // world" fails on "hel". The document needs a set text width.
            if ((!last && !shown.endsWith(QLatin1Char(' '))) || line.naturalTextWidth() > text.textWidth())
                broken.append(shown);
        }
    }
    return broken;
}

void enter(QWidget& widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void pointAt(QWidget& widget, const QPoint& at)
{
    // The platform cursor and Qt's own pointer state are both moved; processEvents delivers the
    // enter and leave events before the return.
    QCursor::setPos(widget.mapToGlobal(at));
    QTest::mouseMove(&widget, at);
    QCoreApplication::processEvents();
}

void clickThroughWindow(QWidget& widget, const QPoint& at)
{
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    // No handle exists before the window is first shown or created.
    if (!handle)
        return;
    const QPoint inWindow = widget.mapTo(top, at);
    QCursor::setPos(top->mapToGlobal(inWindow));
    QTest::mouseMove(handle, inWindow);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
}

void turnWheel(QWidget& widget, const QPoint& at, int notches)
{
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return;
    const QPointF inWindow = widget.mapTo(top, at);
    // One notch is 120 in angle units, so 2 notches give an angleDelta of (0, 240); the pixel
    // delta stays empty.
    QWheelEvent wheel(inWindow, top->mapToGlobal(inWindow), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a wheel turn that comes from the system climbs to the parents;
    // sendEvent would take that mark off again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Given to the QWindow, the event is routed to the widget under the point, not to the widget
    // aimed at.
    QCoreApplication::instance()->notify(handle, &wheel);
}

QWidget* coverWindow(QWidget& window)
{
    // Parented to the window, it also goes when the window does.
    auto* cover = new QWidget(&window);
    cover->setGeometry(window.rect());
    cover->show();
    cover->raise();
    QCoreApplication::processEvents();
    return cover;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // ASCII goes as a plain key click, which maps the character to its key.
        if (code < 0x80) {
            QTest::keyClick(widget, char(code));
            continue;
        }
        // A key event that carries its text, as a keyboard layout gives it.
        const QChar upper = character.toUpper();
        // Latin-1 capitals share their code with their Qt::Key, e.g. 'é' becomes 'É' (0xC9),
        // Qt::Key_Eacute; beyond that the key is unknown and the text alone carries the character.
        const Qt::Key key = upper.unicode() <= 0xff ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
    }
}

}
