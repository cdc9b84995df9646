/*
 * Checks the sanitiser that cuts received chat markup down to what a row may show. Most slots take
 * input and expected output from a data table and compare them with the html() of
 * NyHtmlSanitizer::clean. Two slots load the cleaned text into a QTextDocument and look at what
 * the reader built from it: which resources it asked for, which link targets it kept and how large
 * the fonts came out. One slot repeats a short unit to a megabyte and checks the exact result, and
 * one checks isSafeLink on bare targets. main sets up the test environment and a QGuiApplication
 * before running the test object.
 */
#include "NyTestSupport.h"

#include "core/NyHtmlParser.h"
#include "core/NyHtmlSanitizer.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

// Other people's messages are cut down to what a chat line may show before
// they are displayed; the program's own markup passes as it is.
class tst_NyHtmlSanitizer : public QObject
{
    Q_OBJECT

private:
    // Wraps text in three nested spans carrying a font family, a bubble colour and a bubble text
    // colour; the "own markup" rows expect this wrapper back byte for byte, so dropping or
    // rewriting any of these style keys fails them.
    static QString markup(const QString& text)
    {
        return QStringLiteral("<span style='font-family: Arial;'><span style='bubble-color: #3ab1de;'>"
                              "<span style='bubble-textColor: #102030;'>%1</span></span></span>")
            .arg(text);
    }

    // Counts a reader that would be asked for a resource: none may be.
    class RecordingDocument : public QTextDocument
    {
    public:
        // Every resource name passed to loadResource, in call order; showsAsHarmlessText expects
        // it to stay empty.
        QStringList asked;

