/*
 * Tests NyWebWidget in a real web engine on local pages only: the progress text in its bar, which
 * start address it loads and when, the back and next buttons, and what a loaded page may reach.
 * Each case writes its pages into the work folder and watches the view through signal spies, with
 * long timeouts for the engine's slow start. The last case reads the program's log after ending
 * it, to show that no progress report came after the destructor.
 */
#include "NyWebTestSupport.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "web/NyWebBar_widget.h"
#include "web/NyWebWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QTest>

// The web page on local files only: its progress text, its history buttons,
// what it refuses to load and what its pages may not reach.
class tst_NyWebWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style is set up once, before any widget of a case is built.
        NyStyle::instance()->init();
    }

    void progressText_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("part way") << 45 << QStringLiteral("45 %");
        // Zero is still a report and shows as "0 %"; only 100 empties the text.
        QTest::newRow("started") << 0 << QStringLiteral("0 %");
        QTest::newRow("done") << 100 << QString();
    }

    void progressText()
    {
        QFETCH(int, percent);
        QFETCH(QString, shown);
        NyWebWidget web;
        // A stale text first, so the "done" row proves that 100 clears it instead of leaving it as
        // it was.
        web.bar->statusText->setText(QStringLiteral("12 %"));
        web.onLoadProgress(percent);
        QCOMPARE(web.bar->statusText->getText(), shown);
    }

    // Loading waits for the first show, and then takes only https addresses
    // and local files; nothing else is ever asked of the network.
    void loadsOnFirstShowOnly_data()
    {
        QTest::addColumn<QUrl>("start");
        QTest::addColumn<bool>("loads");
        QTest::newRow("local file") << NyWebTest::localPage(QStringLiteral("start.html"), "start") << true;
        QTest::newRow("http") << QUrl(QStringLiteral("http://example.invalid/comingSoon.jpg")) << false;
        QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://example.invalid/comingSoon.jpg")) << false;
        QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        // The scheme is https but the address has no host, so the scheme alone does not let a load
        // through.
        QTest::newRow("https without host") << QUrl(QStringLiteral("https:comingSoon.jpg")) << false;
        QTest::newRow("none") << QUrl() << false;
    }

    void loadsOnFirstShowOnly()
    {
        QFETCH(QUrl, start);
        QFETCH(bool, loads);
        NyWebWidget web(nullptr, start);
        QSignalSpy started(web.view, &QWebEngineView::loadStarted);
        QSignalSpy finished(web.view, &QWebEngineView::loadFinished);
        // While the widget is hidden, no load may start.
        QTest::qWait(200);
        QCOMPARE(started.count(), 0);

        web.resize(300, 240);
        web.show();
        if (loads) {
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            QVERIFY(finished.at(0).at(0).toBool());
            QCOMPARE(web.view->url(), start);
            // Hidden and shown again, the page does not load once more.
            web.hide();
            web.show();
            QTest::qWait(200);
            // Still one start after the hide and the second show.
            QCOMPARE(started.count(), 1);
        } else {
            QTest::qWait(300);
            QCOMPARE(started.count(), 0);
            // A refused address leaves the view with no address at all.
            QVERIFY(web.view->url().isEmpty());
        }
    }

    // On a local file the bar shows every report below 100 as the number and
    // " %", and is empty once the page is loaded.
    void progressOfALocalFile()
    {
        // A 200000-byte body so the load reports in more than one step, as the check on
        // reports.size() requires.
        const QUrl page = NyWebTest::localPage(QStringLiteral("progress.html"), QByteArray(200000, 'x'));
        NyWebWidget web(nullptr, page);
        QStringList shown;
        QList<int> reports;
        // Connected after the widget's own slot, so it sees what the slot wrote.
        connect(web.view, &QWebEngineView::loadProgress, this, [&](int percent) {
            reports.append(percent);
            shown.append(web.bar->statusText->getText());
        });
        QSignalSpy finished(web.view, &QWebEngineView::loadFinished);
        web.resize(300, 240);
        web.show();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // The finish and the last report of 100 are separate signals, so the check waits for both.
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && reports.last() == 100, 5000);
        // Each report is paired with the text read right after it: 37 must show "37 %", 100 an
        // empty text.
        for (int i = 0; i < reports.size(); ++i)
            QCOMPARE(shown.at(i), reports.at(i) == 100 ? QString() : QString::number(reports.at(i)) + QStringLiteral(" %"));
        QVERIFY(reports.size() >= 2);
        QCOMPARE(web.bar->statusText->getText(), QString());
    }

    void buttonsWalkTheHistory()
    {
        const QUrl first = NyWebTest::localPage(QStringLiteral("first.html"), "first");
        const QUrl second = NyWebTest::localPage(QStringLiteral("second.html"), "second");
        NyWebWidget web(nullptr, first);
        QSignalSpy started(web.view, &QWebEngineView::loadStarted);
        QSignalSpy finished(web.view, &QWebEngineView::loadFinished);
        web.resize(300, 240);
        web.show();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

        // "< Back" at the start of the history does nothing.
        NyWebTest::click(*web.bar->backButton);
        QTest::qWait(300);
        // The count stays 1: "< Back" at the start of the history started no load.
        QCOMPARE(started.count(), 1);
        QCOMPARE(web.view->url(), first);

        web.view->load(second);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QCOMPARE(web.view->url(), second);

        NyWebTest::click(*web.bar->backButton);
        QTRY_COMPARE_WITH_TIMEOUT(web.view->url(), first, 30000);
        NyWebTest::click(*web.bar->nextButton);
        QTRY_COMPARE_WITH_TIMEOUT(web.view->url(), second, 30000);
        // At the end "Next >" does nothing.
        const int before = started.count();
        NyWebTest::click(*web.bar->nextButton);
        QTest::qWait(300);
        QCOMPARE(started.count(), before);
        QCOMPARE(web.view->url(), second);
    }

    // A local page that sends itself to an http address stays where it is.
    void refusesPlainHttp()
    {
        const QByteArray target = "http://example.invalid/page.html";
        // The script asks to leave first and sets the title after, so "sent" proves the request
        // was made.
        const QUrl page = NyWebTest::localPage(QStringLiteral("leaving.html"),
                                    "<script>setTimeout(function() { location.href = '" + target
                                        + "'; document.title = 'sent'; }, 0);</script>");
        NyWebWidget web(nullptr, page);
        web.resize(300, 240);
        web.show();
        QTRY_COMPARE_WITH_TIMEOUT(web.view->title(), QStringLiteral("sent"), 30000);
        // Time for a navigation let through to change the address before the check.
        QTest::qWait(1000);
        QCOMPARE(web.view->url(), page);
        QCOMPARE(web.view->title(), QStringLiteral("sent"));
    }

    // A local page can read neither another local file nor the network.
    void localPagesReachNoFiles()
    {
        // The file lies beside the page, so the relative address in the script reaches it.
        NyWebTest::localFile(QStringLiteral("secret.txt"), "password");
        const QUrl page = NyWebTest::localPage(QStringLiteral("reader.html"),
                                    "<script>"
                                    "var r = new XMLHttpRequest();"
                                    "r.onload = function() { document.title = 'read:' + r.responseText; };"
                                    "r.onerror = function() { document.title = 'blocked'; };"
                                    "try { r.open('GET', 'secret.txt'); r.send(); }"
                                    "catch (e) { document.title = 'blocked'; }"
                                    "</script>");
        NyWebWidget web(nullptr, page);
        web.resize(300, 240);
        web.show();
        // Waits for either outcome, so a successful read is not taken for a slow page; only
        // "blocked" passes.
        QTRY_VERIFY_WITH_TIMEOUT(web.view->title() == QLatin1String("blocked")
                                     || web.view->title().startsWith(QLatin1String("read:")),
                                 30000);
        QCOMPARE(web.view->title(), QStringLiteral("blocked"));
    }

    // Destroyed while a page loads, the view stops and no progress report
    // reaches the widget any more.
    void destroyWhileLoading()
    {
        QByteArray big = "<html><body>";
        // 200000 rows keep the page loading long enough for it to be destroyed part way.
        for (int i = 0; i < 200000; ++i)
            big += "<div><b>row</b> <i>" + QByteArray::number(i) + "</i></div>";
        big += "</body></html>";
        const QUrl page = NyWebTest::localFile(QStringLiteral("big.html"), big);

        auto* web = new NyWebWidget(nullptr, page);
        // QPointer turns null when the view goes with the widget.
        QPointer<QWebEngineView> view = web->view;
        QList<int> reports;
        connect(web->view, &QWebEngineView::loadProgress, this, [&](int percent) { reports.append(percent); });
        QSignalSpy started(web->view, &QWebEngineView::loadStarted);
        web->resize(300, 240);
        web->show();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        // A page already at 100 would prove nothing, so the case fails with a message instead.
        QVERIFY2(reports.isEmpty() || reports.last() < 100, "the page loaded before it could be destroyed");
        delete web;
        QVERIFY(view.isNull());
        QTest::qWait(1000);

        // The log is ended before its file is read, so what it wrote is in the file.
        NyLog::kill();
        QFile log(QStringLiteral("nyData/nyLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The last destructor entry marks the cut: a progress report logged before it is allowed,
        // any one after it fails.
        const int destroyed = int(text.lastIndexOf("NyWebWidget - ~NyWebWidget\n"));
        QVERIFY(destroyed >= 0);
        QCOMPARE(int(text.indexOf("NyWebWidget - onLoadProgress", destroyed)), -1);
    }
};

NY_WEB_TEST_MAIN(tst_NyWebWidget)

#include "tst_NyWebWidget.moc"
