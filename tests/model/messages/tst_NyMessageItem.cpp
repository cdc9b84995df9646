/*
 * Checks a message bubble row against a shared test world with one coloured contact. The row is
 * measured through heightForWidth, which also sets its text width, measured width and text
 * document. Typing is finished with typeOut, or stepped through the shared tick, before the text
 * is inspected. The later cases open real conversation views and hover a row so that the shared
 * text browser takes it over. Every desktop URL handler points at a recorder for the whole run, so
 * no link can leave the process and each followed link can be counted.
 */
#include "NyConversationRows.h"
#include "NyFileWatch.h"
#include "NyPaintedInk.h"
#include "NyTestSupport.h"

#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "app/NyClientController.h"
#include "app/NyExternalController.h"
#include "core/NyHtmlParser.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/NyConversation.h"
#include "model/NyMessageMarkup.h"
#include "widgets/text/NyTextBrowser_widget.h"
#include "model/messages/NyMessageItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTextCursor>
#include <QUrl>
#include <QTest>

namespace {

// Stands in for the desktop: the links a bubble hands over land here.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the desktop for a registered scheme, in order; init empties it before
    // each test.
    QList<QUrl> opened;

public Q_SLOTS:
    // Named in setUrlHandler by its slot name "open", so renaming it silently stops the recording.
    void open(const QUrl& url) { opened.append(url); }
};

// Schemes the allow-list must refuse are registered next to the allowed ones, so a link that is
// wrongly followed shows up in the recorder instead of being launched.
const char* const interceptedSchemes[] = { "http", "https", "mailto", "file", "ftp", "javascript", "data", "smb" };

}

// A message bubble: how it measures itself for a width, which colours it
// takes from the markup, its picture, and that what another person wrote
// opens no file and follows no link outside the allow-list.
class tst_NyMessageItem : public QObject
{
    Q_OBJECT

    NyConversationRows::World world;
    // Must outlive every handler registration, which cleanupTestCase removes before the object
    // goes away.
    DesktopRecorder desktop;
    // Owned by the world's account; its colour (250, 200, 40) is the author colour that
    // markupColours expects when the markup gives none.
    NyContactUser* bob = nullptr;

