// NY_NEEDS_XMPP: markup naming local files, from a room occupant and from a contact, through the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyFileWatch.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatInfo_widget.h"
#include "chatrooms/NyChatItem_widget.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "chatrooms/NyChatWidget.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationItemWidget.h"
#include "conversations/actions/NyConversationUserList.h"
#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyMessageItem.h"
#include "services/NyServiceController.h"
#include "shell/NyEventManager.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/text/NyBubbleWidget.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QTest>

#include <memory>

namespace {

// Wait limit in milliseconds for every QTRY wait in this test, covering the login, the peers'
// readiness, the joins and each message showing up.
const int timeout = 20000;

// The plain texts of a message list's rows.
QString rowTexts(const QVector<NyBaseItem*>& items)
{
    // Only rows that are NyMessageItem add text, each as its plain text and a newline; other item
    // kinds are skipped, and an empty list gives an empty string.
    QString texts;
    for (NyBaseItem* item : items)
        if (auto* row = qobject_cast<NyMessageItem*>(item))
            texts += row->textDocument(false)->toPlainText() + QLatin1Char('\n');
    return texts;
}

}

// Whatever markup another person sends, naming a file of this machine in
// any way rich text could load it (a picture, a style, a style sheet, a
// background), the program never opens that file: not in a room, where the
// message goes to the room's rows, its entry's preview and the information
// panel on show, and not in a one-to-one conversation.
class tst_NyNamedResourcesXmpp : public QObject
{
    Q_OBJECT

    // Users and room of this run only.
    const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    // The suffix is the clock in milliseconds modulo 100000000, so it has at most eight digits.
    // Runs against the same fixture server therefore register fresh users and a fresh room; a
    // suffix of 12345678 gives "resme12345678".
    const QString me = QStringLiteral("resme") + suffix;
    const QString ann = QStringLiteral("resann") + suffix;
    const QString zed = QStringLiteral("reszed") + suffix;
    const QString roomName = QStringLiteral("files") + suffix + QStringLiteral("@conference.localhost");

    // The identity is owned here, but account is not: the service controller creates it, and it is
    // appended to identity->accounts. This is why cleanup kills the controllers before resetting
    // the identity.
    std::unique_ptr<NyMasterUser> identity;
    NyServiceInterpreter* account = nullptr;
    std::unique_ptr<NyConversationView> window;
    std::unique_ptr<NyXmppPeer> annPeer;
    std::unique_ptr<NyXmppPeer> zedPeer;
    // The room, its widget, its entry and the conversation are looked up through the controllers
    // in initTestCase and are not owned by the test.
    NyChat* room = nullptr;
    NyChatWidget* chatWindow = nullptr;
    NyChatItem_widget* roomEntry = nullptr;
    NyConversation* conversation = nullptr;
    QString picture;
    QString sheet;
    // Each send() uses two numbers from this counter, so every word is unique across rows, peers
    // and both bodies. The first call gives xhtml1w and plain2w, the second xhtml3w and plain4w.
    int sent = 0;

    static QString jid(const QString& user) { return user + QStringLiteral("@localhost"); }

    QString roomRows() const { return rowTexts(chatWindow->getMessageList()->getView()->getModel().items); }

    QString conversationRows() const
    {
        // The page may have no message view yet. In that case the empty string makes showsAll
        // fail, and the QTRY wait keeps polling.
        NyConversationView_widget* view = conversation->getPage()->getMessageView();
        return view ? rowTexts(view->conversationModel()->items) : QString();
    }

    // The markup of a row of the table, with the watched files' names in it.
    QString filled(QString markup) const
    {
        return markup.replace(QLatin1String("PICTURE_URL"), QUrl::fromLocalFile(picture).toString())
            .replace(QLatin1String("PICTURE"), picture)
            .replace(QLatin1String("SHEET"), sheet);
    }

