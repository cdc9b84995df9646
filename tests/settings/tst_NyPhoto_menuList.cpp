// NY_SCREENSHOTS: drawTheSheet
#include "NyModelFixture.h"
#include "NyScriptedDialogs.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoItemWidget.h"
#include "settings/NyPhoto_menuList.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// An account that counts the presence updates it is asked to send.
class CountingAccount : public NyTestAccount
{
public:
    using NyTestAccount::NyTestAccount;
    // Each call stands for one presence update sent to this account, so the tests can check that
    // every account was told exactly once, or not at all.
    void UpdateAccount() override { ++updates; }
    int updates = 0;
};

// Owns the pop-up as the identity card's picture does.
class Listener : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // The pop-up is only scheduled for deletion here, so it is gone only after deferred deletes
    // run; close() and the click test call NyTest::flushDeletes() for that reason.
    void onViewHidden(NyContextualView& view) { view.deleteLater(); }
};

// Collects the text of each NyStandardItemWidget in the section's content layout, in layout order,
// skipping spacers and other widgets; a null section yields an empty list, so a missing section
// fails the comparisons rather than crashing.
QStringList rows(NyExpandWidget* section)
{
    QStringList texts;
    if (!section)
        return texts;
    QLayout* layout = section->content->boxLayout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* item = qobject_cast<NyStandardItemWidget*>(layout->itemAt(i)->widget()))
            texts << item->text->getText();
    return texts;
}

// Returns the first picture row whose text matches exactly, or null; callers dereference the
// result at once, so a missing row ends the test with a crash rather than a failed check.
NyPhotoItemWidget* rowNamed(NyPhoto_menuList& menu, const QString& text)
{
    for (NyPhotoItemWidget* item : menu.pictureItems())
        if (item->text->getText() == text)
            return item;
    return nullptr;
}

// File names of the style's avatar folder in getFileList order, which is the order the default
// section is expected to list them after "Default picture".
QStringList avatarNames()
{
    QStringList names;
    for (const QString& path : NyStyle::instance()->getFileList(NyStyle::instance()->avatarFolder))
        names << QFileInfo(path).fileName();
    return names;
}

}

// initTestCase sets up the shared picture data and quick view controller once; init gives every
// test a fresh profile whose identity has two counting accounts, and cleanup closes any pop-up and
// tears these down in reverse.
class tst_NyPhoto_menuList : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyGlobalUser> profile;
    // Scripted answers to file dialogs: each path appended to files is handed out to the next
    // import, and an empty list acts as a cancelled pick.
    std::unique_ptr<NyScriptedDialogs> dialogs;
    // Visible widget the pop-up is shown against; drawTheSheet moves it to place the screenshot.
    std::unique_ptr<QWidget> anchor;
    std::unique_ptr<QWidget> mainWindow;
    // Parent of every pop-up; it deletes the view when the view is hidden.
    Listener listener;
    // Becomes null once the pop-up is deleted, which lets close() skip an already closed view and
    // lets tests check that a click really destroyed it.
    QPointer<NyContextualView> view;
    // Created with new in init and deleted by cleanup, after the identity's account list no longer
    // refers to them.
    CountingAccount* first = nullptr;
    CountingAccount* second = nullptr;
    // The identity's picture folder; own() and the import test append bare file names to it, so it
    // is used as a path prefix.
    QString folder;

    NyMasterUser* identity() { return profile->mainMasterUser; }
    // Total updates over both accounts, used where only "none" or "two in all" matters.
    int updates() const { return first->updates + second->updates; }

    // Draws a picture file in the identity's own folder and returns its path; the colour only
    // makes pictures tell apart in screenshots and previews.
    QString own(const QString& name, const QColor& colour = QColor(200, 30, 30))
    {
        return NyModelFixture::drawPicture(folder + name, colour);
    }

    // Each pop-up is new and parented to the listener, so hiding it (by close() or by a click in
    // the menu) is what frees it.
    void open(NyPhoto_menuList& menu)
    {
        view = new NyContextualView(&listener);
        view->setPage(&menu);
        view->showAt(*anchor, 0, 0);
        QVERIFY(menu.shown);
    }

    // Hides the pop-up only if it still exists, then runs deferred deletes so the listener's
    // deleteLater takes effect before the next step.
    void close()
    {
        if (view)
            view->hideView();
        NyTest::flushDeletes();
    }