    // The text goes through bob's own formatting, so "/me ..." comes back as an action and plain
    // text gets the program's bubble markup.
    QString markup(const QString& text) const { return bob->formatMessage(text); }
    // Texts reach rows cleaned, as the conversation hands them on.
    static NySafeHtml safe(const QString& html) { return NyHtmlSanitizer::clean(html); }

private Q_SLOTS:
    // Runs once: every test shares the world, bob and the URL handlers set up here.
    void initTestCase()
    {
        world.prepare();
        bob = world.account->addContact(QStringLiteral("bob@localhost"));
        bob->setColor(QColor(250, 200, 40));
        // Handlers are per scheme, so each scheme in the list must be registered on its own.
        for (const char* scheme : interceptedSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }

    // Handlers are removed first, so that nothing is handed to the recorder while the world and
    // the controllers are torn down.
    void cleanupTestCase()
    {
        for (const char* scheme : interceptedSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        world.release();
        NyClientController::kill();
        NyExternalController::kill();
    }

    // The list would otherwise carry one test's links into the next.
    void init() { desktop.opened.clear(); }

    // The text may use the row less a quarter and less the room for the
    // picture and the bubble's edges (less for an action, which has no tail).
    void textWidthForARowWidth_data()
    {
        QTest::addColumn<bool>("isAction");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("textWidth");
        // Worked: 300 less a quarter (75) is 225, and 225 less 71 for a bubble is 154; for an
        // action, 225 less 51 is 174.
        QTest::newRow("300 wide") << false << 300 << 154;
        QTest::newRow("300 wide, action") << true << 300 << 174;
        // 94 / 4 rounds down to 23, and 94 - 23 - 71 is exactly 0, which still counts as a fit.
        QTest::newRow("94 wide leaves no text width") << false << 94 << 0;
        // 67 - 16 - 51 is 0, the narrowest row an action can still measure at.
        QTest::newRow("67 wide, action") << true << 67 << 0;
        // 1000 - 250 - 71 = 679.
        QTest::newRow("1000 wide") << false << 1000 << 679;
    }

    void textWidthForARowWidth()
    {
        QFETCH(bool, isAction);
        QFETCH(int, width);
        QFETCH(int, textWidth);
        NyMessageItem row(bob, safe(markup(isAction ? QStringLiteral("/me waves") : QStringLiteral("hello"))), 2,
                          nullptr);
        QCOMPARE(row.isAction(), isAction);
        // Measuring is what sets the text width, the measured width and the document's width, so
        // it must come before the checks.
        row.heightForWidth(width);
        QCOMPARE(row.textWidth(), textWidth);
        QCOMPARE(row.measuredWidth(), width);
        // The document is laid out at the same width the row reports, or heights would disagree
        // with painting.
        QCOMPARE(row.textDocument(false)->textWidth(), qreal(textWidth));
    }

    // Too narrow for any text, a row keeps its height and is measured again
    // at the next width.
    void tooNarrowIsMeasuredAgainLater_data()
    {
        QTest::addColumn<bool>("isAction");
        QTest::addColumn<int>("narrow");
        // 93 - 23 - 71 is -1, one pixel short of the narrowest fit in the table above.
        QTest::newRow("93 wide") << false << 93;
        // 66 - 16 - 51 is -1 for an action.
        QTest::newRow("66 wide, action") << true << 66;
    }

    void tooNarrowIsMeasuredAgainLater()
    {
        QFETCH(bool, isAction);
        QFETCH(int, narrow);
        NyMessageItem row(bob, safe(markup(isAction ? QStringLiteral("/me waves") : QStringLiteral("hello"))), 2,
                          nullptr);
        const int height = row.heightForWidth(300);
        // A width too narrow for any text returns the earlier height and leaves the row's
        // measurements as they were.
        QCOMPARE(row.heightForWidth(narrow), height);
        QCOMPARE(row.measuredWidth(), 300);
        QCOMPARE(row.textWidth(), isAction ? 174 : 154);
        row.heightForWidth(150);
        QCOMPARE(row.measuredWidth(), 150);
        // At 150 the quarter rounds down to 37, so the text width is 42, or 62 for an action.
        QCOMPARE(row.textWidth(), 150 - 37 - (isAction ? 51 : 71));
    }

    // A short message is as tall as the picture with the spacings; a long
    // one as its text, and its bubble as wide as the text allows.
    void heightsAndBubble()
    {
        NyMessageItem shortRow(bob, safe(markup(QStringLiteral("hi"))), 2, nullptr);
        // With the default spacings of 2 and 2, a one-word message takes the 32-pixel picture's
        // height.
        QCOMPARE(shortRow.heightForWidth(300), 2 + 2 + 32);
        shortRow.setTopSpacing(1);
        shortRow.setBottomSpacing(0);
        // Changing a spacing clears the measured width to -1, so the next call measures again even
        // at the same width.
        QCOMPARE(shortRow.measuredWidth(), -1);
        QCOMPARE(shortRow.heightForWidth(300), 1 + 0 + 32);
        QVERIFY(shortRow.bubbleWidth() > 24);
        QVERIFY(shortRow.bubbleWidth() < shortRow.textWidth());

        NyMessageItem longRow(bob, NySafeHtml(), 2, nullptr);
        longRow.setMessage(
            safe(markup(QString(400, QLatin1Char('w')).replace(QStringLiteral("wwww"), QStringLiteral("www ")))),
            false);
        const int height = longRow.heightForWidth(300);
        QVERIFY2(height > 80, qPrintable(QString::number(height)));
        // Tied to the default spacings: with 2 on each side, the bubble is the row height less 6.
        QCOMPARE(longRow.bubbleHeight(), height - 2 - 8 + 4);
        QVERIFY(longRow.bubbleWidth() <= longRow.textWidth() + 24);
        // The wrapped text fills most of the text width, so the bubble hugs the text instead of
        // staying narrow.
        QVERIFY(longRow.bubbleWidth() > longRow.textWidth() * 3 / 4);

        // A new text is measured anew at the same width.
        longRow.setMessage(safe(markup(QStringLiteral("short now"))), false);
        // setMessage clears the measured width as spacing changes do; 36 is again 2 + 2 + 32.
        QCOMPARE(longRow.measuredWidth(), -1);
        QCOMPARE(longRow.heightForWidth(300), 36);
    }

    // The bubble colour of the markup becomes the bubble's; its text colour
    // shows only through the markup's own span.
    void markupColours_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QColor>("bubble");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("inkShown");
        const QColor author(250, 200, 40);
        const QColor ink(16, 32, 48);
        const QString own = NyMessageMarkup::write(QStringLiteral("Arial"), QColor(58, 177, 222), ink,
                                                   QStringLiteral("hello"));
        // The program's own markup carries both colours, so the bubble takes the written one and
        // the text shows its ink.
        QTest::newRow("the program's own markup") << own << QColor(58, 177, 222) << ink << true;
        // The bubble colour is cut off mid-value, so the author's colour stays, while the complete
        // first span still shows the ink.
        QTest::newRow("a colour cut short at the end of the text keeps the author's")
            << "<span style='bubble-textColor: #102030;'>hello</span><span style='bubble-color: #3ab1d" << author << ink
            << true;
        QTest::newRow("text colour in double quotes is a near miss")
            << "<span style=\"bubble-textColor: #102030;\">hello</span>" << author << ink << false;
        QTest::newRow("text colour key in other case is no key")
            << "<span style='bubble-textcolor: #102030;'>hello</span>" << author << ink << false;
        QTest::newRow("no markup at all") << "hello" << author << ink << false;
        // Written with its own bubble colour (1, 2, 3), an action still shows the author's colour
        // and none of the ink.
        QTest::newRow("an action reads no colour")
            << NyMessageMarkup::write(QStringLiteral("Arial"), QColor(1, 2, 3), ink, QStringLiteral("/me waves"))
            << author << ink << false;
    }

    void markupColours()
    {
        QFETCH(QString, html);
        QFETCH(QColor, bubble);
        QFETCH(QColor, ink);
        QFETCH(bool, inkShown);
        NyMessageItem row(bob, safe(html), 2, nullptr);
        QCOMPARE(row.bubbleColor(), bubble);
        // The text is typed out in full first, so the colour check sees the whole document.
        NyConversationRows::typeOut({ &row });
        row.heightForWidth(300);
        QCOMPARE(NyConversationRows::inkOf(row.textDocument(false)).contains(ink), inkShown);
    }

    // Whatever reaches a row, bubble or system line, is shown only as the
    // message sanitiser leaves it: no script, no foreign picture.
    void rowsShowOnlyTheSafeSubset_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("script") << "hi<script>alert(1)</script> there" << "hi there";
        QTest::newRow("style sheet") << "<style>p { color: red }</style>hi" << "hi";
        QTest::newRow("foreign picture") << "a<img src='/etc/hosts'>b" << "ab";
        // The smiley code becomes one embedded picture, which plain text shows as the object
        // replacement character.
        QTest::newRow("own smiley code") << "a :-) b" << QString("a ") + QChar(QChar::ObjectReplacementCharacter) + " b";
    }

