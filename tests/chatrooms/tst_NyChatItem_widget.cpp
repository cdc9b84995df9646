/*
 * Tests the side-list entry of an open room. initTestCase prepares the model fixture, the contact
 * controller and an identity with the nick "me" and its own picture. init adds a room for a fresh
 * account and shows a 260 by 60 entry for it with the pointer outside. Messages are fed through
 * the room's addMessage, and the entry's bubble, sender picture and title are then read back to
 * see how the entry reacts. cleanup destroys the entry before the room is deleted and the account
 * and manager are released, then runs deferred deletes so nothing carries into the next test.
 */
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyChatItem_widget.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

// The part before "@" is what the entry's title shows.
const QString roomName = QStringLiteral("lobby@conf.example");

void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The entry of an open room in the conversation window's side list: its
// title, the preview of new messages while it is not selected, and the
// "+" and "x" buttons while the pointer is over it.
class tst_NyChatItem_widget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    NyChat* room = nullptr;
    // Created in init and reset first in cleanup, so it never outlives the room it shows.
    std::unique_ptr<NyChatItem_widget> entry;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("me"));
        // The picture that senders expects for the user's own messages.
        identity->setPicture(NyModelFixture::ownPicture(QStringLiteral("me")));
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 5);
        room = NyChatController::instance()->addChat(account.get(), roomName);
        entry = std::make_unique<NyChatItem_widget>(room);
        entry->resize(260, 60);
        entry->show();
        // Starts the entry with the pointer outside, so no hover buttons exist when a test begins.
        NyTest::leave(*entry);
    }

    void cleanup()
    {
        entry.reset();
        NyChatController::instance()->deleteChat(account.get(), roomName);
        account.reset();
        manager.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        NyChatController::kill();
        NyContactController::kill();
    }

    void title_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("title");
        QTest::newRow("login with a domain") << "me5@example.org" << "lobby - me5";
        QTest::newRow("login without an at-sign") << "plainlogin" << "lobby - plainlogin";
    }

    void title()
    {
        QFETCH(QString, login);
        QFETCH(QString, title);
        account->setLogin(login);
        NyChatItem_widget shown(room);
        QCOMPARE(shown.getTitle()->getText(), title);
        QCOMPARE(shown.getIcon()->path, account->getIcon());
        // A fresh entry without messages shows neither the bubble nor a sender picture.
        QVERIFY(!shown.getBubble()->isVisibleTo(&shown));
        QVERIFY(!shown.getSenderPicture()->isVisibleTo(&shown));
    }

    // A member's message while the entry is not selected: one line, with
    // the sender's picture at 34 by 34; selecting the entry hides it and
    // makes the title bold.
    void previewUntilSelected()
    {
        NyContactUser* ann = room->AddUser(QStringLiteral("ann"), QString());
        ann->setPicture(NyModelFixture::ownPicture(QStringLiteral("ann")));
        // Mixes <br/>, <BR> and a newline. The preview turns all three into spaces: "first line
        // second third fourth".
        room->addMessage(QStringLiteral("ann"), QStringLiteral("first line<br/>second<BR>third\nfourth"),
                         CONV_MESSAGE_RECEIVED);
        QVERIFY(entry->getBubble()->isVisibleTo(entry.get()));
        QVERIFY(entry->getSenderPicture()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getSenderPicture()->path, ann->getPicture());
        QCOMPARE(entry->getSenderPicture()->size(), QSize(34, 34));
        const QString shown = entry->getBubble()->fullText().html();
        QVERIFY2(shown.contains(QStringLiteral("first line second third fourth")), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("<br"), Qt::CaseInsensitive));
        // Hovered, then given 1.5 s of real time to finish the typing before the screenshot. It is
        // left again so the hover buttons go away.
        NyTest::enter(*entry);
        // The preview types itself in.
        QTest::qWait(1500);
        entry->grab().save(NyTest::outputFolder() + QStringLiteral("/chat-entry-preview.png"));
        NyTest::leave(*entry);

        entry->setSelected(true);
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        QVERIFY(!entry->getSenderPicture()->isVisibleTo(entry.get()));
        QVERIFY(entry->getTitle()->getFont().bold());
        // While selected, nothing changes.
        room->addMessage(QStringLiteral("ann"), QStringLiteral("later"), CONV_MESSAGE_RECEIVED);
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        entry->setSelected(false);
        QVERIFY(!entry->getTitle()->getFont().bold());
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
    }

    // The user's own messages are previewed with the identity's picture; a
    // nick that is no member brings no preview.
    void senders()
    {
        // "stranger" was never added as a member, so the bubble stays hidden.
        room->addMessage(QStringLiteral("stranger"), QStringLiteral("who am I"), CONV_MESSAGE_RECEIVED);
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        // "me" is the identity's nick from initTestCase, so the preview uses the identity's
        // picture.
        room->addMessage(QStringLiteral("me"), QStringLiteral("mine"), CONV_MESSAGE_SENT);
        QVERIFY(entry->getBubble()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getSenderPicture()->path, identity->getPicture());
        QVERIFY(entry->getBubble()->fullText().html().contains(QStringLiteral("mine")));
    }

    // Another person's markup is reduced before the preview shows it.
    void previewIsSanitised()
    {
        room->AddUser(QStringLiteral("mallory"), QString());
        room->addMessage(QStringLiteral("mallory"),
                         QStringLiteral("hi<script>alert(1)</script><img src='file:///etc/passwd' onerror='x()'>"
                                        "<a href='javascript:alert(2)'>link</a>"),
                         CONV_MESSAGE_RECEIVED);
        const QString shown = entry->getBubble()->fullText().html();
        QVERIFY(shown.contains(QStringLiteral("hi")));
        // Each dangerous fragment is checked case-insensitively and named in the failure message.
        for (const char* bad : { "<script", "alert(1)", "file:", "onerror", "javascript:" })
            QVERIFY2(!shown.contains(QLatin1String(bad), Qt::CaseInsensitive), bad);
    }

    // The buttons exist only while the pointer is over the entry; "+"
    // opens one pop-up of the room's menu however often it is clicked.
    void hoverButtonsAndMenu()
    {
        QVERIFY(!entry->getMoreButton());
        NyTest::enter(*entry);
        QVERIFY(entry->getMoreButton());
        QVERIFY(entry->getCloseButton());
        QCOMPARE(entry->getMoreButton()->textWidget->getText(), QStringLiteral("+"));
        QCOMPARE(entry->getCloseButton()->textWidget->getText(), QStringLiteral("x"));
        NyTest::leave(*entry);
        QVERIFY(!entry->getMoreButton());
        QVERIFY(!entry->getCloseButton());
        // After deferred deletes no button is left as a child: leaving deletes the buttons, not
        // just hides them.
        NyTest::flushDeletes();
        QCOMPARE(entry->findChildren<NyButtonWidget*>().size(), 0);

        NyTest::enter(*entry);
        click(*entry->getMoreButton());
        QPointer<NyContextualView> popup = entry->getContextualView();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->title, QStringLiteral("lobby - me5"));
        QVERIFY(entry->getActionMenu()->getCloseItem());
        // A second click keeps the same pop-up, and exactly one visible contextual view exists
        // among all top-level widgets.
        click(*entry->getMoreButton());
        QCOMPARE(entry->getContextualView(), popup.data());
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget* w) { return qobject_cast<NyContextualView*>(w) && w->isVisible(); }),
                 1);
        // Hiding clears the entry's pointer at once; the pop-up itself is gone only after deferred
        // deletes.
        popup->hideView();
        QVERIFY(!entry->getContextualView());
        NyTest::flushDeletes();
        QVERIFY(!popup);
        // The flag is cleared by hand before this click; with it cleared, the click opens a new
        // pop-up.
        entry->getMoreButton()->guardActive = false;
        click(*entry->getMoreButton());
        QVERIFY(entry->getContextualView());
        QCOMPARE(entry->getContextualView()->title, QStringLiteral("lobby - me5"));
        // Hidden so no pop-up is left open after the test.
        entry->getContextualView()->hideView();
    }

    // "x" asks to leave the room; the list that holds the entry does it.
    void closeAsksToLeave()
    {
        QSignalSpy close(entry.get(), &NyChatItem_widget::chatClose);
        NyTest::enter(*entry);
        click(*entry->getCloseButton());
        // One click gives exactly one signal; the entry does not leave the room itself.
        QCOMPARE(close.size(), 1);
    }
};

NY_TEST_MAIN(tst_NyChatItem_widget)
#include "tst_NyChatItem_widget.moc"
