/*
 * Tests the handling of other people's text in three operations: cutting it to a length limit
 * without splitting a surrogate pair, reading markup as plain text, and putting break marks into
 * long unbreakable runs so the layout can wrap them. Each *_data slot supplies rows through QTest
 * columns to the slot of the same name. The breaks test checks that withoutBreaks gives back the
 * exact input, and that QTextBoundaryFinder finds no run longer than longestWord in what would be
 * shown. hostileInput runs megabyte-sized inputs through all three operations and checks the size
 * and round-trip rules.
 */
#include "NyTestSupport.h"

#include "core/NyRemoteText.h"

#include <QTextBoundaryFinder>
#include <QTest>

namespace {

// The character breakHtml and breakPlain insert; breaks looks for it to check that no mark sits in
// front of a low surrogate or a combining mark.
const QChar mark = NyRemoteText::breakMark;

// The longest stretch of the text that the line breaker may not split: the
// distance between two neighbouring line-break opportunities.
qsizetype longestUnbreakable(const QString& text)
{
    // A Line finder stops at each place a line may end, so the longest gap between neighbouring
    // stops is the longest run that can't wrap; for "ab cd" the stops come at 3 and 5, giving 3,
    // with the space counted in the first run.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype last = 0;
    // toNextBoundary returns -1 once there are no more stops, which ends the loop.
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - last);
        last = at;
    }
    return longest;
}

}