    void rowsShowOnlyTheSafeSubset()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        NyMessageItem bubble(bob, safe(html), 2, nullptr);
        NyInfoItem line(safe(html), nullptr);
        NyConversationRows::typeOut({ &bubble, &line });
        bubble.heightForWidth(300);
        line.heightForWidth(300);
        for (QTextDocument* document : { bubble.textDocument(false), line.textDocument(false) }) {
            QCOMPARE(document->toPlainText(), plain);
            // Every picture left in the document must be one of the smiley controller's own paths,
            // so a picture named by the sender fails here.
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        QVERIFY(NySmileyController::instance()->imagePaths.contains(
                            it.fragment().charFormat().toImageFormat().name()));
        }
    }

    // While its text is typed out, a row is measured at every step as the
    // part typed so far reads, smileys included.
    void typedRowsMeasureAsTheirText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("words and a smiley")
            << markup(QStringLiteral("one two :-) three four five six seven eight nine ten"));
        QTest::newRow("an action") << markup(QStringLiteral("/me waves at everybody in the room, twice"));
        QTest::newRow("lines") << markup(QStringLiteral("first line\nsecond line\n\nfourth line"));
        QTest::newRow("bold in a system line") << QStringLiteral("bob@localhost is now <b>away</b> for a while");
        QTest::newRow("paragraphs") << QStringLiteral("<p>one</p><p>two <i>three</i></p>");
    }

    void typedRowsMeasureAsTheirText()
    {
        QFETCH(QString, html);
        NyMessageItem row(bob, safe(html), 2, nullptr);
        // Advancing the shared program tick by 60 ms moves the typing on one step, with no real
        // waiting.
        NyTimer& tick = NyGlobalController::instance()->tick;
        int steps = 0;
        while (row.text().isTyping()) {
            tick.advance(60);
            row.heightForWidth(150);
            QTextDocument reference;
            reference.setDefaultFont(row.text().font);
            reference.setTextWidth(row.textWidth());
            // A fresh document holding only the text typed so far, at the same font and width, is
            // what the shown document has to match.
            reference.setHtml(row.text().text());
            QTextDocument* shown = row.textDocument(false);
            QCOMPARE(shown->toPlainText(), reference.toPlainText());
            QCOMPARE(shown->size(), reference.size());
            QCOMPARE(shown->idealWidth(), reference.idealWidth());
            ++steps;
        }
        // Fewer steps would mean typing jumped ahead and the step-by-step checks proved little.
        QVERIFY(steps > 10);
        // Typed out, it reads as its whole text.
        row.heightForWidth(150);
        QTextDocument whole;
        whole.setDefaultFont(row.text().font);
        whole.setTextWidth(row.textWidth());
        whole.setHtml(row.text().text());
        QCOMPARE(row.textDocument(false)->size(), whole.size());
    }

    // A row keeps the picture its author had, but a status picture gives way
    // once to the author's first real picture.
    void statusPictureGivesWayOnce()
    {
        NyContactUser* carol = world.account->addContact(QStringLiteral("carol@localhost"));
        // Carol starts with the default picture, the one case where a row may still change its
        // picture.
        QVERIFY(carol->isDefaultPicture());
        NyMessageItem row(carol, safe(markup(QStringLiteral("hi"))), 2, nullptr);
        QCOMPARE(row.picture().picturePath, carol->getPicture());

        const QString photo = NyModelFixture::ownPicture(QStringLiteral("carol"));
        carol->setPicture(photo);
        QCOMPARE(row.picture().picturePath, photo);
        // The first real picture replaces the status picture and fades in.
        QVERIFY(row.picture().isFading());

        carol->setPicture(NyModelFixture::ownPicture(QStringLiteral("carol2")));
        // The second change is ignored: the row has swapped its picture once already.
        QCOMPARE(row.picture().picturePath, photo);

        // An author with a real picture never changes a row.
        NyMessageItem later(carol, safe(markup(QStringLiteral("again"))), 2, nullptr);
        carol->setPicture(photo);
        // Made while carol had a real picture, this row keeps that picture whatever she sets
        // later.
        QCOMPARE(later.picture().picturePath, NyModelFixture::ownPicture(QStringLiteral("carol2")));
    }

    // A message naming a local picture, whatever way it names it, opens no
    // file: not when it is laid out, painted, or shown in the text browser.
    void namedPicturesAreNeverOpened_data()
    {
        QTest::addColumn<QString>("html");
        // The same file is named four ways: as a file URL, a plain path, a CSS url on a span, and
        // a table background.
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTest/watched.png"));
        QTest::newRow("file url") << "before <img src=\"" + QUrl::fromLocalFile(path).toString() + "\"> after";
        QTest::newRow("absolute path") << "before <img src=\"" + path + "\"> after";
        QTest::newRow("css url") << "before <span style=\"background-image: url(" + path + ")\">x</span> after";
        QTest::newRow("table background")
            << "before <table style=\"background-image: url('" + path + "')\"><tr><td>x</td></tr></table> after";
    }

    void namedPicturesAreNeverOpened()
    {
        QFETCH(QString, html);
        // A real picture is drawn at the path, so an attempt to open it would succeed and be seen
        // by the watch.
        const QString path = NyModelFixture::drawPicture(QStringLiteral("nyData/nyTest/watched.png"), Qt::red);
        NyFileWatch watch(path);
        QVERIFY(watch.isWatching());

        NyConversation* conversation =
            NyConversationController::instance()->OpenConversation(world.account.get(), QStringLiteral("dave@localhost"));
        QVERIFY(conversation);
        NyConversationView_widget view(conversation);
        view.resize(400, 300);
        view.show();
        conversation->addMessage(QStringLiteral("dave"), html, CONV_MESSAGE_RECEIVED);
        NyConversationModel* model = view.conversationModel();
        // Typing is finished so that the whole text, with its picture references, is laid out and
        // painted.
        NyConversationRows::typeOut(model->items);
        view.grab();
        auto* row = qobject_cast<NyMessageItem*>(model->lastMessageItem());
        QVERIFY(row);
        // The text past the picture reached the row, so its reference was not merely dropped
        // before layout.
        QVERIFY(row->textDocument(false)->toPlainText().contains(QLatin1String("after")));

        // The pointer over the bubble lends it the text browser, which shows
        // a copy of the document.
        model->mouseMoveAt(QPoint(view.width() - 60, model->itemTop(row) + row->height() / 2));
        QVERIFY(row->isHovered());
        view.grab();
        view.grab();
        NyTextBrowser_widget* browser = NyClientController::instance()->textBrowser;
        QVERIFY(browser);
        QVERIFY(browser->document()->toPlainText().contains(QLatin1String("after")));
        // The file must stay unopened through row layout, painting and the browser's copy alike.
        QVERIFY2(!watch.opened(), "a message made the program open a file it named");
        world.account->CloseConversation(conversation->getName());
        // Closing the conversation removes its deferred-deleted objects, so the next test starts
        // clean.
        NyTest::flushDeletes();
    }

    // A contact's plain "/me" reads as an action. Under the pointer the text
    // browser shows it in the colour the row paints it in, which follows a
    // theme change.
    void hoveredActionFollowsTheTheme()
    {
        NyStyle* style = NyStyle::instance();
        const QString before = style->currentTheme->name;
        NyConversation* conversation =
            NyConversationController::instance()->OpenConversation(world.account.get(), QStringLiteral("gina@localhost"));
        NyConversationView_widget view(conversation);
        view.resize(400, 300);
        view.show();
        conversation->addMessage(QStringLiteral("gina"), QStringLiteral("/me dances"), CONV_MESSAGE_RECEIVED);
        NyConversationModel* model = view.conversationModel();
        NyConversationRows::typeOut(model->items);
        view.grab();
        NyMessageItem* row = model->lastMessageItem();
        QVERIFY(row && row->isAction());
        // An action shows as the text framed by asterisks, without the "/me".
        QCOMPARE(row->textDocument(false)->toPlainText(), QStringLiteral("* dances *"));
        model->mouseMoveAt(QPoint(view.width() - 60, model->itemTop(row) + row->height() / 2));
        QVERIFY(row->isHovered());
        view.grab();
        NyTextBrowser_widget* browser = NyClientController::instance()->textBrowser;
        QVERIFY(browser && browser->isVisible());
        for (const char* theme : { "Dark steam", "Default apple" }) {
            style->applyTheme(QString::fromLatin1(theme), true);
            view.grab();
            // The ink is read from real pixels of the browser, so the check follows what is drawn,
            // not the stored colour.
            const NyPaintedInk painted = NyPaintedInk::of(browser->grab().toImage(), browser->rect());
            QVERIFY2(painted.inkNear(style->softTextColor), qPrintable(QLatin1String(theme) + painted.ink.name()));
        }
        // The theme from before the test is restored, passed false where the loop passes true.
        style->applyTheme(before, false);
        world.account->CloseConversation(conversation->getName());
        NyTest::flushDeletes();
    }

    // Links in a bubble reach the desktop only for the web and mail, and
    // "xmpp" addresses go to the program itself.
    void linksFollowTheAllowList()
    {
        // Called first so the controller exists before the click; the command count below is taken
        // from it.
        NyExternalController::instance();
        NyConversation* conversation =
            NyConversationController::instance()->OpenConversation(world.account.get(), QStringLiteral("erin@localhost"));
        NyConversationView_widget view(conversation);
        view.resize(600, 300);
        view.show();
        const QString html = QStringLiteral(
            "<a href='https://example.org/'>web</a> <a href='mailto:a@b.c'>mail</a> <a href='xmpp:f@localhost?message'>"
            "chat</a> <a href='file:///etc/passwd'>file</a> <a href='javascript:alert(1)'>script</a> "
            "<a href='smb://host/share'>share</a>");
        conversation->addMessage(QStringLiteral("erin"), html, CONV_MESSAGE_RECEIVED);
        NyConversationModel* model = view.conversationModel();
        NyConversationRows::typeOut(model->items);
        view.grab();
        NyMessageItem* row = model->lastMessageItem();
        model->mouseMoveAt(QPoint(view.width() - 60, model->itemTop(row) + row->height() / 2));
        view.grab();
        NyTextBrowser_widget* browser = NyClientController::instance()->textBrowser;
        QVERIFY(browser && browser->isVisible());

        // The xmpp link is handled inside the program and shows up as one more command here.
        const qsizetype commands = NyExternalController::instance()->commands.size();
        for (const QString& word : { QStringLiteral("web"), QStringLiteral("mail"), QStringLiteral("chat"),
                                     QStringLiteral("file"), QStringLiteral("script"), QStringLiteral("share") }) {
            QTextCursor cursor = browser->document()->find(word);
            QVERIFY2(!cursor.isNull(), qPrintable(word));
            // Moving one character into the word, and a pixel right of that caret, puts the click
            // inside the link.
            cursor.setPosition(cursor.selectionStart() + 1);
            const QPoint at = browser->cursorRect(cursor).center() + QPoint(1, 0);
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
        // Only https and mailto reach the desktop, in click order; the file, javascript and smb
        // handlers also feed the recorder, so any of those followed would show up here.
        QCOMPARE(desktop.opened, QList<QUrl>({ QUrl(QStringLiteral("https://example.org/")),
                                               QUrl(QStringLiteral("mailto:a@b.c")) }));
        QCOMPARE(NyExternalController::instance()->commands.size(), commands + 1);
        world.account->CloseConversation(conversation->getName());
        NyTest::flushDeletes();
    }
};

// The moc include below is needed because this .cpp itself declares Q_OBJECT classes.
NY_TEST_MAIN(tst_NyMessageItem)
#include "tst_NyMessageItem.moc"
