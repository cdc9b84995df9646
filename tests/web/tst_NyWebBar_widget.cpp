#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "web/NyWebBar_widget.h"

#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

namespace {

void click(QWidget& widget)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

QUrl localPage(const QString& name, const QByteArray& body)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QUrl();
    file.write("<html><body>" + body + "</body></html>");
    file.close();
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

}

// The web bar's buttons driving a real web view through its history, on
// local pages only. The browser engine starts only when this case makes the
// view.
class tst_NyWebBar_widget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void buttonsWalkTheHistory()
    {
        NySettableColumnWidget column;
        NyWebBar_widget* bar = new NyWebBar_widget;
        QWebEngineView* view = new QWebEngineView;
        column.addWidget(bar, 0, Qt::AlignTop);
        column.addWidget(view, 10);
        connect(bar->backButton, &NyButtonWidget::buttonClicked, view, &QWebEngineView::back);
        connect(bar->nextButton, &NyButtonWidget::buttonClicked, view, &QWebEngineView::forward);
        column.resize(300, 240);
        column.show();

        const QUrl first = localPage(QStringLiteral("first.html"), "first");
        const QUrl second = localPage(QStringLiteral("second.html"), "second");
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);

        // At the start of the history "< Back" does nothing.
        click(*bar->backButton);
        view->load(first);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        QVERIFY(loaded.at(0).at(0).toBool());
        view->load(second);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 30000);

        click(*bar->backButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), first, 30000);
        QVERIFY(view->history()->canGoForward());
        click(*bar->nextButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), second, 30000);
        // At the end "Next >" does nothing.
        click(*bar->nextButton);
        QTest::qWait(100);
        QCOMPARE(view->url(), second);
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    // The engine refuses to start as root with its sandbox, and wants no GPU
    // on a headless machine.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    tst_NyWebBar_widget tc;
    return NyTest::run(&tc, argc, argv);
}

#include "tst_NyWebBar_widget.moc"
