#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NySafeHtml.h"

#include <QColor>
#include <QTest>

// Clean text stays clean through what the views do with it: cut, joined,
// put on one line, coloured, or its colour keys renamed.
class tst_NySafeHtml : public QObject
{
    Q_OBJECT

private:
    // What the sanitiser makes of the text: no change when the text is clean.
    static bool isClean(const NySafeHtml& html) { return NyHtmlSanitizer::clean(html.html()) == html; }

private Q_SLOTS:
    // A cut never leaves a tag unfinished, however the tag is quoted.
    void leftEndsBetweenTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("kept");
        QTest::newRow("inside a tag") << "ab<span style='color: red;'>cd</span>" << 6 << "ab";
        QTest::newRow("inside a quoted >")
            << "ab<a href=\"http://x/?a>b\">cd</a>" << 20 << "ab";
        QTest::newRow("after a tag") << "ab<b>cd</b>" << 6 << "ab<b>c";
        QTest::newRow("longer than the text") << "ab<b>cd</b>" << 100 << "ab<b>cd</b>";
        QTest::newRow("in the text") << "abcdef" << 3 << "abc";
    }

    void leftEndsBetweenTags()
    {
        QFETCH(QString, html);
        QFETCH(int, length);
        QFETCH(QString, kept);
        const NySafeHtml clean = NyHtmlSanitizer::clean(html);
        QCOMPARE(clean.html(), html);
        const NySafeHtml cut = clean.left(length);
        QCOMPARE(cut.html(), kept);
        QVERIFY(isClean(cut));
    }

    // Only the colour keys a message may carry are renamed, and only into
    // one another: the value stays the colour the sanitiser let through.
    void spanColoursRenameColourKeysOnly_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");
        const QString html = QStringLiteral("<span style='bubble-textColor: #102030;'>x</span>");
        QTest::newRow("text colour shown") << "bubble-textColor" << "color" << "<span style='color: #102030;'>x</span>";
        QTest::newRow("into another property") << "bubble-textColor" << "background-image" << html;
        QTest::newRow("from another property") << "font-family" << "color" << html;
    }

    void spanColoursRenameColourKeysOnly()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, shown);
        const NySafeHtml html =
            NyHtmlSanitizer::clean(QStringLiteral("<span style='bubble-textColor: #102030;'>x</span>"));
        const NySafeHtml renamed = html.withSpanColour(from, to);
        QCOMPARE(renamed.html(), shown);
        QVERIFY(isClean(renamed));
    }

    // Joined, shortened, on one line, coloured: still clean, and the text
    // after a first part that left a tag open is read as text.
    void operationsKeepTextClean()
    {
        const NySafeHtml open = NyHtmlSanitizer::clean(QStringLiteral("<b><a href='http://x'>one"));
        const NySafeHtml second = NyHtmlSanitizer::escape(QStringLiteral("<img src='/tmp/x.png'> two"));
        const NySafeHtml joined = open + second;
        QVERIFY(isClean(joined));
        QVERIFY(joined.html().endsWith(QLatin1String("&lt;img src=&#x27;/tmp/x.png&#x27;&gt; two"))
                || joined.html().endsWith(QLatin1String("&lt;img src='/tmp/x.png'&gt; two")));
        const NySafeHtml lines = NyHtmlSanitizer::clean(QStringLiteral("a<br>b<br/>c\nd"));
        QCOMPARE(lines.withoutLineBreaks().html(), QStringLiteral("a b c d"));
        QVERIFY(isClean(joined.shortened(3)));
        QVERIFY(isClean(joined.coloured(QColor(0x12, 0x34, 0x56))));
        QVERIFY(isClean(joined.inColour(Qt::red)));
        QVERIFY(joined.inColour(Qt::red).html().startsWith(QLatin1String("<span style='color: #ff0000;'>")));
        QVERIFY(isClean(NyHtmlSanitizer::clean(QStringLiteral("<span>/me waves</span>")).meAction(QColor(100, 100, 100))));
    }
};

NY_TEST_MAIN(tst_NySafeHtml)
#include "tst_NySafeHtml.moc"
