#include "NyBidiTestSupport.h"
#include "NyChatTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "shell/rooms/NyChatController.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTest>

#include <memory>

namespace {

const QChar rlo(0x202E);
const QChar pdi(0x2069);
const QString hostile(100000, u'n');
const QString room = QStringLiteral("lobby@conference.localhost");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// What other people send that the account keeps: nicks, statuses, room
// names, descriptions and subjects are cut where they enter, so neither
// memory nor the account's file grows with what a peer chose to send; and
// the account's own sentences that quote them read the same whatever
// direction marks they carry.
class tst_NyRemoteStrings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyChatTest::RecordingManager> manager;
    std::unique_ptr<NyChatTest::RoomAccount> account;

    QString configPath() const
    {
        return account->getFolder()->filePath(QStringLiteral("config.xml"));
    }

    NyChat* openRoom()
    {
        account->OnConversationOpen(room, CONV_CHAT);
        return NyChatController::instance()->findChat(account.get(), room);
    }

    // The plain text of the newest record, as its row shows it.
    static QString newestRecord()
    {
        const QVector<NyEvent*>& events = NyEventManager::instance()->events;
        return events.isEmpty() ? QString()
                                : QTextDocumentFragment::fromHtml(events.last()->description.html()).toPlainText();
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyLog::instance()->enabled = false;
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
    }

    void cleanupTestCase()
    {
        NyChatController::kill();
        NyContactController::kill();
        NyServiceTest::stopAccounts();
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    void init()
    {
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
        profile->mainMasterUser->save();
        manager = std::make_unique<NyChatTest::RecordingManager>();
        account = std::make_unique<NyChatTest::RoomAccount>(manager.get(), profile->mainMasterUser, 1);
        manager->AddService(*account);
    }

    void cleanup()
    {
        account.reset();
        manager.reset();
        profile.reset();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    // A contact's nick and status as the server reports them: cut, the
    // status before its markup is read, and the account's file stays small.
    void contactNickAndStatus_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("statusText");
        const QString nameCut(NyRemoteText::nameLength, u'n');
        const QString statusCut(NyRemoteText::statusLength, u'n');
        QTest::newRow("a long nick") << hostile << QString() << nameCut << QString();
        QTest::newRow("a long status") << QStringLiteral("Bob") << hostile << QStringLiteral("Bob") << statusCut;
        QTest::newRow("a long status in markup")
            << QStringLiteral("Bob") << QStringLiteral("<b>") + hostile + QStringLiteral("</b>") << QStringLiteral("Bob")
            << statusCut.left(NyRemoteText::statusLength - 3);
        QTest::newRow("a status of unclosed tags")
            << QStringLiteral("Bob") << QStringLiteral("away <i").repeated(50000) << QStringLiteral("Bob")
            << QStringLiteral("away");
    }

    void contactNickAndStatus()
    {
        QFETCH(QString, alias);
        QFETCH(QString, status);
        QFETCH(QString, nick);
        QFETCH(QString, statusText);
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("bob@localhost"), alias, Away, status, QString(), false);
        NyContactUser* bob = account->findContact(QStringLiteral("bob@localhost"));
        QVERIFY(bob);
        QCOMPARE(bob->getNick(), nick);
        QCOMPARE(bob->getStatusString(true), statusText);
        account->Save();
        const QByteArray file = readAll(configPath());
        QVERIFY(file.contains("<account>bob@localhost</account>"));
        QVERIFY2(file.size() < 8 * 1024, qPrintable(QString::number(file.size())));
    }

