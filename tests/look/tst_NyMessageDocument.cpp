#include "NyFileWatch.h"
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QTest>

// A document that shows another person's text loads nothing but the
// program's own smiley pictures, whatever the text names: even HTML that
// never went through the message sanitiser opens no file, and neither does
// a copy of the document.
class tst_NyMessageDocument : public QObject
{
    Q_OBJECT

private:
    QString secret;

    // Lays the document out and paints it, as a list row does. The text goes
    // in past the message document's own door, which takes clean text only.
    static void show(QTextDocument& document, const QString& html)
    {
        document.setHtml(html);
        paint(document);
    }

    static void paint(QTextDocument& document)
    {
        document.setTextWidth(300);
        QImage canvas(320, qMax(20, int(document.size().height())), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        document.drawContents(&painter);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NySmileyController::instance()->Creating();
        QDir().mkpath(QStringLiteral("nyData/nyTest"));
        QImage picture(40, 40, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        secret = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTest/secret.png"));
        QVERIFY(picture.save(secret, "PNG"));
    }

    void namedFilesAreNeverOpened_data()
    {
        QTest::addColumn<QString>("html");
        // Whether a plain document opens the file: it shows that the watch
        // sees the opens it is there to catch.
        QTest::addColumn<bool>("plainOpens");
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyTest/secret.png"));
        const QString url = QUrl::fromLocalFile(path).toString();
        QTest::newRow("picture by file url") << "a<img src=\"" + url + "\">b" << true;
        QTest::newRow("picture by absolute path") << "a<img src=\"" + path + "\">b" << true;
        QTest::newRow("picture by relative path") << QStringLiteral("a<img src=\"nyData/nyTest/secret.png\">b") << true;
        QTest::newRow("picture climbing out of the smileys")
            << QStringLiteral("<img src=\"nyData/nySmileys/../nyTest/secret.png\">") << false;
        QTest::newRow("picture with a size") << "<img width=\"20\" height=\"20\" src=\"" + path + "\">" << true;
        QTest::newRow("background of a table")
            << "<table style=\"background-image: url(" + path + ")\"><tr><td>x</td></tr></table>" << true;
        QTest::newRow("background attribute of a cell")
            << "<table><tr><td background=\"" + path + "\">x</td></tr></table>" << true;
        QTest::newRow("style sheet link") << "<html><head><link rel=\"stylesheet\" href=\"" + path
                + "\"></head><body>x</body></html>"
                                          << false;
        QTest::newRow("style sheet link of a type")
            << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + path + "\">x" << true;
        QTest::newRow("style element import") << "<style>@import url(" + path + ");</style>x" << true;
        QTest::newRow("style element import in capitals") << "<STYLE>@IMPORT \"" + path + "\";</STYLE>x" << true;
        QTest::newRow("style element background")
            << "<style>p { background-image: url(" + path + ") }</style><p>x</p>" << true;
        QTest::newRow("background attribute of the body") << "<body background=\"" + url + "\">x</body>" << true;
        QTest::newRow("picture of another scheme") << "<img src=\"qrc:" + path + "\">" << false;
    }

    void namedFilesAreNeverOpened()
    {
        QFETCH(QString, html);
        QFETCH(bool, plainOpens);
        NyFileWatch watch(secret);
        QVERIFY(watch.isWatching());

        NyMessageDocument guarded;
        show(guarded, html);
        // Copies, as a typing text cuts them and the text browser shows them
        // for a row under the pointer.
        std::unique_ptr<NyMessageDocument> copy(guarded.clone());
        paint(*copy);
        show(*copy, html);
        NyTextBrowser_widget browser;
        browser.setDocument(guarded.clone(&browser));
        browser.resize(300, 200);
        browser.grab();
        browser.setHtml(html);
        browser.grab();
        QVERIFY2(!watch.opened(), "a message document opened a file its text named");

        QTextDocument plain;
        show(plain, html);
        if (plainOpens)
            QVERIFY2(watch.opened(), "the watch did not see a plain document open the file");
    }

    // A copy is the whole document, as the base class copies one: content,
    // font, width and options, and for an empty one the formats its next
    // text takes.
    void copyIsTheWholeDocument()
    {
        NyMessageDocument original;
        original.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        original.setDefaultTextOption(option);
        original.setTextWidth(123);
        original.setHtml(NyHtmlSanitizer::clean(QStringLiteral("<b>bold</b> <span style='color: #ff0000;'>red</span>"
                                                               "<br>two <img src=\"")
                                                + NySmileyController::instance()->imagePaths.first()
                                                + QStringLiteral("\">")));
        std::unique_ptr<NyMessageDocument> copy(original.clone());
        std::unique_ptr<QTextDocument> plain(static_cast<QTextDocument&>(original).clone());
        QCOMPARE(copy->toHtml(), plain->toHtml());
        QCOMPARE(copy->textWidth(), 123.0);
        QCOMPARE(copy->defaultFont(), original.defaultFont());
        QCOMPARE(copy->defaultTextOption().wrapMode(), QTextOption::NoWrap);
        QCOMPARE(copy->size(), original.size());

        NyMessageDocument empty;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCursor(&empty).setBlockCharFormat(bold);
        std::unique_ptr<NyMessageDocument> emptyCopy(empty.clone());
        QVERIFY(emptyCopy->isEmpty());
        QCOMPARE(QTextCursor(emptyCopy.get()).blockCharFormat().fontWeight(), int(QFont::Bold));
    }

    // The smiley table's pictures are shown; a name that only looks like one
    // is not.
    void onlyTheSmileyTablesPicturesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a smiley of the table") << NySmileyController::instance()->imagePaths.first() << true;
        QTest::newRow("another picture of the smiley folder") << QStringLiteral("nyData/nySmileys/smile.png") << false;
        QTest::newRow("a smiley named with a query") << NySmileyController::instance()->imagePaths.first() + "?x=1"
                                                     << false;
        QTest::newRow("a smiley as a file url")
            << QUrl::fromLocalFile(QDir::current().absoluteFilePath(NySmileyController::instance()->imagePaths.first()))
                   .toString()
            << false;
        QTest::newRow("a smiley over the network") << "http://example.org/" + NySmileyController::instance()->imagePaths.first()
                                                   << false;
    }

    void onlyTheSmileyTablesPicturesLoad()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        const QVariant answer = NyMessageDocument::resource(QUrl(name));
        const QPixmap picture = answer.value<QPixmap>();
        // Every answer is a picture, or the layout would read the name from disk.
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size() != QSize(1, 1), loads);
    }
};

NY_TEST_MAIN(tst_NyMessageDocument)
#include "tst_NyMessageDocument.moc"
