#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>

// A test that links the widget layers runs a QApplication; a test of the
// base library runs a QCoreApplication and links no Qt Widgets.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QWidget>
#define NY_TEST_APPLICATION QApplication
#else
#define NY_TEST_APPLICATION QCoreApplication
#endif

class QPoint;
class QTextDocument;
class QWidget;

// Shared base of every test executable.
//
// NY_TEST_MAIN(Class) gives a test a main that:
//  - runs headless with a fixed screen size;
//  - works in a fresh temporary folder holding its own nyData/ (the built
//    read-only pictures linked in, writable folders empty) and the .qm files;
//  - fails the test on any "QObject::connect" or "QObject::disconnect"
//    warning, any program error report (NyErrorManager::programError), any
//    widget given a negative size and any web page left behind by its web
//    engine profile, that it does not expect with QTest::ignoreMessage,
//    also when one is printed while the application object goes.
namespace NyTest {

// Prepares the process before the application object exists.
void prepareBaseEnvironment();
#ifdef NY_TEST_APP_SERVICES
// Hands the widget kit the program's services, as the program does at its
// start (tests that link the application).
void installAppServices();
#endif
// Both of the above, as far as the test links them. A kit-only test leaves
// the kit's services empty.
inline void prepareEnvironment()
{
    prepareBaseEnvironment();
#ifdef NY_TEST_APP_SERVICES
    installAppServices();
#endif
}
// Makes the temporary working folder and enters it; returns its path.
QString enterWorkFolder();
// Installs the message handler that turns connect warnings and program
// error reports into failures.
void installConnectGuard();
// True when a connect warning or program error report was seen during the run.
bool connectWarningSeen();
// The permission bits of a file or folder (st_mode & 0777), or -1 when missing.
int fileMode(const QString& path);
// The folder the test may write pictures into for a person to look at.
QString outputFolder();

// The library of test hooks that a test loads into the program it starts,
// with LD_PRELOAD in the program's environment (tests/support/NyProgramHooks.cpp).
QString programHooks();

// Copies a folder with everything under it; false at the first failure.
bool copyTree(const QString& from, const QString& to);
// Every entry below path (path included) whose mode is not 0700 for a
// folder or 0600 for a file, each with its mode in octal.
QStringList openEntries(const QString& path);

// Shows and raises the window, waits for page slides to end and saves what a
// user sees as <output folder>/<name>.png: the screen itself on a real
// display, the widget elsewhere. False when nothing could be saved.
bool saveScreenshot(QWidget& window, const QString& name);
// Host, port and folder of the XMPP fixture, when the test runs under it.
QString xmppHost();
int xmppPort();
QString xmppFixtureDir();

// Pointer events and deferred deletions for widget tests.
void enter(QWidget& widget);
void leave(QWidget& widget);
// Moves the platform's pointer onto a point of the widget, as the user's
// mouse would: Qt itself then sends the enter and leave events, including
// those it makes up when a widget appears or goes under the pointer.
void pointAt(QWidget& widget, const QPoint& at);
// A left click at a point of the widget given to its window, as the user's
// mouse gives it: the pointer moves there first, and the window finds the
// widget under it, which may be one lying above the widget aimed at.
void clickThroughWindow(QWidget& widget, const QPoint& at);
// Turns the mouse wheel by notches over a point of the widget, as the user's
// wheel does (positive: away from the user, showing what lies above): the
// widget under the pointer gets it, and its parents when it does not take it.
void turnWheel(QWidget& widget, const QPoint& at, int notches);
// Shows a new widget over the whole window under the pointer, as the veil
// of a pop-up does; the widgets it covers hear that the pointer left them.
// The caller owns it.
QWidget* coverWindow(QWidget& window);
void flushDeletes();
// Lets every layout take a change made below it: each level that changes
// asks the one above it through a posted request of its own.
void settleLayouts();
// Whether the widget is on show whole: nothing of it scrolled away or covered.
bool shownWhole(const QWidget& widget);
// The lines of a laid-out text that break inside a word or run wider than
// the text: none where it reads whole.
QStringList brokenLines(const QTextDocument& text);
// Types the text into the widget key by key, letters beyond ASCII included.
void typeText(QWidget* widget, const QString& text);

int run(QObject* test, int argc, char** argv);
// The run's result, made a failure when a guarded warning came after the
// test functions (the application object gone by now, for a main that asks).
int finish(int result);

}

#define NY_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                               \
    {                                                             \
        NyTest::prepareEnvironment();                             \
        int result = 0;                                           \
        {                                                         \
            NY_TEST_APPLICATION app(argc, argv);                  \
            TestObject tc;                                        \
            result = NyTest::run(&tc, argc, argv);                \
        }                                                         \
        return NyTest::finish(result);                            \
    }
