#pragma once

#include "NyTestSupport.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

// Helpers of the tests that run the web engine, on local files only.
namespace NyWebTest {

// A left click near the top-left corner, as the program's buttons expect.
inline void click(QWidget& widget)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// Writes a file into the working folder and returns its address.
inline QUrl localFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QUrl();
    file.write(content);
    file.close();
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

inline QUrl localPage(const QString& name, const QByteArray& body)
{
    return localFile(name, "<html><body>" + body + "</body></html>");
}

}

// The engine refuses to start as root with its sandbox, and wants no GPU on a
// headless machine. It lets its profiles go with the application, so a page
// left behind is reported only after the application object: the result
// waits for it.
#define NY_WEB_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        NyTest::prepareEnvironment();                                  \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                   \
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");        \
        int result = 0;                                                \
        {                                                              \
            QApplication app(argc, argv);                              \
            TestObject tc;                                             \
            result = NyTest::run(&tc, argc, argv);                     \
        }                                                              \
        return NyTest::finish(result);                                 \
    }
