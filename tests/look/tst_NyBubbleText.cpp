/*
 * Paints speech bubbles, HTML bubbles and name tags into transparent images through
 * NyPainterController and checks the results on pixels. A red 10 by 10 image in a zero-margin
 * document marks where the text starts, and firstRed finds that spot. opaque counts painted
 * pixels, which tells a bare square from a filled bubble and proves a strip empty. initTestCase
 * sets up the style, the smiley controller and the painter singleton before any test paints. Name
 * tag widths are checked against NyTextComponent::textWidth plus 12 px of padding.
 */
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyPainterController.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "widgets/listmodel/NyTextComponent.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTest>

// Message texts drawn inside speech bubbles, and the name tags of room
// participants, checked on pixels.
class tst_NyBubbleText : public QObject
{
    Q_OBJECT

private:
    // Set in initTestCase; the tests use it only after that.
    NyPainterController* painter = nullptr;
    // Fill for every bubble; its red of 58 never passes firstRed's test, so the fill cannot be
    // mistaken for the marker.
    const QColor fill = QColor(58, 177, 222);

    static QImage blank(int w, int h)
    {
        // Premultiplied ARGB cleared to transparent, so alpha > 0 marks exactly the pixels a paint
        // call touched.
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    // A document holding one red 10 by 10 square and no margin, so that its
    // top-left pixel shows where the text rectangle begins.
    static void square(QTextDocument& document)
    {
        QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        // Registered under the name square so the img tag draws it without loading anything.
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("square")), red);
        document.setDocumentMargin(0);
        document.setHtml(QStringLiteral("<img src=\"square\">"));
    }

    static QPoint firstRed(const QImage& image)
    {
        // Scans row by row, so it returns the topmost red pixel, leftmost among ties, and (-1, -1)
        // when there is none. Requiring full alpha and near-pure red leaves out smoothed edges.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 240 && c.green() < 20 && c.blue() < 20 && c.alpha() == 255)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }

    static int opaque(const QImage& image, const QRect& area)
    {
        int n = 0;
        // Bounds are inclusive, since QRect::right() and bottom() are the last pixel: QRect(0, 0,
        // 8, 36) counts 8 × 36 = 288 pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NySmileyController::instance()->Creating();
        painter = NyPainterController::instance();
    }

    void bubbleText_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QPoint>("textAt");
        // r = (10, 5) to (129, 44)
        QTest::newRow("plain: no bubble, 2 px in") << int(Qt::AlignLeft) << true << QPoint(12, 7);
        // Worked offsets: plain puts the square 2 px inside r at 10 + 2 = 12, a left bubble at 10
        // + 17 = 27 and a right one at 10 + 7 = 17. The top is 5 + 2 = 7 in all rows.
        QTest::newRow("left: 17 px on the tail's side") << int(Qt::AlignLeft) << false << QPoint(27, 7);
        QTest::newRow("right: 7 px on the other side") << int(Qt::AlignRight) << false << QPoint(17, 7);
    }

    void bubbleText()
    {
        QFETCH(int, side);
        QFETCH(bool, plain);
        QFETCH(QPoint, textAt);
        NyMessageDocument document;
        square(document);
        NyTextComponent text(QString(), nullptr, false);
        QImage image = blank(140, 50);
        {
            QPainter p(&image);
            painter->paintBubbleText(p, text, &document, QRect(10, 5, 120, 40), fill, Qt::Alignment(side), plain);
            QVERIFY(!p.testRenderHint(QPainter::Antialiasing)); // restored
        }
        QCOMPARE(firstRed(image), textAt);
        // Only the square is drawn when plain; a bubble fills much more.
        const int painted = opaque(image, image.rect());
        // Plain: the 100 opaque pixels are the square's 10 × 10 and nothing else.
        if (plain)
            QCOMPARE(painted, 100);
        else
            QVERIFY(painted > 3000);
        // Nothing outside r.
        QCOMPARE(opaque(image, QRect(0, 0, 10, 50)) + opaque(image, QRect(131, 0, 9, 50)), 0);

        QImage direct = blank(140, 50);
        {
            QPainter p(&direct);
            // paintBubbleDocument, without the text component, must put the text at the same
            // place.
            painter->paintBubbleDocument(p, &document, QRect(10, 5, 120, 40), fill, Qt::Alignment(side), plain);
        }
        QCOMPARE(firstRed(direct), textAt);
    }

    void tailSide()
    {
        // Here r covers the whole 140 by 50 image, so the tested strips are columns 0 to 7 and 132
        // to 139 at its edges.
        QImage left = blank(140, 50), right = blank(140, 50);
        NyTextComponent text(QString(), nullptr, false);
        NyMessageDocument document;
        {
            QPainter p(&left);
            painter->paintBubbleText(p, text, &document, QRect(0, 0, 140, 50), fill, Qt::AlignLeft, false);
        }
        {
            QPainter p(&right);
            painter->paintBubbleText(p, text, &document, QRect(0, 0, 140, 50), fill, Qt::AlignRight, false);
        }
        QImage sheet = blank(300, 50);
        {
            QPainter p(&sheet);
            p.drawImage(0, 0, left);
            p.drawImage(150, 0, right);
        }
        // Saved three times larger for a person to look at; nothing is asserted on the saved file.
        sheet.scaled(900, 150).save(NyTest::outputFolder() + QStringLiteral("/bubble-tails.png"));
        // The tail stands out at the bottom corner of its side.
        // On the tail's side the body keeps clear of an 8 px strip, which
        // only the tail reaches, at the bottom; on the other side the body fills it.
        QCOMPARE(opaque(left, QRect(0, 0, 8, 36)), 0);
        QVERIFY(opaque(left, QRect(0, 40, 8, 6)) > 10);
        // More than 200 of the strip's 288 pixels are painted on the side without the tail.
        QVERIFY(opaque(right, QRect(0, 0, 8, 36)) > 200);
        QCOMPARE(opaque(right, QRect(132, 0, 8, 36)), 0);
        QVERIFY(opaque(right, QRect(132, 40, 8, 6)) > 10);
        QVERIFY(opaque(left, QRect(132, 0, 8, 36)) > 200);
    }

    void htmlBubble()
    {
        QImage image = blank(200, 40);
        {
            QPainter p(&image);
            // The HTML goes through NyHtmlSanitizer::clean before painting; only the smiley drawn
            // for :-) is checked, by its yellow.
            painter->paintBubbleHtml(
                p, NyHtmlSanitizer::clean(QStringLiteral("<b>hi</b> :-) <img src='file:///etc/hostname'>")),
                QRect(0, 0, 200, 40), fill, Qt::AlignLeft, true);
        }
        // The smiley's yellow is there.
        bool yellow = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Opaque, strong red and green, little blue; the bubble fill fails on red and
                // blue.
                yellow = yellow || (c.red() > 200 && c.green() > 150 && c.blue() < 100 && c.alpha() == 255);
            }
        QVERIFY(yellow);
    }

    void nameTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("side");
        QTest::newRow("short, left") << "Bob" << int(Qt::AlignLeft);
        QTest::newRow("short, right") << "Bob" << int(Qt::AlignRight);
        // Wider than r, so the returned width is clamped to r.width(), 100.
        QTest::newRow("wider than the room") << "A participant with a very long nick indeed" << int(Qt::AlignLeft);
    }

    void nameTag()
    {
        QFETCH(QString, text);
        QFETCH(int, side);
        const QRect r(10, 4, 100, 18);
        QImage image = blank(130, 30);
        int width = 0;
        {
            QPainter p(&image);
            width = painter->paintNameTag(p, text, r, QColor(200, 30, 30), Qt::white, nullptr, Qt::Alignment(side));
        }
        // 12 px of padding, 6 px per side as nameTagKeepsAFittingText draws it. A 30 px text gives
        // 42; a 200 px text is clamped to 100.
        const int natural = NyTextComponent::textWidth(text, nullptr) + 12;
        QCOMPARE(width, std::min(natural, r.width()));
        // Right aligned, the pill ends at r.right(): a width of 42 gives left = 109 - 42 + 1 = 68,
        // spanning 68 to 109.
        const int left = side == Qt::AlignLeft ? r.left() : r.right() - width + 1;
        // The pill's middle row runs from its left edge to its right one.
        const int y = r.top() + r.height() / 2;
        // The inside points sit 1 px in from each end and the outside ones 2 px out, which leaves
        // room for antialiased edges.
        QVERIFY(image.pixelColor(left + 1, y).alpha() > 0);
        QVERIFY(image.pixelColor(left + width - 2, y).alpha() > 0);
        QCOMPARE(image.pixelColor(left - 2, y).alpha(), 0);
        QCOMPARE(image.pixelColor(left + width + 1, y).alpha(), 0);
        // The corners are round.
        QVERIFY(image.pixelColor(left, r.top()).alpha() < 128);
    }

    // A nick that fits its pill is drawn whole, never cut to "...".
    void nameTagKeepsAFittingText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        // Three nicks at 7 and 8 points: six rows.
        for (const char* nick : { "Alice", "occupant17", "Bob" })
            for (int points : { 7, 8 })
                QTest::addRow("%s at %d pt", nick, points) << QString::fromLatin1(nick) << points;
    }

    void nameTagKeepsAFittingText()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFont font = NyTextComponent::defaultFont();
        font.setPointSize(points);
        const QRect r(10, 4, 100, 18);
        QImage tag = blank(130, 30);
        int width = 0;
        {
            QPainter p(&tag);
            width = painter->paintNameTag(p, text, r, QColor(200, 30, 30), Qt::white, &font, Qt::AlignLeft);
        }
        QImage whole = blank(130, 30);
        {
            QPainter p(&whole);
            // Reference drawing: the pill antialiased, then antialiasing off for the text, inset 6
            // px on each side and 2 px at top and bottom.
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            p.drawPath(painter->pillPath(QRectF(r.left(), r.top(), width, r.height())));
            p.setRenderHint(QPainter::Antialiasing, false);
            painter->paintText(p, QRectF(r.left() + 6, r.top() + 2, width - 12, r.height() - 4), text, Qt::AlignCenter,
                               Qt::white, &font, false);
        }
        // Any difference, an elided text among them, breaks the pixel-for-pixel equality.
        QCOMPARE(tag, whole);
    }
};

NY_TEST_MAIN(tst_NyBubbleText)
#include "tst_NyBubbleText.moc"
