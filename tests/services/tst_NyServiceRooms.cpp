/*
 * Tests how an account handles conversation, room, member and typing events on the GUI side, and
 * how it keeps saved rooms and conference servers. No library runs. Two test accounts share one
 * identity and one conversation window. Each test feeds events by calling the accounts' On*
 * handlers directly and checks the result through the conversation and chat controllers, signal
 * spies or lambda counters. cleanup closes every conversation of both accounts and flushes pending
 * deletes after each test, so every test starts with nothing open.
 */
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The account's routing of conversation and room events, its saved rooms
// and its conference servers, on the GUI side alone.
class tst_NyServiceRooms : public QObject
{
    Q_OBJECT

private:
    // Both accounts get this identity's pointer, so it must outlive them. cleanupTestCase resets
    // the accounts explicitly before it goes.
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> first;
    std::unique_ptr<NyTestAccount> second;
    std::unique_ptr<NyvoraWindow> window;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        identity = std::make_unique<NyMasterUser>();
        first = std::make_unique<NyTestAccount>(identity.get());
        second = std::make_unique<NyTestAccount>(identity.get());
        window = std::make_unique<NyvoraWindow>(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
        // Opened conversations need a window to show in. It is detached again before the
        // controllers are killed.
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void cleanup()
    {
        first->CloseAllConversation();
        second->CloseAllConversation();
        // Objects scheduled with deleteLater are destroyed here, before the next test looks at the
        // controllers.
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyConversationController::kill();
        NyChatController::kill();
        // The accounts go before the contact controller is killed.
        first.reset();
        second.reset();
        NyContactController::kill();
    }

    // Events go by conversation kind; unknown kinds change nothing.
    void eventsAreRoutedByKind()
    {
        QSignalSpy opened(first.get(), &NyServiceInterpreter::serviceChat_opened);
        QSignalSpy closed(first.get(), &NyServiceInterpreter::serviceChat_closed);
        first->OnConversationOpen(QStringLiteral("bob@localhost"), CONV_IM);
        first->OnConversationOpen(QStringLiteral("room@conference.localhost"), CONV_CHAT);
        // Kind 7 is no known conversation kind and is ignored. That is why only one conversation
        // exists, and why only the room emitted serviceChat_opened.
        first->OnConversationOpen(QStringLiteral("odd@localhost"), convType(7));
        QVERIFY(NyConversationController::instance()->findConversation(QStringLiteral("bob@localhost"), first.get()));
        // The room is found under an upper-cased local part, so room lookup ignores case there.
        QVERIFY(NyChatController::instance()->findChat(first.get(), QStringLiteral("ROOM@conference.localhost")));
        QCOMPARE(NyConversationController::instance()->getConversations().size(), 1);
        QCOMPARE(opened.count(), 1);

        // A room message reaches the room; one for a room not open is dropped.
        NyChat* room = NyChatController::instance()->findChat(first.get(), QStringLiteral("room@conference.localhost"));
        QSignalSpy roomMessages(room, &NyChat::chatMessageAdded);
        first->OnConversationWrite(QStringLiteral("room@conference.localhost"), QStringLiteral("dave"),
                                   QStringLiteral("hi all"), CONV_CHAT, CONV_MESSAGE_RECEIVED);
        // The second account has no such room open, so its message is dropped and the room's count
        // stays at 1.
        second->OnConversationWrite(QStringLiteral("room@conference.localhost"), QStringLiteral("dave"),
                                    QStringLiteral("lost"), CONV_CHAT, CONV_MESSAGE_RECEIVED);
        QCOMPARE(roomMessages.count(), 1);

        // Closing a room tells at once, before any library answer.
        first->CloseChat(QStringLiteral("room@conference.localhost"));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!NyChatController::instance()->findChat(first.get(), QStringLiteral("room@conference.localhost")));
        // The library's own close report, arriving after the local close, must not signal a second
        // time.
        first->OnConversationClose(QStringLiteral("room@conference.localhost"), CONV_CHAT);
        QCOMPARE(closed.count(), 1);
        NyTest::flushDeletes();
    }

