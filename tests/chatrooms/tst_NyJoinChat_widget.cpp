#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "chatrooms/NyJoinChat_widget.h"
#include "conversations/NyConversationController.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "services/NyServiceController.h"
#include "shell/NyConfirmItemList.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rooms/NyChat_menuList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyRoomBrowserTest;

namespace {

QStringList items(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList names(const QVector<NyChatList_widget*>& entries)
{
    QStringList texts;
    for (const NyChatList_widget* entry : entries)
        texts.append(entry->getRoom()->getName());
    return texts;
}

}

// The join form: its two states, the account and server choices, the
// check, the join, the saved-room suggestions and the keys.
class tst_NyJoinChat_widget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Browser> browser;
    std::unique_ptr<NyJoinChat_widget> form;
    // In the profile's order: off (disconnected), ann, bob (second identity).
    Account* off = nullptr;
    Account* ann = nullptr;
    Account* bob = nullptr;

    void openForm()
    {
        form = std::make_unique<NyJoinChat_widget>(&browser->profile, false);
        form->resize(320, 500);
        form->show();
        QVERIFY(form->getJoinChatButton());
        click(*form->getJoinChatButton());
        QVERIFY(form->isOpen());
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopViews();
    }

    void init()
    {
        browser = std::make_unique<Browser>();
        NyMasterUser* main = browser->profile.mainMasterUser;
        off = browser->addAccount(main, QStringLiteral("off@localhost"), { "conf.off", "conf.shared" });
        ann = browser->addAccount(main, QStringLiteral("ann@localhost"), { "conf.ann", "conf.shared" });
        bob = browser->addAccount(browser->second, QStringLiteral("bob@elsewhere.org"), { "conf.bob" });
        ann->goOnline();
        bob->goOnline();
    }

    void cleanup()
    {
        form.reset();
        for (NyChat* chat : QVector<NyChat*>(NyChatController::instance()->getChats()))
            NyChatController::instance()->deleteChat(chat->getAccount(), chat->getName());
        NyTest::flushDeletes();
        // Accounts outside a protocol manager do not leave the room registry
        // on their own.
        for (const auto& each : browser->accounts)
            each->unregisterChats();
        browser.reset();
        NyTest::flushDeletes();
    }

