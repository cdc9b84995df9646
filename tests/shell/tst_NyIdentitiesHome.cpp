// NY_NEEDS_XMPP: identities made, kept and deleted from the Home page of a profile on the prosody fixture.
// NY_SCREENSHOTS: identitiesOnTheHomePage
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyMucPeer.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "core/NyDirectoryManager.h"
#include "app/NyGlobalController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAccountList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyIdentityList.h"
#include "settings/NyIdentity_menuList.h"
#include "settings/NyMaster_menuList.h"
#include "settings/NyNewServiceList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceList.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace NyProgramTest;

// A person makes a second identity from the Home page of a profile made
// against the fixture, gives it an account, logs out and in again, and
// deletes it: every step is a click on the pages, pop-ups and menus a user
// sees, on a real screen under Xvfb as well.
namespace {

// Time allowed, in milliseconds, for each account to connect to the fixture.
const int timeout = 30000;
// Keeps the last 8 digits of the epoch milliseconds, e.g. 1234567890123 gives "67890123", so each
// run registers new fixture accounts instead of reusing ones from an earlier run.
const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
// Two fixture accounts: the one of the profile's main identity and the one later given to the
// "Work" identity.
const QString mainLogin = QStringLiteral("faceone") + suffix + QStringLiteral("@localhost");
const QString workLogin = QStringLiteral("facetwo") + suffix + QStringLiteral("@localhost");

// Takes the part before the first '@' and appends "pw": "faceone67890123@localhost" gives
// "faceone67890123pw"; initTestCase registers with the same rule.
QString passwordOf(const QString& login)
{
    return login.section(QLatin1Char('@'), 0, 0) + QStringLiteral("pw");
}

NyGlobalUser* profile()
{
    // Only meaningful after the profile has logged in; the helpers below all go through it.
    return controller()->currentGlobalUser;
}

NyMasterUserList* home()
{
    return profile()->masterUserList;
}

void screenshot(const QString& name)
{
    NyProgramTest::screenshot(QStringLiteral("identities"), name);
}

QStringList rowNicks()
{
    // Nicks in row order, so comparisons also check the order of the identities on the Home page.
    QStringList nicks;
    for (NyContactMasterWidget* row : home()->identityRows)
        nicks.append(row->nickText->getText());
    return nicks;
}

// The menu behind a row's hover "+".
NyMaster_menuList* openRowMenu(NyContactMasterWidget* row)
{
    // The row shows its "+" only while hovered, so the pointer enters it first; no button or a
    // pop-up that did not open gives nullptr.
    NyTest::enter(*row);
    if (!row->moreButton)
        return nullptr;
    QTest::mouseClick(row->moreButton, Qt::LeftButton);
    return row->menuView && row->menuView->isVisible() ? row->identityMenu : nullptr;
}

// Every file under a folder with its content.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // Keys are full file paths, with subfolders flattened into one map, so two snapshots can be
    // compared by their key lists.
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            files.insert(filesUnder(info.filePath()));
            continue;
        }
        QFile file(info.filePath());
        // An unreadable file is still listed with empty content, so it counts in the key
        // comparison.
        files.insert(info.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

}

