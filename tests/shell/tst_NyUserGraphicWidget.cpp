/*
 * Checks the user card and its identity variant by driving real widgets. Each test builds a user
 * with makeUser, wraps it in a shown card and calls settle before reading the card's child widgets
 * directly: photo, status ball, title and subtitle labels, close button. Data rows pin the layout
 * numbers at two heights, the status-line text, the ball colour and the per-step interaction
 * state. Other tests cover rebinding to another user, the hover-only close button and where clicks
 * are routed. Every user is declared before its card, so the card is destroyed first.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "model/NyUser.h"
#include "NyTestAccount.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyUserGraphicWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QBoxLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>

#include <memory>

using NyTest::flushDeletes;

namespace {

// Counts its paints, so a test can tell whether a change reached it.
class CountingCard : public NyUserGraphicWidget
{
public:
    using NyUserGraphicWidget::NyUserGraphicWidget;
    // Public so a test can zero it after setup and then read how many paints a later change
    // caused.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Counted before delegating, so the card still draws normally while the test learns
        // whether a repaint was scheduled.
        ++paints;
        NyUserGraphicWidget::paintEvent(event);
    }
};

// The caller keeps ownership; cards are given the raw pointer, so the unique_ptr must outlive any
// card built on it.
std::unique_ptr<NyUser> makeUser(const QString& nick, const QString& login, Status status)
{
    auto user = std::make_unique<NyUser>();
    user->setNick(nick);
    user->setLogin(login);
    user->setStatus(status);
    return user;
}

void settle()
{
    // Posted events such as layout requests and updates run first; flushDeletes then runs, and
    // tests expect widgets the card let go of to be destroyed after it.
    QCoreApplication::processEvents();
    flushDeletes();
}

int topSpacing(NyBaseContactWidget& card)
{
    // Item 0 of the card's box layout is expected to be the top spacer; -1 makes the comparison
    // fail instead of reading a non-spacer item.
    QSpacerItem* spacer = card.boxLayout()->itemAt(0)->spacerItem();
    return spacer ? spacer->sizeHint().height() : -1;
}

// The colour at the middle of the status ball, as the card shows it.
QColor ballColour(NyBaseContactWidget& card)
{
    // The ball is rendered to an image and sampled at its centre, away from the drawn edge. For a
    // 16 px ball that is pixel (8, 8).
    const QImage image = card.statusBall->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

void press(QWidget& widget)
{
    // Press and release use the same point near the top-left corner, so the pair lands inside even
    // a small child widget and counts as one click.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

void release(QWidget& widget)
{
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The user card: sizes from the height, the lines it shows for a user, its
// looks under the pointer, and how it follows (and stops following) a user.
class tst_NyUserGraphicWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style singleton is initialised before any card is built, because cards take their sizes
    // and colours from it.
    void initTestCase() { NyStyle::instance()->init(); }
    // Widgets deleted late in one test are flushed here so they cannot reach the next one.
    void cleanup() { flushDeletes(); }

    // Height 55 gives a 41 px photo at (5, 5) with a 15 px ball; height 80 gives 59 px at (8, 8)
    // with 16 px. Only a contact card at 80 shows the second line.
    void sizesFollowTheHeight_data()
    {
        QTest::addColumn<bool>("identity");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("photoSide");
        QTest::addColumn<QPoint>("photoAt");
        QTest::addColumn<int>("ballSide");
        QTest::addColumn<bool>("secondLine");
        QTest::newRow("contact 55") << false << 55 << 41 << QPoint(5, 5) << 15 << false;
        QTest::newRow("contact 80") << false << 80 << 59 << QPoint(8, 8) << 16 << true;
        QTest::newRow("identity 55") << true << 55 << 41 << QPoint(5, 5) << 15 << false;
        QTest::newRow("identity 80") << true << 80 << 59 << QPoint(8, 8) << 16 << false;
    }

    void sizesFollowTheHeight()
    {
        QFETCH(bool, identity);
        QFETCH(int, height);
        QFETCH(int, photoSide);
        QFETCH(QPoint, photoAt);
        QFETCH(int, ballSide);
        QFETCH(bool, secondLine);
        // Both a master user and a contact are built for every row, so either kind of card can be
        // made from the same setup.
        NyMasterUser masterUser(nullptr);
        masterUser.setNick(QStringLiteral("Me"));
        masterUser.setLogin(QStringLiteral("me@localhost"));
        auto contact = makeUser(QStringLiteral("Bob"), QStringLiteral("bob@localhost"), Online);
        // Held through the base type so both kinds of card go through identical checks.
        std::unique_ptr<NyUserGraphicWidget> card;
        if (identity)
            card = std::make_unique<NyMasterUserGraphicWidget>(&masterUser);
        else
            card = std::make_unique<NyUserGraphicWidget>(contact.get());
        card->resize(300, height);
        card->show();
        // Waiting for exposure lets the layout run at the real size before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        settle();

        QCOMPARE(card->height(), height);
        QCOMPARE(card->photo->size(), QSize(photoSide, photoSide));
        QCOMPARE(card->photo->pos(), photoAt);
        QCOMPARE(card->statusBall->size(), QSize(ballSide, ballSide));
        // The top spacing is 26 in all four rows, so it does not scale with the height.
        QCOMPARE(topSpacing(*card), 26);
        QCOMPARE(card->titleLabel->text->getSize(), 8);
        QCOMPARE(card->titleLabel->boxLayout()->contentsMargins(), QMargins(2, 2, 2, 2));
        QCOMPARE(card->subtitleLabel->boxLayout()->contentsMargins(), QMargins(2, 2, 2, 2));
        QVERIFY(card->titleLabel->isVisible());
        QCOMPARE(card->subtitleLabel->isVisible(), secondLine);
        if (secondLine)
            QCOMPARE(card->subtitleLabel->text->getText(), QStringLiteral("bob@localhost"));
        // The lines start right of the photo.
        QVERIFY(card->titleLabel->geometry().left() >= photoAt.x() + photoSide - 13);
        // bottom() is the last pixel row, 8 + 59 - 1 = 66 at height 80, so the photo sits fully
        // inside the card.
        QVERIFY(card->photo->geometry().bottom() < height);
    }

    // A non-empty message takes the place of the status name, and NoStatus hides the line
    // altogether.
    void theStatusLineShowsTheStatusOrTheMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a message") << int(Busy) << QStringLiteral("in a meeting") << QStringLiteral("in a meeting");
        QTest::newRow("no message") << int(Away) << QString() << QStringLiteral("Away");
        QTest::newRow("no status") << int(NoStatus) << QString() << QString();
    }

    void theStatusLineShowsTheStatusOrTheMessage()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        auto user = makeUser(QStringLiteral("Bob"), QStringLiteral("bob@localhost"), Status(status));
        user->setStatusString(message);
        NyUserGraphicWidget card(user.get());
        card.resize(300, 80);
        card.show();
        settle();
        // The line is hidden for NoStatus, so its text is read only when it shows.
        QCOMPARE(card.titleLabel->isVisible(), status != NoStatus);
        if (status != NoStatus)
            QCOMPARE(card.titleLabel->text->getText(), shown);

        // Another status shows the line again.
        user->setStatus(Online);
        QVERIFY(card.titleLabel->isVisible());
        // The message set earlier is still on the user, so it wins over the new status name when
        // non-empty.
        QCOMPARE(card.titleLabel->text->getText(), message.isEmpty() ? QStringLiteral("Online") : message);
        user->setStatus(NoStatus);
        QVERIFY(!card.titleLabel->isVisible());
    }

    void anIdentityWithoutAConnectedAccountShowsOffline()
    {
        // Unlike a contact card, an identity with NoStatus and no accounts still shows the line,
        // reading "Offline".
        NyMasterUser identity(nullptr);
        identity.setNick(QStringLiteral("Who ?"));
        identity.setStatus(NoStatus);
        NyMasterUserGraphicWidget card(&identity);
        card.resize(300, 55);
        card.show();
        settle();
        QVERIFY(card.titleLabel->isVisible());
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Offline"));

        // With a connected account its own status shows.
        NyTestAccount account;
        // The account is marked connected before it is appended, and the check follows setStatus.
        account.setStatus(SERVICE_CONNECTED);
        identity.accounts.append(&account);
        identity.setStatus(Busy);
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Busy"));
        // The list is emptied because the account is destroyed before the identity, which would
        // otherwise keep its address.
        identity.accounts.clear();
    }

    void theBallTakesTheNewColourAtTheSameSize()
    {
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.resize(300, 80);
        card.show();
        settle();
        const QColor online = ballColour(card);
        // Colours are judged by which channel leads by more than 50, not by exact RGB, so a shade
        // change in the style still passes.
        QVERIFY2(online.green() > online.red() + 50, qPrintable(online.name()));
        user->setStatus(Busy);
        // The ball keeps its 16 px width after the new colour at height 80.
        QCOMPARE(card.statusBall->width(), 16);
        const QColor busy = ballColour(card);
        QVERIFY2(busy.red() > busy.green() + 50, qPrintable(busy.name()));
    }

    void anEmptyLoginShowsNoSecondLine()
    {
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.resize(300, 80);
        card.show();
        settle();
        // An empty login hides the second line even at height 80, where a contact's login would
        // otherwise show.
        QVERIFY(!card.subtitleLabel->isVisible());
    }

    void afterRebindingTheOldUserNoLongerReachesTheCard()
    {
        auto first = makeUser(QStringLiteral("Bob"), QStringLiteral("bob@localhost"), Online);
        auto second = makeUser(QStringLiteral("Carol"), QStringLiteral("carol@localhost"), Away);
        // The counting subclass is used so repaints caused by the old user can be detected.
        CountingCard card(first.get());
        card.resize(300, 80);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Rebinding happens after exposure, so the card has already shown the first user.
        card.setUser(second.get());
        settle();
        QCOMPARE(card.subtitleLabel->text->getText(), QStringLiteral("carol@localhost"));
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Away"));

        // Reset after settling, so only paints caused by the following changes are counted.
        card.paints = 0;
        first->setNick(QStringLiteral("Robert"));
        first->setStatus(Busy);
        first->setStatusString(QStringLiteral("elsewhere"));
        settle();
        // No paint and an unchanged line show that every change to the old user (nick, status and
        // message) was ignored.
        QCOMPARE(card.paints, 0);
        QCOMPARE(card.titleLabel->text->getText(), QStringLiteral("Away"));

        second->setNick(QStringLiteral("Caroline"));
        settle();
        // A change to the new user does repaint, so the zero above is not just a card that never
        // paints.
        QVERIFY(card.paints > 0);
    }

    void theCloseButtonShowsOnHoverWhenEnabled()
    {
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.resize(300, 80);
        card.show();
        settle();
        // The close button is disabled by default, so hovering creates none.
        NyTest::enter(card);
        QVERIFY(!card.closeButton);
        NyTest::leave(card);

        card.setCloseButtonDisabled(false);
        NyTest::enter(card);
        QVERIFY(card.closeButton);
        QCOMPARE(card.closeButton->textWidget->getText(), QStringLiteral("x"));
        // On a 300 px card the top-right corner sits at (294, 5).
        QCOMPARE(card.closeButton->geometry().topRight(), QPoint(card.width() - 6, 5));
        QSignalSpy closed(&card, &NyBaseContactWidget::closeClick);
        press(*card.closeButton);
        release(*card.closeButton);
        QCOMPARE(closed.count(), 1);

        // A guarded pointer is kept because leaving clears the member at once but destroys the
        // button only when deletions are flushed.
        QPointer<NyButtonWidget> button = card.closeButton;
        NyTest::leave(card);
        QVERIFY(!card.closeButton);
        flushDeletes();
        QVERIFY(!button);
    }

    void theLooksFollowThePointerOnAnInteractiveCardOnly_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QList<int>>("states");
        // After enter, press, release, leave.
        QTest::newRow("interactive") << true << QList<int> { 2, 1, 2, 0 };
        QTest::newRow("not interactive") << false << QList<int> { 0, 0, 0, 0 };
    }

    void theLooksFollowThePointerOnAnInteractiveCardOnly()
    {
        QFETCH(bool, interactive);
        QFETCH(QList<int>, states);
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.setInteractive(interactive);
        card.resize(300, 80);
        card.show();
        settle();
        QSignalSpy back(&card, &NyBaseContactWidget::backClick);
        QList<int> seen;
        NyTest::enter(card);
        seen << card.state;
        press(card);
        seen << card.state;
        release(card);
        seen << card.state;
        NyTest::leave(card);
        seen << card.state;
        QCOMPARE(seen, states);
        // backClick fires once in both rows, so a release on the card itself is reported whether
        // or not it is interactive.
        QCOMPARE(back.count(), 1);
    }

    void aClickOnTheLinesOfAPlainCardReachesTheCard_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("interactive: the status line takes it") << true;
        QTest::newRow("not interactive: it falls through") << false;
    }

    void aClickOnTheLinesOfAPlainCardReachesTheCard()
    {
        QFETCH(bool, interactive);
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.setInteractive(interactive);
        card.resize(300, 80);
        card.show();
        settle();
        QSignalSpy back(&card, &NyBaseContactWidget::backClick);
        // The title label and the photo each get one press and release.
        for (QWidget* line : { static_cast<QWidget*>(card.titleLabel), static_cast<QWidget*>(card.photo) }) {
            press(*line);
            release(*line);
        }
        // With interactive on, neither click reaches the card; with it off, both fall through,
        // giving 2.
        QCOMPARE(back.count(), interactive ? 0 : 2);
    }

    void aDoubleClickIsReported()
    {
        auto user = makeUser(QStringLiteral("Bob"), QString(), Online);
        NyUserGraphicWidget card(user.get());
        card.resize(300, 80);
        card.show();
        QSignalSpy doubled(&card, &NyUserGraphicWidget::doubleClick);
        // The point (100, 40) lies in the middle of the 300x80 card; the spy counts the emission
        // after the call returns.
        QTest::mouseDClick(&card, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        QCOMPARE(doubled.count(), 1);
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
NY_TEST_MAIN(tst_NyUserGraphicWidget)
#include "tst_NyUserGraphicWidget.moc"