    // Sends the markup twice: once as the XHTML-IM body, once as the plain
    // body (which the library shows as text). Each carries its own word, so
    // that the test knows when it is shown.
    bool send(NyXmppPeer& peer, const QString& to, const QString& markup, QStringList* words)
    {
        // words receives both words in send order, so words.last() is always the plain-body word.
        const QString xhtmlWord = QStringLiteral("xhtml%1w").arg(++sent);
        const QString plainWord = QStringLiteral("plain%1w").arg(++sent);
        *words = QStringList { xhtmlWord, plainWord };
        // A room address, recognised by "@conference.", selects the peer's "say" command; any
        // other address gets "plain". The xhtml command carries the bare word as one argument and
        // the word plus markup as another.
        const QString plain =
            to.contains(QLatin1String("@conference.")) ? QStringLiteral("say") : QStringLiteral("plain");
        // Because of &&, the plain body is not sent if the XHTML send fails, and the result is
        // false whenever either send fails.
        return peer.send({ QStringLiteral("xhtml"), to, xhtmlWord, xhtmlWord + QLatin1Char(' ') + markup })
            && peer.send({ plain, to, plainWord + QLatin1Char(' ') + markup });
    }

    // Returns true only if every word occurs in the shown text; an empty word list gives true.
    static bool showsAll(const QString& shown, const QStringList& words)
    {
        for (const QString& word : words)
            if (!shown.contains(word))
                return false;
        return true;
    }

    void showRoom()
    {
        // Selecting the room's entry must put the room widget on show, which the QCOMPARE checks.
        // The information panel is opened only when absent, so that the panel is on show when the
        // message arrives.
        window->getUserList()->SelectItem(roomEntry);
        QCOMPARE(window->shownWidget(), chatWindow);
        if (!chatWindow->getMessageList()->getInfo())
            chatWindow->onShowInfo();
        QVERIFY(chatWindow->getMessageList()->getInfo());
    }

    void showConversation()
    {
        // Putting the contact's conversation on show takes the room off screen, so the room's next
        // message is shown through its entry's preview rather than its rows.
        window->getUserList()->SelectConversation(conversation);
        QCOMPARE(window->getUserList()->getCurrentItem(), window->getUserList()->itemOf(conversation));
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyBridgeTest::registerMetaTypes();
        // An empty fixture directory means there is no XMPP server to run against, so the whole
        // case fails here.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        for (const QString& user : { me, ann, zed })
            QVERIFY(NyTest::registerUser(user));
        QDir().mkpath(QStringLiteral("nyData/nyTest"));
        // The picture and sheet are real files under the working directory. A renderer that
        // follows the names in the markup would open them, which is what NyFileWatch detects.
        picture = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTest/watched.png"));
        QImage red(20, 20, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture, "PNG"));
        sheet = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTest/watched.css"));
        QFile css(sheet);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("body { color: red; }\n");
        css.close();

