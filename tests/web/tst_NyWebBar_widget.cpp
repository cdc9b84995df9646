#include "NyWebTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "web/NyWebBar_widget.h"

#include <QFile>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QTest>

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

        const QUrl first = NyWebTest::localPage(QStringLiteral("first.html"), "first");
        const QUrl second = NyWebTest::localPage(QStringLiteral("second.html"), "second");
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);

        // At the start of the history "< Back" does nothing.
        NyWebTest::click(*bar->backButton);
        view->load(first);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        QVERIFY(loaded.at(0).at(0).toBool());
        view->load(second);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 30000);

        NyWebTest::click(*bar->backButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), first, 30000);
        QVERIFY(view->history()->canGoForward());
        NyWebTest::click(*bar->nextButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), second, 30000);
        // At the end "Next >" does nothing.
        NyWebTest::click(*bar->nextButton);
        QTest::qWait(100);
        QCOMPARE(view->url(), second);
    }
};

NY_WEB_TEST_MAIN(tst_NyWebBar_widget)

#include "tst_NyWebBar_widget.moc"
