/*
 * Tests the room invitation picker, alone and inside its pop-up menu, by reporting contacts to a
 * recording account, clicking rows through the view's viewport as a user would, and checking both
 * the picker's lists and what its views show. Each test gets a fresh manager, account and room
 * from init, and cleanup deletes the room before releasing the account and manager, then flushes
 * deferred deletes. The contact controller and the master identity last for the whole run and are
 * torn down in cleanupTestCase. Sent invitations are read from the manager's recorded strings:
 * account number, room name, then the logins in brackets, in order.
 */
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatInvite_menuList.h"
#include "chatrooms/NyInviteUser_widget.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

// The menu title and every expected invite string below repeat this name, so changing it means
// changing them too.
const QString roomName = QStringLiteral("lobby@conf.example");

void click(QWidget& widget)
{
    // (3, 3) is in the widget's own coordinates, near its top-left corner, so even a small button
    // is hit.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    // A release leaves no button held, so the button state is empty; a press holds the left
    // button.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    // The global position is mapped from the widget so that both positions of the event agree.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers at once, so the caller can check the effect as soon as this returns.
    QApplication::sendEvent(widget, &event);
}

bool hasRow(NyContactView_widget* view, const NyContactUser* contact)
{
    // A hidden row still has a model item, so this says nothing about whether the row is shown.
    return view->model.findItem(contact) != nullptr;
}

// Clicks the row of the contact in the view, as the user does.
bool clickContact(NyContactView_widget* view, const NyContactUser* contact)
{
    // The row's position in contactItems is used as its model row below, so the two must be in the
    // same order.
    const QVector<NyContactItem*>& rows = view->contactItems();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->getContact() != contact)
            continue;
        const QPoint at = view->visualRect(view->model.index(i, 0)).center();
        // Item views take mouse input on their viewport, so the press and release go there, not to
        // the view.
        sendMouse(view->viewport(), QEvent::MouseButtonPress, at);
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
        return true;
    }
    // False when the contact has no row, so callers can wrap the call in QVERIFY.
    return false;
}

// The nicks of the rows of a view that are not hidden, sorted.
QStringList shownNicks(const NyContactView_widget* view)
{
    QStringList nicks;
    for (NyContactItem* row : view->contactItems()) {
        // Rows without a contact are skipped.
        if (!row->isHidden() && row->getContact())
            nicks.append(row->getContact()->getNick());
    }
    // Sorting makes the result independent of row order, so comparisons check only which nicks are
    // shown; ignoring case puts "Zed" after "bob".
    nicks.sort(Qt::CaseInsensitive);
    return nicks;
}

// Keeps the list's own order, so tests can check the order of the picker's lists.
QStringList nicksOf(const QVector<NyContactUser*>& contacts)
{
    QStringList nicks;
    for (NyContactUser* contact : contacts)
        nicks.append(contact->getNick());
    return nicks;
}

// Shows a menu in a pop-up as the participants page's button does.
class Opener : public QObject
{
    Q_OBJECT
public:
    Opener()
    {
        // A visible anchor at a fixed place gives showAt a widget to place the pop-up against.
        anchor.setGeometry(300, 500, 40, 20);
        anchor.show();
    }

    void open(NyPageList& menu)
    {
        // The pop-up is a child of the opener; the QPointer clears itself if the view is deleted.
        view = new NyContextualView(this);
        view->placement = 3;
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
    }

    // False once the view is hidden or onViewHidden has cleared the pointer.
    bool isOpen() const { return view && view->isVisible(); }

    QWidget anchor;
    QPointer<NyContextualView> view;

public Q_SLOTS:
    void onViewHidden(NyContextualView& hidden)
    {
        // Deletion is deferred, which is why the tests call flushDeletes before checking that the
        // picker is gone.
        hidden.deleteLater();
        view = nullptr;
    }
};

}

// The invitation picker of a room and its pop-up menu: the columns follow
// the clicks and the account's contacts, the search filters the left
// column, and Ok invites the chosen contacts that are online.
class tst_NyInviteUser_widget : public QObject
{
    Q_OBJECT

private:
    // The identity outlives the accounts made in init, which receive a raw pointer to it.
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    NyChat* room = nullptr;

