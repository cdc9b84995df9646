/*
 * Tests for NyUserTitle, the bar that shows a contact's nick and status dot, plus a chat icon for
 * room members. Each test makes contacts on a RecordingAccount, gives one to a bar with setUser,
 * then changes contacts and checks the bar's child widgets or its rendered pixels. Cleanup
 * requires the contact registry to be empty once deferred deletes have run.
 */
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/flow/NyUserTitle.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QImage>
#include <QTest>

using namespace NyContactListTest;

namespace {

NyContactUser* roomMember(NyServiceInterpreter* account, const QString& nick)
{
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    member->setLogin(QStringLiteral("room@conference.localhost/") + nick);
    member->setNick(nick);
    return member;
}

// True only when the icon holds a pixmap whose image matches the style's full-size status icon for
// that status; a missing pixmap gives false.
bool showsDot(const NyPictureWidget* icon, Status status)
{
    const QPixmap* shown = const_cast<NyPictureWidget*>(icon)->item.pixmap();
    return shown && shown->toImage() == NyStyle::instance()->getStatusIcon(status).toImage();
}

}

class tst_NyUserTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    // Deferred deletes run first so that contacts deleted during a test have left the registry;
    // any contact a test leaves registered fails the count check.
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // Before a contact is set the bar draws nothing and shows no icon.
    void emptyUntilAContactIsSet()
    {
        RecordingAccount account;
        NyContactUser* bob = listedContact(&account, QStringLiteral("Bob"), Online);
        NyUserTitle bar;
        bar.resize(120, 24);
        QVERIFY(!bar.getUser());
        QVERIFY(bar.getChatIcon()->isHidden());
        QVERIFY(bar.getStatusIcon()->isHidden());
        QVERIFY(bar.getNickText()->getText().isEmpty());
        // Rendering onto a fully transparent image means any painted background would raise the
        // alpha, so alpha 0 at the sampled pixel shows the empty bar draws nothing there.
        QImage before(bar.size(), QImage::Format_ARGB32);
        before.fill(Qt::transparent);
        bar.render(&before, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(before.pixelColor(bar.width() / 2, 2).alpha(), 0);

        bar.setUser(bob);
        QCOMPARE(bar.getUser(), bob);
        QCOMPARE(bar.getNickText()->getText(), QStringLiteral("Bob"));
        QVERIFY(!bar.getStatusIcon()->isHidden());
        QVERIFY(showsDot(bar.getStatusIcon(), Online));
        // The dark pill, drawn over the whole bar.
        bar.resize(bar.sizeHint());
        QImage after(bar.size(), QImage::Format_ARGB32);
        after.fill(Qt::transparent);
        bar.render(&after, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor pill = after.pixelColor(bar.width() / 2, 1);
        // The pill is a near-black fill at alpha 150 out of 255.
        QCOMPARE(pill.alpha(), 150);
        QVERIFY(pill.red() < 10 && pill.green() < 10 && pill.blue() < 10);
        // Its width is what the icons and the nick need.
        QVERIFY(bar.sizeHint().width() >= bar.getNickText()->sizeHint().width() + 16 + 5);
    }

    void chatIcon_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("contact of the list") << int(CONTACT_ACCOUNT) << false;
        QTest::newRow("room member") << int(CONTACT_CHAT) << true;
    }

    // A room member shows the chat icon at the left of the nick.
    void chatIcon()
    {
        QFETCH(int, type);
        QFETCH(bool, shown);
        RecordingAccount account;
        // Only the CONTACT_CHAT row uses roomMember; the other row uses an ordinary listed
        // contact.
        NyContactUser* contact = type == CONTACT_CHAT ? roomMember(&account, QStringLiteral("Kim"))
                                                      : listedContact(&account, QStringLiteral("Kim"), Away);
        NyUserTitle bar;
        bar.setUser(contact);
        bar.resize(bar.sizeHint());
        bar.show();
        QCOMPARE(!bar.getChatIcon()->isHidden(), shown);
        if (shown)
            QVERIFY(bar.getChatIcon()->x() < bar.getNickText()->x());
        // In both rows the status dot sits to the right of the nick.
        QVERIFY(bar.getNickText()->x() < bar.getStatusIcon()->x());
    }

    // Nick and status changes show at once, also after the same contact
    // was set twice.
    void followsTheContact()
    {
        RecordingAccount account;
        NyContactUser* bob = listedContact(&account, QStringLiteral("Bob"), Online);
        NyUserTitle bar;
        bar.setUser(bob);
        // Setting the same contact a second time must leave the bar still following its changes.
        bar.setUser(bob);
        bob->setNick(QStringLiteral("Bobby"));
        QCOMPARE(bar.getNickText()->getText(), QStringLiteral("Bobby"));
        bob->setStatus(Busy);
        QVERIFY(showsDot(bar.getStatusIcon(), Busy));
    }

    // Once the bar shows B, A's changes no longer reach it, whether A is
    // still listed or has left the registry; a deleted A is not touched.
    void movesOnFromAContact()
    {
        RecordingAccount account;
        NyContactUser* a = listedContact(&account, QStringLiteral("Ann"), Online);
        NyContactUser* b = listedContact(&account, QStringLiteral("Ben"), Online);
        NyContactUser* c = listedContact(&account, QStringLiteral("Cy"), Online);
        NyUserTitle bar;
        bar.setUser(a);
        bar.setUser(b);
        a->setNick(QStringLiteral("Anna"));
        a->setStatus(Away);
        QCOMPARE(bar.getNickText()->getText(), QStringLiteral("Ben"));
        QVERIFY(showsDot(bar.getStatusIcon(), Online));

        // Ben leaves the registry while the bar shows him; moving to Cy must still cut Ben's later
        // changes off from the bar.
        b->unregister();
        bar.setUser(c);
        b->setNick(QStringLiteral("Benny"));
        QCOMPARE(bar.getNickText()->getText(), QStringLiteral("Cy"));

        // Deleting Cy through the account and then flushing deletes makes the bar drop its
        // pointer.
        account.DeleteContactUser(*c);
        NyTest::flushDeletes();
        QVERIFY(!bar.getUser());
        // Ann's earlier changes reached Ann herself and were only kept from the bar, so showing
        // her again picks up "Anna" and Away.
        bar.setUser(a);
        QCOMPARE(bar.getNickText()->getText(), QStringLiteral("Anna"));
        QVERIFY(showsDot(bar.getStatusIcon(), Away));
    }
};

NY_TEST_MAIN(tst_NyUserTitle)
#include "tst_NyUserTitle.moc"
