// NY_SCREENSHOTS: drawTheSheet
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "core/NyUrlOpener.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAboutList.h"
#include "shell/NyQuickViewController.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QPointer>
#include <QUrl>
#include <QTest>

#include <memory>

namespace {

// Collects each row's contact nick in the view's own order, so comparing the list checks both
// which credits are shown and how they are sorted.
QStringList nicks(NyContactView_widget* view)
{
    QStringList names;
    for (NyContactItem* row : view->contactItems())
        names << row->getContact()->getNick();
    return names;
}

// Searches the coder, retired and thanks views in that order and returns the first row whose nick
// matches exactly, or nullptr if none does; callers that dereference the result right away rely on
// the nick being present.
NyContactItem* rowOf(NyAboutList& page, const QString& nick)
{
    for (NyContactView_widget* view : { page.coderView(), page.retiredView(), page.thanksView() })
        for (NyContactItem* row : view->contactItems())
            if (row->getContact()->getNick() == nick)
                return row;
    return nullptr;
}

}

class tst_NyAboutList : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyGlobalUser> profile;
    // The page host each test shows pages in; cleanup resets it before the profile, so the rows go
    // before the profile the page was built from.
    std::unique_ptr<NyListWidget> host;
    // An empty page shown just before the about page, so each showing is a fresh one and the about
    // page always has a page to go back to.
    std::unique_ptr<NyPageList> opener;
    std::unique_ptr<QWidget> mainWindow;
    // Collects the URLs passed to the opener hook installed in init, so a test sees what a double
    // click would open without anything being launched.
    QList<QUrl> opened;

    // Shows the page and waits until every credit has its row.
    void show(NyAboutList& page)
    {
        // Showing the opener first makes every call a new showing, even when the same page object
        // is shown again, so the checks below count the rows of this showing only.
        host->setPage(opener.get());
        host->setPage(&page);
        QVERIFY(page.coderView() && page.retiredView() && page.thanksView());
        // Rows do not all appear at once: the wait polls for up to 3000 ms until there are exactly
        // 1 coder row, 2 retired rows and 9 thanks rows.
        QVERIFY(QTest::qWaitFor(
            [&page] {
                return page.coderView()->contactItems().size() == 1 && page.retiredView()->contactItems().size() == 2
                    && page.thanksView()->contactItems().size() == 9;
            },
            3000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set up once: style, translators and started accounts, then a main window with the quick
        // view controller created on it; theCreditsAreListedInThreeSections compares each view's
        // hover panel with this controller's.
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
        NyServiceTest::startAccounts();
        mainWindow = std::make_unique<QWidget>();
        NyQuickViewController::instance()->create(mainWindow.get());
    }

    void cleanupTestCase()
    {
        // The controller goes before the window it was created on, and deferred deletions are
        // flushed before the accounts stop.
        NyQuickViewController::kill();
        mainWindow.reset();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void init()
    {
        // Each test starts with language index 0 (English texts), no config file and an empty
        // users folder, so nothing written by one test, such as the [about] setting, reaches the
        // next.
        NyGlobalController::instance()->setLanguageIndex(0);
        QFile::remove(QStringLiteral("nyData/nyConfig.ini"));
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
        host = std::make_unique<NyListWidget>();
        host->resize(320, 760);
        opener = std::make_unique<NyPageList>();
        opened.clear();
        // The hook returns true, so each URL counts as opened; it only records the URL.
        NyUrlOpener::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    void cleanup()
    {
        // Host and opener go first and their deferred deletions run before the profile is reset;
        // the opener hook is then cleared, and a second flush runs deletions queued by the
        // profile's teardown.
        host.reset();
        opener.reset();
        NyTest::flushDeletes();
        profile.reset();
        NyUrlOpener::setOpener({});
        NyTest::flushDeletes();
    }

    // Banner, then three sections; within each the credits come in name
    // order; the coder is large, the others medium; no row offers "+" or
    // opens a conversation; rows rest on the main hover panel.
    void theCreditsAreListedInThreeSections()
    {
        NyAboutList page(profile.get());
        show(page);
        // English title because init set language index 0.
        QCOMPARE(page.title, QStringLiteral("About"));
        QVERIFY(page.bannerPicture());
        QCOMPARE(page.coderSection()->headerItem->title->getText(), QStringLiteral("Coder(s)"));
        QCOMPARE(page.retiredSection()->headerItem->title->getText(), QStringLiteral("Retired developpers"));
        QCOMPARE(page.thanksSection()->headerItem->title->getText(), QStringLiteral("Thanks"));
        QCOMPARE(nicks(page.coderView()), QStringList{ QStringLiteral("camille.roux") });
        QCOMPARE(page.coderView()->contactItems().first()->getContact()->getLogin(),
                 QStringLiteral("camille.roux@nyvora.example"));
        QCOMPARE(nicks(page.retiredView()), (QStringList{ QStringLiteral("Hugo Marchal"), QStringLiteral("Léa Fontaine") }));
        QStringList thanks = nicks(page.thanksView());
        QStringList sorted = thanks;
        // A case-insensitive sort of a copy: if the page's order equals it, the thanks rows are in
        // name order without the test spelling out all nine names.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(thanks, sorted);
        QCOMPARE(thanks.size(), 9);

        for (NyContactView_widget* view : { page.coderView(), page.retiredView(), page.thanksView() }) {
            const bool coder = view == page.coderView();
            // Each of the three views uses the main window's quick view panel for hovering.
            QCOMPARE(view->model.dynamicInterface.data(), NyQuickViewController::instance()->getDynamicInterface());
            for (NyContactItem* row : view->contactItems()) {
                // Coder rows use display mode 2 with 48×48 pictures; retired and thanks rows use
                // mode 1 with 32×32.
                QCOMPARE(row->displayMode(), coder ? 2 : 1);
                QCOMPARE(row->pictureSize(), coder ? QSize(48, 48) : QSize(32, 32));
                QVERIFY(row->noMoreButton);
                QVERIFY(row->noConversation);
                // Entering a row is when a "+" button would appear; with noMoreButton set none may
                // exist. onLeave clears the hover before the next row is entered.
                row->onEnter();
                QVERIFY(!row->getMoreButton());
                row->onLeave();
            }
        }
        // A credit's status string carries its one-line description.
        QCOMPARE(rowOf(page, QStringLiteral("Qt"))->getContact()->getStatusString(),
                 QStringLiteral("The widgets under every page"));
    }

    // No credit stays among the user's contacts once its row exists.
    void noCreditReachesTheRegistry()
    {
        NyContactController* registry = NyContactController::instance();
        // The count is taken before the page exists, so any credit left in the registry would
        // raise it.
        const int before = registry->count();
        NyAboutList page(profile.get());
        show(page);
        QCOMPARE(registry->count(), before);
        // The page's own account has no contacts in the registry, and the profile's main identity
        // gains no accounts.
        QVERIFY(registry->contactsOfService(page.pageAccount()).isEmpty());
        for (NyContactView_widget* view : { page.coderView(), page.retiredView(), page.thanksView() })
            for (NyContactItem* row : view->contactItems())
                QVERIFY(!registry->isRegistered(row->getContact()));
        QVERIFY(profile->mainMasterUser->accounts.isEmpty());
    }

    // A double click opens a credit's own address once; a credit without
    // one opens nothing; nothing opens a conversation.
    void aDoubleClickOpensTheCreditsAddress_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("address");
        // Each row pairs a nick with the one URL its double click must open; an empty address
        // means nothing may open, as for the retired row.
        QTest::newRow("coder") << "camille.roux" << "https://nyvora.example/";
        QTest::newRow("thanks") << "Debian" << "https://www.debian.org/";
        QTest::newRow("thanks without address") << "Testers" << "";
        QTest::newRow("retired") << "Hugo Marchal" << "";
    }

    void aDoubleClickOpensTheCreditsAddress()
    {
        QFETCH(QString, nick);
        QFETCH(QString, address);
        NyAboutList page(profile.get());
        show(page);
        NyContactItem* row = rowOf(page, nick);
        QVERIFY(row);
        row->onDoubleClick();
        // Empty address: the opener must never be called. Otherwise the list must hold exactly
        // that URL, once.
        if (address.isEmpty())
            QVERIFY(opened.isEmpty());
        else
            QCOMPARE(opened, QList<QUrl>{ QUrl(address) });
        // Whatever the double click does, it must not put the contact into a conversation.
        QVERIFY(!row->getContact()->isInConversation());
    }

    // After several showings every credit still opens its own address:
    // the addresses of earlier showings are gone.
    void everyShowingHasItsOwnCredits()
    {
        NyAboutList page(profile.get());
        // Guarded pointers become null when their object is deleted, which is how the loop checks
        // that the first showing's account and credit are gone.
        QPointer<NyServiceInterpreter> firstAccount;
        QPointer<NyContactUser> firstCredit;
        for (int round = 0; round < 3; ++round) {
            show(page);
            if (round == 0) {
                firstAccount = page.pageAccount();
                firstCredit = rowOf(page, QStringLiteral("Qt"))->getContact();
            }
            opened.clear();
            // Three credits are double-clicked in each round; the expected URLs below must come
            // out in the same order.
            for (const char* nick : { "Qt", "libpurple", "Prosody" })
                rowOf(page, QString::fromLatin1(nick))->onDoubleClick();
            QCOMPARE(opened, (QList<QUrl>{ QUrl(QStringLiteral("https://www.qt.io/")),
                                           QUrl(QStringLiteral("https://pidgin.im/")),
                                           QUrl(QStringLiteral("https://prosody.im/")) }));
            // Leaving the page clears its views and its account at once; the objects themselves
            // are deleted only when the deferred deletions run.
            host->setPage(opener.get());
            QVERIFY(!page.coderView() && !page.pageAccount());
            NyTest::flushDeletes();
            // Checked in every round, including round 0, right after that round's flush.
            QVERIFY(!firstAccount && !firstCredit);
        }
    }

    // The addresses are settings; a setting that is no web address is
    // refused when it would be opened, and an empty one removes the link.
    void addressesAreSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opens");
        QTest::newRow("another site") << "https://qt.example/" << "https://qt.example/";
        // Expected to open nothing: a file URL, a quoted command and an empty quoted value.
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("command") << "\"xterm -e sh\"" << "";
        QTest::newRow("emptied") << "\"\"" << "";
    }

    void addressesAreSettings()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opens);
        QFile file(QStringLiteral("nyData/nyConfig.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes an [about] group whose qt key holds the row's setting as given, into the config
        // file init removed; the page built next reads it.
        file.write(QStringLiteral("[about]\nqt=%1\n").arg(setting).toUtf8());
        file.close();
        NyAboutList page(profile.get());
        show(page);
        rowOf(page, QStringLiteral("Qt"))->onDoubleClick();
        // An empty "opens" column means the opener must not be called at all.
        QCOMPARE(opened, opens.isEmpty() ? QList<QUrl>() : QList<QUrl>{ QUrl(opens) });
    }

    // As wide as the page host of the main window (200 pixels wide at
    // first, 180 at the narrowest, less its frame), beside the back button
    // named after the Home page, the page's title is shown whole in either
    // language.
    void theTitleIsShownWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << 0 << 198 << QStringLiteral("About");
        QTest::newRow("French") << 1 << 198 << QStringLiteral("À propos");
        QTest::newRow("English, narrowest") << 0 << 178 << QStringLiteral("About");
        QTest::newRow("French, narrowest") << 1 << 178 << QStringLiteral("À propos");
    }

    void theTitleIsShownWhole()
    {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(QString, title);
        NyGlobalController::instance()->setLanguageIndex(language);
        // The back button text is the translated "Home" title, so its width in either language is
        // part of what the title must fit beside.
        opener->title = QCoreApplication::translate("NyMasterUserList", "Home");
        // The main window's splitter holds the host at the window's width,
        // whatever the page asks for.
        host->setMinimumWidth(width);
        host->resize(width, 500);
        host->show();
        NyAboutList page(profile.get());
        show(page);
        QVERIFY(page.header);
        NyTextWidget* shown = page.header->titleText;
        QCOMPARE(shown->getText(), title);
        QVERIFY(page.header->previousButton->isVisible());
        // The shown text may be elided while the layout settles; retrying until it equals the full
        // title checks that it ends up unelided.
        QTRY_COMPARE(shown->getShownText(), title);
        // The label must be at least as wide as the full title in its own font, so nothing is cut.
        QVERIFY(shown->width() >= QFontMetrics(shown->getFont()).horizontalAdvance(title));
        // Clear of the back button, and inside the bar.
        QVERIFY(shown->geometry().left() > page.header->previousButton->geometry().right());
        QVERIFY(shown->geometry().right() < page.header->width());
        // The name records language and width, for example about-page-narrow-1-178.
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("about-page-narrow-%1-%2").arg(language).arg(width)));
    }

    void drawTheSheet()
    {
        NyAboutList page(profile.get());
        show(page);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("about-page")));
        // The same page object is shown again after the language switch, so the second screenshot
        // shows the rebuilt French rows.
        NyGlobalController::instance()->setLanguageIndex(1);
        show(page);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("about-page-fr")));
    }
};

NY_TEST_MAIN(tst_NyAboutList)
#include "tst_NyAboutList.moc"
