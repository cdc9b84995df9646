#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAccountList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyRegisterList.h"
#include "shell/NyClientView.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/pages/NyListTitle.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <functional>

// A newcomer on the start page of an empty data folder tries both ways to a
// profile, goes back from each without finishing, and quits: every profile
// begun goes again, and nothing of the program is left pointing into one.
namespace {

using namespace NyProgramTest;

// Presses one of the start page's two buttons, then the previous-page
// button of the new profile's page that it shows: the profile goes again,
// and the start page's placeholder is current once more.
void beginAndLeave(NyButtonWidget* button, const std::function<NyTitle_pageList*(NyGlobalUser*)>& pageOf)
{
    NyPageList* start = currentPage();
    NyMasterUser* placeholder = controller()->getDefaultMasterUser();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(controller()->globalUsers.size(), 1);
    QPointer<NyGlobalUser> profile = controller()->globalUsers.first();
    NyTitle_pageList* page = pageOf(profile);
    QCOMPARE(currentPage(), static_cast<NyPageList*>(page));
    QCOMPARE(controller()->getCurrentMasterUser(), profile->mainMasterUser);

    QVERIFY(page->header);
    QTRY_VERIFY(page->header->previousButton->isVisible());
    QTest::mouseClick(page->header->previousButton, Qt::LeftButton);
    NyTest::flushDeletes();
    QCOMPARE(currentPage(), start);
    QVERIFY(!profile);
    QVERIFY(controller()->globalUsers.isEmpty());
    QCOMPARE(controller()->getCurrentMasterUser(), placeholder);
    QCOMPARE(view()->headerCard->getMasterUser(), placeholder);
    QVERIFY(QDir(QStringLiteral("nyData/nyUsers")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

}

class tst_NyStartPageWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The program's own start on an empty data folder: the start page.
        startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        endProgram();
    }

    void profilesBegunAndLeftGoWithoutATrace()
    {
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        beginAndLeave(start->existingButton, [](NyGlobalUser* profile) { return profile->editUserList; });
        if (QTest::currentTestFailed())
            return;
        beginAndLeave(start->createButton, [](NyGlobalUser* profile) { return profile->registerList; });
        if (QTest::currentTestFailed())
            return;

        // "Quit" from the start page ends the program.
        NyButtonWidget* quit = footerButton(*start, translated("NyAccountList", "Quit"));
        QVERIFY(quit);
        QTest::mouseClick(quit, Qt::LeftButton);
        QVERIFY(!view()->isVisible());
        NyTest::flushDeletes();
        QVERIFY(!NyGlobalController::exists());
    }
};

NY_TEST_MAIN(tst_NyStartPageWalk)
#include "tst_NyStartPageWalk.moc"
