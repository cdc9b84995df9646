// Runs the library thread, which creates the XMPP accounts' manager.
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyEditUserList.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

NyClientController* client()
{
    return NyClientController::instance();
}

// Reads the users list file as bytes; an unreadable or missing file gives an empty array, so
// contains() checks just fail.
QByteArray userList()
{
    QFile file(QStringLiteral("nyData/nyUsers/userList.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new profile's creation page shown from a start page, itself shown from
// a welcome page, as the start page's buttons do.
struct Scene
{
    // Mode 1 gives the profile a second identity before the mode is set. The welcome, start and
    // edit pages are shown in that order, so the edit page has two pages behind it.
    explicit Scene(int mode = 0)
    {
        profile = client()->addGlobalUser();
        page = std::make_unique<NyEditUserList>(profile);
        if (mode == 1)
            profile->addMasterUser();
        page->mode = mode;
        host.setPage(&welcome);
        host.setPage(&start);
        host.setPage(page.get());
        // The folder name is kept apart because the profile itself may be deleted during the test.
        folder = profile->getFolderName();
    }

    void type(const QString& address, const QString& pass)
    {
        page->addressEdit->clear();
        page->addressEdit->insert(address);
        // The password is typed only when its field is visible in the host; in mode 1 it is hidden
        // and the argument is ignored.
        if (page->passEdit->isVisibleTo(&host)) {
            page->passEdit->clear();
            page->passEdit->insert(pass);
        }
    }
    void press(Qt::Key key)
    {
        // Keys reach the page through the host's keyPressed signal, the way the host forwards
        // them.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        Q_EMIT host.keyPressed(&event);
    }
    QString messageText() const { return page->message->bubble->fullText().html(); }

    // Becomes null when the profile is deleted, which leavingBackwardsDeletesTheProfile checks.
    QPointer<NyGlobalUser> profile;
    QString folder;
    NyListWidget host;
    NyPageList welcome;
    NyPageList start;
    std::unique_ptr<NyEditUserList> page;
};

}

class tst_NyEditUserList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
        NyGlobalController::instance()->setLanguageIndex(1);
        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();
    }
    // The library thread ends before the process does: it writes its files
    // into the working folder, which goes at exit.
    void cleanupTestCase()
    {
        // Both singletons are killed at the end of the run, before the process exits.
        NyApiController::kill();
        NyServiceController::kill();
    }
    void cleanup() { NyTest::flushDeletes(); }

    void emptyEntriesGiveTheirMessages_data();
    void emptyEntriesGiveTheirMessages();
    void typingFillsTheProfile();
    void returnConfirmsAndKeepsTheProfile();
    void leavingBackwardsDeletesTheProfile();
    void identityNameMustBeNew();
    void buildingWritesTheActiveLanguage();
    void languageChangeRebuildsWithTheEntries();
    void advancedReopensAsItWasLeft();
};

void tst_NyEditUserList::emptyEntriesGiveTheirMessages_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("addressRow");
    // Both empty: the name message and the address row highlighted. Password empty only: the
    // password message and the password row. Exactly one row is highlighted in either case.
    QTest::newRow("both empty") << QString() << QString() << QStringLiteral("Veuillez saisir un nom.") << true;
    QTest::newRow("empty pass") << QStringLiteral("ann@localhost") << QString()
                                << QStringLiteral("Veuillez saisir un mot de passe.") << false;
}

void tst_NyEditUserList::emptyEntriesGiveTheirMessages()
{
    QFETCH(QString, address);
    QFETCH(QString, pass);
    QFETCH(QString, message);
    QFETCH(bool, addressRow);
    Scene scene;
    scene.type(address, pass);
    scene.page->onConfirmAccount();
    QVERIFY(scene.page->shown);
    QCOMPARE(scene.messageText(), message);
    QCOMPARE(scene.page->addressRow->isHighlighted(), addressRow);
    QCOMPARE(scene.page->passRow->isHighlighted(), !addressRow);
    // A refused confirmation adds no account to the main identity.
    QVERIFY(scene.profile->mainMasterUser->accounts.isEmpty());
    scene.host.setPage(&scene.start);
}

void tst_NyEditUserList::typingFillsTheProfile()
{
    Scene scene;
    // Typing alone fills the profile; the nick is the part before the "@": "bea@localhost" gives
    // "bea".
    scene.type(QStringLiteral("bea@localhost"), QStringLiteral("p-w+!é"));
    QCOMPARE(scene.profile->login, QStringLiteral("bea@localhost"));
    QCOMPARE(scene.profile->pass, QStringLiteral("p-w+!é"));
    QCOMPARE(scene.profile->mainMasterUser->getNick(), QStringLiteral("bea"));
    // Only one service is offered, stored as the combo's item data.
    QCOMPARE(scene.page->serviceCombo->count(), 1);
    QCOMPARE(scene.page->serviceCombo->currentData().toString(), QStringLiteral("Nyvora (XMPP)"));
    scene.host.setPage(&scene.start);
}

