/*
 * Checks three things about NyTextWidget: how it cuts long text, how its pseudo colours resolve
 * against NyStyle, and the order of its change signals. It also checks how NyLabelWidget lets
 * clicks through to the widget beneath it, or reports them when expandable. Rendering goes through
 * drawn, which paints over pure green so pixels of the expected colour can be counted with
 * pixelsOf. The style is initialised once, and cleanup reapplies the Default apple theme because
 * several tests switch themes on the shared style. Hover is simulated with the shared enter and
 * leave helpers.
 */
#include "NyBidiTestSupport.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the widget draws, over a background no theme uses.
QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Pure green is the backdrop, so counting a theme colour never counts background pixels.
    image.fill(QColor(0, 255, 0));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// A card under a label: it sees the clicks that the label lets through.
class Card : public QWidget
{
public:
    // Counts the presses and releases that reach the card, which are those the label did not take.
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

using NyTest::enter;

using NyTest::leave;

}

class tst_NyTextWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void cleanup()
    {
        // Theme tests change the shared style, so the default theme is restored after every test.
        NyStyle::instance()->applyTheme(QStringLiteral("Default apple"), false);
    }

    void longTextIsCutButHintsItsFullWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::newRow("narrower than the text") << 50 << true;
        QTest::newRow("wide enough") << 400 << false;
    }

    void longTextIsCutButHintsItsFullWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        const QString text = QStringLiteral("A rather long line of text");
        NyTextWidget widget(text, nullptr, QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
        const QFontMetrics metrics(widget.getFont());
        // The text must be wider than 50 pixels, so that the narrow row really needs cutting.
        QVERIFY(metrics.horizontalAdvance(text) > 50);

        widget.resize(width, metrics.height());
        widget.show();

        // When cut, the shown text ends with U+2026 and fits the width. sizeHint still gives the
        // full text width, and text keeps the full string.
        QCOMPARE(widget.getShownText() != text, cut);
        if (cut) {
            QVERIFY(widget.getShownText().endsWith(QChar(0x2026)));
            QVERIFY(metrics.horizontalAdvance(widget.getShownText()) <= width);
        }
        QCOMPARE(widget.sizeHint(), QSize(metrics.horizontalAdvance(text), metrics.height()));
        QCOMPARE(widget.text, text);
    }

    // Another person's nick or status, cut to its line: whatever direction
    // marks it carries, the ellipsis is drawn after it.
    void theEllipsisStaysAtTheEnd_data()
    {
        QTest::addColumn<QString>("text");
        // U+202E opens a right-to-left override and U+202B a right-to-left embedding, both left
        // unclosed. U+2069 closes an isolate that was never opened.
        QTest::newRow("an override") << QChar(0x202E) + QStringLiteral("Bob the rather long nick of a contact");
        QTest::newRow("an embedding left open") << QChar(0x202B) + QStringLiteral("Bob the rather long nick of a contact");
        QTest::newRow("an isolate closed early") << QString(QChar(0x2069)) + QChar(0x202E) + QStringLiteral("Bob the long nick");
    }

    void theEllipsisStaysAtTheEnd()
    {
        QFETCH(QString, text);
        NyTextWidget widget(text);
        widget.resize(60, 20);
        widget.show();
        const QString shown = widget.getShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // The last character, the ellipsis, must read in logical order at the end of the line.
        QVERIFY(NyBidiTest::readsInOrder(shown, shown.size() - 1, shown.size()));
    }

    void newTextIsCutAgainToTheSameWidth()
    {
        NyTextWidget widget(QStringLiteral("short"));
        widget.resize(50, 20);
        widget.show();
        QCOMPARE(widget.getShownText(), QStringLiteral("short"));
        // setText cuts again to the existing 50-pixel width, without another resize.
        widget.setText(QStringLiteral("a much longer text than fits"));
        QVERIFY(widget.getShownText().endsWith(QChar(0x2026)));
        widget.setSize(20);
        // At size 20 the hint is one line high, and wider than 200 pixels for the long text, even
        // though the widget shows it cut.
        QCOMPARE(widget.sizeHint().height(), QFontMetrics(widget.getFont()).height());
        QVERIFY(widget.sizeHint().width() > 200);
    }

    void pseudoColoursFollowTheStyle_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("role");
        // The pseudo colours are greys with alpha 0 that the widget treats as roles. Black means
        // the style's foreground, and any other colour is drawn as it is.
        QTest::newRow("black: foreground") << QColor(Qt::black) << "foreground";
        QTest::newRow("1,1,1,0: light") << QColor(1, 1, 1, 0) << "light";
        QTest::newRow("2,2,2,0: soft text") << QColor(2, 2, 2, 0) << "soft";
        QTest::newRow("3,3,3,0: theme text") << QColor(3, 3, 3, 0) << "theme";
        QTest::newRow("5,5,5,0: blocked on the page") << QColor(5, 5, 5, 0) << "blocked";
        QTest::newRow("6,6,6,0: blocked on a highlight") << QColor(6, 6, 6, 0) << "blocked highlight";
        QTest::newRow("a real colour: itself") << QColor(200, 30, 40) << "itself";
    }

    void pseudoColoursFollowTheStyle()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, role);
        NyStyle* style = NyStyle::instance();
        const auto expected = [&]() -> QColor {
            if (role == QLatin1String("foreground"))
                return style->foregroundColor;
            if (role == QLatin1String("light"))
                return style->lightColor;
            if (role == QLatin1String("soft"))
                return style->softTextColor;
            if (role == QLatin1String("theme"))
                return style->getTextColor();
            if (role.startsWith(QLatin1String("blocked")))
                return style->getBlockedColor(style->rowGrounds(role.endsWith(QLatin1String("highlight"))));
            return colour;
        };
        // Large bold M's give enough solid pixels for a count above 20.
        NyTextWidget widget(QStringLiteral("MMMM"));
        widget.setSize(28);
        widget.setBold(true);
        widget.setColor(colour);
        widget.resize(widget.sizeHint());

        QCOMPARE(widget.resolvedColor(), expected());
        QVERIFY(pixelsOf(drawn(widget), expected()) > 20);

        // "Dark steam" changes the foreground and soft text colours and the
        // blocked red's shade, "Blue book" the theme's text colour; nothing
        // is said to the widget.
        const QColor before = expected();
        // The lambda is evaluated again after the switch, so both checks compare against the new
        // theme's value.
        style->applyTheme(role == QLatin1String("theme") ? QStringLiteral("Blue book") : QStringLiteral("Dark steam"),
                          false);
        QCOMPARE(widget.resolvedColor(), expected());
        QVERIFY(pixelsOf(drawn(widget), expected()) > 20);
        // Light and real colours are the same in both themes, so only the other roles must change.
        if (role != QLatin1String("light") && role != QLatin1String("itself"))
            QVERIFY(expected() != before);
    }

    void themeTextColourChangesOnScreen()
    {
        NyTextWidget widget(QStringLiteral("MMMM"));
        widget.setSize(28);
        widget.setBold(true);
        widget.setColor(NyTextWidget::themeTextPseudoColor);
        widget.resize(widget.sizeHint());
        const QColor before = NyStyle::instance()->getTextColor();
        QVERIFY(pixelsOf(drawn(widget), before) > 20);

        NyStyle::instance()->applyTheme(QStringLiteral("Blue book"), false);

        const QImage after = drawn(widget);
        // Saved to the output folder so the result can be looked at by hand.
        after.save(NyTest::outputFolder() + QStringLiteral("/textWidget-themeText.png"));
        QCOMPARE(pixelsOf(after, before), 0);
        // None of the old colour may remain, and Blue book's text colour, 59,89,152, must be
        // drawn.
        QVERIFY(pixelsOf(after, QColor(59, 89, 152)) > 20);
    }

    void settersSignalInOrder()
    {
        NyTextWidget widget(QStringLiteral("x"));
        QStringList order;
        connect(&widget, &NyTextWidget::fontUpdate, this, [&](NyTextWidget&) { order << "font"; });
        connect(&widget, &NyTextWidget::boldUpdate, this, [&](NyTextWidget&) { order << "bold"; });
        connect(&widget, &NyTextWidget::italicUpdate, this, [&](NyTextWidget&) { order << "italic"; });
        connect(&widget, &NyTextWidget::sizeUpdate, this, [&](NyTextWidget&) { order << "size"; });
        connect(&widget, &NyTextWidget::textUpdate, this, [&](NyTextWidget&) { order << "text"; });

        widget.setText(QStringLiteral("y"));
        widget.setColor(Qt::red);
        // setText and setColor emit none of the watched signals, textUpdate included.
        QVERIFY(order.isEmpty());
        widget.setBold(true);
        widget.setItalic(true);
        widget.setSize(12);
        // Each font setter emits fontUpdate first, then its own signal.
        QCOMPARE(order, (QStringList{ "font", "bold", "font", "italic", "font", "size" }));
        QVERIFY(widget.getFont().bold());
        QVERIFY(widget.getFont().italic());
        QCOMPARE(widget.getFont().pointSize(), 12);
        // The family stays Arial through all three changes.
        QCOMPARE(widget.getFont().family(), QStringLiteral("Arial"));
    }

    void plainLabelLetsClicksThrough()
    {
        Card card;
        auto* label = new NyLabelWidget(QStringLiteral("Alice"), &card);
        card.resize(200, 100);
        label->setGeometry(10, 10, 120, 24);
        card.show();
        QSignalSpy clicked(label, &NyLabelWidget::labelClicked);

        enter(*label);
        // Point 20,10 is inside the label. A plain label passes on the press and release, so both
        // reach the card and labelClicked is not sent.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));

        QCOMPARE(card.presses, 1);
        QCOMPARE(card.releases, 1);
        QCOMPARE(clicked.count(), 0);
        // A plain label never creates the icon, even when hovered.
        QVERIFY(!label->icon);
    }

    void expandableLabelShowsItsIconAndReportsClicks()
    {
        Card card;
        auto* label = new NyLabelWidget(QStringLiteral("Alice"), &card);
        // expandable is set after construction, and the icon only appears on enter.
        label->expandable = true;
        card.resize(200, 100);
        label->setGeometry(10, 10, 120, 24);
        card.show();
        QSignalSpy clicked(label, &NyLabelWidget::labelClicked);

        // Without the icon (the mouse never came in) a click does nothing.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(clicked.count(), 0);

        enter(*label);
        QVERIFY(label->icon);
        QVERIFY(label->hasWidget(label->icon));
        QVERIFY(!label->icon->item.pixmap()->isNull());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<NyLabelWidget*>(), label);
        // The click is taken by the label, so the card sees neither press nor release.
        QCOMPARE(card.presses + card.releases, 0);

        QPointer<NyPictureWidget> icon = label->icon;
        leave(*label);
        // Leaving takes the icon out of the label at once, but deletes it later; the wait and
        // flush run that delete.
        QVERIFY(!label->icon);
        QVERIFY(!label->hasWidget(icon));
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!icon);
    }

    void hoveredExpandableLabelDarkens()
    {
        // The label is empty, so the pixel at 40,10 shows only its background.
        NyLabelWidget label(QStringLiteral(""));
        label.resize(80, 20);
        const QColor calm = drawn(label).pixelColor(40, 10);
        label.expandable = true;
        enter(label);
        const QColor hovered = drawn(label).pixelColor(40, 10);
        // Black at 150 over green, then opaque black.
        QCOMPARE(hovered, QColor(Qt::black));
        // Before hover, the pixel is neither the pure green backdrop nor black, so the calm label
        // paints a partly transparent background.
        QVERIFY(calm.green() > 50 && calm.green() < 150);
    }
};

// Runs the class under the project's test main. The moc include builds the Q_OBJECT class declared
// in this .cpp.
NY_TEST_MAIN(tst_NyTextWidget)
#include "tst_NyTextWidget.moc"
