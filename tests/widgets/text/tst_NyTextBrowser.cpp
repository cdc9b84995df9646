/*
 * Checks how NyClientController lends its single text browser, and which links
 * NyTextBrowser_widget follows. A holder borrows the browser through getTextBrowser. When another
 * object borrows it, the previous holder's onTextBrowser_newParent slot is called, and the old
 * browser is only deleted later. Tests therefore flush deferred deletes with runDeferredDeletes
 * before checking that it is gone. URL handlers for the intercepted schemes send desktop opens to
 * a recorder for the whole case. Each test starts with an empty record and ends by killing both
 * controllers and flushing deletes.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyExternalCommand.h"
#include "app/NyExternalController.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QDesktopServices>
#include <QPointer>
#include <QSignalSpy>
#include <QTextCursor>
#include <QUrl>
#include <QWidget>

namespace {

// A holder as the paragraphs are written: it keeps the browser it was lent
// and forgets it when told.
class Holder : public QObject
{
    Q_OBJECT
public:
    // told counts how often the controller took the browser away. The QPointer also goes null if
    // the browser is deleted.
    int told = 0;
    QPointer<NyTextBrowser_widget> browser;

    NyTextBrowser_widget* borrow()
    {
        // Passing this makes this object the holder, and the controller calls the slot below when
        // the browser passes on.
        browser = NyClientController::instance()->getTextBrowser(this);
        return browser;
    }

public Q_SLOTS:
    void onTextBrowser_newParent()
    {
        ++told;
        // The holder must forget the pointer, because the browser now belongs to another holder or
        // is about to be deleted.
        browser = nullptr;
    }
};

// Stands in for the desktop: whatever the browser hands over lands here, so
// nothing really opens during the tests.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Called through QDesktopServices for every registered scheme; it records the URL instead of
    // opening it.
    void open(const QUrl& url) { opened.append(url); }
};

void runDeferredDeletes()
{
    // Objects queued with deleteLater are only deleted by an explicit flush, because the tests
    // never return to the event loop between steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every scheme a link test may open is routed to the recorder, including those expected to be
// refused. A followed link then shows up as a recorded URL rather than a real launch.
const char* const interceptedSchemes[] = { "http", "https", "mailto", "file", "ftp", "javascript", "data", "qrc" };

}

class tst_NyTextBrowser : public QObject
{
    Q_OBJECT

    DesktopRecorder desktop;

private Q_SLOTS:
    // Handlers are set once for the whole case and removed in cleanupTestCase, while the recorder
    // member still exists.
    void initTestCase()
    {
        for (const char* scheme : interceptedSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }

    void cleanupTestCase()
    {
        for (const char* scheme : interceptedSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void init()
    {
        desktop.opened.clear();
    }

    void cleanup()
    {
        // Killing both controllers, then flushing, means the next test's instance() calls start
        // with no browser, holder or command from this one.
        NyClientController::kill();
        NyExternalController::kill();
        runDeferredDeletes();
    }

    void aNewHolderTakesTheBrowserAndTheOldOneIsTold()
    {
        NyClientController* controller = NyClientController::instance();
        Holder first, second;

        QPointer<NyTextBrowser_widget> firstBrowser = first.borrow();
        QVERIFY(firstBrowser);
        // The controller keeps the browser itself and tracks its current holder in
        // textBrowserHolder.
        QCOMPARE(controller->textBrowser, firstBrowser.data());
        QCOMPARE(controller->textBrowserHolder.data(), &first);

        // A second holder gets a different browser. The first browser stays alive until deferred
        // deletes run.
        NyTextBrowser_widget* secondBrowser = second.borrow();
        QCOMPARE(first.told, 1);
        QVERIFY(!first.browser);
        QCOMPARE(second.told, 0);
        QVERIFY(secondBrowser);
        QCOMPARE(controller->textBrowser, secondBrowser);
        QCOMPARE(controller->textBrowserHolder.data(), &second);

        // The old browser goes later, never while the old holder may still be
        // painting with it, and only one browser is left afterwards.
        QVERIFY(firstBrowser);
        runDeferredDeletes();
        QVERIFY(!firstBrowser);
        QCOMPARE(controller->textBrowser, secondBrowser);

        // Passing it back to the first holder tells only the second one.
        first.borrow();
        // Giving the browser back to first tells second once, and first's own count stays at 1.
        QCOMPARE(second.told, 1);
        QCOMPARE(first.told, 1);
    }

    void theSameHolderTwiceGetsTheSameBrowserAndNoSignal()
    {
        Holder holder;
        NyTextBrowser_widget* browser = holder.borrow();
        // The spy is attached after the first borrow, so it sees only what the second borrow
        // emits.
        QSignalSpy told(NyClientController::instance(), &NyClientController::textBrowser_newParent);

        // Borrowing again with the same holder returns the same browser, with no signal and
        // nothing queued for deletion.
        QCOMPARE(holder.borrow(), browser);
        QCOMPARE(told.count(), 0);
        QCOMPARE(holder.told, 0);
        runDeferredDeletes();
        QCOMPARE(NyClientController::instance()->textBrowser, browser);
    }

    void onlyTheHolderCanReturnTheBrowser()
    {
        NyClientController* controller = NyClientController::instance();
        Holder holder, stranger;
        QPointer<NyTextBrowser_widget> browser = holder.borrow();

        // Only the current holder can clear the browser; a stranger or null leaves it untouched.
        controller->ClearTextBrowser(&stranger);
        controller->ClearTextBrowser(nullptr);
        runDeferredDeletes();
        QCOMPARE(controller->textBrowser, browser.data());
        QCOMPARE(holder.told, 0);
        QCOMPARE(stranger.told, 0);

        // Clearing by the holder tells it, empties both controller fields at once, and leaves the
        // browser to be deleted on the next flush.
        controller->ClearTextBrowser(&holder);
        QCOMPARE(holder.told, 1);
        QVERIFY(!controller->textBrowser);
        QVERIFY(!controller->textBrowserHolder);
        runDeferredDeletes();
        QVERIFY(!browser);

        // Returned twice: the second time there is nothing to return.
        controller->ClearTextBrowser(&holder);
        // A second clear finds no holder and does not signal again.
        QCOMPARE(holder.told, 1);
    }

    void aDestroyedParentEmptiesTheController()
    {
        NyClientController* controller = NyClientController::instance();
        Holder holder;
        auto* paragraph = new QWidget;
        // Reparenting the browser into a plain widget means deleting that widget deletes the
        // browser with it.
        holder.borrow()->setParent(paragraph);

        delete paragraph;
        // The controller notices the browser's destruction, tells the holder, and empties both of
        // its fields.
        QCOMPARE(holder.told, 1);
        QVERIFY(!controller->textBrowser);
        QVERIFY(!controller->textBrowserHolder);
        QVERIFY(!controller->textBrowserHasSelection());

        // The next request makes a new browser.
        QVERIFY(holder.borrow());
        // A later borrow builds a fresh browser. The count does not rise, because nothing was
        // taken from the holder.
        QCOMPARE(controller->textBrowserHolder.data(), &holder);
        QCOMPARE(holder.told, 1);
    }

    void aHolderThatDiesWithoutReturningItIsNeverCalled()
    {
        NyClientController* controller = NyClientController::instance();
        auto* careless = new Holder;
        QPointer<NyTextBrowser_widget> browser = careless->borrow();
        // The holder is gone before the browser passes on, so the next borrow must not call its
        // slot.
        delete careless;

        Holder next;
        QVERIFY(next.borrow());
        // The new holder gets a different browser, and the old one is only deleted on the next
        // flush.
        QVERIFY(controller->textBrowser != browser.data());
        runDeferredDeletes();
        QVERIFY(!browser);
    }

    void aHolderWithoutTheSlotStillBorrows()
    {
        QObject plain;
        Holder holder;
        // A plain QObject has no onTextBrowser_newParent slot. Lending to it and then passing the
        // browser on must not raise a connection warning.
        QVERIFY(NyClientController::instance()->getTextBrowser(&plain));
        QVERIFY(holder.borrow());
        QVERIFY(!NyTest::connectWarningSeen());
    }

    void selectionIsReportedOnlyWithABrowser()
    {
        NyClientController* controller = NyClientController::instance();
        // With no browser at all, the controller reports no selection.
        QVERIFY(!controller->textBrowserHasSelection());

        Holder holder;
        NyTextBrowser_widget* browser = holder.borrow();
        browser->setPlainText("Some text to copy");
        QVERIFY(!controller->textBrowserHasSelection());

        QTextCursor cursor(browser->document());
        // Positions 5 to 9 of "Some text to copy" select the four characters "text".
        cursor.setPosition(5);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        browser->setTextCursor(cursor);
        QVERIFY(controller->textBrowserHasSelection());
    }

    void theControllerTakesALentBrowserWithIt()
    {
        Holder holder;
        QPointer<NyTextBrowser_widget> browser = holder.borrow();
        // Killing the controller deletes the lent browser at once, with no flush needed, and tells
        // the holder.
        NyClientController::kill();
        QVERIFY(!browser);
        QCOMPARE(holder.told, 1);
    }

    void onlyWebMailAndXmppLinksGoAnywhere_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("toDesktop");
        QTest::addColumn<bool>("toCommands");

        // Only http, https and mailto reach the desktop, whatever the case of the scheme. xmpp
        // becomes an external command. Anything else, including relative paths and the empty link,
        // is refused.
        QTest::newRow("http") << "http://example.org/page" << true << false;
        QTest::newRow("https") << "https://example.org/" << true << false;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true << false;
        QTest::newRow("mailto") << "mailto:bob@example.org" << true << false;
        QTest::newRow("xmpp") << "xmpp:alice@localhost?message" << false << true;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("relative path") << "../nyUsers/userList.xml" << false << false;
        QTest::newRow("bare name") << "userList.xml" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("ftp") << "ftp://example.org/file" << false << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false << false;
        QTest::newRow("qrc") << "qrc:/secret" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void onlyWebMailAndXmppLinksGoAnywhere()
    {
        QFETCH(QString, link);
        QFETCH(bool, toDesktop);
        QFETCH(bool, toCommands);

        // followLink is static, so no browser is needed, and its result says whether the link went
        // anywhere.
        const bool followed = NyTextBrowser_widget::followLink(QUrl(link));
        QCOMPARE(followed, toDesktop || toCommands);
        QCOMPARE(desktop.opened.size(), toDesktop ? 1 : 0);
        if (toDesktop)
            QCOMPARE(desktop.opened.first(), QUrl(link));
        const QVector<NyExternalCommand*>& commands = NyExternalController::instance()->commands;
        QCOMPARE(commands.size(), toCommands ? 1 : 0);
        // The command stores the link without its prefix: "xmpp:alice@localhost?message" gives the
        // text "alice@localhost?message".
        if (toCommands)
            QCOMPARE(QStringLiteral("xmpp:") + commands.first()->text, link);
    }

    // A loaned browser set up as the paragraphs set it up, with a click on
    // a real link in its text.
    void aClickedLinkInALoanedBrowser_data()
    {
        // Only the https row should open anything; file, relative and javascript links open
        // nothing.
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("desktopCalls");

        QTest::newRow("file") << "file:///etc/passwd" << 0;
        QTest::newRow("relative") << "nyUsers/userList.xml" << 0;
        QTest::newRow("javascript") << "javascript:alert(1)" << 0;
        QTest::newRow("https") << "https://example.org/" << 1;
    }

    void aClickedLinkInALoanedBrowser()
    {
        QFETCH(QString, link);
        QFETCH(int, desktopCalls);

        QWidget paragraph;
        paragraph.resize(300, 60);
        Holder holder;
        NyTextBrowser_widget* browser = holder.borrow();
        browser->setParent(&paragraph);
        // Even with external links enabled, only the https row may reach the desktop.
        browser->setOpenExternalLinks(true);
        // The link is HTML-escaped into the href, so anchorAt gives back exactly the string from
        // the data row.
        browser->setHtml(QStringLiteral("<p><a href=\"%1\">LINKLINKLINK</a> after</p>").arg(link.toHtmlEscaped()));
        browser->setGeometry(0, 0, 300, 60);
        const QString textBefore = browser->toPlainText();
        paragraph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&paragraph));

        QSignalSpy clicked(browser, &QTextBrowser::anchorClicked);
        QTextCursor cursor(browser->document());
        // Position 4 lies inside LINKLINKLINK, so the centre of its cursor rectangle is a point
        // over the link.
        cursor.setPosition(4);
        const QPoint inLink = browser->cursorRect(cursor).center();
        QCOMPARE(browser->anchorAt(inLink), link);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, inLink);

        QCOMPARE(clicked.count(), 1);
        QCOMPARE(desktop.opened.size(), desktopCalls);
        // After the click, the browser has loaded no source, its text is unchanged, it has queued
        // no command, and it is still the controller's browser.
        QVERIFY(browser->source().isEmpty());
        QCOMPARE(browser->toPlainText(), textBefore);
        QVERIFY(NyExternalController::instance()->commands.isEmpty());
        QCOMPARE(NyClientController::instance()->textBrowser, browser);
    }

    // Back and forward keys must not bring any source into the browser.
    void theBrowserNeverLoadsASource()
    {
        Holder holder;
        NyTextBrowser_widget* browser = holder.borrow();
        browser->setHtml("<p>hello</p>");
        // setSource is called directly with a file URL, yet the browser keeps its HTML and reports
        // an empty source.
        browser->setSource(QUrl("file:///etc/hostname"));
        QVERIFY(browser->source().isEmpty());
        QCOMPARE(browser->toPlainText(), QString("hello"));
    }
};

NY_TEST_MAIN(tst_NyTextBrowser)
#include "tst_NyTextBrowser.moc"
