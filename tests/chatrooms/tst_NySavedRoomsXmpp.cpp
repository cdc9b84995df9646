// NY_NEEDS_XMPP: the join form joins a password-protected room of the prosody
// fixture; saved rooms are added, deleted, kept across a reload and joined.
// NY_SCREENSHOTS: joinsAndKeepsRooms
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyJoinChat_widget.h"
#include "contacts/menus/NyContactAddChat_menuList.h"
#include "conversations/NyConversationController.h"
#include "core/NyDirectoryManager.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rooms/NyChat_menuList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {

// Milliseconds each QTRY wait on the fixture may take.
const int timeout = 20000;
const QString secretRoom = QStringLiteral("vault@rooms.localhost");
const QString secret = QStringLiteral("p-w+d!");

// A persistent room that takes only those who give its password.
bool makeSecretRoom()
{
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/muc-rooms.py"), QString::number(NyTest::xmppPort()),
                  QStringLiteral("svkeeper@localhost"), QStringLiteral("svkeeperpw"),
                  secretRoom + QStringLiteral("=Vault=") + secret });
    // False on timeout, crash or a non-zero exit, so initTestCase fails before any account
    // connects.
    return maker.waitForFinished(60000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
}

void click(QWidget& widget)
{
    // Pressed 3 pixels inside the top-left corner, which lies inside even a small button.
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// The names of the account's saved chats, in the account's order.
QStringList savedNames(const NyServiceInterpreter* account)
{
    QStringList names;
    for (const NyChatContact* room : account->getChats())
        names.append(room->getName());
    return names;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An empty array when the file cannot be opened, so the contains checks fail rather than read
    // a missing file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// One profile is made in initTestCase; joinsAndKeepsRooms replaces it with one read back from the
// same folder.
class tst_NySavedRoomsXmpp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyvoraWindow> window;
    std::unique_ptr<NyGlobalUser> profile;

    // Returns null if the account is not connected within timeout, so callers wrap it in QVERIFY.
    NyServiceInterpreter* connectAccount(NyServiceInterpreter* account)
    {
        // The library account exists once the account is in its manager.
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        if (!QTest::qWaitFor([account] { return account->isConnected(); }, timeout))
            return nullptr;
        return account;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // svkeeper owns the password-protected room; svcarol joins it and keeps the saved rooms.
        for (const char* user : { "svcarol", "svkeeper" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyLog::instance()->enabled = false;
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(makeSecretRoom());
        // Starts from an empty users folder, so the profile read back later holds only this test's
        // account.
        NyServiceTest::emptyUsersFolder();
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        NyConversationController::instance()->setConversationWindow(window.get());
        profile = std::make_unique<NyGlobalUser>();
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        window.reset();
        profile.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    void joinsAndKeepsRooms()
    {
        NyMasterUser* identity = profile->mainMasterUser;
        NyServiceInterpreter* account = identity->addAccount(QStringLiteral("Nyvora (XMPP)"));
        account->setLogin(QStringLiteral("svcarol@localhost"));
        account->setPassword(QStringLiteral("svcarolpw"));
        // Made through the account pages: the identity keeps it in its files.
        account->setCreated(true);
        QVERIFY(connectAccount(account));

        // The join form, in a window: "+ chat", then the room, the server
        // and the password typed as a user does.
        QWidget host;
        // The stretch under the form keeps it at the top of the 420-pixel window.
        auto* column = new QVBoxLayout(&host);
        auto* form = new NyJoinChat_widget(profile.get(), false);
        column->addWidget(form);
        column->addStretch(1);
        host.resize(340, 420);
        host.show();
        click(*form->getJoinChatButton());
        QVERIFY(form->isOpen());
        NyTest::typeText(form->getRoomEdit(), QStringLiteral("vault"));
        // The combo's server text is cleared first, so the typed name replaces it instead of being
        // appended.
        form->getServerCombo()->lineEdit()->clear();
        NyTest::typeText(form->getServerCombo()->lineEdit(), QStringLiteral("rooms.localhost"));
        // The password field is in the section this expands.
        form->getMoreSection()->expand();
        NyTest::typeText(form->getPassEdit(), secret);
        QCOMPARE(form->getPassEdit()->text(), secret);
        // The form builds the address room@server from the two fields.
        QCOMPARE(form->getAddressText()->getText(), secretRoom);
        QVERIFY(NyTest::saveScreenshot(host, QStringLiteral("join_form_typed")));
        // Return in the password field submits the form and closes it.
        QTest::keyClick(form->getPassEdit(), Qt::Key_Return);
        QVERIFY(!form->isOpen());
        // The join is asynchronous; the chat controller holds the chat once the password has been
        // accepted.
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, secretRoom), timeout);
        // Joining through the form saves nothing.
        QVERIFY(account->getChats().isEmpty());

        // "Add chats": names with an at-sign are kept, the word is not.
        NyContactAddChat_menuList addMenu(identity);
        {
            NyContextualView view(nullptr);
            view.setPage(&addMenu);
            view.showAt(host, 0, 0);
            // The profile has one account, so the account combo has one entry.
            QCOMPARE(addMenu.getAccountCombo()->count(), 1);
            addMenu.getEntry()->getTextBox()->setPlainText(
                QStringLiteral("Saved-Room@conference.localhost;gone@conference.localhost\nlobby"));
            click(*addMenu.getEntry()->getOkButton());
            // Called before the view goes out of scope; addMenu is a stack object that lives on
            // after it.
            view.deletePage(nullptr);
        }
        // Runs the deletions queued when the menu closed, before the saved chats are read.
        NyTest::flushDeletes();
        QCOMPARE(savedNames(account), QStringList({ "saved-room@conference.localhost", "gone@conference.localhost" }));

        // "Delete chat" on one entry, confirmed inside the entry.
        {
            NyChatList_widget gone(account->getChats().at(1));
            gone.show();
            gone.onMoreClicked();
            click(*gone.getMenu()->getDeleteItem());
            // The entry's confirm page names the room to delete.
            QCOMPARE(gone.getConfirmPage()->questionText->getText(), QStringLiteral("gone@conference.localhost"));
            click(*gone.getConfirmPage()->yesButton);
            // Runs the deferred deletions before the saved list is checked again.
            NyTest::flushDeletes();
        }
        QCOMPARE(savedNames(account), QStringList({ "saved-room@conference.localhost" }));

        // Saved with the profile; the account's file holds the kept room only.
        identity->saved = true;
        // The master user is marked before Save writes the profile and the account file.
        profile->Save();
        const QString config = account->getFolder()->filePath(QStringLiteral("config.xml"));
        const QByteArray written = readAll(config);
        // Each saved room is written as a Name element.
        QVERIFY(written.contains("<Name>saved-room@conference.localhost</Name>"));
        QVERIFY(!written.contains("gone@conference.localhost"));
        account->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), timeout);
        // Disconnecting leaves the joined vault room.
        QVERIFY(!NyChatController::instance()->findChat(account, secretRoom));

        // The profile read back from its files keeps the room; a double click
        // on its entry joins it once the account is connected.
        const QString folderName = profile->getFolderName();
        profile->CloseAllAccount();
        profile.reset();
        // Runs the deferred deletions of the closed accounts before a new profile is read.
        NyTest::flushDeletes();
        profile = std::make_unique<NyGlobalUser>();
        // Reads the profile from the folder saved above, as at the next start.
        profile->Load(folderName);
        QCOMPARE(profile->getXmppAccounts().size(), 1);
        NyServiceInterpreter* again = profile->getXmppAccounts().first();
        QCOMPARE(again->getLogin(), QStringLiteral("svcarol@localhost"));
        QCOMPARE(savedNames(again), QStringList({ "saved-room@conference.localhost" }));
        QVERIFY(connectAccount(again));
        NyChatList_widget entry(again->getChats().first());
        // Size mode and layout are set before the entry is given its 44-pixel height and shown.
        entry.setSizeMode(1);
        entry.updateLayout();
        entry.resize(300, 44);
        entry.show();
        QVERIFY(!entry.isJoined());
        // A double click on a saved room's entry joins it; the join is then awaited.
        QTest::mouseDClick(&entry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(entry.isJoined(), timeout);
        QVERIFY(NyChatController::instance()->findChat(again, QStringLiteral("saved-room@conference.localhost")));
        // A joined entry shows its joined mark.
        QVERIFY(entry.getJoinedMark()->isVisible());
        QVERIFY(NyTest::saveScreenshot(entry, QStringLiteral("saved_room_joined")));

        again->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(again->isDisconnected(), timeout);
        // Disconnecting clears the entry's joined state at once.
        QVERIFY(!entry.isJoined());
    }
};

// Builds the test's main function, which runs the slots in order.
NY_TEST_MAIN(tst_NySavedRoomsXmpp)
#include "tst_NySavedRoomsXmpp.moc"