    // Closed it is "+ chat"; open it shows its rows top to bottom, "Anyone"
    // and the connected XMPP accounts, every server of the profile once, those
    // of the connected accounts first: the field starts with the first
    // server of a connected account.
    void opens()
    {
        openForm();
        QVERIFY(!form->getJoinChatButton());
        QCOMPARE(form->getTitleRow()->title->getText(), QStringLiteral("Join a chat"));
        QVERIFY(form->getTitleRow()->isLocked());
        QCOMPARE(form->getCloseButton()->textWidget->getText(), QStringLiteral("x"));
        QCOMPARE(form->getAccountList(), QVector<NyServiceInterpreter*>({ ann, bob }));
        QCOMPARE(items(form->getServiceCombo()), QStringList({ "Anyone", "ann", "bob" }));
        QCOMPARE(items(form->getServerCombo()), QStringList({ "conf.ann", "conf.shared", "conf.bob", "conf.off" }));
        QCOMPARE(form->getServerCombo()->currentText(), QStringLiteral("conf.ann"));
        QCOMPARE(form->getRoomRow()->text->getText(), QStringLiteral("Room :"));
        QCOMPARE(form->getServerRow()->text->getText(), QStringLiteral("Server :"));
        QCOMPARE(form->getAddressRow()->text->getText(), QStringLiteral("Address :"));
        QVERIFY(!form->getAddressRow()->isVisible());
        QVERIFY(!form->getErrorLine()->isVisible());
        QVERIFY(form->getMoreSection()->isCollapsed());
        QCOMPARE(form->getPassEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(form->getCancelButton()->textWidget->getText(), QStringLiteral("Cancel"));
        QCOMPARE(form->getJoinButton()->textWidget->getText(), QStringLiteral("Join"));
        QCOMPARE(form->focusWidget(), form->getRoomEdit());
        QVERIFY(NyTest::saveScreenshot(*form, QStringLiteral("join_form_open")));

        // "x" closes it to "+ chat" and says so.
        QSignalSpy reseted(form.get(), &NyJoinChat_widget::reseted);
        click(*form->getCloseButton());
        QCOMPARE(reseted.count(), 1);
        QVERIFY(!form->isOpen());
        QVERIFY(form->getJoinChatButton());
        NyTest::flushDeletes();
        QCOMPARE(form->count(), 1);

        // A profile without an XMPP account does not open it.
        Browser empty;
        NyJoinChat_widget none(&empty.profile, false);
        click(*none.getJoinChatButton());
        QVERIFY(!none.isOpen());
    }

    // Check and join: the messages, the marked rows, and a join through the
    // chosen account (the first connected one for "Anyone").
    void confirm_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("roomMarked");
        QTest::addColumn<bool>("serverMarked");
        QTest::addColumn<QString>("joiner");
        const QString badRoom = QStringLiteral("A room name holds no \"@\", \"/\" or space: put the server in the "
                                               "Server field.");
        QTest::newRow("empty room") << "" << "conf.x" << "" << 0 << "Please enter a room." << true << false << "";
        QTest::newRow("empty server") << "r" << "" << "" << 0 << "Please enter a server." << false << true << "";
        QTest::newRow("anyone joins through ann") << "r" << "conf.x" << "p-w+d!" << 0 << "" << false << false << "ann";
        QTest::newRow("second account") << "Lobby" << "conf.bob" << "" << 2 << "" << false << false << "bob";
        QTest::newRow("room with at-sign") << "r@conf.x" << "conf.x" << "" << 0 << badRoom << true << false << "";
        QTest::newRow("room with slash") << "r/x" << "conf.x" << "" << 1 << badRoom << true << false << "";
        QTest::newRow("room with space") << "a room" << "conf.x" << "" << 1 << badRoom << true << false << "";
        QTest::newRow("server with slash")
            << "r" << "conf.x/y" << "" << 0 << "A server name holds only letters, digits, \"-\" and \".\"." << false
            << true << "";
    }

    void confirm()
    {
        QFETCH(QString, room);
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(int, choice);
        QFETCH(QString, message);
        QFETCH(bool, roomMarked);
        QFETCH(bool, serverMarked);
        QFETCH(QString, joiner);
        openForm();
        QSignalSpy reseted(form.get(), &NyJoinChat_widget::reseted);
        form->getServiceCombo()->setCurrentIndex(choice);
        // A row marked by an earlier check is unmarked by the next one.
        form->getRoomRow()->setSelected(true);
        form->getServerRow()->setSelected(true);
        form->getRoomEdit()->setText(room);
        form->getServerCombo()->setEditText(server);
        form->getPassEdit()->setText(password);
        click(*form->getJoinButton());
        if (joiner.isEmpty()) {
            QVERIFY(form->isOpen());
            QCOMPARE(reseted.count(), 0);
            QVERIFY(form->getErrorLine()->isVisible());
            QCOMPARE(form->getMessage()->bubble->fullText().html(), message);
            QCOMPARE(form->getRoomRow()->isSelected(), roomMarked);
            QCOMPARE(form->getServerRow()->isSelected(), serverMarked);
            QCOMPARE(form->getRoomEdit()->text(), room);
            QVERIFY(browser->manager.joins.isEmpty());
            return;
        }
        const QString name = room + QLatin1Char('@') + server;
        Account* expected = joiner == QLatin1String("ann") ? ann : bob;
        QCOMPARE(expected->joined, QStringList({ name }));
        QCOMPARE(browser->manager.passwords, QStringList({ password }));
        QVERIFY(off->joined.isEmpty());
        QVERIFY(!form->isOpen());
        QCOMPARE(reseted.count(), 1);
        // Joining saves nothing.
        QVERIFY(expected->getChats().isEmpty());
    }