// Other people's texts: cut where they enter, read as plain text without a
// document, and their long words made breakable for display only.
class tst_NyRemoteText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short") << QStringLiteral("Bob") << 1024 << QStringLiteral("Bob");
        QTest::newRow("exactly the limit") << QString(1024, u'n') << 1024 << QString(1024, u'n');
        // Only the first 1024 of the 100,000 characters are kept.
        QTest::newRow("100,000 characters") << QString(100000, u'n') << 1024 << QString(1024, u'n');
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Three letters, then the pair at indexes 3 and 4; a limit of 4 would end between its two
        // halves, so the whole pair is dropped and "aaa" is kept.
        QTest::newRow("a pair across the limit stays out whole")
            << QString(3, u'a') + smile + QStringLiteral("b") << 4 << QStringLiteral("aaa");
        // The pair takes indexes 0 and 1 and "b" takes index 2, so a limit of 3 keeps all of the
        // pair and the "b".
        QTest::newRow("a pair inside the limit stays whole") << smile + QStringLiteral("bc") << 3 << smile + QStringLiteral("b");
        // An empty text stays empty, whatever the limit.
        QTest::newRow("empty") << QString() << 4096 << QString();
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(NyRemoteText::cut(text, limit), kept);
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain text") << QStringLiteral("gone fishing") << QStringLiteral("gone fishing");
        // Tags are dropped, &amp; is decoded, and the two spaces before "meeting" fold into one.
        QTest::newRow("markup and spaces") << QStringLiteral("<b>in a</b> &amp;  <i>meeting</i>")
                                           << QStringLiteral("in a & meeting");
        // Leading and trailing tabs, newlines and spaces are all trimmed.
        QTest::newRow("spaces at the ends") << QStringLiteral("  \t away \n") << QStringLiteral("away");
        // br, br/, an opening p and a closing p each become one newline.
        QTest::newRow("line breaks") << QStringLiteral("one<br>two<br/>three<p>four</p>five")
                                     << QStringLiteral("one\ntwo\nthree\nfour\nfive");
        // Named, decimal and hexadecimal references are decoded, and &nbsp; comes out as an
        // ordinary space.
        QTest::newRow("references") << QStringLiteral("&lt;b&gt; &quot;x&quot; &#65;&#x42;&apos;&nbsp;|")
                                    << QStringLiteral("<b> \"x\" AB' |");
        // A literal no-break space is shown as an ordinary space as well.
        QTest::newRow("a written no-break space") << QStringLiteral("in\u00a0a meeting") << QStringLiteral("in a meeting");
        // Unknown names, code point zero, a lone surrogate, a bare ampersand and a reference
        // without its semicolon are all kept exactly as written.
        QTest::newRow("unknown and broken references")
            << QStringLiteral("&bogus; &#0; &#xD800; & &amp") << QStringLiteral("&bogus; &#0; &#xD800; & &amp");
        // Angle brackets with spaces around them are kept as text and are not read as a tag.
        QTest::newRow("a lone angle bracket") << QStringLiteral("a < b > c") << QStringLiteral("a < b > c");
        // A > inside a quoted attribute does not end the tag.
        QTest::newRow("quoted brackets in a tag") << QStringLiteral("<a title='x>y'>link</a>") << QStringLiteral("link");
        // The contents of style and script go away with their elements.
        QTest::newRow("hidden contents") << QStringLiteral("<style>p { color: red }</style>shown<script>x()</script>!")
                                         << QStringLiteral("shown!");
        // Everything from an unclosed tag to the end is dropped, and then the trailing space is
        // trimmed.
        QTest::newRow("an unclosed tag hides the rest") << QStringLiteral("seen <b class='x") << QStringLiteral("seen");
        QTest::newRow("an unclosed hidden element") << QStringLiteral("seen<style>p {") << QStringLiteral("seen");
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(NyRemoteText::plainText(html), plain);
    }

    void breaks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("shown");
        // 100,000 letters with no place to break a line at all.
        const QString word(100000, u'w');
        QTest::newRow("a 100,000-character word") << word << false << word;
        QTest::newRow("in markup") << QStringLiteral("<span style='color:#102030;'>%1</span>").arg(word) << true
                                   << word;
        // The run goes on across the tags and the decoded ampersand, giving 60 + 1 + 60 = 121
        // characters that can't wrap.
        QTest::newRow("through tags and references")
            << (QStringLiteral("<b>") + QString(60, u'x') + QStringLiteral("</b>&amp;") + QString(60, u'y')) << true
            << QString(60, u'x') + QStringLiteral("&") + QString(60, u'y');
        // The no-break space joins both halves into one 121-character run, so marks are needed,
        // but the space itself stays in the shown text.
        QTest::newRow("no-break spaces hold it together")
            << QString(60, u'a') + QChar(0xa0) + QString(60, u'b') << false
            << QString(60, u'a') + QChar(0xa0) + QString(60, u'b');
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 200 surrogate pairs, 400 QChars; a mark may only go between pairs.
        QTest::newRow("pairs") << smile.repeated(200) << false << smile.repeated(200);
        // 200 letters, each followed by a combining mark; a mark may only go before a letter.
        QTest::newRow("combining marks") << QString::fromUtf8("e\xCC\x81").repeated(200) << false
                                         << QString::fromUtf8("e\xCC\x81").repeated(200);
    }

    // A long word reaches the layout with a place to end a line at least
    // every longestWord characters, and reads as it came once the marks are
    // taken out again.
    void breaks()
    {
        QFETCH(QString, html);
        QFETCH(bool, rich);
        QFETCH(QString, shown);
        // Rich rows go through breakHtml and plain rows through breakPlain.
        const QString broken = rich ? NyRemoteText::breakHtml(html) : NyRemoteText::breakPlain(html);
        // Taking the marks out must give back the input exactly, markup included.
        QCOMPARE(NyRemoteText::withoutBreaks(broken), html);
        // Rich output is read through plainText, so the checks below see the text the layout gets.
        const QString text = rich ? NyRemoteText::plainText(broken) : broken;
        QCOMPARE(NyRemoteText::withoutBreaks(text), shown);
        QVERIFY(longestUnbreakable(text) <= NyRemoteText::longestWord);
        // No mark splits a character: no pair, no letter from its accent.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) == mark && i + 1 < text.size())
                QVERIFY(!text.at(i + 1).isLowSurrogate() && !text.at(i + 1).isMark());
    }

    void whatIsLeftAlone_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("ordinary words") << QStringLiteral("hello <b>there</b>, a short message");
        // A word of exactly longestWord characters already meets the rule, so it gets no mark.
        QTest::newRow("a word of the longest length") << QString(NyRemoteText::longestWord, u'w');
        // Words of 90 letters with spaces between them get no marks.
        QTest::newRow("long words spaced out") << (QString(90, u'a') + QStringLiteral(" ")).repeated(50);
        // The 500-character attribute value is not shown text, so it gets no mark.
        QTest::newRow("a long attribute") << QStringLiteral("<a href='https://example.org/%1'>link</a>")
                                                 .arg(QString(500, u'p'));
        // The contents of a style element are hidden, so none are marked.
        QTest::newRow("a long style sheet") << QStringLiteral("<style>%1</style>hi").arg(QString(500, u's'));
        // 450 characters of source that decode to 90 ampersands get no marks.
        QTest::newRow("a long reference-like run") << QStringLiteral("&amp;").repeated(90);
    }

    void whatIsLeftAlone()
    {
        QFETCH(QString, html);
        // breakHtml must return these inputs unchanged.
        QCOMPARE(NyRemoteText::breakHtml(html), html);
    }

    // Hostile sizes and shapes: a megabyte each, read in one pass.
    void hostileInput_data()
    {
        QTest::addColumn<QString>("html");
        // 1 << 20 = 1,048,576 characters; each repeat count below is divided by its pattern's
        // length so that each row comes to about a megabyte.
        const int megabyte = 1 << 20;
        QTest::newRow("one word") << QString(megabyte, u'w');
        QTest::newRow("opening brackets") << QString(megabyte, u'<');
        QTest::newRow("unclosed tags") << QStringLiteral("<b").repeated(megabyte / 2);
        QTest::newRow("an unclosed quote") << QStringLiteral("<a title='") + QString(megabyte, u'q');
        QTest::newRow("deep nesting") << QStringLiteral("<b><i>").repeated(megabyte / 6) + QStringLiteral("x");
        QTest::newRow("hidden elements never closed") << QStringLiteral("<style>").repeated(megabyte / 7);
        QTest::newRow("references") << QStringLiteral("&#65;&").repeated(megabyte / 6);
        QTest::newRow("ampersands") << QString(megabyte, u'&');
    }

    void hostileInput()
    {
        QFETCH(QString, html);
        const QString plain = NyRemoteText::plainText(html);
        // Decoding and dropping markup never makes the text longer.
        QVERIFY(plain.size() <= html.size());
        const QString broken = NyRemoteText::breakHtml(html);
        QCOMPARE(NyRemoteText::withoutBreaks(broken), html);
        // Every row is ASCII and longer than statusLength, so the cut has no pair to avoid and
        // keeps exactly statusLength characters.
        QCOMPARE(NyRemoteText::cut(html, NyRemoteText::statusLength).size(), qsizetype(NyRemoteText::statusLength));
    }
};

NY_TEST_MAIN(tst_NyRemoteText)
#include "tst_NyRemoteText.moc"