    // A member update for a room open on another account only is not applied.
    void memberEventsStayWithTheirAccount()
    {
        first->OnConversationOpen(QStringLiteral("room@conference.localhost"), CONV_CHAT);
        NyChat* room = NyChatController::instance()->findChat(first.get(), QStringLiteral("room@conference.localhost"));
        // The room is open only on first, so second's update adds no member.
        second->OnChatUpdateUser(QStringLiteral("room@conference.localhost"), QStringLiteral("eve"), QString(), true);
        QVERIFY(room->getUsers().isEmpty());
        first->OnChatUpdateUser(QStringLiteral("room@conference.localhost"), QStringLiteral("eve"), QString(), true);
        QCOMPARE(room->getUsers().size(), 1);
        // The update's final true comes out as a blocked member, reachable under the room/nick id.
        QVERIFY(room->getUsers().first()->isBlocked());
        QCOMPARE(first->findChatUser(QStringLiteral("room@conference.localhost/eve")), room->getUsers().first());
        QCOMPARE(second->findChatUser(QStringLiteral("room@conference.localhost/eve")), nullptr);
        first->OnChatRemoveUser(QStringLiteral("room@conference.localhost"), QStringLiteral("eve"));
        QVERIFY(room->getUsers().isEmpty());
        first->CloseAllConversation();
        QVERIFY(NyChatController::instance()->getAccountChats(first.get()).isEmpty());
        NyTest::flushDeletes();
    }

    // A member's photo comes as its copy's path; once the copy is gone (the
    // folder keeps within its limits) the member shows its status picture,
    // never a file that is no longer there.
    void aMemberWhosePhotoWentShowsItsStatusPicture()
    {
        first->OnConversationOpen(QStringLiteral("room@conference.localhost"), CONV_CHAT);
        // Passing false here leaves gus unblocked.
        first->OnChatUpdateUser(QStringLiteral("room@conference.localhost"), QStringLiteral("gus"), QString(), false);
        NyContactUser* gus = first->findChatUser(QStringLiteral("room@conference.localhost/gus"));
        QVERIFY(gus);
        QImage photo(96, 96, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(QStringLiteral("gus.jpg")));
        // Passing a picture path makes it the member's picture as given.
        first->OnContactAdd(CONTACT_CHAT, QStringLiteral("room@conference.localhost/gus"), QString(), Online, QString(),
                            QStringLiteral("gus.jpg"), false);
        QCOMPARE(gus->getPicture(), QStringLiteral("gus.jpg"));
        QFile::remove(QStringLiteral("gus.jpg"));
        // The file is gone and no path is given, so the member falls back to the default picture
        // for its new status, Away.
        first->OnContactAdd(CONTACT_CHAT, QStringLiteral("room@conference.localhost/gus"), QString(), Away, QString(),
                            QString(), false);
        QVERIFY(gus->isDefaultPicture());
        QCOMPARE(gus->getPicture(), NyUser::getDefaultPicture(Away));
        first->CloseAllConversation();
        NyTest::flushDeletes();
    }

    // Typing is shown in the identity's conversation with that login,
    // whichever of its accounts holds it.
    void typingFindsTheConversationByIdentity()
    {
        first->OnConversationOpen(QStringLiteral("bob@localhost"), CONV_IM);
        NyConversation* conversation =
            NyConversationController::instance()->findConversation(QStringLiteral("bob@localhost"), first.get());
        QSignalSpy typing(conversation, &NyConversation::convTyping);
        // Sent to the second account with a different case, it still reaches the conversation
        // first opened, because the search goes by the identity.
        second->OnConversationTyping(QStringLiteral("Bob@localhost"), true);
        QCOMPARE(typing.count(), 1);
        QCOMPARE(typing.first().at(0).toBool(), true);
        // No conversation exists for this login, so nothing is signalled.
        second->OnConversationTyping(QStringLiteral("nobody@localhost"), true);
        QCOMPARE(typing.count(), 1);
    }