    // A contact of the account as the library reports it.
    NyContactUser* report(const QString& nick, Status status)
    {
        // The login is the lowercased nick with "@localhost", so "Bob" gives "bob@localhost";
        // reporting a nick again passes the same login, which the tests use to change a contact's
        // status.
        const QString login = nick.toLower() + QStringLiteral("@localhost");
        account->OnContactAdd(CONTACT_ACCOUNT, login, nick, status, QString(), QString(), false);
        return account->findContact(login);
    }

    std::unique_ptr<NyInviteUser_widget> shownPicker()
    {
        // Resized and shown so that the views lay out their rows and the rows have rectangles to
        // click.
        auto picker = std::make_unique<NyInviteUser_widget>(room);
        picker->resize(420, 360);
        picker->show();
        return picker;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The contact controller is created before the first identity and account use it.
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        // 3 is the account number that opens every recorded invite string.
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 3);
        room = NyChatController::instance()->addChat(account.get(), roomName);
    }

    void cleanup()
    {
        // The room goes before the account it belongs to.
        NyChatController::instance()->deleteChat(account.get(), roomName);
        account.reset();
        manager.reset();
        // Runs deferred deletions so that no widget from this test is left for the next.
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        // Controllers are killed only after the identity that used them is released.
        NyChatController::kill();
        NyContactController::kill();
    }

    // Only contacts that are online are offered; the picker's texts.
    void onlyOnlineContactsAreOffered()
    {
        report(QStringLiteral("ann"), Online);
        report(QStringLiteral("bob"), Away);
        report(QStringLiteral("cy"), Offline);
        report(QStringLiteral("dee"), Invisible);
        report(QStringLiteral("eve"), Busy);
        auto picker = shownPicker();
        // Away and Busy count as online; Offline and Invisible are left out; the list keeps report
        // order.
        QCOMPARE(nicksOf(picker->getCandidates()), (QStringList { "ann", "bob", "eve" }));
        // The view fills after the picker is shown, so the check retries.
        QTRY_COMPARE(shownNicks(picker->getCandidateView()), (QStringList { "ann", "bob", "eve" }));
        QVERIFY(picker->getInvitees().isEmpty());
        QCOMPARE(picker->getHeading()->text->getText(), QStringLiteral("Select contacts:"));
        QCOMPARE(picker->okButton->textWidget->getText(), QStringLiteral("Ok"));
        QCOMPARE(picker->cancelButton->textWidget->getText(), QStringLiteral("Cancel"));
        QVERIFY(picker->getLeftSection()->isLocked());
        QVERIFY(picker->getRightSection()->isLocked());
        // The rows are one-line rows with small pictures and no "+" button.
        for (NyContactItem* row : picker->getCandidateView()->contactItems()) {
            QCOMPARE(row->pictureSize(), QSize(16, 16));
            QCOMPARE(row->displayMode(), 0);
            QVERIFY(row->noMoreButton);
            QVERIFY(row->noConversation);
        }
    }

    // Clicking C then A sends [C, A]; the right column lists both, and the
    // request goes out from the menu's pop-up, which closes.
    void okInvitesInClickOrder()
    {
        NyContactUser* ann = report(QStringLiteral("ann"), Online);
        report(QStringLiteral("bob"), Online);
        NyContactUser* cy = report(QStringLiteral("cy"), Online);
        NyChatInvite_menuList menu(room);
        QCOMPARE(menu.menuTitle, QStringLiteral("Invite users in lobby@conf.example"));
        Opener opener;
        opener.open(menu);
        NyInviteUser_widget* picker = menu.getPicker();
        QVERIFY(picker);
        // Inside the pop-up the picker's own close button stays hidden.
        QVERIFY(!picker->closeButton->isVisible());
        QTRY_COMPARE(picker->getCandidateView()->contactItems().size(), 3);
        QVERIFY(clickContact(picker->getCandidateView(), cy));
        // The view changes after each click, so this waits for ann's row before clicking it.
        QTRY_VERIFY(hasRow(picker->getCandidateView(), ann));
        QVERIFY(clickContact(picker->getCandidateView(), ann));
        // The invitees keep click order; the right column below is compared sorted.
        QCOMPARE(nicksOf(picker->getInvitees()), (QStringList { "cy", "ann" }));
        QCOMPARE(nicksOf(picker->getCandidates()), QStringList { "bob" });
        QTRY_COMPARE(shownNicks(picker->getInviteeView()), (QStringList { "ann", "cy" }));
        QCOMPARE(shownNicks(picker->getCandidateView()), QStringList { "bob" });
        click(*picker->okButton);
        // Logins go out in click order, cy before ann.
        QCOMPARE(manager->invites, QStringList { "3 lobby@conf.example [cy@localhost,ann@localhost]" });
        QVERIFY(!opener.isOpen());
        NyTest::flushDeletes();
        // Ok closes the pop-up, and after the deferred deletes the menu holds no picker.
        QVERIFY(!menu.getPicker());
        // The next showing starts afresh.
        opener.open(menu);
        QVERIFY(menu.getPicker());
        QVERIFY(menu.getPicker()->getInvitees().isEmpty());
        QVERIFY(menu.getPicker()->searchWidget->lineEdit->text().isEmpty());
        click(*menu.getPicker()->cancelButton);
        QVERIFY(!opener.isOpen());
        // Cancel closes without sending; only the first request is recorded.
        QCOMPARE(manager->invites.size(), 1);
    }

    // A second click takes the contact back, to the end of the candidates.
    void secondClickTakesTheContactBack()
    {
        NyContactUser* ann = report(QStringLiteral("ann"), Online);
        report(QStringLiteral("bob"), Online);
        auto picker = shownPicker();
        QTRY_VERIFY(hasRow(picker->getCandidateView(), ann));
        QVERIFY(clickContact(picker->getCandidateView(), ann));
        QTRY_VERIFY(hasRow(picker->getInviteeView(), ann));
        QVERIFY(clickContact(picker->getInviteeView(), ann));
        // A taken-back contact goes to the end of the candidates, after bob.
        QCOMPARE(nicksOf(picker->getCandidates()), (QStringList { "bob", "ann" }));
        QVERIFY(picker->getInvitees().isEmpty());
        QTRY_COMPARE(shownNicks(picker->getCandidateView()), (QStringList { "ann", "bob" }));
        QTRY_VERIFY(shownNicks(picker->getInviteeView()).isEmpty());
    }

    // A chosen contact that goes offline leaves the right column and is not
    // invited; one whose going offline has not been reported yet when Ok is
    // pressed is left out all the same.
    void offlineContactsAreNotInvited()
    {
        NyContactUser* ann = report(QStringLiteral("ann"), Online);
        NyContactUser* bob = report(QStringLiteral("bob"), Online);
        NyContactUser* cy = report(QStringLiteral("cy"), Online);
        auto picker = shownPicker();
        for (NyContactUser* contact : { ann, bob, cy }) {
            QTRY_VERIFY(hasRow(picker->getCandidateView(), contact));
            QVERIFY(clickContact(picker->getCandidateView(), contact));
        }
        // Reporting bob offline drops him from the invitees and from the known contacts.
        report(QStringLiteral("bob"), Offline);
        QCOMPARE(nicksOf(picker->getInvitees()), (QStringList { "ann", "cy" }));
        QVERIFY(!picker->getKnown().contains(bob));
        QTRY_COMPARE(shownNicks(picker->getInviteeView()), (QStringList { "ann", "cy" }));
        // The status is changed without a report, so the picker gets no notice; Ok must still
        // leave cy out.
        cy->setStatus(Offline);
        click(*picker->okButton);
        QCOMPARE(manager->invites, QStringList { "3 lobby@conf.example [ann@localhost]" });
    }

    // Contacts coming online enter the left column with the flash of a new
    // row, whatever the search says; removed contacts leave it.
    void accountChangesReachTheColumns()
    {
        NyContactUser* ann = report(QStringLiteral("ann"), Online);
        NyContactUser* bob = report(QStringLiteral("bob"), Online);
        auto picker = shownPicker();
        QTRY_VERIFY(hasRow(picker->getCandidateView(), ann));
        QVERIFY(clickContact(picker->getCandidateView(), ann));
        // "zz" matches no nick or login, so the left column shows nothing.
        QTest::keyClicks(picker->searchWidget->lineEdit, QStringLiteral("zz"));
        QVERIFY(shownNicks(picker->getCandidateView()).isEmpty());
        NyContactUser* cy = report(QStringLiteral("cy"), Online);
        QCOMPARE(nicksOf(picker->getCandidates()), (QStringList { "bob", "cy" }));
        QTRY_VERIFY(hasRow(picker->getCandidateView(), cy));
        // A contact coming online is shown even though "zz" matches it not.
        QVERIFY(!picker->getCandidateView()->model.findItem(cy)->isHidden());
        QVERIFY(picker->getCandidateView()->model.findItem(cy)->isFlashing());
        report(QStringLiteral("dee"), Offline);
        NyContactUser* dee = account->findContact(QStringLiteral("dee@localhost"));
        // A contact reported offline is not known to the picker.
        QVERIFY(!picker->getKnown().contains(dee));
        report(QStringLiteral("dee"), Online);
        // Reporting the same contact online again makes it a candidate.
        QVERIFY(picker->getCandidates().contains(dee));

        // Deleting bob removes him from the candidates; the invitees are unchanged.
        account->DeleteContactUser(*bob);
        QCOMPARE(nicksOf(picker->getCandidates()), (QStringList { "cy", "dee" }));
        QCOMPARE(nicksOf(picker->getInvitees()), QStringList { "ann" });
        QTRY_COMPARE(shownNicks(picker->getInviteeView()), QStringList { "ann" });
    }

    void searchFiltersTheCandidates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("capitals in a nick") << "BO" << QStringList { "bob" };
        // "mail.example" is only in Zed's login, not in his nick.
        QTest::newRow("in the login only") << "mail.example" << QStringList { "Zed" };
        QTest::newRow("no match") << "qq" << QStringList();
        // An empty search shows every candidate; robert is not among them, being in the right
        // column.
        QTest::newRow("empty") << "" << QStringList { "ann", "bob", "Zed" };
    }

    // The nick or the login holds the text, whatever its case; the right
    // column is never filtered.
    void searchFiltersTheCandidates()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        report(QStringLiteral("ann"), Online);
        report(QStringLiteral("bob"), Online);
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("zed@mail.example"), QStringLiteral("Zed"), Online,
                              QString(), QString(), false);
        NyContactUser* robert = report(QStringLiteral("robert"), Online);
        auto picker = shownPicker();
        QTRY_VERIFY(hasRow(picker->getCandidateView(), robert));
        QVERIFY(clickContact(picker->getCandidateView(), robert));
        // Three rows remain on the left once robert has moved right.
        QTRY_COMPARE(picker->getCandidateView()->contactItems().size(), 3);
        // Typing "x" first makes setText a change even when the row's text is empty.
        QTest::keyClicks(picker->searchWidget->lineEdit, QStringLiteral("x"));
        picker->searchWidget->lineEdit->setText(text);
        QCOMPARE(shownNicks(picker->getCandidateView()), shown);
        QTRY_COMPARE(shownNicks(picker->getInviteeView()), QStringList { "robert" });
    }

    // With nobody online: two empty columns, and Ok still sends an empty
    // request and closes the pop-up.
    void nobodyOnline()
    {
        report(QStringLiteral("ann"), Offline);
        NyChatInvite_menuList menu(room);
        Opener opener;
        opener.open(menu);
        NyInviteUser_widget* picker = menu.getPicker();
        QVERIFY(picker->getCandidates().isEmpty());
        QVERIFY(picker->getCandidateView()->contactItems().isEmpty());
        QVERIFY(picker->getInviteeView()->contactItems().isEmpty());
        click(*picker->okButton);
        // With no invitees, the brackets are empty.
        QCOMPARE(manager->invites, QStringList { "3 lobby@conf.example []" });
        QVERIFY(!opener.isOpen());
    }
};

NY_TEST_MAIN(tst_NyInviteUser_widget)
#include "tst_NyInviteUser_widget.moc"
