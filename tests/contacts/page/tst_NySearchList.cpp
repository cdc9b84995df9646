// NY_SCREENSHOTS: resultsInTheMainWindow
#include "NyContactPageSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/page/NySearchList.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "shell/NyClientView.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace NyContactListTest;
using namespace NyContactPageTest;

namespace {

NyClientController* client()
{
    return NyClientController::instance();
}

QLineEdit* searchField()
{
    return client()->getClientView()->searchBox->lineEdit;
}

// The nicks the results show once every queued contact has its row.
QStringList resultNicks(NySearchList* page)
{
    if (!page->resultView)
        return { QStringLiteral("<no view>") };
    const NyContactModel& model = page->resultView->model;
    if (!QTest::qWaitFor([&model] { return model.waitingCount() == 0; }, 2000))
        return { QStringLiteral("<still waiting>") };
    return rowNicks(model);
}

}

class tst_NySearchList : public QObject
{
    Q_OBJECT

    NyGlobalUser* profile = nullptr;
    NyMasterUser* identity = nullptr;
    std::unique_ptr<DrivenAccount> account;

    NySearchList* page() const { return profile->searchPage; }
    NyTabWidget* tabs() const { return client()->getClientView()->tabWidget; }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
        NyGlobalController::instance();
        client()->create();
    }
    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
    }

    // A logged-in profile's tabs in the main window, with one account and
    // four contacts.
    void init()
    {
        profile = new NyGlobalUser;
        identity = profile->mainMasterUser;
        account = std::make_unique<DrivenAccount>(identity, QStringLiteral("me@localhost"));
        listedContact(account.get(), QStringLiteral("Robert"), Away, QStringLiteral("bob@x"));
        listedContact(account.get(), QStringLiteral("JimBobby"), Online, QStringLiteral("jim@localhost"));
        listedContact(account.get(), QStringLiteral("Alice"), Online);
        listedContact(account.get(), QStringLiteral("Carol"), Offline);
        client()->setGlobalUser(profile);
        profile->ShowTab();
        tabs()->SelectTab(identity->tab);
        QVERIFY(page());
        QVERIFY(page()->shown);
        QVERIFY(page()->resultView);
    }
    void cleanup()
    {
        searchField()->clear();
        profile->HideTab();
        QVERIFY(!profile->searchPage);
        account.reset();
        client()->setDefaultMasterUser(nullptr);
        delete profile;
        profile = nullptr;
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // Two characters typed in quick succession rebuild the results once,
    // 100 ms after the second; the search tab shows from the first one on
    // and is selected.
    void typingRefreshesOnceAfterTheLastChange()
    {
        const int before = page()->refreshCount;
        searchField()->setText(QStringLiteral("a"));
        QVERIFY(!profile->searchTab->isHidden());
        QCOMPARE(tabs()->currentTab(), static_cast<QWidget*>(profile->searchTab));
        QTest::qWait(40);
        QElapsedTimer clock;
        clock.start();
        searchField()->setText(QStringLiteral("ab"));
        QTRY_VERIFY_WITH_TIMEOUT(page()->refreshCount > before, 2000);
        QVERIFY2(clock.elapsed() >= 95, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(200);
        QCOMPARE(page()->refreshCount, before + 1);
    }

    // The text matches logins and nicks anywhere, whatever the case; the
    // results keep the registry's order (status, then nick).
    void matchesLoginOrNick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("nicks");
        QTest::newRow("capitals in a login and inside a nick")
            << QStringLiteral("BOB") << QStringList { QStringLiteral("JimBobby"), QStringLiteral("Robert") };
        QTest::newRow("the server part") << QStringLiteral("@LOCALHOST")
                                         << QStringList { QStringLiteral("Alice"), QStringLiteral("JimBobby"),
                                                          QStringLiteral("Carol") };
        QTest::newRow("nothing") << QStringLiteral("zed") << QStringList();
    }
    void matchesLoginOrNick()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, nicks);
        searchField()->setText(text);
        QTRY_VERIFY(!page()->refreshTimer.isActive());
        QCOMPARE(resultNicks(page()), nicks);
    }

    // A new text changes only the rows that differ: a contact matching both
    // texts keeps its row, one matching no more loses it, a new match
    // joins; the results are never emptied and filled again.
    void refreshChangesOnlyWhatDiffers()
    {
        searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE(resultNicks(page()), (QStringList { QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        const NyContactModel& model = page()->resultView->model;
        QPointer<NyContactItem> robert = model.contactItems().at(1);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        searchField()->setText(QStringLiteral("r"));
        QTRY_VERIFY(!page()->refreshTimer.isActive());
        QCOMPARE(resultNicks(page()), (QStringList { QStringLiteral("Robert"), QStringLiteral("Carol") }));
        QVERIFY(robert);
        QCOMPARE(model.contactItems().at(0), robert.data());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), removed.at(0).at(2).toInt());
        QCOMPARE(reset.count(), 0);
    }

    // Emptying the text empties the results at once, hides the search tab
    // and goes back to the identity's tab.
    void emptyTextGoesBackToTheIdentity()
    {
        searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE(resultNicks(page()).size(), 2);
        searchField()->clear();
        QVERIFY(page()->resultView->model.contactItems().isEmpty());
        QVERIFY(profile->searchTab->isHidden());
        QCOMPARE(tabs()->currentTab(), static_cast<QWidget*>(identity->tab));
        // A contact arriving with no text changes nothing.
        const int before = page()->refreshCount;
        listedContact(account.get(), QStringLiteral("Bobette"), Online);
        QCOMPARE(page()->refreshCount, before);
        QVERIFY(page()->resultView->model.contactItems().isEmpty());
    }

    // While a text is set, contacts arriving are listed when they match;
    // one that leaves the registry, or is deleted, leaves the results at once.
    void resultsFollowTheRegistry()
    {
        searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE(resultNicks(page()), (QStringList { QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        NyContactUser* bobette = listedContact(account.get(), QStringLiteral("Bobette"), Online);
        QTRY_COMPARE(resultNicks(page()),
                 (QStringList { QStringLiteral("Bobette"), QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        bobette->unregister();
        QCOMPARE(rowNicks(page()->resultView->model), (QStringList { QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        NyContactUser* robert = account->findContact(QStringLiteral("bob@x"));
        QVERIFY(robert);
        account->UnregisterContact(*robert);
        NyTest::flushDeletes();
        QCOMPARE(rowNicks(page()->resultView->model), QStringList { QStringLiteral("JimBobby") });
    }

    // A page shown again while its index is out of date gets its results
    // once the index is made (in slices, of which a small registry needs
    // one), once, with no refresh timer to wait for.
    void pageShownAgainWaitsForItsIndex()
    {
        searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE(resultNicks(page()), (QStringList { QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        listedContact(account.get(), QStringLiteral("Bobette"), Online);
        page()->refreshTimer.stop();
        const int before = page()->refreshCount;
        Q_EMIT page()->setPage(*page());
        QVERIFY(page()->shown);
        QVERIFY(page()->resultView);
        QTRY_COMPARE(resultNicks(page()),
                     (QStringList { QStringLiteral("Bobette"), QStringLiteral("JimBobby"), QStringLiteral("Robert") }));
        QCOMPARE(page()->refreshCount, before + 1);
        QVERIFY(!page()->refreshTimer.isActive());
    }

    // A change of the row size reaches the results through the identity.
    void rowSizeReachesTheResults()
    {
        identity->setPhotoSize(16, 16);
        identity->updateContactList();
        searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE(resultNicks(page()).size(), 2);
        NyContactItem* row = page()->resultView->model.contactItems().first();
        const int small = row->height();
        QVERIFY(small > 0);
        identity->setPhotoSize(48, 48);
        identity->updateContactList();
        QTRY_VERIFY2(row->height() > small, qPrintable(QStringLiteral("%1 -> %2").arg(small).arg(row->height())));
    }

    // The main window while a search text is set, and after it is emptied.
    void resultsInTheMainWindow()
    {
        NyClientView* view = client()->getClientView();
        view->searchBox->setVisible(true);
        view->show();
        searchField()->setText(QStringLiteral("o"));
        QTRY_COMPARE(resultNicks(page()).size(), 4);
        QVERIFY(page()->resultView->isVisible());
        QVERIFY(NyTest::saveScreenshot(*view, QStringLiteral("search-%1-results").arg(QGuiApplication::platformName())));
        searchField()->clear();
        QVERIFY(!page()->resultView->isVisible());
        QVERIFY(NyTest::saveScreenshot(*view, QStringLiteral("search-%1-cleared").arg(QGuiApplication::platformName())));
        view->searchBox->setVisible(false);
        view->hide();
    }

    // Two showings of the tabs make one search page; hiding them removes it.
    void oneSearchPagePerLogIn()
    {
        NySearchList* first = page();
        profile->ShowTab();
        QCOMPARE(page(), first);
        QPointer<NySearchList> watched(first);
        profile->HideTab();
        QVERIFY(!watched);
        QVERIFY(!profile->searchTab);
        profile->ShowTab();
        QVERIFY(page() && page()->shown);
    }
};

NY_TEST_MAIN(tst_NySearchList)
#include "tst_NySearchList.moc"
