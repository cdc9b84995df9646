/*
 * Tests the advanced settings page on a fresh profile each time. Building the page writes the
 * active language index into the profile without emitting languageChanged, while a user choice in
 * the combo emits it once and stores the new index in both the controller and the profile. The
 * expanded or collapsed state of each section survives leaving and returning, and the photo and
 * theme pages open bound to the profile's main identity. Every test starts in language index 1.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAdvancedList.h"
#include "settings/NyColorList.h"
#include "settings/NyPhotoList.h"
#include "settings/NyThemeList.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

class tst_NyAdvancedList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
    }
    void init() { NyGlobalController::instance()->setLanguageIndex(1); }
    void cleanup() { NyTest::flushDeletes(); }

    void buildingWritesTheActiveLanguageQuietly();
    void choosingALanguageSwitchesAndStores();
    void sectionsReopenAsTheyWereLeft();
    void lookPagesFollowTheCurrentMainIdentity();
};

void tst_NyAdvancedList::buildingWritesTheActiveLanguageQuietly()
{
    NyGlobalUser profile;
    // Starts at 0, so the copy of the active index 1 made while building is visible.
    profile.languageIndex = 0;
    NyAdvancedList page(&profile);
    // The spy exists before the page is shown, so any emission during building would be counted.
    QSignalSpy changed(NyGlobalController::instance(), &NyGlobalController::languageChanged);
    NyListWidget host;
    host.setPage(&page);
    QCOMPARE(profile.languageIndex, 1);
    QCOMPARE(page.languageCombo->currentIndex(), 1);
    // The entry at index 1 carries the French language name.
    QCOMPARE(page.languageCombo->itemText(1), QStringLiteral("Français"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(page.languageSection->isCollapsed());
    QVERIFY(page.appearanceSection->isCollapsed());
}

void tst_NyAdvancedList::choosingALanguageSwitchesAndStores()
{
    NyGlobalUser profile;
    NyAdvancedList page(&profile);
    NyListWidget host;
    host.setPage(&page);
    QSignalSpy changed(NyGlobalController::instance(), &NyGlobalController::languageChanged);
    // Unlike building, a user choice emits exactly once and updates both the controller's and the
    // profile's index.
    page.languageCombo->setCurrentIndex(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);
    QCOMPARE(profile.languageIndex, 0);
}

void tst_NyAdvancedList::sectionsReopenAsTheyWereLeft()
{
    NyGlobalUser profile;
    NyAdvancedList page(&profile);
    NyPageList other;
    NyListWidget host;
    host.setPage(&page);
    // Expanded, then left for another page and shown again; the language section, never touched,
    // stays collapsed.
    page.appearanceSection->expand();
    host.setPage(&other);
    host.setPage(&page);
    QVERIFY(!page.appearanceSection->isCollapsed());
    QVERIFY(page.languageSection->isCollapsed());
}

void tst_NyAdvancedList::lookPagesFollowTheCurrentMainIdentity()
{
    NyGlobalUser profile;
    NyAdvancedList page(&profile);
    NyListWidget host;
    host.setPage(&page);
    // Each browse action emits setPage once, so the two calls below must count 2.
    QSignalSpy shown(&page, &NyPageList::setPage);
    page.onBrowsePhoto();
    QCOMPARE(page.photoPage->identity(), profile.mainMasterUser);
    page.onBrowseTheme();
    QCOMPARE(page.themePage->identity(), profile.mainMasterUser);
    QCOMPARE(shown.count(), 2);
}

NY_TEST_MAIN(tst_NyAdvancedList)
#include "tst_NyAdvancedList.moc"
