/*
 * Checks a saved room entry against the chat controller and the account file. Its joined flag
 * follows the rooms the controller opens and deletes for the entry's own account, matching the
 * name without regard to case. An entry made while its room is open starts joined. roomName keeps
 * the text before the first at-sign, and Save writes the name and the deletable flag as XML that
 * Load reads back. The contact controller is created before the two accounts; at the end the chat
 * controller goes first, then pending deletes, the accounts and the contact controller.
 */
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "shell/rooms/NyChatController.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// A saved room: whether its room is joined, following the chat controller,
// and its record in the account file.
class tst_NyChatContact : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyTestAccount> account;
    // Holds a room with the same name, to show that rooms of different accounts are kept apart.
    std::unique_ptr<NyTestAccount> other;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        account = std::make_unique<NyTestAccount>();
        other = std::make_unique<NyTestAccount>();
    }

    void cleanupTestCase()
    {
        NyChatController::kill();
        NyTest::flushDeletes();
        account.reset();
        other.reset();
        NyContactController::kill();
    }

    void joinedFollowsTheOpenRooms()
    {
        auto* saved = new NyChatContact(account.get(), QStringLiteral("Lobby@conference.localhost"), true);
        QVERIFY(!saved->isJoined());
        QSignalSpy joined(saved, &NyChatContact::chatJoined);
        NyChatController* rooms = NyChatController::instance();

        // The same name on another account is another room.
        rooms->addChat(other.get(), QStringLiteral("lobby@conference.localhost"));
        QCOMPARE(joined.count(), 0);

        // Other capitals of the same name on the same account are the same room, so exactly one
        // chatJoined arrives, carrying true.
        rooms->addChat(account.get(), QStringLiteral("LOBBY@conference.localhost"));
        QCOMPARE(joined.count(), 1);
        QCOMPARE(joined.at(0).at(0).toBool(), true);

        // An entry made while its room is open starts joined, silently.
        auto* late = new NyChatContact(account.get(), QStringLiteral("lobby@conference.localhost"), false);
        QVERIFY(late->isJoined());

        // deleteChat reports true for a room it closed and false once the room is gone, and the
        // second call sends nothing.
        QVERIFY(rooms->deleteChat(account.get(), QStringLiteral("lobby@conference.localhost")));
        QCOMPARE(joined.count(), 2);
        QCOMPARE(joined.at(1).at(0).toBool(), false);
        QVERIFY(!rooms->deleteChat(account.get(), QStringLiteral("lobby@conference.localhost")));
        QCOMPARE(joined.count(), 2);
        // The other account's room is closed too and deferred deletes are run, so no open room
        // outlives the test.
        rooms->deleteChat(other.get(), QStringLiteral("lobby@conference.localhost"));
        NyTest::flushDeletes();

        QSignalSpy deleted(saved, &NyChatContact::chatContactDeleted);
        delete saved;
        QCOMPARE(deleted.count(), 1);
        delete late;
    }

    void roomName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("room");
        QTest::newRow("room and server") << "lobby@conference.localhost" << "lobby";
        QTest::newRow("no at-sign") << "lobby" << "lobby";
        // "a@b@c" gives "a": the room name ends at the first at-sign, and a name without one is
        // kept whole.
        QTest::newRow("two at-signs") << "a@b@c" << "a";
    }

    void roomName()
    {
        QFETCH(QString, name);
        QFETCH(QString, room);
        NyChatContact saved(account.get(), name, true);
        QCOMPARE(saved.roomName(), room);
        saved.setParent(nullptr);
    }

    void recordRoundTrip_data()
    {
        QTest::addColumn<bool>("deletable");
        QTest::addColumn<QString>("written");
        QTest::newRow("deletable") << true << "1";
        QTest::newRow("kept") << false << "0";
    }

    void recordRoundTrip()
    {
        QFETCH(bool, deletable);
        QFETCH(QString, written);
        const QString path = QStringLiteral("nyData/chat.xml");
        {
            NyChatContact saved(account.get(), QStringLiteral("lobby@conference.localhost"), deletable);
            saved.setParent(nullptr);
            NyXmlWriter writer(path, QStringLiteral("Account"));
            saved.Save(writer);
            // Closed inside the block, before the same file is opened for reading below.
            writer.close();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("<Deletable>%1</Deletable>").arg(written)), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("<Name>lobby@conference.localhost</Name>")));

        NyXmlReader reader(path);
        // Made with the opposite flag, so the comparison passes only if Load took the value from
        // the file.
        NyChatContact loaded(account.get(), QStringLiteral("lobby@conference.localhost"), !deletable);
        loaded.setParent(nullptr);
        loaded.Load(reader);
        QCOMPARE(loaded.isDeletable(), deletable);
    }
};

NY_TEST_MAIN(tst_NyChatContact)
#include "tst_NyChatContact.moc"