        // Style and smileys are set up before the accounts and views are created.
        NyStyle::instance()->init();
        NySmileyController::instance()->Creating();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyConversationView>();
        NyConversationController::instance()->setConversationWindow(window.get());
        // Room alerts are replaced by a no-op during the run, and cleanup restores them with an
        // empty seam.
        NyChat::setAlertSeam([](NyChat&) {});

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Me"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(jid(me));
        account->setPassword(me + QStringLiteral("pw"));
        identity->accounts.append(account);
        account->SyncPrivacy();
        // The account is pointed at the fixture server's port before Connect, so login goes to the
        // local server.
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);

        // Ann's peer runs the room script and Zed's the one-to-one script; both must print READY
        // before any command is sent.
        annPeer = std::make_unique<NyXmppPeer>(QStringLiteral("muc_peer.py"), jid(ann), ann + QStringLiteral("pw"));
        zedPeer = std::make_unique<NyXmppPeer>(QStringLiteral("xmpp_peer.py"), jid(zed), zed + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(annPeer->has(QStringLiteral("READY")) && zedPeer->has(QStringLiteral("READY")),
                                 timeout);

        // The contact's conversation, opened by its first words.
        QVERIFY(zedPeer->send({ QStringLiteral("plain"), jid(me), QStringLiteral("hello") }));
        QTRY_VERIFY_WITH_TIMEOUT(NyConversationController::instance()->findConversation(jid(zed), account), timeout);
        conversation = NyConversationController::instance()->findConversation(jid(zed), account);

        // The room, joined by the account and by the occupant.
        account->OpenChat(roomName, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, roomName), timeout);
        room = NyChatController::instance()->findChat(account, roomName);
        NyConversationUserList* actions = window->getUserList();
        // After OpenChat, the user list's current item is taken to be the new room's entry; the
        // qobject_cast and QVERIFY fail otherwise.
        roomEntry = qobject_cast<NyChatItem_widget*>(actions->getCurrentItem());
        QVERIFY(roomEntry);
        chatWindow = qobject_cast<NyChatWidget*>(actions->pageOf(roomEntry));
        QVERIFY(chatWindow);
        // The window is shown and exposed so that messages are laid out and painted as a user
        // would see them.
        window->resize(760, 520);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Ann joins with nick "ann". The test waits both for the peer's JOINED line and for the
        // occupant roomName/ann to appear on the account's side.
        annPeer->command({ QStringLiteral("join"), roomName, QStringLiteral("ann") });
        QTRY_VERIFY_WITH_TIMEOUT(annPeer->has(QStringLiteral("JOINED\t") + roomName), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(room->getUser(roomName + QStringLiteral("/ann")), timeout);
    }

    void cleanupTestCase()
    {
        // Peers are stopped first. The window goes before the controllers, and deferred deletes
        // are flushed between kills so that objects die before the controllers they use.
        annPeer.reset();
        zedPeer.reset();
        NyChat::setAlertSeam({});
        window.reset();
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        identity.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    // Each row names a watched file in another way rich text could load it: picture sources, CSS
    // url() in attributes, @import, style-sheet links and table, cell or body backgrounds.
    // Variants cover capitals, a character reference and a CSS escape.
    void markup_data()
    {
        // PICTURE is the watched picture's absolute path, PICTURE_URL its
        // file address, SHEET the watched style sheet's path. Every row is
        // well-formed XML, as an XHTML-IM body must be.
        QTest::addColumn<QString>("markup");
        QTest::newRow("picture source") << QStringLiteral("<img src=\"PICTURE\"/>");
        QTest::newRow("picture source as file address") << QStringLiteral("<img src=\"PICTURE_URL\"/>");
        QTest::newRow("picture source in capitals") << QStringLiteral("<IMG SRC=\"PICTURE\"/>");
        QTest::newRow("picture source with a size")
            << QStringLiteral("<img width=\"9\" height=\"9\" src=\"PICTURE\"/>");
        QTest::newRow("style url") << QStringLiteral("<span style=\"background-image: url(PICTURE)\">x</span>");
        QTest::newRow("style url quoted") << QStringLiteral("<span style=\"background: url('PICTURE')\">x</span>");
        QTest::newRow("style url of a paragraph") << QStringLiteral("<p style=\"background-image:url(PICTURE)\">x</p>");
        QTest::newRow("style url in capitals")
            << QStringLiteral("<span style=\"BACKGROUND-IMAGE: URL(PICTURE)\">x</span>");
        QTest::newRow("style url with a character reference")
            << QStringLiteral("<span style=\"background-image: &#117;rl(PICTURE)\">x</span>");
        QTest::newRow("style url with a style escape")
            << QStringLiteral("<span style=\"background-image: \\75 rl(PICTURE)\">x</span>");
        QTest::newRow("style url in a colour") << QStringLiteral("<span style=\"color: url(PICTURE)\">x</span>");
        QTest::newRow("style element import") << QStringLiteral("<style>@import url(SHEET);</style>x");
        QTest::newRow("style element import of a text") << QStringLiteral("<style>@import \"SHEET\";</style>x");
        QTest::newRow("style element import in capitals") << QStringLiteral("<STYLE>@IMPORT URL(SHEET);</STYLE>x");
        QTest::newRow("style element url")
            << QStringLiteral("<style type=\"text/css\">p { background-image: url(PICTURE) }</style><p>x</p>");
        QTest::newRow("style sheet link")
            << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"SHEET\"/>x");
        QTest::newRow("style sheet link in capitals")
            << QStringLiteral("<LINK REL=\"StyleSheet\" TYPE=\"text/css\" HREF=\"SHEET\"/>x");
        QTest::newRow("table background")
            << QStringLiteral("<table background=\"PICTURE\"><tr><td>x</td></tr></table>");
        QTest::newRow("cell background") << QStringLiteral("<table><tr><td background=\"PICTURE\">x</td></tr></table>");
        QTest::newRow("body background") << QStringLiteral("<body background=\"PICTURE\">x</body>");
        QTest::newRow("background in capitals")
            << QStringLiteral("<TABLE BACKGROUND=\"PICTURE\"><tr><td>x</td></tr></TABLE>");
    }

    // From the room's occupant, first with the room on show: its rows and
    // its information panel; then with the contact's conversation on show:
    // the room's entry previews the message.
    void markup()
    {
        // The watches are made per row, before anything is sent, so any open during this row is
        // caught.
        QFETCH(QString, markup);
        NyFileWatch pictureWatch(picture);
        NyFileWatch sheetWatch(sheet);
        QVERIFY(pictureWatch.isWatching() && sheetWatch.isWatching());

        showRoom();
        QStringList words;
        QVERIFY(send(*annPeer, roomName, filled(markup), &words));
        QTRY_VERIFY2_WITH_TIMEOUT(showsAll(roomRows(), words), qPrintable(roomRows()), timeout);
        // Grabbing renders the window now, so an open caused only by painting happens before the
        // check.
        window->grab();
        QVERIFY2(!pictureWatch.opened() && !sheetWatch.opened(), "a room message opened a file it named");

        showConversation();
        // The same markup is sent again with new words. Only the plain-body word is awaited in the
        // preview, and the preview must also be visible.
        QVERIFY(send(*annPeer, roomName, filled(markup), &words));
        NyBubbleWidget* preview = roomEntry->getBubble();
        QTRY_VERIFY2_WITH_TIMEOUT(preview->isVisible() && preview->fullText().html().contains(words.last()),
                                  qPrintable(preview->fullText().html()), timeout);
        window->grab();
        QVERIFY2(!pictureWatch.opened() && !sheetWatch.opened(), "a room's entry preview opened a file");

        // And from the contact, in the conversation on show.
        QVERIFY(send(*zedPeer, jid(me), filled(markup), &words));
        QTRY_VERIFY2_WITH_TIMEOUT(showsAll(conversationRows(), words), qPrintable(conversationRows()), timeout);
        window->grab();
        QVERIFY2(!pictureWatch.opened() && !sheetWatch.opened(), "a contact's message opened a file it named");
    }

    // The watch sees what it is there to catch: a document that is not the
    // program's message document opens the file.
    void watchSeesOpens()
    {
        // This is the control case: the watches must register an open when an ordinary document
        // loads the files.
        NyFileWatch pictureWatch(picture);
        NyFileWatch sheetWatch(sheet);
        QTextDocument plain;
        plain.setHtml(filled(QStringLiteral("<style>@import url(SHEET);</style><img src=\"PICTURE\"/>")));
        // size() forces layout and drawContents forces painting, so the document loads both the
        // sheet and the picture before the checks.
        plain.size();
        QImage canvas(100, 100, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        plain.drawContents(&painter);
        QVERIFY(pictureWatch.opened());
        QVERIFY(sheetWatch.opened());
    }
};

NY_TEST_MAIN(tst_NyNamedResourcesXmpp)
#include "tst_NyNamedResourcesXmpp.moc"
