/*
 * Checks NyHtmlParser's string functions on three kinds of input: the program's own nested style
 * spans, the HTML that QTextDocument produces, and the looser markup other clients send. Body
 * bounds, style values, quoted values and colours are found by plain text search, so the rows pin
 * down case, blanks, quotes and missing pieces. The /me rows check that isMeAction and
 * formatMeAction agree and that they judge the text a reader sees rather than the markup. Hostile
 * rows of about a megabyte keep detection and shortening linear. shorten and colorize are checked
 * for where they cut and when they leave a colour alone.
 */
#include "NyTestSupport.h"

#include "core/NyHtmlParser.h"
#include "look/NyStyle.h"

#include <QTextDocument>
#include <QTest>

// The message-HTML functions on the identity's markup, on QTextDocument's
// HTML and on what other clients send.
class tst_NyHtmlParser : public QObject
{
    Q_OBJECT

private:
    // Builds the program's message markup: font family, bubble colour and bubble text colour as
    // nested spans around the text, with the colours given as six hex digits without the hash.
    static QString markup(const QString& text, const QString& bubble = QStringLiteral("3ab1de"),
                          const QString& textColour = QStringLiteral("102030"))
    {
        return QStringLiteral("<span style='font-family: Arial;'><span style='bubble-color: #%1;'>"
                              "<span style='bubble-textColor: #%2;'>%3</span></span></span>")
            .arg(bubble, textColour, text);
    }

