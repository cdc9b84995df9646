#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyUser_menuList.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

const QColor green(0, 200, 0, 255);

}

class tst_NyContactWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingAccount> account;
    NyContactUser* bob = nullptr;

    std::unique_ptr<NyContactWidget> makeRow(bool noPopUp = true)
    {
        auto row = std::make_unique<NyContactWidget>(bob, nullptr, noPopUp, nullptr);
        row->resize(240, 60);
        row->show();
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
    }
    void init()
    {
        identity = std::make_unique<NyMasterUser>(nullptr);
        account = std::make_unique<RecordingAccount>(identity.get());
        identity->accounts.append(account.get());
        bob = listedContact(account.get(), QStringLiteral("Bob"), Online);
        QCOMPARE(bob->getMasterUser(), identity.get());
    }
    void cleanup()
    {
        identity->accounts.clear();
        account.reset();
        identity.reset();
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // A new row follows the identity's detail and photo size; a display
    // mode set alone changes nothing until the next layout; going from the
    // large layout to the small one leaves nothing of it behind.
    void layoutsFollowTheModeAndTheIdentity()
    {
        identity->contactDetail = 1;
        identity->photoWidth = identity->photoHeight = 32;
        auto row = makeRow();
        QCOMPARE(row->getEffectiveMode(), 1);
        QCOMPARE(row->photoSize, QSize(32, 32));
        QVERIFY(row->getStatusText());
        QVERIFY(!row->getLoginText());
        QVERIFY(row->getDetailColumn());

        row->setDisplayMode(2);
        QCOMPARE(row->getEffectiveMode(), 1);
        QVERIFY(!row->getLoginText());
        row->updateLayout(0);
        QCOMPARE(row->getEffectiveMode(), 2);
        QVERIFY(row->getLoginText());
        QCOMPARE(row->getLoginText()->getText(), QStringLiteral("bob@localhost"));
        QCOMPARE(row->getStatusText()->getText(), bob->getStatusText());

        QPointer<NyTextWidget> status(row->getStatusText());
        QPointer<NyTextWidget> login(row->getLoginText());
        row->setDisplayMode(0);
        row->updateLayout(0);
        QCOMPARE(row->getEffectiveMode(), 0);
        QVERIFY(!status);
        QVERIFY(!login);
        QVERIFY(!row->getStatusText() && !row->getLoginText() && !row->getDetailColumn());
        // Dot, nick and photo, in this order, on the one line.
        QBoxLayout* line = row->mainLine()->boxLayout();
        QCOMPARE(line->count(), 3);
        QCOMPARE(line->itemAt(0)->widget(), static_cast<QWidget*>(row->statusDot));
        QCOMPARE(line->itemAt(1)->widget(), static_cast<QWidget*>(row->nickText));
        QCOMPARE(line->itemAt(2)->widget(), static_cast<QWidget*>(row->photo));
        QVERIFY(row->statusDot->isVisible() && row->nickText->isVisible());
        QCOMPARE(row->moreButtonIndex, 2);

        // Any mode above 2 is the large layout.
        row->setDisplayMode(7);
        row->updateLayout(0);
        QVERIFY(row->getLoginText());
    }

    void fixedPhotoSizeStays()
    {
        auto row = makeRow();
        row->setFixedPhotoSize(QSize(16, 16));
        row->setDisplayMode(0);
        row->updateLayout(48);
        QCOMPARE(row->photoSize, QSize(16, 16));
        QCOMPARE(row->photo->size(), QSize(16, 16));
        // Without a fixed size the layout takes the size asked.
        auto other = makeRow();
        other->updateLayout(48);
        QCOMPARE(other->photoSize, QSize(48, 48));
    }

    // A status-string change flashes the nick green for ten seconds; a
    // second change during the flash neither restarts nor lengthens it.
    void flashRunsTenSecondsOnce()
    {
        identity->contactDetail = 1;
        auto row = makeRow();
        QElapsedTimer clock;
        clock.start();
        bob->setStatusString(QStringLiteral("at lunch"));
        QCOMPARE(row->getStatusText()->getText(), QStringLiteral("at lunch"));
        QCOMPARE(row->flashColor, green);
        QTest::qWait(6000);
        bob->setStatusString(QStringLiteral("back soon"));
        QCOMPARE(row->getStatusText()->getText(), QStringLiteral("back soon"));
        QTRY_COMPARE_WITH_TIMEOUT(row->flashColor, QColor(0, 0, 0, 0), 6000);
        QVERIFY2(clock.elapsed() < 11500, qPrintable(QString::number(clock.elapsed())));
        // Qt lets a coarse timer of ten seconds fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 9400);
    }

    // Blocked: the blocked red that reads on the page, and on the highlight
    // while hovered; unblocked: the normal colours again. An open
    // conversation shows the chat bubble in place of the dot.
    void blockedAndInConversation()
    {
        auto row = makeRow();
        bob->setBlocked(true);
        QCOMPARE(row->nickText->getColor(), NyTextWidget::blockedPseudoColor);
        row->setHighlight(true);
        row->updateTextColor();
        QCOMPARE(row->nickText->getColor(), NyTextWidget::blockedItemPseudoColor);
        row->setHighlight(false);
        QCOMPARE(row->nickText->getColor(), NyTextWidget::blockedPseudoColor);
        bob->setBlocked(false);
        row->updateTextColor();
        QCOMPARE(row->nickText->getColor(), QColor(Qt::black));

        bob->setInConversation(true);
        QCOMPARE(row->statusDot->path, QStringLiteral("nyData/nyIcon/iconChat.png"));
        bob->setInConversation(false);
        QVERIFY(row->statusDot->path != QStringLiteral("nyData/nyIcon/iconChat.png"));
    }

    // The menu's "Delete user" opens the confirmation in the row; "x" only
    // closes it, "Delete" emits userDeleted and asks the account.
    void deleteIsConfirmedInTheRow()
    {
        auto row = makeRow();
        int deleted = 0;
        connect(row.get(), &NyUserWidget::userDeleted, this, [&deleted] { ++deleted; });
        row->onDeleteClicked();
        QVERIFY(row->page());
        QCOMPARE(row->confirmPage->questionText->getText(), QStringLiteral("bob@localhost"));
        QCOMPARE(row->confirmPage->yesButton->textWidget->getText(), QStringLiteral("Delete"));
        QCOMPARE(row->confirmPage->noButton->textWidget->getText(), QStringLiteral("x"));
        row->onConfirmDeleteClicked(1);
        QVERIFY(!row->page());
        QCOMPARE(deleted, 0);
        QVERIFY(account->calls.isEmpty());
        row->onDeleteClicked();
        row->onConfirmDeleteClicked(0);
        QCOMPARE(deleted, 1);
        QCOMPARE(account->calls, QStringList { QStringLiteral("delete bob@localhost") });
    }

    // A release says contactSimpleClicked; a double click says contactClicked.
    void clicks()
    {
        auto row = makeRow();
        int simple = 0;
        int clicked = 0;
        connect(row.get(), &NyContactWidget::contactSimpleClicked, this, [&simple] { ++simple; });
        connect(row.get(), &NyContactWidget::contactClicked, this, [&clicked] { ++clicked; });
        QTest::mouseClick(row.get(), Qt::LeftButton);
        QCOMPARE(simple, 1);
        QCOMPARE(clicked, 0);
        QTest::mouseDClick(row.get(), Qt::LeftButton);
        QCOMPARE(clicked, 1);
    }

    // The "+" opens the contact menu titled with the nick; its "Delete
    // user" leads to the confirmation.
    void menuOpensFromThePlus()
    {
        auto row = makeRow();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row.get(), &enter);
        QVERIFY(row->moreButton);
        QTest::mouseClick(row->moreButton, Qt::LeftButton);
        QVERIFY(row->menuView);
        QCOMPARE(row->getUserMenu()->menuTitle, QStringLiteral("Bob"));
        auto* menu = qobject_cast<NyUser_menuList*>(row->getUserMenu());
        QVERIFY(menu);
        Q_EMIT menu->deleteUser();
        QVERIFY(row->page());
    }

    // The hover panel may take the row's detail card down with it, and the
    // contact may go before its row (here deleted from the row itself): the
    // row then shows no card and no menu, keeps its look, and going later
    // deletes nothing twice.
    void rowOutlivesItsContactAndDetails()
    {
        QWidget master;
        master.resize(300, 300);
        auto* panel = new NyQuickView(&master);
        NyDynamicInterface broker(panel);
        auto row = std::make_unique<NyContactWidget>(bob, nullptr, false, &broker);
        row->resize(240, 60);
        row->show();
        Q_EMIT row->photo->updateDynamicWidget(*row->photo, DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(row->getUserPopUp());
        QCOMPARE(row->getUserPopUp()->parentWidget(), static_cast<QWidget*>(panel));
        delete panel;
        QVERIFY(!row->getUserPopUp());

        row->onConfirmDeleteClicked(0);
        QCOMPARE(account->calls, QStringList { "delete bob@localhost" });
        NyTest::flushDeletes();
        QVERIFY(!row->getContact());
        const int mode = row->getEffectiveMode();
        row->updateLayout(48);
        QCOMPARE(row->getEffectiveMode(), mode);
        row->onUserStatusStringUpdate(QString());
        row->onContact_notIn_conversation();
        Q_EMIT row->photo->updateDynamicWidget(*row->photo, DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(!row->getUserPopUp());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row.get(), &enter);
        if (row->moreButton)
            QTest::mouseClick(row->moreButton, Qt::LeftButton);
        QVERIFY(!row->menuView);
        row->onDeleteClicked();
        QVERIFY(!row->page());
        row.reset();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyContactWidget)
#include "tst_NyContactWidget.moc"