void tst_NyEditUserList::returnConfirmsAndKeepsTheProfile()
{
    Scene scene;
    scene.type(QStringLiteral("cid@localhost"), QStringLiteral("secret-1"));
    // Enter leaves the page showing; Return confirms. The host then shows the welcome page, two
    // back, and the profile stays loaded, listed in the users file, with one enabled, created
    // account.
    scene.press(Qt::Key_Enter);
    QVERIFY(scene.page->shown);
    scene.press(Qt::Key_Return);
    QVERIFY(!scene.page->shown);
    QVERIFY(scene.welcome.shown);
    QVERIFY(scene.profile);
    QVERIFY(scene.profile->loaded);
    QVERIFY(userList().contains(scene.folder.toUtf8()));
    const auto& accounts = scene.profile->mainMasterUser->accounts;
    QCOMPARE(accounts.size(), 1);
    QCOMPARE(accounts.first()->getLogin(), QStringLiteral("cid@localhost"));
    QVERIFY(accounts.first()->isEnabled());
    QVERIFY(accounts.first()->isCreated());
    // A confirmed profile stays, so the test deletes it itself.
    client()->DeleteAccount(scene.profile);
}

void tst_NyEditUserList::leavingBackwardsDeletesTheProfile()
{
    Scene scene;
    scene.type(QStringLiteral("dee@localhost"), QStringLiteral("pw"));
    const QString path = QStringLiteral("nyData/nyUsers/") + scene.folder;
    // Typing alone has already created the profile's folder.
    QVERIFY(QDir(path).exists());
    scene.page->GoBack(0);
    QVERIFY(scene.start.shown);
    // The profile goes by deferred deletion, and with it its folder and its entry in the users
    // list.
    NyTest::flushDeletes();
    QVERIFY(!scene.profile);
    QVERIFY(!QDir(path).exists());
    QVERIFY(!userList().contains(scene.folder.toUtf8()));
}

void tst_NyEditUserList::identityNameMustBeNew()
{
    // Mode 1 edits an identity name: the password row is hidden, "Eve" is refused as already
    // existing, while "eve", differing only in case, is accepted and adds a second identity.
    Scene scene(1);
    scene.profile->mainMasterUser->setNick(QStringLiteral("Eve"));
    QVERIFY(!scene.page->passRow->isVisibleTo(&scene.host));
    scene.type(QStringLiteral("Eve"), QString());
    scene.page->onConfirmAccount();
    QCOMPARE(scene.messageText(), QStringLiteral("Eve existe déjà."));
    scene.type(QStringLiteral("eve"), QString());
    scene.page->onConfirmAccount();
    QVERIFY(!scene.page->shown);
    QCOMPARE(scene.profile->masterUsers.size(), 2);
    client()->DeleteAccount(scene.profile);
}

void tst_NyEditUserList::buildingWritesTheActiveLanguage()
{
    Scene scene;
    // 1 because initTestCase set language index 1 and building copies it.
    QCOMPARE(scene.profile->languageIndex, 1);
    scene.host.setPage(&scene.start);
}

void tst_NyEditUserList::languageChangeRebuildsWithTheEntries()
{
    Scene scene;
    scene.type(QStringLiteral("fay@localhost"), QStringLiteral("pw-1"));
    // Switching language while the page shows rebuilds it in English, keeps the typed entries and
    // writes the new index into the profile; switching back retitles it in French and the profile
    // survives both rebuilds.
    NyGlobalController::instance()->setLanguageIndex(0);
    QVERIFY(scene.page->shown);
    QCOMPARE(scene.page->title, QStringLiteral("Account"));
    QCOMPARE(scene.page->addressEdit->text(), QStringLiteral("fay@localhost"));
    QCOMPARE(scene.page->passEdit->text(), QStringLiteral("pw-1"));
    QCOMPARE(scene.profile->languageIndex, 0);
    NyGlobalController::instance()->setLanguageIndex(1);
    QCOMPARE(scene.page->title, QStringLiteral("Compte"));
    QVERIFY(scene.profile);
    scene.host.setPage(&scene.start);
}

// Left forwards with "Advanced" open, the page keeps the profile and opens
// the section again when it comes back.
void tst_NyEditUserList::advancedReopensAsItWasLeft()
{
    Scene scene;
    QVERIFY(scene.page->advancedSection->isCollapsed());
    scene.page->advancedSection->expand();
    NyPageList elsewhere;
    // Leaving forwards keeps the profile; on return the section is open as it was left, and after
    // collapsing and leaving again it comes back collapsed.
    scene.host.setPage(&elsewhere);
    QVERIFY(scene.profile);
    scene.host.setPage(scene.page.get());
    QVERIFY(!scene.page->advancedSection->isCollapsed());
    scene.page->advancedSection->collapse();
    scene.host.setPage(&elsewhere);
    scene.host.setPage(scene.page.get());
    QVERIFY(scene.page->advancedSection->isCollapsed());
    scene.host.setPage(&scene.start);
}

NY_TEST_MAIN(tst_NyEditUserList)
#include "tst_NyEditUserList.moc"
