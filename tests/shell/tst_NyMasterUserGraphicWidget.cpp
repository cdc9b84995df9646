/*
 * Tests the identity card widget on its own, with identities built on the stack and no running
 * program. It checks which menu the status line opens and where that popup sits, that a
 * non-interactive card opens no menu, and that an open status menu stays bound to the identity it
 * was opened for. It also checks that deleting the card removes its popup without applying any
 * edits, the order of the pointer signals, and that the status text follows the accounts'
 * connection.
 */
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhoto_menuList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyStatus_menuList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QLineEdit>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using NyTest::flushDeletes;

namespace {

// Presses and releases at a fixed point near the top-left corner, which falls inside even a small
// widget.
void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The identity card: its menus on the status line and the photo, and the
// signals the main window follows.
class tst_NyMasterUserGraphicWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style is set up before any widget is built; registering the metatype lets signals
        // carrying dynamicInterfaceOption be spied on and queued.
        NyStyle::instance()->init();
        qRegisterMetaType<dynamicInterfaceOption>("dynamicInterfaceOption");
    }
    // Runs deferred deletions after each test, so that popups from one test are gone before the
    // next one starts.
    void cleanup() { flushDeletes(); }

    void theStatusLineOpensTheStatusMenuBelowIt()
    {
        NyMasterUser identity(nullptr);
        identity.setNick(QStringLiteral("Alice"));
        NyMasterUserGraphicWidget card(&identity);
        card.setInteractive(true);
        card.setGeometry(50, 50, 300, 80);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.statusMenu->identity, &identity);
        QCOMPARE(card.photoMenu->identity, &identity);

        // Enters the label before clicking it, as a real pointer would.
        NyTest::enter(*card.titleLabel);
        click(*card.titleLabel);
        QPointer<NyContextualView> view = card.titleLabel->popupView.data();
        QVERIFY(view);
        QCOMPARE(view->currentPage.data(), static_cast<NyPageList*>(card.statusMenu));
        QVERIFY(card.statusMenu->shown);
        const QPoint line = card.titleLabel->mapToGlobal(QPoint(0, 0));
        // The popup's top edge meets the label's bottom edge, and their right edges line up.
        QCOMPARE(view->y(), line.y() + card.titleLabel->height());
        QCOMPARE(view->x() + view->width(), line.x() + card.titleLabel->width());

        // Saves a picture of the open menu to the test output folder for inspection.
        view->grab().save(QDir(NyTest::outputFolder()).filePath(QStringLiteral("status-menu.png")));
        view->hideView();
        flushDeletes();
        // hideView deletes the popup later; once flushDeletes has run, the guarded pointer is null
        // and the menu no longer counts as shown.
        QVERIFY(!view);
        QVERIFY(!card.statusMenu->shown);
    }

    void aPlainCardOpensNoMenu()
    {
        NyMasterUser identity(nullptr);
        NyMasterUserGraphicWidget card(&identity);
        card.setInteractive(false);
        card.resize(300, 80);
        card.show();
        QSignalSpy back(&card, &NyBaseContactWidget::backClick);
        NyTest::enter(*card.titleLabel);
        click(*card.titleLabel);
        NyTest::enter(*card.photo);
        click(*card.photo);
        QVERIFY(!card.titleLabel->popupView);
        QVERIFY(!card.photo->view);
        // On a non-interactive card, both clicks fall through as backClick, one for the label and
        // one for the photo.
        QCOMPARE(back.count(), 2);
    }

    void anOpenMenuKeepsItsIdentityWhenTheCardSwitches()
    {
        NyMasterUser first(nullptr);
        first.setNick(QStringLiteral("First"));
        NyMasterUser second(nullptr);
        second.setNick(QStringLiteral("Second"));
        NyMasterUserGraphicWidget card(&first);
        card.setInteractive(true);
        card.resize(300, 80);
        card.show();
        NyTest::enter(*card.titleLabel);
        click(*card.titleLabel);
        QVERIFY(card.statusMenu->shown);

        // Switching the card rebinds the photo menu at once but leaves the open status menu on the
        // first identity.
        card.setMasterUser(&second);
        QCOMPARE(card.getMasterUser(), &second);
        QCOMPARE(card.getUser(), static_cast<NyUser*>(&second));
        QCOMPARE(card.statusMenu->identity, &first);
        QCOMPARE(card.photoMenu->identity, &second);

        // What the open menu applies goes to the identity it was opened for.
        card.statusMenu->messageEditor->setText(QStringLiteral("away for lunch"));
        // Hiding the popup applies the typed message to the identity the menu belongs to, not to
        // the card's current one.
        card.titleLabel->popupView->hideView();
        QCOMPARE(first.getStatusString(true), QStringLiteral("away for lunch"));
        QVERIFY(second.getStatusString(true).isEmpty());

        // Once the menu is closed, setting the identity again rebinds the status menu as well.
        card.setMasterUser(&second);
        QCOMPARE(card.statusMenu->identity, &second);
    }

    void aCardGoneWithItsMenuOpenTakesThePopupAlong()
    {
        NyMasterUser identity(nullptr);
        identity.setStatusString(QStringLiteral("before"));
        auto* card = new NyMasterUserGraphicWidget(&identity);
        card->setInteractive(true);
        card->resize(300, 80);
        card->show();
        NyTest::enter(*card->titleLabel);
        click(*card->titleLabel);
        QPointer<NyContextualView> view = card->titleLabel->popupView.data();
        QVERIFY(view);
        card->statusMenu->messageEditor->setText(QStringLiteral("typed, never applied"));
        // Deletes the card while its menu is open; the popup must be deleted with it.
        delete card;
        flushDeletes();
        QVERIFY(!view);
        // Nothing is applied by a menu that goes with its card.
        QCOMPARE(identity.getStatusString(true), QStringLiteral("before"));
    }

    void pointerSignalsCarryTheCard()
    {
        NyMasterUser identity(nullptr);
        NyMasterUserGraphicWidget card(&identity);
        card.resize(300, 80);
        card.show();
        QStringList order;
        connect(&card, &NyBaseContactWidget::backClick, this, [&] { order << "back"; });
        connect(&card, &NyMasterUserGraphicWidget::masterUserClick, this,
                [&](NyMasterUserGraphicWidget& c) { order << (&c == &card ? "click" : "other"); });
        connect(&card, &NyMasterUserGraphicWidget::masterUserEntered, this,
                [&](NyMasterUserGraphicWidget& c) { order << (&c == &card ? "entered" : "other"); });
        connect(&card, &NyMasterUserGraphicWidget::masterUserLeft, this,
                [&](NyMasterUserGraphicWidget& c) { order << (&c == &card ? "left" : "other"); });
        connect(&card, &NyMasterUserGraphicWidget::updateDynamicWidget, this,
                [&](QObject& source, dynamicInterfaceOption option) {
                    order << (&source == &card ? QStringLiteral("panel %1").arg(int(option)) : "other");
                });
        // Entering gives "entered" and then the panel signal with 0; the click gives backClick
        // before masterUserClick; leaving gives "left" and then the panel signal with 1.
        NyTest::enter(card);
        click(card);
        NyTest::leave(card);
        QCOMPARE(order, QStringList({ "entered", "panel 0", "back", "click", "left", "panel 1" }));
    }

    void theIdentityCardFollowsItsAccountsStatus()
    {
        NyMasterUser identity(nullptr);
        NyTestAccount account;
        identity.accounts = { &account };
        identity.setStatus(Busy);
        NyMasterUserGraphicWidget card(&identity);
        card.resize(300, 80);
        card.show();
        // Busy was set while the only account was not connected, so the card shows Offline.
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Offline"));
        account.setStatus(SERVICE_CONNECTED);
        identity.setStatus(Away);
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Away"));
        // Empties the list before the stack account is destroyed, which happens before the
        // identity, so the identity is left holding no pointer to it.
        identity.accounts.clear();
    }
};

NY_TEST_MAIN(tst_NyMasterUserGraphicWidget)
#include "tst_NyMasterUserGraphicWidget.moc"
