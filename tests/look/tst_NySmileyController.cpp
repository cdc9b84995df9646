#include "NyTestSupport.h"

#include "look/NySmileyController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

// Smiley codes in rich text become the right pictures, and the table keeps
// the order in which the smiley panel shows its buttons.
class tst_NySmileyController : public QObject
{
    Q_OBJECT

private:
    NySmileyController* smileys = nullptr;

    // The pictures of a document in text order, by file name without folder.
    static QStringList pictures(const QTextDocument& document)
    {
        QStringList names;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isImageFormat())
                    continue;
                const QString name = QFileInfo(fragment.charFormat().toImageFormat().name()).completeBaseName();
                // Neighbouring equal pictures share one fragment.
                for (int i = 0; i < fragment.length(); ++i)
                    names.append(name);
            }
        return names;
    }

    static QString textWithoutPictures(const QTextDocument& document)
    {
        QString text = document.toPlainText();
        text.remove(QChar::ObjectReplacementCharacter);
        return text;
    }

    // Every character of a document with its format and its block's, so
    // two documents can be compared for what they show.
    static QVector<QPair<QString, QTextFormat>> characters(const QTextDocument& document)
    {
        QVector<QPair<QString, QTextFormat>> out;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            out.append({ QStringLiteral("block"), block.blockFormat() });
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                for (const QChar c : fragment.text())
                    out.append({ QString(c), fragment.charFormat() });
            }
        }
        return out;
    }

    // The plain way: each code in turn, searched for from the start after
    // every picture, as QTextDocument::find finds it.
    static void replaceOneByOne(QTextDocument& document, const QVector<QPair<QString, QString>>& codes)
    {
        for (const auto& [code, picture] : codes) {
            QTextCursor cursor = document.find(code, 0);
            while (!cursor.isNull()) {
                cursor.insertImage(picture);
                cursor = document.find(code, 0);
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        smileys = NySmileyController::instance();
        smileys->Creating();
    }

    void table()
    {
        QCOMPARE(smileys->codeMap.size(), 18);
        QCOMPARE(smileys->canonicalMap.size(), 7);
        const QStringList order = { "Smile", "Frown", "BigSmile", "StickingOutTongue", "Wink", "Blush", "Crying" };
        QCOMPARE(smileys->imagePaths.size(), order.size());
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(smileys->imagePaths.at(i), "nyData/nySmileys/" + order.at(i) + ".png");
            // The program's own picture is there to be shown.
            const QImage image(smileys->imagePaths.at(i));
            QVERIFY2(!image.isNull(), qPrintable(order.at(i)));
            QVERIFY(image.width() >= 12 && image.width() <= 24);
        }
        // The codes are taken in key order, as the document is searched.
        QCOMPARE(smileys->codeMap.firstKey(), QStringLiteral(":$"));
        QCOMPARE(smileys->codeMap.lastKey(), QStringLiteral(";-)"));

        // Built twice, the table stays the same.
        smileys->Creating();
        QCOMPARE(smileys->imagePaths.size(), 7);
        QCOMPARE(smileys->codeMap.size(), 18);
    }

    // The panel's buttons, in display order: a click on the i-th types the i-th code.
    void buttons()
    {
        const QVector<NyButtonWidget*> buttons = smileys->createSmileyButtons();
        QCOMPARE(buttons.size(), 7);
        for (int i = 0; i < buttons.size(); ++i) {
            NyButtonWidget* button = buttons.at(i);
            QVERIFY(!button->parent());
            QVERIFY(!button->textWidget);
            QVERIFY(button->pictureWidget);
            QCOMPARE(button->pictureWidget->path, smileys->imagePaths.at(i));
            QCOMPARE(smileys->codeMap.value(smileys->getSmile_from_Index(i)), smileys->imagePaths.at(i));
        }
        qDeleteAll(buttons);
    }

    void canonicalCodes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::newRow("first") << 0 << ":-)";
        QTest::newRow("big smile") << 2 << ":-D";
        QTest::newRow("tongue") << 3 << ":-P";
        QTest::newRow("last") << 6 << ":'-(";
        QTest::newRow("past the end") << 7 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void canonicalCodes()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        QCOMPARE(smileys->getSmile_from_Index(index), code);
    }

    void insertSmileys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("rest");
        QTest::newRow("both smiles") << "a :-) b :) c" << QStringList{ "Smile", "Smile" } << "a  b  c";
        QTest::newRow("big smiles either case") << ":D and :d" << QStringList{ "BigSmile", "BigSmile" } << " and ";
        QTest::newRow("long big smile, small letter") << ":-d" << QStringList{ "BigSmile" } << "";
        QTest::newRow("crying at the end, not frown") << "so sad :'-(" << QStringList{ "Crying" } << "so sad ";
        QTest::newRow("short crying") << ":'(" << QStringList{ "Crying" } << "";
        QTest::newRow("frowns") << ":( :-(" << QStringList{ "Frown", "Frown" } << " ";
        QTest::newRow("tongues") << ":-P:p" << QStringList{ "StickingOutTongue", "StickingOutTongue" } << "";
        QTest::newRow("winks") << ";-) ;)" << QStringList{ "Wink", "Wink" } << " ";
        QTest::newRow("blushes") << ":-$ :$" << QStringList{ "Blush", "Blush" } << " ";
        QTest::newRow("two in a row, nothing else") << ":-):-)" << QStringList{ "Smile", "Smile" } << "";
        QTest::newRow("every picture, in text order")
            << ":-) :-( :-D :-P ;-) :-$ :'-("
            << QStringList{ "Smile", "Frown", "BigSmile", "StickingOutTongue", "Wink", "Blush", "Crying" }
            << "      ";
        QTest::newRow("no code") << "plain words: (none)" << QStringList{} << "plain words: (none)";
    }

    void insertSmileys()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, rest);
        QTextDocument document;
        document.setHtml(QStringLiteral("<span style='color: #ff0000;'>") + text.toHtmlEscaped()
                         + QStringLiteral("</span>"));
        const QString before = document.toHtml();
        smileys->insertSmileys(&document);
        QCOMPARE(pictures(document), expected);
        QCOMPARE(textWithoutPictures(document), rest);
        if (expected.isEmpty())
            QCOMPARE(document.toHtml(), before);
    }

    void replaceCodeLeavesOtherCodes()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral(":-) ;-) :-)"));
        smileys->replaceCode(&document, QStringLiteral(":-)"), QStringLiteral("nyData/nySmileys/Smile.png"));
        QCOMPARE(pictures(document), (QStringList{ "Smile", "Smile" }));
        QCOMPARE(textWithoutPictures(document), QStringLiteral(" ;-) "));
        smileys->insertSmileys(nullptr);
    }

    void codesInSeveralParagraphs()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("a :-) b\n:-):d\n\nc ;) d :-)"));
        smileys->insertSmileys(&document);
        QCOMPARE(pictures(document), (QStringList{ "Smile", "Smile", "BigSmile", "Wink", "Smile" }));
        QCOMPARE(textWithoutPictures(document), QStringLiteral("a  b\n\n\nc  d "));
    }

    // Text around the pictures keeps its formats, paragraphs and lists keep
    // theirs, pictures already there stay: the document shows what the
    // plain search and replace would have made of it.
    void richTextKeepsItsFormats_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("bold, link and colour around several pictures")
            << "<b>a :-) b</b> <a href='http://x.org'>c ;-) d</a> <span style='color:#ff0000'>:D e:-(</span>";
        QTest::newRow("paragraphs and a list") << "<p>x :-( y :-(</p><ul><li>:P and :p</li><li>;)</li></ul>";
        QTest::newRow("pictures already there")
            << "<img src='nyData/nySmileys/Smile.png'> :-) <img src='nyData/nySmileys/Wink.png'>;) :-)";
        QTest::newRow("non-breaking spaces") << "a&nbsp;:-)&nbsp;:-)&nbsp;b :-$";
        QTest::newRow("table cells") << "<table><tr><td>:-) a :-)</td><td>;) <i>b</i> ;)</td></tr></table>:d";
        QTest::newRow("line breaks") << ":-) a<br>:-( b<br/>:-D";
        QTest::newRow("codes of equal pictures side by side") << ":-):):-D:d x:P:-p";
    }

    void richTextKeepsItsFormats()
    {
        QFETCH(QString, html);
        QTextDocument document;
        document.setHtml(html);
        QTextDocument expected;
        expected.setHtml(html);
        smileys->insertSmileys(&document);
        QVector<QPair<QString, QString>> codes;
        for (auto it = smileys->codeMap.constBegin(); it != smileys->codeMap.constEnd(); ++it)
            codes.append({ it.key(), it.value() });
        replaceOneByOne(expected, codes);
        QVERIFY(!pictures(document).isEmpty());
        QCOMPARE(pictures(document), pictures(expected));
        QVERIFY(characters(document) == characters(expected));
    }

    // A language may use its own codes: letters in either case, characters
    // beyond the first plane, a code that is a word. Each is found where
    // QTextDocument::find finds it.
    void translatedCodesMatchAsFindDoes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in either case") << QStringLiteral(u"\u00c4\u00d6") << QStringLiteral(u"x \u00e4\u00f6 y \u00c4\u00d6");
        QTest::newRow("a word") << "Smile" << "smile SMILE smiles";
        QTest::newRow("beyond the first plane, first")
            << QStringLiteral(u"\U00010400!") << QStringLiteral(u"a \U00010428! b \U00010400!");
        QTest::newRow("beyond the first plane, second")
            << QStringLiteral(u":\U00010400") << QStringLiteral(u":\U00010428 :\U00010400 :");
        QTest::newRow("one character") << "*" << "a*b**";
        QTest::newRow("code with a space") << ": )" << "a : ) b :&nbsp;)";
    }

    void translatedCodesMatchAsFindDoes()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QString picture = QStringLiteral("nyData/nySmileys/Smile.png");
        const QString html = text.toHtmlEscaped().replace(QLatin1String("&amp;nbsp;"), QLatin1String("&nbsp;"));
        QTextDocument document;
        document.setHtml(html);
        QTextDocument expected;
        expected.setHtml(html);
        smileys->replaceCode(&document, code, picture);
        replaceOneByOne(expected, { { code, picture } });
        QVERIFY(!pictures(expected).isEmpty());
        QCOMPARE(pictures(document), pictures(expected));
        QVERIFY(characters(document) == characters(expected));
    }

    // A megabyte of codes, as a hostile message may hold: every code becomes
    // a picture and the text between them stays. Searching again from the
    // start after each picture took time growing with the square of the
    // number of codes.
    void manyCodesTakeLinearTime_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("codes");
        QTest::addColumn<QString>("rest");
        QTest::newRow("codes only") << ":-)" << 1 << "";
        QTest::newRow("codes and words") << "ab :D " << 1 << "ab  ";
        QTest::newRow("every code") << ":$:'(:'-(:(:):-$:-(:-):-D:-P:-d:-p:D:P:d:p;);-)" << 18 << "";
        QTest::newRow("lines of codes") << ";-) x\n" << 1 << " x\n";
    }

    void manyCodesTakeLinearTime()
    {
        QFETCH(QString, unit);
        QFETCH(int, codes);
        QFETCH(QString, rest);
        const int repeats = 1024 * 1024 / int(unit.size()) + 1;
        QTextDocument document;
        document.setPlainText(unit.repeated(repeats));
        smileys->insertSmileys(&document);
        QCOMPARE(pictures(document).size(), codes * repeats);
        QVERIFY(textWithoutPictures(document) == rest.repeated(repeats));
    }

    // A sheet of every smiley in a line of text, for a person to look at.
    void sheet()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        document.setHtml(QStringLiteral("Smiles :-) frowns :-( laughs :-D teases :-P winks ;-) blushes :-$ cries :'-("));
        smileys->insertSmileys(&document);
        document.setTextWidth(420);
        QImage image(420, int(document.size().height()) + 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.drawContents(&painter);
        painter.end();
        const QImage big = image.scaled(image.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation);
        QVERIFY(big.save(NyTest::outputFolder() + QStringLiteral("/smileys.png")));
        // The pictures were drawn: some yellow reached the line.
        bool yellow = false;
        for (int y = 0; y < image.height() && !yellow; ++y)
            for (int x = 0; x < image.width() && !yellow; ++x) {
                const QColor c = image.pixelColor(x, y);
                yellow = c.red() > 200 && c.green() > 150 && c.blue() < 100;
            }
        QVERIFY(yellow);
    }
};

NY_TEST_MAIN(tst_NySmileyController)
#include "tst_NySmileyController.moc"