class tst_NyIdentitiesHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // Each login is registered by its part before the '@' with the password passwordOf gives
        // it.
        for (const QString& login : { mainLogin, workLogin })
            QVERIFY(NyTest::registerUser(login.section(QLatin1Char('@'), 0, 0), passwordOf(login)));
        startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        endProgram();
    }

    void identitiesOnTheHomePage()
    {
        // A profile around an account of the fixture, from the start page.
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        NyBridgeTest::presetFixtureServer(mainLogin, NyTest::xmppPort());
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        // On the empty folder, the click makes the only profile, so the first one is the one being
        // created.
        NyEditUserList* creation = controller()->globalUsers.first()->editUserList;
        NyTest::typeText(creation->addressEdit.data(), mainLogin);
        NyTest::typeText(creation->passEdit.data(), passwordOf(mainLogin));
        QTest::mouseClick(footerButton(*creation, translated("NyEditUserList", "Confirm")), Qt::LeftButton);
        QVERIFY(controller()->isConnected());
        NyMasterUser* main = profile()->mainMasterUser;
        // Polled with the long timeout, since the main account connects to the real fixture.
        QTRY_VERIFY_WITH_TIMEOUT(main->accounts.first()->isConnected(), timeout);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));

        // The "Identities" section lists the main identity; its menu offers
        // no deletion, and "Edit identity" opens the identity's options.
        // Log-in shows the identity's contacts: the user comes back to the
        // home tab.
        view()->tabWidget->SelectTab(view()->homeTab);
        QTRY_VERIFY(home()->identitySection->isVisible());
        QCOMPARE(home()->identitySection->headerItem->title->getText(), translated("NyMasterUserList", "Identities"));
        QCOMPARE(home()->identityRows.size(), 1);
        QCOMPARE(home()->identityRows.first()->identity, main);
        // The main identity's menu shows "Edit identity" but hides deletion; only the added
        // identity's menu offers it later.
        NyMaster_menuList* rowMenu = openRowMenu(home()->identityRows.first());
        QVERIFY(rowMenu);
        QCOMPARE(rowMenu->menuTitle, main->getNick());
        QVERIFY(rowMenu->editItem->isVisible());
        QVERIFY(!rowMenu->deleteItem->isVisible());
        QTest::mouseClick(rowMenu->editItem, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(main->getIdentityList()));
        // Returns from the identity's options to the Home page before the next step.
        view()->showHome();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));

        // "Add identity" in the section's "more" pop-up opens the identity
        // creation page; confirmed, the identity is kept, becomes current,
        // gets its tab, and the Home page lists it.
        NyExpandItemWidget* header = home()->identitySection->headerItem;
        // The header's "more" button appears only on hover, like the row's "+".
        NyTest::enter(*header);
        QVERIFY(header->moreButton());
        QTest::mouseClick(header->moreButton(), Qt::LeftButton);
        QVERIFY(header->contextualView() && header->contextualView()->isVisible());
        QVERIFY(home()->identityMenu->addItem());
        QTest::mouseClick(home()->identityMenu->addItem(), Qt::LeftButton);
        NyEditUserList* identityPage = profile()->identityEditUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(identityPage));
        QCOMPARE(identityPage->mode, 1);
        screenshot(QStringLiteral("new-identity"));
        // Cleared first, so the typed nick replaces any text already in the field.
        identityPage->addressEdit->clear();
        NyTest::typeText(identityPage->addressEdit.data(), QStringLiteral("Work"));
        QTest::mouseClick(footerButton(*identityPage, translated("NyEditUserList", "Confirm")), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));
        QCOMPARE(profile()->masterUsers.size(), 2);
        // The new identity is appended after the main one, as rowNicks expects.
        NyMasterUser* work = profile()->masterUsers.last();
        QCOMPARE(work->getNick(), QStringLiteral("Work"));
        QCOMPARE(controller()->getCurrentMasterUser(), work);
        QVERIFY(work->tab && view()->tabWidget->hasTab(work->tab));
        QCOMPARE(rowNicks(), QStringList({ main->getNick(), QStringLiteral("Work") }));
        // Being current, the new identity's row is the selected one.
        QVERIFY(home()->identityRows.last()->isSelected());

        // Its account, through "Account", the kind and its form.
        NyBridgeTest::presetFixtureServer(workLogin, NyTest::xmppPort());
        QTest::mouseClick(footerButton(*home(), translated("NyMasterUserList", "Account")), Qt::LeftButton);
        NyNewServiceList* kinds = work->getServiceIndexList()->getNewServicePage();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(kinds));
        QVERIFY(!kinds->getRows().isEmpty());
        QTest::mouseClick(kinds->getRows().first(), Qt::LeftButton);
        // A null result means Confirm did not lead to the account form, and QVERIFY stops there.
        auto* form = qobject_cast<NyServiceList*>(currentPage());
        QVERIFY(form);
        NyTest::typeText(form->loginEdit.data(), workLogin);
        NyTest::typeText(form->passwordEdit.data(), passwordOf(workLogin));
        QTest::mouseClick(footerButton(*form, translated("NyServiceList", "Confirm")), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));
        QCOMPARE(work->accounts.size(), 1);
        // Ticked in the Home page's account list, it connects.
        NyServiceWidget* accountRow = work->getServiceIndexList()->rowOf(work->accounts.first());
        QVERIFY(accountRow);
        // The account is not checked as connected until its row is ticked; ticking it starts the
        // connection polled below.
        QTest::mouseClick(accountRow->checkBox, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(work->accounts.first()->isConnected(), timeout);
        // Adding an account to "Work" leaves the main identity with its single account.
        QCOMPARE(main->accounts.size(), 1);
        screenshot(QStringLiteral("two-identities"));

        // Out and in again: both identities, their tabs and accounts are back.
        QTest::mouseClick(footerButton(*home(), translated("NyMasterUserList", "Disconnect")), Qt::LeftButton);
        QVERIFY(!controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        QVERIFY(!work->tab);
        // Deferred deletions run first, so the count sees only the rows of the rebuilt profile
        // list.
        NyTest::flushDeletes();
        QCOMPARE(view()->homeList->masterUserRows.size(), 1);
        QTest::mouseClick(view()->homeList->masterUserRows.first(), Qt::LeftButton);
        QVERIFY(controller()->isConnected());
        view()->tabWidget->SelectTab(view()->homeTab);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));
        // Both identities come back from the saved files, in their saved order.
        QCOMPARE(profile()->masterUsers, (QVector<NyMasterUser*> { main, work }));
        QCOMPARE(rowNicks(), QStringList({ main->getNick(), QStringLiteral("Work") }));
        for (NyMasterUser* identity : { main, work })
            QVERIFY(identity->tab && view()->tabWidget->hasTab(identity->tab));
        // Both accounts must reconnect after logging in again, each to its own fixture account.
        QTRY_VERIFY_WITH_TIMEOUT(main->accounts.first()->isConnected() && work->accounts.first()->isConnected(),
                                 timeout);

        // Deleting "Work" asks first; "Delete" takes the identity, its tab,
        // its folder and its account's folder, and leaves the first alone.
        const QString workFolder = work->folder->getPath();
        const QString workAccountFolder = work->accounts.first()->getFolder()->getPath();
        QVERIFY(QDir(workFolder).exists());
        // The account folder lies inside the identity folder, so both must be gone after the
        // deletion.
        QVERIFY(workAccountFolder.startsWith(workFolder));
        const QString mainFolder = main->folder->getPath();
        // A snapshot of the main identity's files, to show later that the deletion left them all
        // in place.
        const QMap<QString, QByteArray> mainFiles = filesUnder(mainFolder);
        QVERIFY(!mainFiles.isEmpty());
        NyStandardTabWidget* workTab = work->tab;
        rowMenu = openRowMenu(home()->identityRows.last());
        QVERIFY(rowMenu);
        QVERIFY(rowMenu->deleteItem->isVisible());
        QTest::mouseClick(rowMenu->deleteItem, Qt::LeftButton);
        auto* question = qobject_cast<NyConfirmList*>(currentPage());
        QVERIFY(question);
        QVERIFY(question->question.contains(QStringLiteral("Work")));
        screenshot(QStringLiteral("delete-identity"));
        // "Cancel" keeps it.
        QTest::mouseClick(question->noItem, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));
        QCOMPARE(profile()->masterUsers.size(), 2);
        rowMenu = openRowMenu(home()->identityRows.last());
        QVERIFY(rowMenu);
        QTest::mouseClick(rowMenu->deleteItem, Qt::LeftButton);
        question = qobject_cast<NyConfirmList*>(currentPage());
        QVERIFY(question);
        // The yes item confirms; "Work" goes and the main identity becomes current again.
        QTest::mouseClick(question->yesItem, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home()));
        QCOMPARE(profile()->masterUsers, QVector<NyMasterUser*> { main });
        QCOMPARE(rowNicks(), QStringList { main->getNick() });
        QCOMPARE(controller()->getCurrentMasterUser(), main);
        QVERIFY(!view()->tabWidget->hasTab(workTab));
        // The folder checks follow the deferred deletions.
        NyTest::flushDeletes();
        QVERIFY(!QDir(workFolder).exists());
        QVERIFY(!QDir(workAccountFolder).exists());
        // Only the file names are compared, not their contents, since a connected account may
        // still write to its files.
        QCOMPARE(filesUnder(mainFolder).keys(), mainFiles.keys());
        QVERIFY(main->accounts.first()->isConnected());
        screenshot(QStringLiteral("one-identity-again"));

        // The window's quit action ends the session, so the profile is no longer connected.
        view()->quitAction->trigger();
        QVERIFY(!controller()->isConnected());
    }
};

NY_TEST_MAIN(tst_NyIdentitiesHome)
#include "tst_NyIdentitiesHome.moc"
