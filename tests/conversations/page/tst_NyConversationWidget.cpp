#include "NyConversationTestSupport.h"
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyContactUser_graphicWidget.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "conversations/page/NyConversationWidget.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyMessageItem.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollAreaWidget.h"
#include "widgets/text/NyTextBrowser_widget.h"
#include "widgets/input/NyConvInput_widget.h"
#include "widgets/input/NyTextEdit.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTest>

#include <memory>

using NyConversationTest::Shown;

namespace {

// A manager without a library: its requests are only signals.
class SilentManager : public NyServiceManager
{
public:
    SilentManager()
        : NyServiceManager(nullptr)
    {
    }
    QString protocolName() const override { return QStringLiteral("test"); }
};

class Account : public NyServiceInterpreter
{
public:
    Account(NyServiceManager* manager, NyMasterUser* identity)
        : NyServiceInterpreter(manager, identity)
    {
        setLogin(QStringLiteral("alice@localhost"));
        setAccountId(7);
    }
    QString ServiceType() override { return QStringLiteral("test"); }
};

// Pixels of the card that show a colour.
int pixelsOf(QWidget& widget, const QColor& colour)
{
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8
                && qAbs(c.blue() - colour.blue()) < 8)
                ++count;
        }
    return count;
}

}

// The page of one conversation: the partner's card, the messages and the
// input. Return sends the identity's markup of the text through the
// account and empties the input; keys typed over the messages go to the
// input; the card shows the panel and closes the conversation.
class tst_NyConversationWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<SilentManager> manager;
    std::unique_ptr<Account> account;
    std::unique_ptr<NyConversationView> window;
    NyConversation* conversation = nullptr;

    NyConversationWidget* page() { return window->shownPage(); }
    NyTextEdit* edit() { return page()->inputEdit(); }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NySmileyController::instance()->Creating();
        NyServiceTest::startViews();
        NyGlobalController::instance()->tick.stop();
        identity = std::make_unique<NyMasterUser>();
        identity->setFontFamily(QStringLiteral("Liberation Serif"));
        identity->setColor(QColor(0x3a, 0xb1, 0xde));
        identity->setTextColor(QColor(0x20, 0x10, 0x05));
        manager = std::make_unique<SilentManager>();
        account = std::make_unique<Account>(manager.get(), identity.get());
        account->setStatus(SERVICE_CONNECTED);
        window = std::make_unique<NyConversationView>();
        window->resize(480, 560);
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void init()
    {
        account->setStatus(SERVICE_CONNECTED);
        conversation = NyConversationController::instance()->OpenConversation(account.get(), "bob@localhost");
        QVERIFY(conversation);
        conversation->getContact()->setNick(QStringLiteral("Bob"));
        QVERIFY(page());
    }

    void cleanup()
    {
        account->CloseAllConversation();
        NyTest::flushDeletes();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyTest::flushDeletes();
        window.reset();
        NyConversationController::kill();
        account.reset();
        manager.reset();
        NyContactController::kill();
        NyClientController::kill();
    }

    // The page is built as the card over the messages over the input, the
    // messages following their end, and shows the conversation's own page.
    void layout()
    {
        QCOMPARE(page()->getConversation(), conversation);
        QCOMPARE(page()->pageOfConversation(), conversation->getPage());
        QCOMPARE(page()->getListWidget()->currentPage.data(), static_cast<NyPageList*>(conversation->getPage()));
        QVERIFY(page()->getListWidget()->body->scrollArea->followsEnd);
        QCOMPARE(page()->getListWidget()->minimumWidth(), 300);
        QCOMPARE(page()->getHeader()->getContact(), conversation->getContact());
        QVERIFY(!page()->getHeader()->closeButtonDisabled);
        QCOMPARE(page()->getHeader()->photo->contextualPage.data(),
                 static_cast<NyPageList*>(page()->getActionMenu()));
        QVERIFY(page()->getHeader()->photo->clickable);
        QCOMPARE(page()->getHeader()->photo->placement, 2);
        QVERIFY(page()->getHeader()->geometry().bottom() < page()->getListWidget()->mapTo(page(), QPoint(0, 0)).y());
        QVERIFY(page()->getListWidget()->geometry().bottom() < page()->getInput()->geometry().top() + 1);
    }

    // "hello" and Return: one write with the account's id and login, the
    // conversation's name and the identity's three spans; the input empties.
    void returnSendsOneWrite()
    {
        QSignalSpy sent(manager.get(), &NyServiceManager::conversationWrite);
        edit()->setFocus();
        NyTest::typeText(edit(), QStringLiteral("hello"));
        QCOMPARE(conversation->getInputText(), QStringLiteral("hello"));
        QTest::keyClick(edit(), Qt::Key_Return);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toUInt(), 7u);
        QCOMPARE(sent.at(0).at(1).toString(), QStringLiteral("bob@localhost"));
        QCOMPARE(sent.at(0).at(2).toString(), QStringLiteral("alice@localhost"));
        QCOMPARE(sent.at(0).at(3).toString(),
                 QStringLiteral("<span style='font-family: Liberation Serif;'><span style='bubble-color: #3ab1de;'>"
                                "<span style='bubble-textColor: #201005;'>hello</span></span></span>"));
        QCOMPARE(edit()->toPlainText(), QString());
        QCOMPARE(conversation->getInputText(), QString());
        // Nothing is added here: the library's echo brings the bubble.
        QVERIFY(conversation->getHistory().isEmpty());

        // What the user typed is escaped, not taken for markup.
        NyTest::typeText(edit(), QStringLiteral("a <b>"));
        QTest::keyClick(edit(), Qt::Key_Return);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.at(1).at(3).toString(), identity->formatMessage(QStringLiteral("a <b>")));
        QVERIFY(sent.at(1).at(3).toString().contains(QLatin1String("a &lt;b")));
        QVERIFY(!sent.at(1).at(3).toString().contains(QLatin1String("<b>")));
    }

    void blankText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::newRow("spaces, line feed, tab") << QStringLiteral("  \n\t") << false;
        QTest::newRow("one space") << QStringLiteral(" ") << false;
        QTest::newRow("em space counts") << QStringLiteral("\u2003") << true;
        QTest::newRow("word in blanks") << QStringLiteral(" \tok\n") << true;
    }

    // Line feeds, tabs and spaces alone send nothing and stay in the input.
    void blankText()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        QSignalSpy writes(manager.get(), &NyServiceManager::conversationWrite);
        edit()->setPlainText(text);
        page()->onTextEnterPressed(*edit());
        QCOMPARE(writes.count(), sent ? 1 : 0);
        QCOMPARE(edit()->toPlainText(), sent ? QString() : text);
    }

    // A message that cannot leave is not lost: the text stays and a system
    // line says it was not sent.
    void notConnectedKeepsTheText()
    {
        Shown shown(conversation);
        QSignalSpy writes(manager.get(), &NyServiceManager::conversationWrite);
        account->setStatus(SERVICE_DISCONNECTED);
        edit()->setPlainText(QStringLiteral("later"));
        QTest::keyClick(edit(), Qt::Key_Return);
        QCOMPARE(writes.count(), 0);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("later"));
        QCOMPARE(shown.types, QVector<convMessageType>({ CONV_MESSAGE_SYSTEM }));
        QVERIFY(shown.texts.first().contains(QLatin1String("not sent")));
    }

    // A key typed over the messages lands in the input, unless text is
    // chosen in the messages.
    void keysOverTheMessages()
    {
        NyListWidget* list = page()->getListWidget();
        QTest::keyClick(list, Qt::Key_X);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("x"));
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(edit()));

        QObject holder;
        NyTextBrowser_widget* browser = NyClientController::instance()->getTextBrowser(&holder);
        browser->setPlainText(QStringLiteral("Some text to copy"));
        QTextCursor cursor(browser->document());
        cursor.setPosition(5);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        browser->setTextCursor(cursor);
        QTest::keyClick(list, Qt::Key_Y);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("x"));
        NyClientController::instance()->ClearTextBrowser(&holder);
        NyTest::flushDeletes();
        QTest::keyClick(list, Qt::Key_Z);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("xz"));
    }

    // A click on the card shows the panel, another hides it.
    void cardTogglesThePanel()
    {
        NyConversationList* messages = conversation->getPage();
        QVERIFY(!messages->getInfo());
        QTest::mouseClick(page()->getHeader(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(messages->getInfo());
        QVERIFY(messages->getInfo()->isVisible());
        QTest::mouseClick(page()->getHeader(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(!messages->getInfo());
    }

    // The card's "x" closes the conversation: page and conversation go.
    void cardCloseButton()
    {
        QPointer<NyConversationWidget> shown(page());
        QPointer<NyConversation> open(conversation);
        NyContactUser_graphicWidget* header = page()->getHeader();
        NyTest::enter(*header);
        QVERIFY(header->closeButton);
        QTest::mouseClick(header->closeButton, Qt::LeftButton);
        QVERIFY(!NyConversationController::instance()->findConversation("bob@localhost", account.get()));
        NyTest::flushDeletes();
        NyTest::flushDeletes();
        QVERIFY(!open);
        QVERIFY(!shown);
        QVERIFY(!window->shownPage());
    }

    // Blocking turns the card's name red at once, in a red that reads on
    // the card's bar; unblocking white again.
    void blockedNameIsRed()
    {
        NyContactUser_graphicWidget* header = page()->getHeader();
        NyContactUser* bob = conversation->getContact();
        QCOMPARE(header->plateTextColor(), QColor(Qt::white));
        bob->setBlocked(true);
        const QColor red = header->plateTextColor();
        QCOMPARE(red.hue(), 0);
        NyStyle* style = NyStyle::instance();
        for (const QColor& bar : { style->getBarTopColor(), style->getBarBottomColor() })
            QVERIFY2(NyTheme::contrast(red, bar) >= 4.5, qPrintable(red.name() + QStringLiteral(" on ") + bar.name()));
        QVERIFY(pixelsOf(*header, red) > 10);
        bob->setBlocked(false);
        QCOMPARE(header->plateTextColor(), QColor(Qt::white));
        QCOMPARE(pixelsOf(*header, red), 0);
    }

    // Shown again, the page puts the keyboard into the input.
    void showingFocusesTheInput()
    {
        page()->getListWidget()->setFocus();
        page()->hide();
        page()->show();
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(edit()));
    }

    // A conversation that arrives does not take the window; chosen, its
    // page is shown and the earlier page waits hidden for its turn.
    void chosenConversationIsShown()
    {
        conversation->addMessage("bob", "hello there", CONV_MESSAGE_RECEIVED);
        QVERIFY(conversation->getPage()->getMessageView()->conversationModel()->lastMessageItem());
        QPointer<NyConversationWidget> bobPage(page());
        NyConversation* carol = NyConversationController::instance()->OpenConversation(account.get(), "carol@localhost");
        QCOMPARE(window->shownConversation(), conversation);
        NyConversationController::instance()->ChangeConversation(account.get(), "carol@localhost");
        QCOMPARE(window->shownConversation(), carol);
        NyTest::flushDeletes();
        QVERIFY(bobPage);
        QVERIFY(!bobPage->isVisible());
        QVERIFY(page()->isVisible());
        QCOMPARE(page()->getConversation(), carol);
    }
};

NY_TEST_MAIN(tst_NyConversationWidget)
#include "tst_NyConversationWidget.moc"