    // A file written before the cut brings its long texts back cut, and the
    // next save is small again.
    void anEarlierFileIsCutAsItLoads()
    {
        account->Save();
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<service>\n<login>me2@example.org</login>\n<pass></pass>\n"
                   "<enabled>0</enabled>\n<contact>\n<account>bob@localhost</account>\n<nick>"
                   + hostile.toUtf8() + "</nick>\n<statusString>" + hostile.toUtf8()
                   + "</statusString>\n<photo></photo>\n<block>0</block>\n<inList>1</inList>\n</contact>\n</service>\n");
        file.close();
        NyChatTest::RoomAccount loaded(manager.get(), profile->mainMasterUser, 2);
        loaded.Load(account->getFolder()->getFolderName());
        QCOMPARE(loaded.getStoredContacts().size(), 1);
        NyContactUser* bob = loaded.getStoredContacts().first();
        QCOMPARE(bob->getNick().size(), qsizetype(NyRemoteText::nameLength));
        QCOMPARE(bob->getStatusString(true).size(), qsizetype(NyRemoteText::statusLength));
        loaded.Save();
        QVERIFY(readAll(configPath()).size() < 8 * 1024);
    }

    // A room member's name and status, and the room's subject as the
    // library writes it into the room; what members say stays whole.
    void roomMembersAndSubject()
    {
        NyChat* chat = openRoom();
        QVERIFY(chat);
        account->OnChatUpdateUser(room, QStringLiteral("eve"), hostile, false);
        NyContactUser* eve = chat->getUser(room + QStringLiteral("/eve"));
        QVERIFY(eve);
        QCOMPARE(eve->getNick().size(), qsizetype(NyRemoteText::nameLength));
        account->OnContactAdd(CONTACT_CHAT, room + QStringLiteral("/eve"), QString(), Busy, hostile, QString(), false);
        QCOMPARE(eve->getStatusString(true).size(), qsizetype(NyRemoteText::statusLength));

        account->OnConversationWrite(room, QString(), QStringLiteral("The topic is: ") + hostile, CONV_CHAT,
                                     CONV_MESSAGE_SYSTEM);
        const QString subject = chat->getHistory().last();
        QVERIFY(subject.startsWith(QStringLiteral("The topic is: nnn")));
        QVERIFY2(subject.size() <= NyRemoteText::nameLength + NyRemoteText::statusLength + 1,
                 qPrintable(QString::number(subject.size())));
        account->OnConversationWrite(room, QStringLiteral("eve"), hostile, CONV_CHAT, CONV_MESSAGE_RECEIVED);
        QCOMPARE(chat->getHistory().last(), hostile);
    }

    // The rooms a conference server lists, names and descriptions, and an
    // invitation's names.
    void roomListsAndInvitations()
    {
        QSignalSpy listed(account.get(), &NyServiceInterpreter::serviceChatRoom_Added);
        account->OnAccountAddChat(QStringLiteral("conference.localhost"), hostile, hostile, 3);
        QCOMPARE(listed.count(), 1);
        QCOMPARE(listed.at(0).at(1).toString().size(), qsizetype(NyRemoteText::nameLength));
        QCOMPARE(listed.at(0).at(2).toString().size(), qsizetype(NyRemoteText::nameLength));
        QCOMPARE(listed.at(0).at(3).toUInt(), 3u);

        account->OnChatInvite(hostile + QStringLiteral("@conference.localhost"), hostile);
        QVERIFY(newestRecord().size() < 3 * NyRemoteText::nameLength);
    }

    // The account's own sentences keep their reading order whatever the
    // names they quote carry: an override, or a closing mark
    // that would end the isolation early.
    void ownWordsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("an override") << QString(rlo) + QStringLiteral("Bob");
        QTest::newRow("a closing mark first") << QString(pdi) + rlo + QStringLiteral("Bob");
        QTest::newRow("an override after a line end") << QStringLiteral("Bob\n") + rlo + QStringLiteral("by");
    }

    void ownWordsKeepTheirOrder()
    {
        QFETCH(QString, name);
        // A contact removed from the list.
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("bob@localhost"), name, Online, QString(), QString(),
                              false);
        account->UnregisterContact(*account->findContact(QStringLiteral("bob@localhost")));
        QString line = newestRecord();
        const QString deleted = QStringLiteral(" deleted.");
        QVERIFY2(line.endsWith(deleted), qPrintable(line));
        QVERIFY(NyBidiTest::readsInOrder(line, line.size() - deleted.size(), line.size()));

        // An invitation to a room.
        account->OnChatInvite(room, name);
        line = newestRecord();
        const QString invites = QStringLiteral(" invites you to the chat room ");
        const qsizetype at = line.indexOf(invites);
        QVERIFY2(at > 0, qPrintable(line));
        QVERIFY(NyBidiTest::readsInOrder(line, at, at + invites.size()));
    }

    // A name is shown as it is written inside the account's own notices:
    // a link or styled text that the contact or its server put in it is
    // neither followed nor drawn, in the record or in its toast.
    void namesInNoticesAreText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a link") << QStringLiteral("<a href=\"http://example.org/x\">Bob</a>");
        QTest::newRow("a style") << QStringLiteral("<span style=\"font-size:24pt; color:#ff0000\">Bob</span>");
        QTest::newRow("a styled link")
            << QStringLiteral("<font size=\"7\" color=\"red\"><a href=\"xmpp:evil@localhost\">Bob</a></font>");
    }

    void namesInNoticesAreText()
    {
        QFETCH(QString, name);
        // Neither a link nor a style of the name's own anywhere in the text.
        const auto plainOnly = [](const NySafeHtml& html) {
            QTextDocument document;
            document.setHtml(html.html());
            const QFont base = document.defaultFont();
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat format = it.fragment().charFormat();
                    if (format.isAnchor() || format.hasProperty(QTextFormat::ForegroundBrush)
                        || (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() != base.pointSizeF())
                        || format.hasProperty(QTextFormat::FontSizeAdjustment))
                        return false;
                }
            return true;
        };
        const QString removed = NyRemoteText::isolate(name) + QStringLiteral(" deleted.");
        account->OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("bob@localhost"), name, Online, QString(), QString(),
                              false);
        account->UnregisterContact(*account->findContact(QStringLiteral("bob@localhost")));
        NyEvent* record = NyEventManager::instance()->events.last();
        QCOMPARE(newestRecord(), removed);
        QVERIFY2(plainOnly(record->description), qPrintable(record->description.html()));
        QVERIFY(!NyEventManager::instance()->eventWidgets.isEmpty());
        const NySafeHtml toast = NyEventManager::instance()->eventWidgets.last()->bubble->fullText();
        QCOMPARE(QTextDocumentFragment::fromHtml(toast.html()).toPlainText(), removed);
        QVERIFY2(plainOnly(toast), qPrintable(toast.html()));

        // The same name inviting the account to a room.
        account->OnChatInvite(room, name);
        QVERIFY2(newestRecord().startsWith(NyRemoteText::isolate(name) + QLatin1Char(' ')), qPrintable(newestRecord()));
        QVERIFY2(plainOnly(NyEventManager::instance()->events.last()->description),
                 qPrintable(NyEventManager::instance()->events.last()->description.html()));
    }
};

NY_TEST_MAIN(tst_NyRemoteStrings)
#include "tst_NyRemoteStrings.moc"