    protected:
        // Records the name before handing over to the base class, so the name is listed whether or
        // not the load finds anything.
        QVariant loadResource(int type, const QUrl& name) override
        {
            asked.append(name.toString());
            return QTextDocument::loadResource(type, name);
        }
    };

private Q_SLOTS:
    void clean_data()
    {
        // html is the received text; shown is the exact string html() must return for it.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");

        // What passes unchanged.
        QTest::newRow("own markup") << markup("Hello &lt;b&gt; &amp; bye") << markup("Hello &lt;b&gt; &amp; bye");
        QTest::newRow("own markup, two lines") << markup("one<br/>two") << markup("one<br/>two");
        // Built once and used for both columns, so the row checks that the formatter's own action
        // markup comes back unchanged.
        const QString me = NyHtmlParser::instance()->formatMeAction(markup("/me waves"), QColor(100, 100, 100));
        QTest::newRow("own action") << me << me;
        QTest::newRow("simple formatting") << "<b>b</b><i>i</i><u>u</u><br>x<br />y"
                                           << "<b>b</b><i>i</i><u>u</u><br>x<br />y";
        // The opening tag keeps its capitals while the closing tag comes back lower case, so the
        // expected output is not a plain copy of the input.
        QTest::newRow("capitals") << "<B>bold</B>" << "<B>bold</b>";
        QTest::newRow("web link") << "<a href=\"https://example.org/a?b=c\">site</a>"
                                  << "<a href=\"https://example.org/a?b=c\">site</a>";
        QTest::newRow("mail and xmpp links") << "<a href='mailto:a@b.c'>m</a><a href='xmpp:bob@x?message'>x</a>"
                                             << "<a href='mailto:a@b.c'>m</a><a href='xmpp:bob@x?message'>x</a>";
        QTest::newRow("font tag") << "<font face=\"Verdana\" color=\"#ff0000\" size=\"3\">f</font>"
                                  << "<font face=\"Verdana\" color=\"#ff0000\" size=\"3\">f</font>";
        QTest::newRow("quoted family") << "<span style=\"font-family: 'Comic Sans MS'; color: rgb(1, 2, 3)\">t</span>"
                                       << "<span style=\"font-family: 'Comic Sans MS'; color: rgb(1, 2, 3)\">t</span>";
        QTest::newRow("own smiley picture") << "<img src=\"nyData/nySmileys/Smile.png\" />"
                                            << "<img src=\"nyData/nySmileys/Smile.png\" />";

        // Pictures that are not the program's own.
        QTest::newRow("local file picture") << "see <img src=\"file:///etc/passwd\">this" << "see this";
        QTest::newRow("remote picture") << "<img src='http://example.org/track.png'>x" << "x";
        QTest::newRow("bare path picture") << "<img src='/etc/hosts'>x" << "x";
        QTest::newRow("picture climbing out") << "<img src='nyData/../../etc/x.png'>x" << "x";
        QTest::newRow("picture with a data url") << "<img src='data:image/png;base64,AAAA'>x" << "x";
        QTest::newRow("profile photo") << "<img src='nyData/nyUsers/alice/master/picture/photo.png'>x" << "x";
        QTest::newRow("temporary picture") << "<img src=\"nyData/nyTemp/nyPixmap/0.png\">x" << "x";
        QTest::newRow("picture beside the smileys") << "<img src='nyData/nySmileys/../nyLog.txt'>x" << "x";
        // A picture of the program's own is kept, but its width and height go and the tag is
        // rewritten with double quotes in self-closing form.
        QTest::newRow("own picture at a huge size")
            << "<img src='nyData/nySmileys/Smile.png' width='9000' height='9000'>"
            << "<img src=\"nyData/nySmileys/Smile.png\" />";

        // Sizes.
        QTest::newRow("huge point size") << "<span style='font-size: 500pt;'>big</span>"
                                         << "<span style=\"font-size: 24pt;\">big</span>";
        QTest::newRow("huge pixel size") << "<span style=\"font-size:90000px\">big</span>"
                                         << "<span style=\"font-size: 32px;\">big</span>";
        QTest::newRow("tiny size") << "<span style='font-size: 0.1pt;'>t</span>"
                                   << "<span style=\"font-size: 6pt;\">t</span>";
        // A size inside the range keeps its original single quotes, so only an attribute that had
        // to change is rewritten.
        QTest::newRow("sane size kept") << "<span style='font-size: 10pt;'>t</span>"
                                        << "<span style='font-size: 10pt;'>t</span>";
        // Font tag sizes are clamped too: 100 becomes 7 and the step +50 becomes +4.
        QTest::newRow("huge font tag") << "<font size=\"100\">big</font>" << "<font size=\"7\">big</font>";
        QTest::newRow("huge font step") << "<font size=\"+50\">big</font>" << "<font size=\"+4\">big</font>";
        QTest::newRow("heading") << "<h1>big</h1>" << "big";
        // When the only property is removed, the whole style attribute goes and a bare span
        // remains.
        QTest::newRow("line height") << "<span style='line-height: 9000px'>t</span>" << "<span>t</span>";

        // Links.
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">click</a>" << "<a>click</a>";
        // Each disguise still loses its target: a leading space, mixed case, numeric references, a
        // tab inside the scheme and an unknown named reference. The anchor itself stays.
        QTest::newRow("script link in disguise") << "<a href=\" JaVaScRiPt:alert(1)\">click</a>" << "<a>click</a>";
        QTest::newRow("script link as references")
            << "<a href=\"&#106;avascript&#58;alert(1)\">click</a>" << "<a>click</a>";
        QTest::newRow("script link with a tab") << "<a href=\"java\tscript:alert(1)\">click</a>" << "<a>click</a>";
        QTest::newRow("unknown reference") << "<a href=\"javascript&colon;alert(1)\">c</a>" << "<a>c</a>";
        QTest::newRow("file link") << "<a href='file:///etc/passwd'>f</a>" << "<a>f</a>";
        QTest::newRow("relative link") << "<a href='index.html'>r</a>" << "<a>r</a>";
        QTest::newRow("link with references") << "<a href=\"http://x.org/?a=1&amp;b=2\">q</a>"
                                              << "<a href=\"http://x.org/?a=1&amp;b=2\">q</a>";
        // In a kept link an unknown reference has its ampersand escaped, so the reader sees it
        // literally; compare the matching row in linkReadsBackAsChecked.
        QTest::newRow("link with an unknown reference") << "<a href=\"http://x.org/?a=1&bogus;b=2\">q</a>"
                                                        << "<a href=\"http://x.org/?a=1&amp;bogus;b=2\">q</a>";
        // The C++ literal holds a backslash before the closing single quote; the output ends the
        // value there and rewrites it in double quotes.
        QTest::newRow("single-quoted link with a backslash") << "<a href='http://x.org/\\'>q</a>"
                                                             << "<a href=\"http://x.org/\\\">q</a>";
        // A bare ampersand with no semicolon is left as it is, unlike the unknown reference above.
        QTest::newRow("link with a bare ampersand") << "<a href=\"http://x.org/?a=1&b=2\">q</a>"
                                                    << "<a href=\"http://x.org/?a=1&b=2\">q</a>";
        // On an anchor only the target survives; style and event attributes are dropped.
        QTest::newRow("link keeps only its target") << "<a href='http://x.org' style='font-size:99pt' onclick='x'>q</a>"
                                                    << "<a href=\"http://x.org\">q</a>";

        // Styles.
        QTest::newRow("style with a resource") << "<span style=\"background-image: url(file:///x)\">t</span>"
                                               << "<span>t</span>";
        QTest::newRow("colour with a resource") << "<span style=\"color: red; background: url(x.png)\">t</span>"
                                                << "<span style=\"color: red;\">t</span>";
        QTest::newRow("unknown property") << "<span style=\"color: red; position: absolute\">t</span>"
                                          << "<span style=\"color: red;\">t</span>";
        // The background key is kept and the margin is dropped.
        QTest::newRow("bubble keys survive a rewrite")
            << "<span style='background: #ff0000; margin: 9px'>t</span>" << "<span style=\"background: #ff0000;\">t</span>";
        // An unquoted style value is parsed and written back quoted and normalised.
        QTest::newRow("unquoted style") << "<span style=color:red>t</span>" << "<span style=\"color: red;\">t</span>";
        // A font tag's colour only by a name the reader knows: it warns of
        // any other.
        QTest::newRow("font colour of a known name") << "<font color=Red>t</font>" << "<font color=\"Red\">t</font>";
        // A colour name the reader does not know, and a function form, lose the whole color
        // attribute.
        QTest::newRow("font colour of no known name") << "<font color=rad>t</font>" << "<font>t</font>";
        QTest::newRow("font colour as a function") << "<font color='rgb(1, 2, 3)'>t</font>" << "<font>t</font>";

        // Tags that go, with or without their content.
        QTest::newRow("script") << "<script>alert(1)</script>hi" << "hi";
        QTest::newRow("script in capitals, spaced end") << "<SCRIPT type='x'>a</script >hi" << "hi";
        // A script that is never closed takes everything after it.
        QTest::newRow("script never closed") << "hi<script>alert(1)" << "hi";
        QTest::newRow("style sheet") << "<style>body{font-size:99pt}</style>hi" << "hi";
        QTest::newRow("document head") << "<html><head><title>t</title></head><body>hi</body></html>" << "hi";
        QTest::newRow("table") << "<table><tr><td>cell</td></tr></table>" << "cell";
        // Block tags go but their text stays, joined with no separator: "a" and "b" give "ab".
        QTest::newRow("paragraph and block") << "<p>a</p><div style='font-size:999px'>b</div>" << "ab";
        QTest::newRow("event handler") << "<b onclick=\"x()\">bold</b>" << "<b>bold</b>";
        // A comment goes together with any tag written inside it.
        QTest::newRow("comment") << "a<!-- <img src=file:x> -->b" << "ab";
        QTest::newRow("declaration") << "<!DOCTYPE html>a<?xml x?>b" << "ab";

        // Text.
        QTest::newRow("stray brackets") << "a < b > c" << "a &lt; b &gt; c";
        QTest::newRow("tag never closed") << "a <b" << "a &lt;b";
        // The inner "<script>x</script>" is removed with its content, leaving "<scr" and
        // "ipt>alert(1)", which join into "<script>alert(1)" and come out escaped as text.
        QTest::newRow("broken tag name") << "<scr<script>x</script>ipt>alert(1)" << "&lt;script&gt;alert(1)";
        // With its quote never closed, the whole tag is treated as text.
        QTest::newRow("quote never closed") << "<span style='x>hi" << "&lt;span style='x&gt;hi";
        // The open quote swallows the later tags, so they also come out escaped.
        QTest::newRow("quote never closed before a tag") << "<b x='<i>hi</i>" << "&lt;b x='&lt;i&gt;hi&lt;/i&gt;";
        // The good tag before the unclosed one is kept; only the unclosed one becomes text.
        QTest::newRow("tag never closed after a good one") << "<b>a</b><i x" << "<b>a</b>&lt;i x";
        QTest::newRow("empty") << "" << "";
    }