    // The style's soft text colour, used as the action colour; it is read only after initTestCase
    // has initialised the style.
    static QColor softColour() { return NyStyle::instance()->softTextColor; }
    // The same colour as hex digits, the form formatMeAction writes after the hash.
    static QString soft() { return NyStyle::colorToHex(softColour()); }

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void bodyBounds_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // start is just after the body's start tag and end is where </body> begins; with no body
        // the bounds cover the whole text, 0 to 11 here.
        QTest::newRow("no body: the whole text") << "plain words" << 0 << 11;
        QTest::newRow("empty text") << "" << 0 << 0;
        // <html> and <body> are six characters each, so the content starts at 12, and hi ends at
        // 14.
        QTest::newRow("bare body") << "<html><body>hi</body></html>" << 12 << 14;
        // With its attributes the start tag is 26 characters long, so start is 26 and end is 28.
        QTest::newRow("body with attributes") << "<body style=\"x: 1;\" a='b'>hi</body>" << 26 << 28;
        // A start tag with no closing > counts as no body, so the whole text is taken.
        QTest::newRow("start tag never closed") << "<body style" << 0 << 11;
        // The search is case-sensitive: <BODY> is not found, so the bounds are 0 and 15.
        QTest::newRow("capitals are not a body") << "<BODY>hi</BODY>" << 0 << 15;
        // The end is found on its own: it is 2, where </body> begins, while start stays 0.
        QTest::newRow("end without start") << "hi</body>" << 0 << 2;
    }

    void bodyBounds()
    {
        QFETCH(QString, html);
        QFETCH(int, start);
        QFETCH(int, end);
        QCOMPARE(NyHtmlParser::bodyStart(html), start);
        QCOMPARE(NyHtmlParser::bodyEnd(html), end);
    }

    void bodyBoundsOfADocument()
    {
        QTextDocument document;
        document.setHtml(QStringLiteral("<b>inside</b>"));
        const QString html = document.toHtml();
        const int start = NyHtmlParser::bodyStart(html);
        const int end = NyHtmlParser::bodyEnd(html);
        QVERIFY(start > 0);
        // QTextDocument writes its body tag with a style attribute, so this checks that start
        // skips the whole tag and not just <body.
        QCOMPARE(html.at(start - 1), QLatin1Char('>'));
        // Just after the ">" that closes the body's start tag, attributes and all.
        const qsizetype tag = html.lastIndexOf(QLatin1String("<body"), start);
        QVERIFY(tag >= 0);
        QVERIFY(html.mid(tag, start - tag).contains(QLatin1String("style=")));
        QCOMPARE(html.indexOf(QLatin1Char('>'), tag), qsizetype(start - 1));
        // end lands on the closing tag itself.
        QCOMPARE(html.mid(end, 7), QStringLiteral("</body>"));
        QVERIFY(html.mid(start, end - start).contains(QLatin1String("inside")));
    }

    void styleValue_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The value starts after the colon and any spaces, and stops before the next semicolon.
        QTest::newRow("font of the markup, blank skipped") << markup("hi") << "font-family" << "Arial";
        QTest::newRow("several blanks") << "font-family:    Times New Roman; x" << "font-family" << "Times New Roman";
        QTest::newRow("no blank") << "color:#ff0000;" << "color" << "#ff0000";
        // With no semicolon, the value runs to the end of the text, quote and tags included.
        QTest::newRow("not closed: runs to the end") << "<span style='font-family: Arial'>hi</span>"
                                                      << "font-family" << "Arial'>hi</span>";
        QTest::newRow("missing key") << markup("hi") << "font-size" << "";
        // The key must be followed directly by a colon, or the value is empty.
        QTest::newRow("no colon after the key") << "font-family Arial" << "font-family" << "";
        // The first occurrence wins even inside a longer name: color is found within bubble-color,
        // which gives #3ab1de.
        QTest::newRow("key inside a longer name") << markup("hi") << "color" << "#3ab1de";
        QTest::newRow("case matters") << markup("hi") << "FONT-FAMILY" << "";
        // Only spaces are skipped, so the tab stays in the value.
        QTest::newRow("tabs are not skipped") << "font-family:\tArial;" << "font-family" << "\tArial";
    }

    void styleValue()
    {
        QFETCH(QString, html);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(NyHtmlParser::getStyleValue(html, key), value);
    }

    void quotedValue_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The value is read from the first double quote after the key up to the next double quote.
        QTest::newRow("attribute") << "<FONT FACE=\"Arial\" COLOR=\"#ff0000\">" << "FACE" << "Arial";
        QTest::newRow("second attribute") << "<FONT FACE=\"Arial\" COLOR=\"#ff0000\">" << "COLOR" << "#ff0000";
        QTest::newRow("missing key") << "<FONT FACE=\"Arial\">" << "SIZE" << "";
        // With no double quote after the key, the value is empty.
        QTest::newRow("no quote after the key") << "<FONT FACE=Arial>" << "FACE" << "";
        // A quote that is never closed runs to the end of the text.
        QTest::newRow("quote never closed") << "<FONT FACE=\"Arial>hi" << "FACE" << "Arial>hi";
        QTest::newRow("empty value") << "<a href=\"\">" << "href" << "";
        // The single-quoted value is skipped and the first double-quoted one after the key is
        // taken, so href gives t.
        QTest::newRow("single quotes are not quotes") << "<a href='x' title=\"t\">" << "href" << "t";
    }

    void quotedValue()
    {
        QFETCH(QString, html);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(NyHtmlParser::getQuotedValue(html, key), value);
    }

    void colour_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        // Transparent black, which comes back when no colour can be read; the colours found in the
        // rows below are opaque.
        const QColor none(0, 0, 0, 0);
        QTest::newRow("bubble colour of the markup") << markup("hi") << "bubble-color" << QColor(0x3a, 0xb1, 0xde, 255);
        QTest::newRow("text colour of the markup") << markup("hi") << "bubble-textColor" << QColor(0x10, 0x20, 0x30, 255);
        QTest::newRow("missing key") << markup("hi") << "background" << none;
        // The first occurrence of the key is used, so color lands inside bubble-color.
        QTest::newRow("'color' is found inside 'bubble-color'") << markup("hi") << "color" << QColor(0x3a, 0xb1, 0xde);
        // The colour is read after the first # that follows the key; with no # there is no colour.
        QTest::newRow("no hash after the key") << "bubble-color: red;" << "bubble-color" << none;
        // Each pair is read in base 16 on its own: zz reads as 0 while 80 and 40 still count, and
        // the colour stays opaque.
        QTest::newRow("red not hexadecimal") << "color: #zz8040;" << "color" << QColor(0, 0x80, 0x40, 255);
        // toInt reads a sign and white space too: such a pair is no
        // hexadecimal pair, and a negative component is no colour at all.
        QTest::newRow("signed pairs") << "color: #-1+f-0;" << "color" << QColor(0, 0, 0, 255);
        // A pair holding a space reads as 0; the next two pairs, 80 and ff, are still read.
        QTest::newRow("spaced pair") << "color: # f80ff;" << "color" << QColor(0, 0x80, 0xff, 255);
        QTest::newRow("capital digits") << "color: #FFA0B0;" << "color" << QColor(0xff, 0xa0, 0xb0);
        // Fewer than six characters after the hash give no colour.
        QTest::newRow("too few characters") << "color: #12345" << "color" << none;
        QTest::newRow("six digits ending the text") << "color: #123456" << "color" << QColor(0x12, 0x34, 0x56);
        // The hash may sit anywhere after the key, here inside an attribute, and only six digits
        // are read, so the trailing d is ignored.
        QTest::newRow("first hash after the key, wherever it is") << "color: x <a href='#a1b2c3d'>" << "color"
                                                                   << QColor(0xa1, 0xb2, 0xc3);
    }

    void colour()
    {
        QFETCH(QString, html);
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        const QColor found = NyHtmlParser::getColor(html, key);
        // rgba compares all four channels, so a transparent result cannot pass for opaque black.
        QCOMPARE(found.rgba(), colour.rgba());
        QCOMPARE(found.alpha(), colour.alpha());
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // Each break, whatever its case or closing slash, and each newline becomes one space.
        QTest::newRow("every kind, any case") << "one<BR>two<br />three\nfour" << "one two three four";
        QTest::newRow("self-closed, mixed case") << "a<Br/>b<bR />c" << "a b c";
        // Two breaks give two spaces; nothing is collapsed.
        QTest::newRow("two in a row") << "a<br><br>b" << "a  b";
        QTest::newRow("nothing to do") << "plain" << "plain";
        // A tag that only begins like br is left alone.
        QTest::newRow("not a break") << "<brx>" << "<brx>";
    }

    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(NyHtmlParser::removeLineBreaks(text), line);
    }

    void links()
    {
        NyHtmlParser* parser = NyHtmlParser::instance();
        QCOMPARE(parser->makeMailLink(QStringLiteral("bob@example.org")),
                 QStringLiteral("<a href=\"mailto:bob@example.org\">bob@example.org</a>"));
        QCOMPARE(parser->makeLink(QStringLiteral("https://example.org/"), QStringLiteral("site")),
                 QStringLiteral("<a href=\"https://example.org/\">site</a>"));
        // With no link text, the address itself is shown.
        QCOMPARE(parser->makeLink(QStringLiteral("https://example.org/"), QString()),
                 QStringLiteral("<a href=\"https://example.org/\">https://example.org/</a>"));
        // An address cannot leave its attribute.
        const QString odd = parser->makeMailLink(QStringLiteral("a\"><img src=x>@b"));
        QTextDocument document;
        document.setHtml(odd);
        // Read back, the result gives the address as plain text, so its quote and angle brackets
        // were escaped and not parsed as markup.
        QCOMPARE(document.toPlainText(), QStringLiteral("a\"><img src=x>@b"));
        QVERIFY(!odd.contains(QLatin1String("<img")));
    }

    // An action is told by the text a person reads, whoever wrote the
    // markup around it: the program's own spans, another client's plain
    // text or its own tags, white space or references before the command.
    void meAction_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("isMe");
        // The command must be the first thing read, followed by white space and at least one more
        // word.
        QTest::newRow("start of the markup") << markup("/me waves") << true;
        QTest::newRow("plain text of another client") << "/me dances" << true;
        QTest::newRow("another client's spans") << "<span style=\"color: #ff0000;\"><b>/me</b> dances</span>" << true;
        QTest::newRow("a paragraph") << "<p>/me dances</p>" << true;
        QTest::newRow("white space before it") << " \n\t<span> /me dances</span>" << true;
        // &nbsp; counts as white space both before and after the command.
        QTest::newRow("a non-breaking space before and after") << "&nbsp;/me&nbsp;dances" << true;
        // Numeric references, decimal or hex, stand for their characters: &#47; is / and &#x65; is
        // e.
        QTest::newRow("references for its characters") << "&#47;m&#x65; dances" << true;
        QTest::newRow("tags between its characters") << "<b>/</b><i>me</i> dances" << true;
        QTest::newRow("a tab after it") << "/me\tdances" << true;
        QTest::newRow("middle of a line") << markup("hello /me waves") << false;
        // The command is case-sensitive.
        QTest::newRow("capitals") << markup("/ME waves") << false;
        QTest::newRow("a longer word") << "/meow" << false;
        // The command alone, or followed only by white space, is no action.
        QTest::newRow("the command alone") << markup("/me") << false;
        QTest::newRow("the command and white space") << "/me   " << false;
        // Text inside a quoted attribute value belongs to the tag, not to what is read.
        QTest::newRow("inside a tag's quoted value") << "<a href=\"x>/me y\">link</a>" << false;
        // A tag without its > swallows the rest of the text, so nothing after it is read.
        QTest::newRow("a tag that never ends") << "<span style='x'/me dances" << false;
        // Escaped angle brackets are read as text, so <b> comes before the command.
        QTest::newRow("an escaped tag before it") << "&lt;b&gt;/me dances" << false;
        // A reference the parser does not understand counts as text and so stands before the
        // command; &sol; below is such a name.
        QTest::newRow("a reference not understood") << "&foo;/me dances" << false;
        QTest::newRow("a name the reader does not know") << "&sol;me dances" << false;
        QTest::newRow("empty") << "" << false;
    }

    void meAction()
    {
        QFETCH(QString, html);
        QFETCH(bool, isMe);
        NyHtmlParser* parser = NyHtmlParser::instance();
        QCOMPARE(parser->isMeAction(html), isMe);
        // For rows that are no action, formatMeAction must hand the text back unchanged.
        const QString action = parser->formatMeAction(html, softColour());
        if (!isMe) {
            QCOMPARE(action, html);
            return;
        }
        // What is read: the words between asterisks, without the command.
        QTextDocument sent;
        sent.setHtml(html);
        QTextDocument shown;
        shown.setHtml(action);
        // The sent text, read as plain words and without its first three characters (/me), is what
        // must appear between the asterisks.
        const QString words = sent.toPlainText().trimmed().mid(3).simplified();
        QCOMPARE(shown.toPlainText().simplified(), QStringLiteral("* ") + words + QStringLiteral(" *"));
    }

    // "/me" also makes the message an action at the start of any later
    // line: after a line break of any spelling, a newline, or where a
    // paragraph or division begins or ends. The whole message is the
    // action, less the first command that counts. Shown is what is read
    // then, empty where the text stays as it is.
    void meActionOnALaterLine_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        const QString action = QStringLiteral("* hello waves *");
        // On the first line only the command is removed, and the later lines stay part of the
        // action.
        QTest::newRow("first line, more lines after") << markup("/me waves<br/>and smiles") << "* waves and smiles *";
        QTest::newRow("after <br/>") << markup("hello<br/>/me waves") << action;
        QTest::newRow("after <BR>") << "hello<BR>/me waves" << action;
        QTest::newRow("after <br />") << "hello<br />/me waves" << action;
        // A break tag may carry attributes and be written in any case.
        QTest::newRow("after a break with attributes") << "hello<Br class='x'>/me waves" << action;
        QTest::newRow("after a newline") << "hello\n/me waves" << action;
        // The start or end of a paragraph or division begins a new line; a row below shows that an
        // end tag alone is enough.
        QTest::newRow("in a new paragraph") << "<p>hello</p><p>/me waves</p>" << action;
        QTest::newRow("in a new division") << "<DIV>hello</DIV><div>/me waves</div>" << action;
        QTest::newRow("after a paragraph's end") << "<p>hello</p>/me waves" << action;
        // Tags and a reference may spell the command on a later line as well.
        QTest::newRow("marked-up line") << markup("hello<br/><b>/</b>&#109;e <i>waves</i>") << action;
        QTest::newRow("blanks first on the line") << "hello<br/> &nbsp;/me waves" << action;
        // /meow does not count, so the next line's command is the one removed, and the third /me
        // stays as text.
        QTest::newRow("the first that counts goes")
            << "hello<br/>/meow<br/>/me waves<br/>/me bows" << "* hello /meow waves /me bows *";
        QTest::newRow("a longer word on a later line") << markup("hello<br/>/meow") << "";
        QTest::newRow("inside a word on a later line") << "hello<br/>x/me waves" << "";
        QTest::newRow("middle of a later line") << "hello<br/>so /me waves" << "";
        // As on the first line, the command needs a word after it on the same line.
        QTest::newRow("alone on its line") << "hello<br/>/me<br/>waves" << "";
        QTest::newRow("parted by a line break") << "hello<br/>/m<br/>e waves" << "";
        // An inline span does not begin a line, so the command here is in mid-line.
        QTest::newRow("a span is no new line") << "hello<span>/me waves</span>" << "";
        QTest::newRow("a tag that only begins like a break") << "hello<brx>/me waves" << "";
        // A break inside a quoted attribute is part of the tag, not a line break.
        QTest::newRow("a break inside a quoted value") << "hello<span title='<br>'>/me waves</span>" << "";
    }

    void meActionOnALaterLine()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        NyHtmlParser* parser = NyHtmlParser::instance();
        // An empty shown value means no action, so both functions must agree on every row.
        QCOMPARE(parser->isMeAction(html), !shown.isEmpty());
        const QString action = parser->formatMeAction(html, softColour());
        if (shown.isEmpty()) {
            QCOMPARE(action, html);
            return;
        }
        QTextDocument document;
        document.setHtml(action);
        QCOMPARE(document.toPlainText().simplified(), shown);
    }

    void formatMeAction()
    {
        NyHtmlParser* parser = NyHtmlParser::instance();
        // A bold span around the colour span, then the opening asterisk and a space; tail closes
        // both spans.
        const QString head = "<span style='font-weight: bold;'><span style='color: #" + soft() + ";'>* ";
        const QString tail = " *</span></span>";
        // Only /me is cut and the space after it stays, inside the sender's own span.
        QCOMPARE(parser->formatMeAction("<span style='font-family: Arial;'>/me waves</span>", softColour()),
                 head + "<span style='font-family: Arial;'> waves</span>" + tail);
        // Only the first command goes; the body keeps the decoration inside.
        QCOMPARE(parser->formatMeAction("<html><body><b>/me x</b><br/>/me y</body></html>", softColour()),
                 "<html><body>" + head + "<b> x</b><br/>/me y" + tail + "</body></html>");
        // On a later line too: the whole message is wrapped.
        QCOMPARE(parser->formatMeAction("<html><body>hello<br/>/me waves</body></html>", softColour()),
                 "<html><body>" + head + "hello<br/> waves" + tail + "</body></html>");
        // Only the characters go, whatever tags or references write them.
        QCOMPARE(parser->formatMeAction("<b>/</b>&#109;e <i>dances</i>", softColour()),
                 head + "<b></b> <i>dances</i>" + tail);
        // Without a colour the text takes the one it is painted in.
        QCOMPARE(parser->formatMeAction("/me dances", QColor()),
                 "<span style='font-weight: bold;'>*  dances *</span>");

        QTextDocument document;
        document.setHtml(parser->formatMeAction(markup("/me waves"), softColour()));
        // HTML collapses the doubled space after the asterisk, so the reader sees single spaces.
        QCOMPARE(document.toPlainText(), QStringLiteral("* waves *"));
    }

    // Hostile shapes of a megabyte before or after the command, or of many
    // lines: each is read once at most, so the test ends at once.
    void meActionOnHostileText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("isMe");
        // 1048576 characters, one megabyte of spaces, used again in the quote row.
        const QString mb(1048576, u' ');
        QTest::newRow("a megabyte of white space first") << mb + "/me x" << true;
        // The repeat counts make each text about a megabyte: 209715 references of five characters
        // come to 1048575.
        QTest::newRow("white space written as references") << QStringLiteral("&#32;").repeated(209715) + "/me x" << true;
        QTest::newRow("deep nesting first") << QStringLiteral("<b><i>").repeated(174762) + "/me x" << true;
        QTest::newRow("a megabyte of action") << "/me " + QString(1048576, u'x') << true;
        // Each <b x lacks its >, so the first tag swallows the rest and no command is read.
        QTest::newRow("unclosed tags") << QStringLiteral("<b x").repeated(262144) + "/me x" << false;
        QTest::newRow("a quote never closed") << "<b x='" + mb + ">/me x" << false;
        QTest::newRow("ampersands") << QStringLiteral("&").repeated(1048576) << false;
        QTest::newRow("a megabyte of line breaks first") << QStringLiteral("<br>").repeated(262144) + "/me x" << true;
        QTest::newRow("a megabyte of newlines first") << QString(1048576, u'\n') + "/me x" << true;
        QTest::newRow("a megabyte of lines, none an action")
            << QStringLiteral("so /me x<br/>").repeated(80660) << false;
        QTest::newRow("every line a longer word") << QStringLiteral("/meow\n").repeated(174762) << false;
        // /me followed at once by a paragraph tag is the command alone on its line.
        QTest::newRow("every line the command alone") << QStringLiteral("/me<p>").repeated(149796) << false;
        QTest::newRow("the action on the last of many lines")
            << QStringLiteral("x<br>").repeated(209715) + "/me x" << true;
    }

    void meActionOnHostileText()
    {
        QFETCH(QString, html);
        QFETCH(bool, isMe);
        NyHtmlParser* parser = NyHtmlParser::instance();
        QCOMPARE(parser->isMeAction(html), isMe);
        const QString action = parser->formatMeAction(html, QColor());
        // An action is wrapped in markup and grows, while anything else comes back unchanged at
        // the same size.
        QCOMPARE(action.size() > html.size(), isMe);
    }

    void colorize_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("coloured");
        // Without a body, the whole text is wrapped in the colour span.
        QTest::newRow("no body: the whole text") << "hi" << "<span style='color: #ff0000;'>hi</span>";
        QTest::newRow("inside the body") << "<html><body a='1'>hi</body></html>"
                                         << "<html><body a='1'><span style='color: #ff0000;'>hi</span></body></html>";
        // A text that already opens with a colour span keeps that colour.
        QTest::newRow("own colour kept") << "<span style='color: #00ff00;'>hi</span>"
                                         << "<span style='color: #00ff00;'>hi</span>";
        // The bubble-color and bubble-textColor spans of the markup do not count as a colour, so a
        // colour span goes around them.
        QTest::newRow("markup spans are no colour span")
            << markup("hi") << "<span style='color: #ff0000;'>" + markup("hi") + "</span>";
        // Even an empty text is wrapped.
        QTest::newRow("empty text") << "" << "<span style='color: #ff0000;'></span>";
    }

    // Small places lay out only the start of a text: cut after the limit's
    // shown characters, never inside a tag, an entity or a character.
    void shorten_data()
    {
        const QString ellipsis(QChar(0x2026));
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("short text as it is") << "hello" << 5 << "hello";
        // Five shown characters are kept, and an ellipsis marks that text was cut.
        QTest::newRow("plain text cut") << "hello world" << 5 << "hello" + ellipsis;
        QTest::newRow("tags count as nothing") << "<b>hello</b> world" << 5 << "<b>hello</b>" + ellipsis;
        // Nothing shown follows the limit, so the closing tags stay and no ellipsis is added.
        QTest::newRow("closing tags after the limit stay") << "<b>hello</b></span>" << 5 << "<b>hello</b></span>";
        // &amp; and &lt; are one character each: a, &, b and < fill the limit of four.
        QTest::newRow("an entity is one character") << "a&amp;b&lt;cdef" << 4 << "a&amp;b&lt;" + ellipsis;
        // An ampersand that starts no entity is one character on its own.
        QTest::newRow("an ampersand alone is one") << "a & b c" << 3 << "a &" + ellipsis;
        // The emoji counts as one character, and its two code units stay together.
        QTest::newRow("a pair is never split") << "ab" + pair + "cd" << 3 << "ab" + pair + ellipsis;
        // The unclosed tag and everything after it are dropped, and the ellipsis follows the two
        // letters.
        QTest::newRow("an unclosed tag ends the text") << "abc<b x='y" << 2 << "ab" + ellipsis;
        // The limit of 10 is not reached, yet the unclosed tag is dropped and the ellipsis still
        // marks the cut.
        QTest::newRow("an unclosed tag within the limit") << "abc<b x='yyyyyyyyyyyyyyyy" << 10 << "abc" + ellipsis;
        // With nothing shown, cutting still stops after nine tags (four pairs and an opening <b>)
        // and then adds the ellipsis.
        QTest::newRow("markup without text is bounded") << QStringLiteral("<b></b>").repeated(100) << 2
                                                        << QStringLiteral("<b></b>").repeated(4) + "<b>" + ellipsis;
        // A word of 250000 characters is cut to its first 400.
        QTest::newRow("one long word") << QString(250000, u'w') << 400 << QString(400, u'w') + ellipsis;
    }

    void shorten()
    {
        QFETCH(QString, html);
        QFETCH(int, limit);
        QFETCH(QString, shortened);
        QCOMPARE(NyHtmlParser::shorten(html, limit), shortened);
    }

    // Hostile shapes of a megabyte stay linear: each is cut near its start.
    void shortenHostileText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("unclosed tags") << QStringLiteral("<b x").repeated(262144);
        QTest::newRow("one endless tag") << QStringLiteral("<b x").repeated(262144) + QLatin1Char('>');
        QTest::newRow("ampersands") << QStringLiteral("&").repeated(1048576);
        QTest::newRow("entities") << QStringLiteral("&amp;").repeated(209715);
        QTest::newRow("deep nesting") << QStringLiteral("<b><i>").repeated(174762);
    }

    void shortenHostileText()
    {
        QFETCH(QString, html);
        const QString shortened = NyHtmlParser::shorten(html, 400);
        // The bound is 400 * 16 + 1 = 6401 code units, far below each input of about a megabyte.
        QVERIFY(shortened.size() <= 400 * 16 + 1);
    }

    void colorize()
    {
        QFETCH(QString, html);
        QFETCH(QString, coloured);
        const QString once = NyHtmlParser::colorize(html, QColor(255, 0, 0));
        QCOMPARE(once, coloured);
        // Colouring again with blue changes nothing, because the text now opens with a colour
        // span.
        QCOMPARE(NyHtmlParser::colorize(once, QColor(0, 0, 255)), once);
    }
};

NY_TEST_MAIN(tst_NyHtmlParser)
#include "tst_NyHtmlParser.moc"
