#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyChatItem_widget.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyChatWidget.h"
#include "chatrooms/NyConvGraphicWidget.h"
#include "chatrooms/NyGlobalChat_menuList.h"
#include "chatrooms/NyJoinChat_widget.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "app/NyClientController.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyTextRowItem.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/input/NyConvInput_widget.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextBrowser_widget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCursor>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

const QString roomName = QStringLiteral("lobby@conf.example");

}

// The chat window of a room: sending on Return, the typed text kept in the
// room, keys over the messages, the header card with its panel toggle and
// close button, and the conversation window that holds one per room.
class tst_NyChatWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    NyChat* room = nullptr;
    std::unique_ptr<NyChatWidget> window;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("me"));
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 4);
        // The room is joined: it is open and its account connected.
        account->setStatus(SERVICE_CONNECTED);
        room = NyChatController::instance()->addChat(account.get(), roomName);
        window = std::make_unique<NyChatWidget>(room);
        window->resize(640, 420);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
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

    // The pieces in their places: card over messages and input, the
    // participants at the right, the header's name and the room picture.
    void layout()
    {
        QCOMPARE(window->contentWidget(), window->getTopSplitter());
        QCOMPARE(window->getTopSplitter()->widget(0), window->getHeader());
        QCOMPARE(window->getTopSplitter()->widget(1), window->getBodySplitter());
        QCOMPARE(window->getBodySplitter()->widget(0), window->getConvSplitter());
        QCOMPARE(window->getBodySplitter()->widget(1), window->getUserHost());
        QCOMPARE(window->getConvSplitter()->widget(0), window->getMessageHost());
        QCOMPARE(window->getConvSplitter()->widget(1), window->getInput());
        QCOMPARE(window->getMessageHost()->currentPage.data(), window->getMessageList());
        QCOMPARE(window->getUserHost()->currentPage.data(), window->getUserList());
        QVERIFY(window->getHeader()->height() >= 55 && window->getHeader()->height() <= 80);
        QCOMPARE(window->getHeader()->plateText(), roomName);
        QCOMPARE(window->getHeader()->photo->path, QStringLiteral("nyData/nyIcon/iconChatBig.png"));
        QCOMPARE(window->getHeader()->photo->contextualPage.data(), window->getActionMenu());
        QVERIFY(window->getMessageHost()->minimumWidth() >= 200);
    }

    // Return on a letter between spaces writes once, with the identity's
    // markup around the spaces and the letter, and empties the input and
    // the room's typed text.
    void returnSendsAndEmptiesTheInput()
    {
        NyTextEdit* edit = window->inputEdit();
        QTest::keyClicks(edit, QStringLiteral("  a  "));
        QCOMPARE(room->getMsg(), QStringLiteral("  a  "));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(manager->writes.size(), 1);
        const QStringList write = manager->writes.first();
        QCOMPARE(write.at(0), QStringLiteral("4"));
        QCOMPARE(write.at(1), roomName);
        QCOMPARE(write.at(2), account->getLogin());
        QCOMPARE(write.at(3), identity->formatMessage(QStringLiteral("  a  ")));
        for (const char* style : { "font-family", "bubble-color", "bubble-textColor" })
            QVERIFY(write.at(3).contains(QLatin1String(style)));
        QCOMPARE(write.at(3).count(QStringLiteral("<span")), 3);
        QVERIFY(write.at(3).contains(QStringLiteral("  a  ")));
        QVERIFY(edit->toPlainText().isEmpty());
        QVERIFY(room->getMsg().isEmpty());
    }

    // What cannot go out stays in the input and in the room's typed text,
    // nothing is written, and the room says why in a system line: while
    // the account is offline or connecting, and after a lost connection
    // until the room is joined again.
    void unsentTextIsKept_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("offline") << false << int(SERVICE_DISCONNECTED) << "the account is not connected";
        QTest::newRow("connecting") << false << int(SERVICE_CONNECTING) << "the account is not connected";
        QTest::newRow("reconnecting") << true << int(SERVICE_CONNECTING) << "the account is not connected";
        QTest::newRow("back, room not joined yet") << true << int(SERVICE_CONNECTED) << "the room is not joined";
    }

    void unsentTextIsKept()
    {
        QFETCH(bool, lost);
        QFETCH(int, status);
        QFETCH(QString, reason);
        if (lost) {
            account->setEnabled(true);
            account->OnAccountDisconnected();
            QVERIFY(account->isReconnecting());
        }
        account->setStatus(serviceStatus(status));
        QSignalSpy added(room, &NyChat::chatMessageAdded);
        NyTextEdit* edit = window->inputEdit();
        QTest::keyClicks(edit, QStringLiteral("still here"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(manager->writes.isEmpty());
        QCOMPARE(edit->toPlainText(), QStringLiteral("still here"));
        QCOMPARE(room->getMsg(), QStringLiteral("still here"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(3).value<convMessageType>(), CONV_MESSAGE_SYSTEM);
        QVERIFY2(added.first().at(2).value<NySafeHtml>().html().contains(reason),
                 qPrintable(added.first().at(2).value<NySafeHtml>().html()));
    }

    // A room kept over a lost connection takes the typed text again once
    // the server has it joined again.
    void sendsOnceTheRoomIsJoinedAgain()
    {
        account->setEnabled(true);
        account->OnAccountDisconnected();
        account->setStatus(SERVICE_CONNECTED);
        NyTextEdit* edit = window->inputEdit();
        QTest::keyClicks(edit, QStringLiteral("back"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(manager->writes.isEmpty());
        account->OnConversationOpen(roomName, CONV_CHAT);
        QCOMPARE(NyChatController::instance()->findChat(account.get(), roomName), room);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(manager->writes.size(), 1);
        QCOMPARE(manager->writes.first().at(3), identity->formatMessage(QStringLiteral("back")));
        QVERIFY(edit->toPlainText().isEmpty());
    }

    void blankTextIsKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces") << "   ";
        QTest::newRow("tabs and line feeds") << " \t\n\t \n";
    }

    void blankTextIsKept()
    {
        QFETCH(QString, text);
        NyTextEdit* edit = window->inputEdit();
        edit->setPlainText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(manager->writes.isEmpty());
        QCOMPARE(edit->toPlainText(), text);
    }

    // Every change of the input reaches the room; clearing empties it.
    void typingUpdatesTheRoom()
    {
        QSignalSpy typed(room, &NyChat::chatMsgUpdated);
        QTest::keyClicks(window->inputEdit(), QStringLiteral("hey"));
        QCOMPARE(typed.size(), 3);
        QCOMPARE(typed.at(1).at(0).toString(), QStringLiteral("he"));
        QCOMPARE(room->getMsg(), QStringLiteral("hey"));
        window->inputEdit()->clear();
        QVERIFY(room->getMsg().isEmpty());
        QCOMPARE(typed.size(), 4);
    }

    // A letter typed over the messages goes to the input, unless text is
    // selected in the shared text browser (the key then leaves it alone).
    void keysOverTheMessages()
    {
        QTest::keyClick(window->getMessageHost(), Qt::Key_K);
        QCOMPARE(window->inputEdit()->toPlainText(), QStringLiteral("k"));
        QCOMPARE(room->getMsg(), QStringLiteral("k"));

        QObject holder;
        NyTextBrowser_widget* browser = NyClientController::instance()->getTextBrowser(&holder);
        browser->setPlainText(QStringLiteral("chosen words"));
        browser->selectAll();
        QVERIFY(NyClientController::instance()->textBrowserHasSelection());
        QTest::keyClick(window->getMessageHost(), Qt::Key_L);
        QCOMPARE(window->inputEdit()->toPlainText(), QStringLiteral("k"));
        QVERIFY(browser->textCursor().hasSelection());
    }

    // A click on the card opens the information panel and the next one
    // closes it; a double click is two clicks.
    void cardTogglesTheInformationPanel()
    {
        NyConvGraphicWidget* card = window->getHeader();
        NyChatList* messages = window->getMessageList();
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(card->width() / 2, 10));
        QVERIFY(messages->getInfo());
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(card->width() / 2, 10));
        QVERIFY(!messages->getInfo());
        QSignalSpy clicks(card, &NyBaseContactWidget::backClick);
        // What the window system sends for a double click.
        const QPoint at(card->width() / 2, 10);
        QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), card->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card, &twice);
        QVERIFY(messages->getInfo());
        QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicks.size(), 2);
        QVERIFY(!messages->getInfo());
    }

    // The close button shows only while the pointer is over the card, and
    // leaves the room through its account.
    void closeButtonLeavesTheRoom()
    {
        NyConvGraphicWidget* card = window->getHeader();
        NyTest::leave(*card);
        QVERIFY(!card->closeButton);
        NyTest::enter(*card);
        QVERIFY(card->closeButton);
        NyTest::leave(*card);
        QVERIFY(!card->closeButton);
        NyTest::enter(*card);
        QSignalSpy deleted(NyChatController::instance(), &NyChatController::chatDeleted);
        QTest::mouseClick(card->closeButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(manager->closes, QStringList { "4 lobby@conf.example" });
        QCOMPARE(deleted.size(), 1);
        QVERIFY(!NyChatController::instance()->findChat(account.get(), roomName));
        window.reset();
        NyTest::flushDeletes();
    }

    // The room's subject shows under the name at every height of the card,
    // as plain text on one line; an empty one hides the line. A subject is
    // anybody's text.
    void topicLine()
    {
        NyConvGraphicWidget* card = window->getHeader();
        QVERIFY(!card->subtitleLabel->isVisibleTo(card));
        room->setTopic(QStringLiteral("<b>news</b>\r\nof the day"));
        QVERIFY(card->subtitleLabel->isVisibleTo(card));
        QCOMPARE(card->subtitleLabel->text->getText(), QStringLiteral("<b>news</b> of the day"));
        card->resize(card->width(), 70);
        QVERIFY(card->subtitleLabel->isVisibleTo(card));
        room->setTopic(QStringLiteral("again"));
        QVERIFY(card->subtitleLabel->isVisibleTo(card));
        QCOMPARE(card->topicText(), QStringLiteral("again"));
        room->setTopic(QString());
        QVERIFY(!card->subtitleLabel->isVisibleTo(card));
        // A card made for a room with a subject shows it at once.
        room->setTopic(QStringLiteral("standing"));
        NyConvGraphicWidget later(room);
        QCOMPARE(later.topicText(), QStringLiteral("standing"));
        QVERIFY(later.subtitleLabel->isVisibleTo(&later));
    }

    // A system line and a bubble keep the lines they were laid out in when
    // the page is hidden and shown again, when the theme changes and when
    // the window is resized: each row is as tall as the same row measured
    // afresh at its width, and the text browser laid over the row under the
    // pointer breaks the text into the same lines, none cut off.
    void rowsKeepTheirLinesAcrossRelayouts()
    {
        room->AddUser(QStringLiteral("A"), QString());
        room->addMessage(QStringLiteral("host"),
                         QStringLiteral("host has changed the subject to: Every page, one by one, with a few more words"),
                         CONV_MESSAGE_SYSTEM);
        room->addMessage(QStringLiteral("A"),
                         QStringLiteral("<span>a message long enough to wrap over more than one line of its bubble</span>"),
                         CONV_MESSAGE_RECEIVED);
        NyChatView_widget* messages = window->getMessageList()->getView();
        QVERIFY(messages);
        NyChatModel& model = messages->getModel();
        QVector<NyTextRowItem*> rows;
        for (int i = 0; i < model.count(); ++i)
            if (auto* row = qobject_cast<NyTextRowItem*>(model.itemAt(i)); row && !row->isHidden())
                rows.append(row);
        QCOMPARE(rows.size(), 2);
        // Typed in, then shown whole.
        QTRY_VERIFY_WITH_TIMEOUT(!rows.at(0)->text().isTyping() && !rows.at(1)->text().isTyping(), 10000);

        const QPoint away = QCursor::pos();
        const auto back = qScopeGuard([away] { QCursor::setPos(away); });
        const auto check = [&](const char* step) {
            for (NyTextRowItem* row : std::as_const(rows)) {
                const auto place = [&] { return messages->visualRect(model.index(int(model.items.indexOf(row)), 0)); };
                const auto browser = [&] { return messages->findChild<NyTextBrowser_widget*>(); };
                // Pointed at until the row under the pointer lends its text
                // to the browser.
                QTRY_VERIFY2((NyTest::pointAt(*messages->viewport(), place().center()), messages->viewport()->repaint(),
                              browser() && browser()->isVisible()
                                  && browser()->geometry().intersects(place())),
                             step);
                const int shown = row->height();
                QCOMPARE(place().height(), shown);
                row->onUpdateText(QString());
                QVERIFY2(row->height() == shown, step);
                const qreal rowLines = row->textDocument(false)->size().height();
                QVERIFY2(qFuzzyCompare(browser()->document()->size().height(), rowLines), step);
                QVERIFY2(browser()->viewport()->height() >= rowLines, step);
            }
        };
        check("shown");
        window->hide();
        window->resize(560, 420);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        check("shown again");
        const QString theme = NyStyle::instance()->currentTheme->name;
        NyStyle::instance()->applyTheme(QStringLiteral("Grey safari"), true);
        QCoreApplication::processEvents();
        check("theme changed");
        NyStyle::instance()->applyTheme(theme, true);
        window->resize(700, 420);
        QTest::qWait(150);
        check("resized");
    }

    // "Close all chats" from the "Chats" header's "more" button leaves every
    // open room, each through its own account.
    void closeAllFromTheChatsHeader()
    {
        window.reset();
        RoomAccount second(manager.get(), identity.get(), 5);
        NyChatController::instance()->addChat(&second, QStringLiteral("hall@conf.example"));
        NyConversationView conversations;
        conversations.resize(700, 500);
        conversations.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conversations));
        NyExpandItemWidget* header = conversations.getUserList()->getChats()->headerItem;
        NyTest::enter(*header);
        QVERIFY(header->moreButton());
        QTest::mouseClick(header->moreButton(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        auto* menu = qobject_cast<NyGlobalChat_menuList*>(header->morePage);
        QVERIFY(menu && menu->getCloseItem());
        QVERIFY(menu->getCloseItem()->isVisible());
        QCOMPARE(menu->getCloseItem()->text->getText(), QStringLiteral("Close all chats"));
        QTest::mouseClick(menu->getCloseItem(), Qt::LeftButton);
        QVERIFY(NyChatController::instance()->getChats().isEmpty());
        QCOMPARE(manager->closes, QStringList({ QStringLiteral("4 ") + roomName, QStringLiteral("5 hall@conf.example") }));
        NyTest::flushDeletes();
        QVERIFY(conversations.getUserList()->getChats()->findChildren<NyChatItem_widget*>().isEmpty());
        QVERIFY(!menu->getCloseItem());
    }

    // A click on the entry of the room already selected shows its window
    // again when the conversation window shows something else.
    void clickOnTheShownRoomShowsItAgain()
    {
        window.reset();
        NyConversationView conversations;
        conversations.resize(700, 500);
        conversations.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conversations));
        NyConversationUserList* actions = conversations.getUserList();
        NyItemWidget* entry = actions->getCurrentItem();
        QWidget* roomPage = actions->pageOf(entry);
        QVERIFY(qobject_cast<NyChatWidget*>(roomPage));
        QCOMPARE(conversations.shownWidget(), roomPage);
        conversations.ChangeWidget(nullptr);
        QVERIFY(conversations.shownWidget() != roomPage);
        QTest::mouseClick(entry, Qt::LeftButton);
        QCOMPARE(actions->getCurrentItem(), entry);
        QCOMPARE(conversations.shownWidget(), roomPage);
        QVERIFY(roomPage->isVisible());
    }

    // The conversation window's "Actions" page holds one entry and chat
    // window per open room, shows the room opened or selected last, and
    // lets entry and window go with their room.
    void conversationWindowHoldsTheRooms()
    {
        window.reset();
        NyConversationView conversations;
        conversations.resize(700, 500);
        NyConversationUserList* actions = conversations.getUserList();
        const auto shownRoom = [&]() -> NyChat* {
            auto* page = qobject_cast<NyChatWidget*>(actions->pageOf(actions->getCurrentItem()));
            return page ? page->getChat() : nullptr;
        };
        QCOMPARE(shownRoom(), room);
        NyChat* hall = NyChatController::instance()->addChat(account.get(), QStringLiteral("hall@conf.example"));
        QCOMPARE(shownRoom(), hall);
        QPointer<QWidget> hallPage = actions->pageOf(actions->getCurrentItem());
        QCOMPARE(actions->getChats()->findChildren<NyChatItem_widget*>().size(), 2);
        QCOMPARE(actions->getChats()->findChildren<NyJoinChat_widget*>().size(), 1);
        NyChatController::instance()->SelectChat(account.get(), roomName);
        QCOMPARE(shownRoom(), room);
        account->CloseChat(QStringLiteral("hall@conf.example"));
        NyTest::flushDeletes();
        QVERIFY(!hallPage);
        QCOMPARE(shownRoom(), room);
        QCOMPARE(actions->getChats()->findChildren<NyChatItem_widget*>().size(), 1);
    }
};

NY_TEST_MAIN(tst_NyChatWidget)
#include "tst_NyChatWidget.moc"
