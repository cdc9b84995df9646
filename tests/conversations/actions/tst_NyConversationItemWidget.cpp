/*
 * Checks the list entry for one conversation against a test account. initTestCase prepares the
 * model and a single identity with a fixed colour. init gives every test a fresh conversation with
 * bob@x and a shown 160x60 entry, and cleanup destroys the entry before the conversation and then
 * flushes deferred deletes. The tests drive the entry through messages added to the conversation,
 * selection, mouse enter and leave, clicks and the contact's blocked flag. They check the picture
 * size, the preview bubble, the title colour, the hover buttons and the signals the entry emits.
 */
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/actions/NyConversationItemWidget.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "model/NyChat.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>

#include <memory>

// One conversation's entry: compact while selected or just selected, a
// one-line preview of each new message otherwise, hover buttons, and the
// title's colours.
class tst_NyConversationItemWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> account;
    std::unique_ptr<NyConversation> conversation;
    std::unique_ptr<NyConversationItemWidget> entry;

    // The entry's partner. init resets its nick and blocked flag because titleColours leaves the
    // contact blocked.
    NyContactUser* bob() const { return conversation->getContact(); }
    void receive(const QString& html) { conversation->addMessage(QStringLiteral("bob@x"), html, CONV_MESSAGE_RECEIVED); }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        identity = std::make_unique<NyMasterUser>();
        // This is the colour the compact bubble carries. Once a received message is previewed, the
        // bubble switches to bob's colour.
        identity->setColor(QColor(0x3a, 0xb1, 0xde));
        account = std::make_unique<NyTestAccount>(identity.get());
    }

    void init()
    {
        conversation = std::make_unique<NyConversation>(account.get(), QStringLiteral("bob@x"));
        bob()->setNick(QStringLiteral("Bob"));
        bob()->setBlocked(false);
        // The entry is built after the blocked flag is cleared, because an entry built for a
        // blocked contact starts with the default colours.
        entry = std::make_unique<NyConversationItemWidget>(conversation.get());
        entry->resize(160, 60);
        entry->show();
    }

    void cleanup()
    {
        // The entry is destroyed first, since it was built from the conversation's pointer.
        entry.reset();
        conversation.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        account.reset();
        identity.reset();
        NyChatController::kill();
        NyTest::flushDeletes();
    }

    void builtCompact()
    {
        // A fresh entry is compact: a 16x16 picture and a hidden bubble, and no buttons or chat
        // icon until it is hovered.
        QCOMPARE(entry->getPictureSize(), QSize(16, 16));
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getBubble()->bubbleColor, identity->getColor());
        QVERIFY(entry->getBubble()->paragraph->paragraph->noWrap);
        QCOMPARE(entry->getStatusBall()->size(), QSize(10, 10));
        QVERIFY(!entry->getChatIcon());
        QVERIFY(!entry->getMoreButton());
        QVERIFY(!entry->getCloseButton());
    }

    // Not selected, a message shows on one line, breaks turned into
    // spaces, reduced to the safe markup; selected, nothing changes.
    void previewOfTheLastMessage()
    {
        // The input covers three break forms, "<br>", "<BR />" and a newline, plus a script
        // element. The checks below expect each break to become a single space and the script text
        // to be gone.
        receive(QStringLiteral("first<br>second<BR />third\nfourth <script>alert(1)</script><b>bold</b>"));
        QVERIFY(entry->getBubble()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getPictureSize(), QSize(34, 34));
        const QString shown = entry->getBubble()->fullText().html();
        QVERIFY2(shown.contains(QLatin1String("first second third fourth")), qPrintable(shown));
        QVERIFY2(!shown.contains(QLatin1String("script"), Qt::CaseInsensitive), qPrintable(shown));
        QVERIFY2(!shown.contains(QLatin1String("<br"), Qt::CaseInsensitive), qPrintable(shown));
        QCOMPARE(entry->getBubble()->bubbleColor, bob()->getColor());
        // A long message stays one line high.
        receive(QString(2000, QLatin1Char('w')) + QStringLiteral(" end"));
        QTRY_VERIFY(!entry->getBubble()->isTyping());
        QVERIFY(entry->getBubble()->height() < 40);

        // Selecting the entry shrinks it back to the 16x16 picture and bolds the title. A message
        // received while it is selected does not bring the preview back.
        entry->setSelected(true);
        QCOMPARE(entry->getPictureSize(), QSize(16, 16));
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        QVERIFY(entry->getTitle()->getFont().bold());
        receive(QStringLiteral("while selected"));
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getPictureSize(), QSize(16, 16));

        // Deselected: still compact until the next message.
        entry->setSelected(false);
        QVERIFY(!entry->getTitle()->getFont().bold());
        QVERIFY(!entry->getBubble()->isVisibleTo(entry.get()));
        QCOMPARE(entry->getPictureSize(), QSize(16, 16));
        // An empty sender with CONV_MESSAGE_SENT is the user's own message, and it ends the
        // compact state left by the earlier selection.
        conversation->addMessage(QString(), QStringLiteral("mine"), CONV_MESSAGE_SENT);
        QVERIFY(entry->getBubble()->isVisibleTo(entry.get()));
    }

    // The blocked red while blocked, in the shade that reads on the
    // highlight while hovered; otherwise white when hovered or selected and
    // black else. A contact blocked before the entry was built shows the
    // default colours until its state changes.
    void titleColours()
    {
        QCOMPARE(entry->titleColor(), QColor(Qt::black));
        NyTest::enter(*entry);
        QCOMPARE(entry->titleColor(), QColor(Qt::white));
        bob()->setBlocked(true);
        // While hovered, the blocked shade is blockedItemPseudoColor. After leave it is
        // blockedPseudoColor. Each time, the title widget's colour follows titleColor().
        QCOMPARE(entry->titleColor(), NyTextWidget::blockedItemPseudoColor);
        QCOMPARE(entry->getTitle()->getColor(), NyTextWidget::blockedItemPseudoColor);
        NyTest::leave(*entry);
        QCOMPARE(entry->titleColor(), NyTextWidget::blockedPseudoColor);
        QCOMPARE(entry->getTitle()->getColor(), NyTextWidget::blockedPseudoColor);
        bob()->setBlocked(false);
        QCOMPARE(entry->titleColor(), QColor(Qt::black));
        entry->setSelected(true);
        QCOMPARE(entry->getTitle()->getColor(), QColor(Qt::white));

        bob()->setBlocked(true);
        // This entry is built while bob is still blocked. It shows black because it only reacts to
        // later changes of the blocked state.
        NyConversationItemWidget late(conversation.get());
        QCOMPARE(late.titleColor(), QColor(Qt::black));
    }

    // The buttons exist only under the mouse; "+" opens the menu once,
    // titled with the partner's nick; "x" asks for the close.
    void hoverButtonsAndMenu()
    {
        NyTest::enter(*entry);
        // The buttons are watched with QPointer so the test can see, after leave and flushDeletes,
        // that they were deleted rather than merely hidden.
        QPointer<NyButtonWidget> more(entry->getMoreButton());
        QPointer<NyButtonWidget> close(entry->getCloseButton());
        QVERIFY(more && close);
        QCOMPARE(more->textWidget->getText(), QStringLiteral("+"));
        QCOMPARE(close->textWidget->getText(), QStringLiteral("x"));

        QTest::mouseClick(more, Qt::LeftButton);
        QPointer<NyContextualView> popup(entry->getPopup());
        QVERIFY(popup);
        QCOMPARE(entry->getMenu()->menuTitle, QStringLiteral("Bob"));
        // A second click on "+" while the menu is open keeps the same popup instead of building
        // another.
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(entry->getPopup(), popup.data());
        // hideView clears the entry's popup at once, but the popup object is only deleted at
        // flushDeletes.
        popup->hideView();
        QVERIFY(!entry->getPopup());
        NyTest::flushDeletes();
        QVERIFY(!popup);
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(entry->getPopup());
        entry->getPopup()->hideView();

        int closes = 0;
        connect(entry.get(), &NyConversationItemWidget::conversationClosed, this, [&closes] { ++closes; });
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(closes, 1);

        NyTest::leave(*entry);
        QVERIFY(!entry->getMoreButton() && !entry->getCloseButton());
        NyTest::flushDeletes();
        QVERIFY(!more && !close);
        NyTest::enter(*entry);
        // Entering again builds new buttons, not the deleted ones.
        QVERIFY(entry->getMoreButton() && entry->getMoreButton() != more.data());
    }

    // Every release is a click, whether or not the entry is current.
    void clicks()
    {
        int clicks = 0;
        connect(entry.get(), &NyConversationItemWidget::conversationClicked, this, [&clicks] { ++clicks; });
        // The first click is on an unselected entry and the second on a selected one. Both emit
        // conversationClicked.
        QTest::mouseClick(entry.get(), Qt::LeftButton);
        entry->setSelected(true);
        QTest::mouseClick(entry.get(), Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }

    // Only a conversation with a room member shows the chat icon.
    void chatIconForARoomMember()
    {
        // Once carl is added to the room, the name "room@conf/carl" refers to a room member, so
        // the conversation's contact is CONTACT_CHAT.
        NyChat* room = NyChatController::instance()->addChat(account.get(), QStringLiteral("room@conf"));
        QVERIFY(room);
        room->AddUser(QStringLiteral("carl"), QString());
        NyConversation privately(account.get(), QStringLiteral("room@conf/carl"));
        QCOMPARE(privately.getContact()->getContactType(), CONTACT_CHAT);
        NyConversationItemWidget member(&privately);
        QVERIFY(member.getChatIcon());
        QCOMPARE(member.getChatIcon()->size(), QSize(16, 16));
        // Removes the room before cleanupTestCase kills the chat controller.
        NyChatController::instance()->deleteChat(account.get(), QStringLiteral("room@conf"));
    }
};

NY_TEST_MAIN(tst_NyConversationItemWidget)
#include "tst_NyConversationItemWidget.moc"