private Q_SLOTS:
    // The pictures tree from the run directory is copied into the working data folder, and the
    // quick view controller is created once on a hidden main window for all tests.
    void initTestCase()
    {
        NyModelFixture::prepare();
        QFile::remove(QStringLiteral("nyData/nyPictures"));
        QVERIFY(NyTest::copyTree(QStringLiteral(NY_RUN_DIR "/nyData/nyPictures"), QStringLiteral("nyData/nyPictures")));
        mainWindow = std::make_unique<QWidget>();
        NyQuickViewController::instance()->create(mainWindow.get());
    }

    void cleanupTestCase()
    {
        // The controller is killed before the window it was created on is destroyed.
        NyQuickViewController::kill();
        mainWindow.reset();
        NyTest::flushDeletes();
    }

    // The users folder is emptied so each profile and picture folder starts without files left by
    // an earlier test.
    void init()
    {
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
        identity()->save();
        folder = identity()->pictureFolder->getPath();
        first = new CountingAccount(identity());
        second = new CountingAccount(identity());
        // With both counting accounts in the identity's list, anything the menu publishes reaches
        // the two counters.
        identity()->accounts = { first, second };
        dialogs = std::make_unique<NyScriptedDialogs>();
        anchor = std::make_unique<QWidget>();
        anchor->resize(60, 60);
        anchor->show();
    }

    // Order matters: the pop-up is closed before its anchor goes, and the account list is cleared
    // before the accounts it points to are deleted.
    void cleanup()
    {
        close();
        anchor.reset();
        identity()->accounts.clear();
        delete first;
        delete second;
        profile.reset();
        dialogs.reset();
        NyTest::flushDeletes();
    }

    // The rows of both sections; an own current picture offers "x" and is
    // not listed twice.
    void anOwnCurrentPictureIsListedOnceWithADeleteButton()
    {
        own(QStringLiteral("a.png"));
        const QString current = own(QStringLiteral("b.png"), QColor(20, 200, 20));
        identity()->setPicture(current);
        NyPhoto_menuList menu(identity());
        open(menu);
        QVERIFY(menu.menuTitle.isEmpty());
        // The current picture b.png appears only as the "Current picture" row, after "add"; a.png
        // is listed as an ordinary own picture.
        QCOMPARE(rows(menu.ownSection()), QStringList({ "add", "Current picture", "a.png" }));
        QCOMPARE(rows(menu.defaultSection()), QStringList{ "Default picture" } + avatarNames());
        // The current row starts selected, shows the current file and, being an own file in the
        // folder, is unlocked.
        QVERIFY(menu.currentItem()->isSelected());
        QCOMPARE(menu.currentItem()->photoPath(), current);
        QVERIFY(!menu.currentItem()->isLocked());
        QVERIFY(!rowNamed(menu, QStringLiteral("a.png"))->isLocked());
        QVERIFY(rowNamed(menu, QStringLiteral("Default picture"))->isLocked());
        // The "x" only exists while the row is hovered.
        NyTest::enter(*menu.currentItem());
        QVERIFY(menu.currentItem()->deleteButton());
        NyTest::leave(*menu.currentItem());
    }

    // A current picture that is the status picture or an avatar has no
    // "x"; an avatar is not listed again, the status picture is.
    void sharedCurrentPicturesAreLocked_data()
    {
        QTest::addColumn<bool>("avatar");
        QTest::newRow("status picture") << false;
        QTest::newRow("avatar") << true;
    }

    void sharedCurrentPicturesAreLocked()
    {
        QFETCH(bool, avatar);
        const QVector<QString> avatars = NyStyle::instance()->getFileList(NyStyle::instance()->avatarFolder);
        QVERIFY(!avatars.isEmpty());
        if (avatar)
            identity()->setPicture(avatars.first());
        NyPhoto_menuList menu(identity());
        open(menu);
        QVERIFY(menu.currentItem()->isLocked());
        NyTest::enter(*menu.currentItem());
        QVERIFY(!menu.currentItem()->deleteButton());
        QStringList expected = QStringList{ "Default picture" } + avatarNames();
        // An avatar that is current shows only as the current row, so its own row is dropped from
        // the expected default list; the status picture's "Default picture" row stays.
        if (avatar)
            expected.removeAll(QFileInfo(avatars.first()).fileName());
        QCOMPARE(rows(menu.defaultSection()), expected);
        QCOMPARE(rowNamed(menu, QStringLiteral("Default picture"))->photoPath(), identity()->getStatusPicture());
        if (!avatar)
            QCOMPARE(menu.currentItem()->photoPath(), identity()->getStatusPicture());
    }

    // A current picture outside the picture folder is never offered for
    // deletion, and asking anyway deletes nothing.
    void aPictureOutsideTheFolderIsNeverDeleted()
    {
        const QString elsewhere = NyModelFixture::ownPicture(QStringLiteral("elsewhere"));
        identity()->setPicture(elsewhere);
        NyPhoto_menuList menu(identity());
        open(menu);
        QVERIFY(menu.currentItem()->isLocked());
        NyTest::enter(*menu.currentItem());
        QVERIFY(!menu.currentItem()->deleteButton());
        // The delete signal is emitted by hand, without a button, to prove the menu itself refuses
        // to delete a file outside the picture folder.
        Q_EMIT menu.currentItem()->photoItemDelete(*menu.currentItem());
        QVERIFY(QFile::exists(elsewhere));
        QCOMPARE(identity()->getPicture(), elsewhere);
        QCOMPARE(updates(), 0);
        // Nor is an avatar or the status picture, whatever row asks.
        for (NyPhotoItemWidget* item : menu.pictureItems())
            Q_EMIT item->photoItemDelete(*item);
        for (const QString& path : NyStyle::instance()->getFileList(NyStyle::instance()->avatarFolder))
            QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(identity()->getStatusPicture()));
    }

    // Hovering shows pictures on the identity; closing without a click
    // gives the old one back and tells no account.
    void closingWithoutAClickRestores()
    {
        const QString a = own(QStringLiteral("a.png"));
        const QString before = identity()->getPicture();
        NyPhoto_menuList menu(identity());
        open(menu);
        // Hovering a row puts that picture on the identity at once as a preview, for own pictures
        // and avatars alike.
        NyTest::enter(*rowNamed(menu, QStringLiteral("a.png")));
        QCOMPARE(identity()->getPicture(), a);
        NyTest::leave(*rowNamed(menu, QStringLiteral("a.png")));
        NyTest::enter(*rowNamed(menu, avatarNames().first()));
        QVERIFY(identity()->getPicture() != before);
        // Closing without a click must put back the picture from before the first hover and
        // publish nothing.
        close();
        QVERIFY(!menu.shown);
        QCOMPARE(identity()->getPicture(), before);
        QCOMPARE(updates(), 0);
    }

    // A click keeps the picture, tells every account once and closes.
    void aClickPublishesAndCloses()
    {
        const QString a = own(QStringLiteral("a.png"));
        NyPhoto_menuList menu(identity());
        open(menu);
        NyPhotoItemWidget* row = rowNamed(menu, QStringLiteral("a.png"));
        NyTest::enter(*row);
        // The click is emitted while the row is hovered, as a real click would be.
        Q_EMIT row->itemClicked(*row);
        QCOMPARE(first->updates, 1);
        QCOMPARE(second->updates, 1);
        QVERIFY(!menu.shown);
        // The click already hid the pop-up; after deferred deletes the view must be gone, and the
        // picture stays the clicked one.
        NyTest::flushDeletes();
        QVERIFY(!view);
        QCOMPARE(identity()->getPicture(), a);
        QCOMPARE(menu.rememberedPicture(), a);
    }

    // An import becomes the picture at once, tells the accounts once, gets
    // no row, and stays when the menu closes.
    void anImportBecomesThePictureAtOnce()
    {
        NyPhoto_menuList menu(identity());
        open(menu);
        const QStringList before = rows(menu.ownSection());
        // Queues a picture drawn outside the picture folder as the answer to the next file dialog.
        dialogs->files << NyModelFixture::drawPicture(QStringLiteral("sources/holiday.png"), QColor(20, 90, 200));
        Q_EMIT menu.addItem()->itemClicked(*menu.addItem());
        // The import is copied into the picture folder under the same file name.
        const QString imported = folder + QStringLiteral("holiday.png");
        QVERIFY(QFile::exists(imported));
        QCOMPARE(identity()->getPicture(), imported);
        QCOMPARE(first->updates, 1);
        QCOMPARE(second->updates, 1);
        // No row is added for the import, and the pop-up stays open.
        QCOMPARE(rows(menu.ownSection()), before);
        QVERIFY(menu.shown);
        close();
        QCOMPARE(identity()->getPicture(), imported);
        // Still two updates in all: closing neither restores the old picture nor publishes again.
        QCOMPARE(updates(), 2);
    }

    // A cancelled or refused import changes nothing.
    void aFailedImportChangesNothing()
    {
        NyPhoto_menuList menu(identity());
        open(menu);
        const QString before = identity()->getPicture();
        // With no file queued, this first click is a cancelled pick.
        Q_EMIT menu.addItem()->itemClicked(*menu.addItem());
        // The second pick is a file holding text, not a picture, which the import must refuse.
        QFile broken(QStringLiteral("sources/broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no picture");
        broken.close();
        dialogs->files << broken.fileName();
        Q_EMIT menu.addItem()->itemClicked(*menu.addItem());
        QCOMPARE(identity()->getPicture(), before);
        QCOMPARE(updates(), 0);
        // Neither attempt may leave a file in the picture folder.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }

    // "x" on the current picture deletes the file, falls back to the
    // status picture everywhere and keeps the row, locked now.
    void deletingTheCurrentPictureFallsBackToTheStatusPicture()
    {
        const QString current = own(QStringLiteral("me.png"));
        identity()->setPicture(current);
        NyPhoto_menuList menu(identity());
        open(menu);
        NyPhotoItemWidget* row = menu.currentItem();
        NyTest::enter(*row);
        QVERIFY(row->deleteButton());
        // The click goes through the hover-only delete button, as a user's would.
        Q_EMIT row->deleteButton()->buttonClicked(*row->deleteButton());
        QVERIFY(!QFile::exists(current));
        // Deleting the current picture falls back to the status picture and publishes that once to
        // each account.
        QCOMPARE(identity()->getPicture(), identity()->getStatusPicture());
        QCOMPARE(first->updates, 1);
        QCOMPARE(second->updates, 1);
        // The same row object is kept and now shows the status picture, locked, so it cannot be
        // deleted again.
        QCOMPARE(menu.currentItem(), row);
        QVERIFY(row->isLocked());
        QCOMPARE(row->photoPath(), identity()->getStatusPicture());
        QCOMPARE(rows(menu.ownSection()), QStringList({ "add", "Current picture" }));
        close();
        QCOMPARE(identity()->getPicture(), identity()->getStatusPicture());
    }

    // "x" on another own picture deletes that file and its row only.
    void deletingAnotherPictureRemovesItsRow()
    {
        const QString a = own(QStringLiteral("a.png"));
        const QString b = own(QStringLiteral("b.png"));
        identity()->setPicture(b);
        NyPhoto_menuList menu(identity());
        open(menu);
        NyPhotoItemWidget* row = rowNamed(menu, QStringLiteral("a.png"));
        NyTest::enter(*row);
        // Deleting a row that is not current leaves the identity's picture alone, so nothing is
        // published.
        Q_EMIT row->deleteButton()->buttonClicked(*row->deleteButton());
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b));
        QCOMPARE(rows(menu.ownSection()), QStringList({ "add", "Current picture" }));
        QCOMPARE(identity()->getPicture(), b);
        QCOMPARE(updates(), 0);
    }

    // Previews show in the menu's own hover panel, not in the main one.
    void previewsShowBesideTheMenu()
    {
        own(QStringLiteral("a.png"));
        NyPhoto_menuList menu(identity());
        open(menu);
        // The menu owns a hover panel and interface separate from the controller's main dynamic
        // interface.
        QVERIFY(menu.hoverPanel() && menu.hoverInterface());
        QVERIFY(menu.hoverInterface() != NyQuickViewController::instance()->getDynamicInterface());
        NyPhotoItemWidget* row = rowNamed(menu, QStringLiteral("a.png"));
        NyTest::enter(*row);
        // The preview is created after the hover, not synchronously, hence the retrying check.
        QTRY_VERIFY(row->preview());
        QVERIFY(menu.hoverPanel()->isAncestorOf(row->preview()));
        // Tracked with a QPointer so the check after close() proves the panel was destroyed with
        // the pop-up.
        QPointer<NyQuickView> panel = menu.hoverPanel();
        close();
        QVERIFY(!panel);
    }

    // Screenshot test named in the file's NY_SCREENSHOTS line: the menu with a hovered row, then
    // its preview panel once visible.
    void drawTheSheet()
    {
        own(QStringLiteral("beach.png"), QColor(240, 200, 90));
        own(QStringLiteral("forest.png"), QColor(40, 140, 60));
        identity()->setPicture(own(QStringLiteral("me.png"), QColor(60, 100, 200)));
        anchor->move(600, 60);
        NyPhoto_menuList menu(identity());
        open(menu);
        NyTest::enter(*rowNamed(menu, QStringLiteral("forest.png")));
        QVERIFY(NyTest::saveScreenshot(*view, QStringLiteral("picture-menu")));
        QTRY_VERIFY(menu.hoverPanel()->isVisible());
        QVERIFY(NyTest::saveScreenshot(*menu.hoverPanel(), QStringLiteral("picture-menu-preview")));
    }
};

NY_TEST_MAIN(tst_NyPhoto_menuList)
#include "tst_NyPhoto_menuList.moc"