    // Typing is bounded: 200 characters; the server takes domain characters
    // only; a password takes any character.
    void typing()
    {
        openForm();
        QLineEdit* serverEdit = form->getServerCombo()->lineEdit();
        serverEdit->clear();
        QTest::keyClicks(serverEdit, QStringLiteral("conf/x y.ex-1"));
        QCOMPARE(serverEdit->text(), QStringLiteral("confxy.ex-1"));
        NyTest::typeText(form->getPassEdit(), QStringLiteral("p-w+d! é/@"));
        QCOMPARE(form->getPassEdit()->text(), QStringLiteral("p-w+d! é/@"));
        for (QLineEdit* edit : { form->getRoomEdit(), serverEdit, form->getPassEdit() }) {
            edit->clear();
            QTest::keyClicks(edit, QString(201, QLatin1Char('a')));
            QCOMPARE(edit->text().size(), 200);
        }
    }

    // In a form as narrow as the conversation window's side list, the open
    // server list shows every name whole, so that services whose names
    // differ only in their middle can be told apart.
    void serverListShowsWholeNames_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("two services")
            << QStringList { QStringLiteral("conference.localhost"), QStringLiteral("conference2.localhost") };
        QStringList many;
        for (int i = 1; i <= 14; ++i)
            many.append(QStringLiteral("conference%1.localhost").arg(i));
        // More names than the list shows at once: a scroll bar takes room.
        QTest::newRow("a scrolled list") << many;
    }

    void serverListShowsWholeNames()
    {
        QFETCH(QStringList, servers);
        for (const QString& server : std::as_const(servers))
            ann->addChatServer(server);
        openForm();
        form->resize(200, 500);
        QComboBox* combo = form->getServerCombo();
        QVERIFY(combo->width() < 150);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // The words as the list's delegate draws them: cut in their middle
        // to the row's width, less a margin on each side.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int rowWidth = list->viewport()->width();
        QStringList shown;
        for (int row = 0; row < combo->count(); ++row)
            shown.append(list->fontMetrics().elidedText(combo->itemText(row), list->textElideMode(),
                                                          rowWidth - 2 * margin));
        combo->hidePopup();
        for (const QString& server : std::as_const(servers))
            QVERIFY2(shown.contains(server), qPrintable(shown.join(QStringLiteral(" | "))));
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), combo->count());
    }

    // The preview reads room@server, follows the server field at once and
    // hides with an empty room.
    void preview()
    {
        openForm();
        form->getRoomEdit()->setText(QStringLiteral("r"));
        QVERIFY(form->getAddressRow()->isVisible());
        QCOMPARE(form->getAddressText()->getText(), QStringLiteral("r@conf.ann"));
        form->getServerCombo()->setEditText(QStringLiteral("conf.y"));
        QCOMPARE(form->getAddressText()->getText(), QStringLiteral("r@conf.y"));
        form->getServerCombo()->setEditText(QString());
        QCOMPARE(form->getAddressText()->getText(), QStringLiteral("r@"));
        QVERIFY(form->getAddressRow()->isVisible());
        form->getRoomEdit()->clear();
        QVERIFY(!form->getAddressRow()->isVisible());
    }

    // Suggestions: up to five saved rooms whose room part holds the text, in
    // account order, one line at 16 by 16, between "More" and the buttons.
    void suggestions()
    {
        for (const char* name : { "room1@conf.ann", "Rock@conf.ann", "hall@rooms.ann", "brown@conf.ann" })
            ann->addChat(QString::fromLatin1(name), true);
        for (const char* name : { "bro@conf.bob", "retro@conf.bob", "ROOF@conf.bob" })
            bob->addChat(QString::fromLatin1(name), true);
        off->addChat(QStringLiteral("robot@conf.off"), true);
        browser->profile.mainMasterUser->setPhotoSize(48, 48);
        openForm();
        QTest::keyClicks(form->getRoomEdit(), QStringLiteral("rO"));
        QCOMPARE(names(form->getSuggestions()),
                 QStringList({ "room1@conf.ann", "Rock@conf.ann", "brown@conf.ann", "bro@conf.bob", "retro@conf.bob" }));
        const int buttons = form->boxLayout()->indexOf(form->getCancelButton()->parentWidget());
        const int more = form->boxLayout()->indexOf(form->getMoreSection());
        QCOMPARE(buttons - more, 6);
        for (int i = 0; i < 5; ++i) {
            NyChatList_widget* entry = form->getSuggestions().at(i);
            QCOMPARE(form->boxLayout()->indexOf(entry), more + 1 + i);
            QCOMPARE(entry->sizeMode(), 0);
            QCOMPARE(entry->getRoomPicture()->sizeHint(), QSize(16, 16));
            QVERIFY(entry->isVisible());
        }
        QVERIFY(NyTest::saveScreenshot(*form, QStringLiteral("join_form_suggestions")));

        // bob only: his rooms.
        form->getServiceCombo()->setCurrentIndex(2);
        QCOMPARE(names(form->getSuggestions()), QStringList({ "bro@conf.bob", "retro@conf.bob", "ROOF@conf.bob" }));
        QCOMPARE(items(form->getServerCombo()), QStringList({ "conf.bob" }));
        QCOMPARE(form->getRoomEdit()->text(), QStringLiteral("rO"));

        // Deleting a suggested room through its own menu rebuilds the list.
        NyChatList_widget* retro = form->getSuggestions().at(1);
        retro->onMoreClicked();
        click(*retro->getMenu()->getDeleteItem());
        click(*retro->getConfirmPage()->yesButton);
        NyTest::flushDeletes();
        QCOMPARE(names(form->getSuggestions()), QStringList({ "bro@conf.bob", "ROOF@conf.bob" }));
        QVERIFY(form->isOpen());

        // A double click on a suggestion joins it and leaves the form open.
        QTest::mouseDClick(form->getSuggestions().first(), Qt::LeftButton);
        QCOMPARE(bob->joined, QStringList({ "bro@conf.bob" }));
        QCOMPARE(browser->manager.passwords, QStringList({ QString() }));
        QVERIFY(form->isOpen());

        // A text found in no room part (only in a server) shows nothing;
        // emptying the field removes every suggestion.
        form->getServiceCombo()->setCurrentIndex(0);
        form->getRoomEdit()->setText(QStringLiteral("rooms"));
        QVERIFY(form->getSuggestions().isEmpty());
        form->getRoomEdit()->setText(QStringLiteral("r"));
        QCOMPARE(form->getSuggestions().size(), 5);
        form->getRoomEdit()->clear();
        QVERIFY(form->getSuggestions().isEmpty());
        QVERIFY(!form->getAddressRow()->isVisible());
        NyTest::flushDeletes();
        QCOMPARE(form->boxLayout()->indexOf(form->getCancelButton()->parentWidget()),
                 form->boxLayout()->indexOf(form->getMoreSection()) + 1);
    }

    // Connecting or disconnecting an account while the form is open: the
    // choice goes back to "Anyone", the servers are those of every account
    // once, the typed room stays.
    void accountsChange()
    {
        openForm();
        form->getServiceCombo()->setCurrentIndex(2);
        QCOMPARE(items(form->getServerCombo()), QStringList({ "conf.bob" }));
        form->getRoomEdit()->setText(QStringLiteral("lobby"));
        off->goOnline();
        QCOMPARE(form->getServiceCombo()->currentIndex(), 0);
        QCOMPARE(items(form->getServiceCombo()), QStringList({ "Anyone", "off", "ann", "bob" }));
        QCOMPARE(items(form->getServerCombo()), QStringList({ "conf.off", "conf.shared", "conf.ann", "conf.bob" }));
        QCOMPARE(form->getRoomEdit()->text(), QStringLiteral("lobby"));
        QCOMPARE(form->getAddressText()->getText(), QStringLiteral("lobby@conf.off"));
        form->getServiceCombo()->setCurrentIndex(1);
        ann->goOffline();
        QCOMPARE(form->getServiceCombo()->currentIndex(), 0);
        QCOMPARE(items(form->getServiceCombo()), QStringList({ "Anyone", "off", "bob" }));

        // None connected: "Anyone" alone, the servers still, and "Join"
        // stops after the check.
        off->goOffline();
        bob->goOffline();
        QCOMPARE(items(form->getServiceCombo()), QStringList({ "Anyone" }));
        QCOMPARE(form->getServerCombo()->count(), 4);
        click(*form->getJoinButton());
        QVERIFY(form->isOpen());
        QVERIFY(browser->manager.joins.isEmpty());

        // Closed, the form follows nothing.
        click(*form->getCancelButton());
        ann->goOnline();
        QVERIFY(!form->isOpen());
    }

    // Return confirms, the keypad's Enter does not; no key leaves the form.
    void keys()
    {
        QWidget parent;
        form = std::make_unique<NyJoinChat_widget>(&browser->profile, true, &parent);
        parent.show();
        QVERIFY(form->isOpen());
        form->getRoomEdit()->setText(QStringLiteral("r"));
        QTest::keyClick(form->getRoomEdit(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(form->isOpen());
        QVERIFY(ann->joined.isEmpty());
        QTest::keyClick(form->getRoomEdit(), Qt::Key_Return);
        QVERIFY(!form->isOpen());
        QCOMPARE(ann->joined, QStringList({ "r@conf.ann" }));

        // Return in the server field confirms as well, and adds no server.
        form->JoinChat();
        form->getRoomEdit()->setText(QStringLiteral("s"));
        form->getServerCombo()->setEditText(QStringLiteral("typed.example"));
        QTest::keyClick(form->getServerCombo()->lineEdit(), Qt::Key_Return);
        QVERIFY(!form->isOpen());
        QCOMPARE(ann->joined, QStringList({ "r@conf.ann", "s@typed.example" }));
        QVERIFY(!ann->getChatServers().contains(QStringLiteral("typed.example")));
        form.reset();
    }

    // A room the chosen account has open already: nothing is sent, the form
    // stays as it is and the room is shown.
    void alreadyOpen()
    {
        NyChat* open = NyChatController::instance()->addChat(ann, QStringLiteral("Lobby@conf.ann"));
        QVector<NyChat*> selected;
        connect(NyChatController::instance(), &NyChatController::chatSelected, this,
                [&selected](NyChat& chat) { selected.append(&chat); });
        openForm();
        form->getServiceCombo()->setCurrentIndex(1);
        form->getRoomEdit()->setText(QStringLiteral("lobby"));
        form->getServerCombo()->setEditText(QStringLiteral("CONF.ann"));
        click(*form->getJoinButton());
        QVERIFY(form->isOpen());
        QVERIFY(ann->joined.isEmpty());
        QCOMPARE(selected, QVector<NyChat*>({ open }));
        QCOMPARE(form->getRoomEdit()->text(), QStringLiteral("lobby"));
        NyChatController::instance()->disconnect(this);

        // The same name on another account is joined.
        form->getServiceCombo()->setCurrentIndex(2);
        form->getRoomEdit()->setText(QStringLiteral("lobby"));
        form->getServerCombo()->setEditText(QStringLiteral("conf.ann"));
        click(*form->getJoinButton());
        QCOMPARE(bob->joined, QStringList({ "lobby@conf.ann" }));
    }
};

NY_TEST_MAIN(tst_NyJoinChat_widget)
#include "tst_NyJoinChat_widget.moc"