    void clean()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        // The second comparison cleans the output again and requires no change, so every expected
        // value must itself pass through clean unchanged.
        const QString once = NyHtmlSanitizer::clean(html).html();
        QCOMPARE(once, shown);
        QCOMPARE(NyHtmlSanitizer::clean(once).html(), once);
    }

    // What a reader makes of the cleaned text: no resource is asked for, no
    // link leaves the allowed schemes, no text grows huge, the words remain.
    void showsAsHarmlessText_data()
    {
        QTest::addColumn<QString>("html");
        // text is the plain text the document must hold after loading the cleaned html.
        QTest::addColumn<QString>("text");
        // The picture goes and the reader folds the two spaces left around it into one, which
        // gives "look here".
        QTest::newRow("local picture") << "look <img src=\"file:///etc/passwd\"> here" << "look here";
        QTest::newRow("picture in a style") << "<span style=\"background-image:url(file:///etc/passwd)\">x</span>"
                                            << "x";
        QTest::newRow("huge size") << "<span style='font-size: 4000pt'>shout</span>" << "shout";
        QTest::newRow("huge font") << "<font size='99'>shout</font>" << "shout";
        QTest::newRow("script link") << "<a href='javascript:alert(1)'>click me</a>" << "click me";
        QTest::newRow("file link") << "<a href='file:///etc/passwd'>open</a>" << "open";
        QTest::newRow("remote sheet") << "<link rel='stylesheet' href='http://x/y.css'>hi" << "hi";
        // Every other way rich text names a file to load, as a room
        // occupant may send it: plain, in capitals, with references.
        QTest::newRow("picture in capitals") << "<IMG SRC='/tmp/x.png'>x" << "x";
        QTest::newRow("picture by reference") << "<img src='&#47;tmp&#x2f;x.png'>x" << "x";
        QTest::newRow("picture beside a smiley name") << "<img src='nyData/nySmileys/../nyUsers/x.png'>x" << "x";
        QTest::newRow("style url in capitals") << "<span style='BACKGROUND-IMAGE: URL(/tmp/x.png)'>x</span>" << "x";
        QTest::newRow("style url by reference") << "<span style='background: &#117;rl(/tmp/x.png)'>x</span>" << "x";
        QTest::newRow("style url with an escape") << "<span style='background: \\75 rl(/tmp/x.png)'>x</span>" << "x";
        QTest::newRow("style url as a colour") << "<span style='color: url(/tmp/x.png)'>x</span>" << "x";
        QTest::newRow("style url after a colour") << "<span style='color: red; background: url(/x)'>x</span>" << "x";
        QTest::newRow("style url in a family") << "<span style='font-family: url(/tmp/x.css)'>x</span>" << "x";
        QTest::newRow("style url of a paragraph") << "<p style='background-image: url(/tmp/x.png)'>x</p>" << "x";
        QTest::newRow("style element import") << "<style>@import url(/tmp/x.css);</style>x" << "x";
        QTest::newRow("style element import in capitals") << "<STYLE>@IMPORT '/tmp/x.css';</STYLE>x" << "x";
        QTest::newRow("style element unclosed") << "x<style>@import url(/tmp/x.css);" << "x";
        QTest::newRow("style element background")
            << "<style>span { background-image: url(/tmp/x.png) }</style><span>x</span>" << "x";
        QTest::newRow("sheet link of a type") << "<link rel='stylesheet' type='text/css' href='/tmp/x.css'>x" << "x";
        QTest::newRow("sheet link in capitals") << "<LINK REL=StyleSheet TYPE=text/css HREF=/tmp/x.css>x" << "x";
        QTest::newRow("table background") << "<table background='/tmp/x.png'><tr><td>x</td></tr></table>" << "x";
        QTest::newRow("cell background") << "<table><tr><td BACKGROUND='/tmp/x.png'>x</td></tr></table>" << "x";
        QTest::newRow("body background") << "<body background='file:///tmp/x.png'>x</body>" << "x";
        QTest::newRow("background on a kept tag") << "<span background='/tmp/x.png'>x</span>" << "x";
        QTest::newRow("font with a background") << "<font background='/tmp/x.png' color='red'>x</font>" << "x";
    }

    void showsAsHarmlessText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        RecordingDocument document;
        document.setHtml(NyHtmlSanitizer::clean(html).html());
        QCOMPARE(document.toPlainText(), text);
        // Pictures are requested only at layout, so asked is checked after this call; a failure
        // message lists every name that was asked for.
        document.size(); // laying out asks the document for its pictures
        QVERIFY2(document.asked.isEmpty(), qPrintable(document.asked.join(QLatin1Char(' '))));
        // Walks every fragment of every block, so no picture, link or size can hide inside a later
        // block.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY(!format.isImageFormat());
                // Only unsafe links appear among these rows, so any anchor left must have an empty
                // target.
                if (format.isAnchor())
                    QVERIFY(format.anchorHref().isEmpty());
                // Bounds the sizes at 60 points and 32 pixels; a font sized in points reports a
                // pixel size of -1, which passes the second check.
                QVERIFY(format.font().pointSizeF() <= 24 * 2.5);
                QVERIFY(format.font().pixelSize() <= 32);
            }
    }

    // The link target the reader makes of the cleaned text is the one that
    // was checked, references resolved.
    void linkReadsBackAsChecked_data()
    {
        QTest::addColumn<QString>("html");
        // href is what anchorHref returns once the reader has resolved references: &amp; gives &,
        // &quot; gives a double quote, and an unknown reference stays literal.
        QTest::addColumn<QString>("href");
        QTest::newRow("reference in double quotes") << "<a href=\"http://x/?a=1&amp;b=2\">q</a>" << "http://x/?a=1&b=2";
        QTest::newRow("reference in single quotes") << "<a href='http://x/?a=1&amp;b=2'>q</a>" << "http://x/?a=1&b=2";
        QTest::newRow("quote as a reference") << "<a href=\"http://x/?q=&quot;a&quot;\">q</a>" << "http://x/?q=\"a\"";
        QTest::newRow("unknown reference") << "<a href=\"http://x/?a=1&bogus;b=2\">q</a>" << "http://x/?a=1&bogus;b=2";
        QTest::newRow("bare ampersand") << "<a href=\"http://x/?a=1&b=2\">q</a>" << "http://x/?a=1&b=2";
        // In single quotes the reader reads on past "\\'": a second target
        // written after it must not become the link's.
        QTest::newRow("escaped quote smuggling a target")
            << "<a href='http://x/\\'>' href='file:///etc/passwd'>q</a>" << "http://x/\\";
    }

    void linkReadsBackAsChecked()
    {
        QFETCH(QString, html);
        QFETCH(QString, href);
        QTextDocument document;
        document.setHtml(NyHtmlSanitizer::clean(html).html());
        QStringList targets;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    targets.append(it.fragment().charFormat().anchorHref());
        // Without this check, a row whose link was lost would pass the loop below without
        // comparing anything.
        QVERIFY(!targets.isEmpty());
        // Every anchor fragment must carry the same checked target; none may carry the smuggled
        // second one.
        for (const QString& target : std::as_const(targets))
            QCOMPARE(target, href);
    }

    // A megabyte of each shape that once took time growing with the square
    // of its length: every unclosed tag was read to the end of the text.
    void hostileTextTakesLinearTime_data()
    {
        QTest::addColumn<QString>("unit");
        // asText means the whole input must come back as text with each '<' escaped; otherwise it
        // must come back unchanged.
        QTest::addColumn<bool>("asText");
        QTest::newRow("unclosed tags") << "<b x" << true;
        QTest::newRow("unclosed quotes") << "<b x='" << true;
        QTest::newRow("deep nesting") << "<b><i>" << false;
    }

    void hostileTextTakesLinearTime()
    {
        QFETCH(QString, unit);
        QFETCH(bool, asText);
        QString html;
        // Stops at the first length of at least 1048576 characters: the 4-character "<b x" repeats
        // exactly 262144 times, while the 6-character units reach 1048578.
        while (html.size() < 1024 * 1024)
            html += unit;
        // The nesting case gets a closing "x", and the expected output keeps it too, since
        // expected starts as a copy of html.
        if (!asText)
            html += QStringLiteral("x");
        const QString cleaned = NyHtmlSanitizer::clean(html).html();
        QString expected = html;
        if (asText)
            expected.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        // The sizes are compared first and the strings only by QVERIFY, so a failure reports two
        // numbers instead of printing megabyte strings.
        QCOMPARE(cleaned.size(), expected.size());
        QVERIFY(cleaned == expected);
    }

    void linkRule_data()
    {
        QTest::addColumn<QString>("target");
        // safe is the expected result of isSafeLink for the bare target.
        QTest::addColumn<bool>("safe");
        QTest::newRow("http") << "http://example.org" << true;
        // The scheme is matched without regard to case, so "HTTPS" passes.
        QTest::newRow("https, capitals") << "HTTPS://example.org" << true;
        QTest::newRow("mailto") << "mailto:a@b.c" << true;
        QTest::newRow("xmpp") << "xmpp:room@conference.localhost?join" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:text/html,x" << false;
        QTest::newRow("relative") << "page.html" << false;
        QTest::newRow("root relative") << "/etc/passwd" << false;
        QTest::newRow("no scheme name") << ":x" << false;
        // A control character fails even when the scheme is allowed.
        QTest::newRow("control character") << "http://a\x01" << false;
        QTest::newRow("empty") << "" << false;
    }

    void linkRule()
    {
        QFETCH(QString, target);
        QFETCH(bool, safe);
        // The target is passed exactly as written, with no references resolved, unlike the
        // attribute values that clean handles.
        QCOMPARE(NyHtmlSanitizer::isSafeLink(target), safe);
    }
};

// The sanitiser is built into the base, so this test links no Qt Widgets;
// it still lays the clean text out as a row shows it, and Qt lays text out
// only under a GUI application.
int main(int argc, char** argv)
{
    // Runs before the application object exists.
    NyTest::prepareEnvironment();
    QGuiApplication app(argc, argv);
    tst_NyHtmlSanitizer tc;
    // The result of the run is the process exit status.
    return NyTest::run(&tc, argc, argv);
}
#include "tst_NyHtmlSanitizer.moc"
