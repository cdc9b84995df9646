/*
 * Checks the user row and the identity row built on it. It covers the nick colour rules: a change
 * flashes green, hover and an override colour take priority, and noFlash suppresses it. It also
 * covers the "+" button that exists only while the pointer is over the row, the delete
 * confirmation page, which identity menu items show, and which signals a click and an enter raise.
 * Rows are mostly built without being shown and inspected through public members. The model
 * fixture is prepared once before any test.
 */
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "model/NyUser.h"
#include "settings/NyMaster_menuList.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyUserWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QCursor>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// The colour a nick change turns the text, used both as expectation and as a requested flash
// colour.
const QColor green(0, 200, 0, 255);
}

class tst_NyUserWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }

    // Two changes within ten seconds flash once; the flash ends when the
    // first one's time runs out.
    void changesFlashOnceForTheirDuration()
    {
        NyUser user;
        user.setNick(QStringLiteral("Ann"));
        NyUserWidget row(&user);
        // A fresh row starts black before any change.
        QCOMPARE(row.nickText->getColor(), QColor(Qt::black));
        user.setNick(QStringLiteral("Anna"));
        QCOMPARE(row.nickText->getText(), QStringLiteral("Anna"));
        QCOMPARE(row.nickText->getColor(), green);
        // A flash requested while the change's flash is still showing does not replace it; the
        // green is still there 30 ms later.
        row.flashTextColor(Qt::blue, 10);
        QTest::qWait(30);
        QCOMPARE(row.nickText->getColor(), green);
        // Ending the flash by hand returns the text to black at once.
        row.onResetTempColor();
        QCOMPARE(row.nickText->getColor(), QColor(Qt::black));
        row.flashTextColor(Qt::blue, 20);
        QCOMPARE(row.nickText->getColor(), QColor(Qt::blue));
        // The blue flash ends by itself; QTRY_COMPARE polls until the colour is black again or its
        // timeout runs out.
        QTRY_COMPARE(row.nickText->getColor(), QColor(Qt::black));
    }

    // The rows spell out the precedence: override red over hover, hover over flash, flash over
    // plain black.
    void colourRule_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("flashing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << false << false << false << "black";
        QTest::newRow("flash") << false << false << true << "green";
        QTest::newRow("hover wins over flash") << false << true << true << "light";
        QTest::newRow("red wins over hover") << true << true << true << "red";
        QTest::newRow("red wins over flash") << true << false << true << "red";
    }

    void colourRule()
    {
        QFETCH(bool, blocked);
        QFETCH(bool, hovered);
        QFETCH(bool, flashing);
        QFETCH(QString, expected);
        NyUser user;
        NyUserWidget row(&user);
        if (blocked)
            row.overrideColor = QColor(255, 0, 0, 255);
        if (flashing)
            row.flashTextColor(green, 10000);
        if (hovered)
            NyTest::enter(row);
        // The colour is recomputed explicitly so all three settings above take effect together.
        row.updateTextColor();
        const QColor shown = row.nickText->getColor();
        if (expected == QLatin1String("black"))
            QCOMPARE(shown, QColor(Qt::black));
        else if (expected == QLatin1String("green"))
            QCOMPARE(shown, green);
        else if (expected == QLatin1String("red"))
            QCOMPARE(shown, QColor(255, 0, 0, 255));
        else
            QCOMPARE(shown, NyStyle::instance()->getItemTextColor());
        // Leaving during the flash shows the flash again.
        if (hovered && flashing && !blocked) {
            // Leaving while the long flash is still running restores green, so hover only hides
            // the flash and does not end it.
            NyTest::leave(row);
            QCOMPARE(row.nickText->getColor(), green);
        }
    }

    void noFlashNeverTurnsGreen()
    {
        NyUser user;
        NyUserWidget row(&user);
        // Set before the status change, so the change that would otherwise flash leaves the nick
        // black.
        row.noFlash = true;
        user.setStatus(Invisible);
        QCOMPARE(row.nickText->getColor(), QColor(Qt::black));
    }

    // The "+" comes and goes with the pointer and stands between nick and photo.
    void moreButtonFollowsThePointer()
    {
        NyUser user;
        NyUserWidget row(&user);
        row.show();
        // Two rounds show that the "+" is created again after the previous one was destroyed.
        for (int round = 0; round < 2; ++round) {
            NyTest::enter(row);
            QVERIFY(row.moreButton);
            const QVector<QWidget*>& line = row.mainLine()->trackedWidgets();
            // The "+" sits immediately before the photo in the main line's layout.
            QCOMPARE(row.mainLine()->boxLayout()->indexOf(row.moreButton),
                     row.mainLine()->boxLayout()->indexOf(row.photo) - 1);
            QVERIFY(line.contains(row.moreButton));
            QPointer<NyButtonWidget> button = row.moreButton;
            NyTest::leave(row);
            QVERIFY(!row.moreButton);
            // The member is cleared on leave; the button object itself is gone only after
            // deletions are flushed.
            NyTest::flushDeletes();
            QVERIFY(!button);
        }
        // With noMoreButton set, hovering creates no "+".
        row.noMoreButton = true;
        NyTest::enter(row);
        QVERIFY(!row.moreButton);
    }

    // The pointer on the "+", a pop-up's veil comes over the window: the
    // "+" goes, and Qt is never asked to deliver an event to nobody.
    void moreButtonGoesQuietlyUnderAVeil()
    {
        // Any Qt warning matching "null receiver" fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("null receiver")));
        NyUser user;
        QWidget window;
        window.resize(300, 80);
        auto* row = new NyUserWidget(&user, &window);
        row->setGeometry(0, 0, 300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint away = QCursor::pos();
        // The real cursor is moved below, so the scope guard puts it back however the test exits.
        const auto back = qScopeGuard([away] { QCursor::setPos(away); });
        // The comma operator moves the pointer and then tests the member; QTRY repeats both until
        // the "+" appears.
        QTRY_VERIFY((NyTest::pointAt(*row, QPoint(150, 20)), row->moreButton));
        QPointer<NyButtonWidget> button = row->moreButton;
        QTRY_VERIFY((NyTest::pointAt(*button, button->rect().center()), button->underMouse()));
        // The veil is owned here and deleted when the test ends; covering alone must drop the "+".
        std::unique_ptr<QWidget> veil(NyTest::coverWindow(window));
        QVERIFY(!row->moreButton);
        NyTest::flushDeletes();
        QVERIFY(!button);
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<uint>("answer");
        QTest::addColumn<int>("deleted");
        // Answer 0 deletes once and answer 1 deletes nothing.
        QTest::newRow("yes") << 0u << 1;
        QTest::newRow("no") << 1u << 0;
    }

    void confirmationAnswers()
    {
        QFETCH(uint, answer);
        QFETCH(int, deleted);
        NyUser user;
        NyUserWidget row(&user);
        QSignalSpy spy(&row, &NyUserWidget::userDeleted);
        row.setPage(*row.confirmPage);
        QCOMPARE(row.page(), static_cast<NyPageList*>(row.confirmPage));
        row.onConfirmDeleteClicked(answer);
        QCOMPARE(spy.count(), deleted);
        // Either answer leaves the row with no page shown.
        QVERIFY(!row.page());
    }

    // The start page's rows offer only "Delete identity", and a row marked
    // no-delete offers nothing to delete.
    void identityMenuHidesWhatTheRowRefuses_data()
    {
        QTest::addColumn<bool>("noEdit");
        QTest::addColumn<bool>("noDelete");
        QTest::newRow("start page") << true << false;
        QTest::newRow("no delete") << false << true;
    }

    void identityMenuHidesWhatTheRowRefuses()
    {
        QFETCH(bool, noEdit);
        QFETCH(bool, noDelete);
        NyMasterUser identity;
        identity.setNick(QStringLiteral("Zed"));
        NyContactMasterWidget row(&identity);
        row.noEdit = noEdit;
        row.setNoDelete(noDelete);
        row.show();
        // onMoreClicked is called directly after enter, the state in which the row shows its "+".
        NyTest::enter(row);
        row.onMoreClicked();
        QVERIFY(row.menuView);
        QVERIFY(row.identityMenu->editItem && row.identityMenu->deleteItem);
        // isVisibleTo is measured against the menu, so the result does not depend on the menu
        // being on screen.
        QCOMPARE(row.identityMenu->editItem->isVisibleTo(row.menuView), !noEdit);
        QCOMPARE(row.identityMenu->deleteItem->isVisibleTo(row.menuView), !noDelete);
        QSignalSpy deleting(&row, &NyContactMasterWidget::contactDeleteClicked);
        if (!noDelete) {
            // The item's signal is emitted directly, standing in for a click on it.
            Q_EMIT row.identityMenu->deleteItem->itemClicked(*row.identityMenu->deleteItem);
            QCOMPARE(deleting.count(), 1);
        }
        // Choosing an item closes the menu; otherwise it is closed here.
        if (row.menuView)
            row.menuView->hideView();
        NyTest::flushDeletes();
        // The menu pointer reads null once deletions are flushed, whichever way the menu was
        // closed.
        QVERIFY(!row.menuView);
    }

    void clickAndEnterReachTheIdentityRowSignals()
    {
        NyMasterUser identity;
        NyContactMasterWidget row(&identity);
        QSignalSpy entered(&row, &NyContactMasterWidget::contactMasterEntered);
        QSignalSpy clicked(&row, &NyContactMasterWidget::contactMasterClicked);
        QSignalSpy plainClicked(&row, &NyUserWidget::userClicked);
        row.show();
        NyTest::enter(row);
        // The click comes after enter, so both identity-row signals fire once and the base row's
        // userClicked stays silent.
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(entered.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(plainClicked.count(), 0);
    }
};

NY_TEST_MAIN(tst_NyUserWidget)
#include "tst_NyUserWidget.moc"