    // A message for a login with a resource reaches the bare conversation.
    void messagesFindTheConversationWithoutResource()
    {
        // Opened with a resource, the conversation is kept under the bare login.
        first->OnConversationOpen(QStringLiteral("bob@localhost/phone"), CONV_IM);
        NyConversation* conversation =
            NyConversationController::instance()->findConversation(QStringLiteral("bob@localhost"), first.get());
        QVERIFY(conversation);
        first->OnConversationWrite(QStringLiteral("bob@localhost/phone"), QStringLiteral("Bob"), QStringLiteral("hi"),
                                   CONV_IM, CONV_MESSAGE_RECEIVED);
        QCOMPARE(conversation->getHistory(), QVector<QString>({ QStringLiteral("hi") }));
        // A message through the other account does not land in first's conversation.
        second->OnConversationWrite(QStringLiteral("bob@localhost"), QStringLiteral("Bob"), QStringLiteral("not mine"),
                                    CONV_IM, CONV_MESSAGE_RECEIVED);
        QCOMPARE(conversation->getHistory().size(), 1);
    }

    void savedRoomsAreUniqueWithoutCase()
    {
        // The signals carry a reference, which QSignalSpy cannot keep.
        int added = 0;
        int removed = 0;
        QObject context;
        connect(first.get(), &NyServiceInterpreter::serviceChatAdded, &context, [&added](NyChatContact&) { ++added; });
        connect(first.get(), &NyServiceInterpreter::serviceChatRemoved, &context,
                [&removed](NyChatContact&) { ++removed; });
        NyChatContact* saved = first->addChat(QStringLiteral("Lounge@conference.localhost"), true);
        QVERIFY(saved);
        QCOMPARE(saved->parent(), first.get());
        // A name differing only in case is refused with nullptr and emits no serviceChatAdded.
        QCOMPARE(first->addChat(QStringLiteral("lounge@CONFERENCE.localhost"), true), nullptr);
        QCOMPARE(added, 1);
        QCOMPARE(first->getChats().size(), 1);
        QCOMPARE(first->findChat(QStringLiteral("LOUNGE@conference.localhost")), saved);
        // QPointer turns null once the object is deleted, which shows removeChat scheduled its
        // deletion.
        QPointer<NyChatContact> guard(saved);
        first->removeChat(saved);
        // Removing the same room again emits nothing further.
        first->removeChat(saved);
        QCOMPARE(removed, 1);
        NyTest::flushDeletes();
        QVERIFY(!guard);
    }

    // Server names are compared exactly.
    void conferenceServersAreExactTexts()
    {
        QSignalSpy added(first.get(), &NyServiceInterpreter::serviceChatServer_added);
        QSignalSpy removed(first.get(), &NyServiceInterpreter::serviceChatServer_removed);
        QSignalSpy refresh(first.get(), &NyServiceInterpreter::serviceChatServer_refresh);
        first->addChatServer(QStringLiteral("conference.localhost"));
        // Server names keep their case, so this one is new. The next line repeats an exact name
        // and adds nothing, which leaves two.
        first->addChatServer(QStringLiteral("Conference.localhost"));
        first->addChatServer(QStringLiteral("conference.localhost"));
        QCOMPARE(added.count(), 2);
        // Removes only the capitalised entry; the lower-case one stays.
        first->removeChatServer(QStringLiteral("Conference.localhost"));
        QCOMPARE(removed.count(), 1);
        QVERIFY(first->getChatServers().contains(QStringLiteral("conference.localhost")));
        first->refreshChatServer(QStringLiteral("conference.localhost"));
        QCOMPARE(refresh.count(), 1);
    }
};

NY_TEST_MAIN(tst_NyServiceRooms)
#include "tst_NyServiceRooms.moc"
