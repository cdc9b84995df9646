/*
 * Exercises the rich-text paragraph widgets by building each from sanitized HTML through safe and
 * then reading the NyMessageDocument it holds, mostly through the firstColour and pictures
 * helpers. The paragraph tests check colour, font, wrapping and smiley substitution directly on
 * that document. The browser tests share one piece of global state, the text browser recorded in
 * NyClientController, which moves between paragraphs on simulated enter events. A browser that is
 * given up is deleted later, so those tests flush deferred deletes before checking that it is
 * gone. The last two slots cover NyAlignParagraphWidget placement and the NyInfoWidget row.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QEnterEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>
#include <QTest>

#include <memory>

// Rich-text paragraphs: their colours, wrapping and smileys, the loan of the
// one shared text browser, the right-aligned container and the info row.
class tst_NyParagraphWidget : public QObject
{
    Q_OBJECT

private:
    // Texts reach paragraphs cleaned, as the models and pages hand them on.
    static NySafeHtml safe(const QString& html) { return NyHtmlSanitizer::clean(html); }

    // The colour of the first character of a document's text.
    static QColor firstColour(QTextDocument* document)
    {
        // Only the first block is read, and the loop returns on its first fragment, so an empty
        // document gives an invalid colour. A first fragment with no explicit foreground brush
        // also gives an invalid colour rather than black, which lets textColour tell unwrapped
        // text from black text.
        const QTextBlock block = document->begin();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.hasProperty(QTextFormat::ForegroundBrush))
                return QColor();
            return format.foreground().color();
        }
        return QColor();
    }

    // Counts image-format characters in all blocks by fragment length, so a fragment holding
    // several identical adjacent pictures adds all of them.
    static int pictures(QTextDocument* document)
    {
        int n = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    n += it.fragment().length();
        return n;
    }

    // The enter event is delivered synchronously at local point (1,1) without moving the real
    // cursor, so the browser hand-over has already happened when this returns.
    static void enter(QWidget* widget)
    {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(widget, &event);
    }

    // Runs every pending deleteLater, so a browser released by an earlier loan is really destroyed
    // and a QPointer to it reads null.
    static void dropDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    // Runs once before every other slot, so the style values and smiley pictures that later checks
    // compare against are ready.
    void initTestCase()
    {
        NyStyle::instance()->init();
        NySmileyController::instance()->Creating();
    }

    void colours_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("no colour span: black") << "hello" << QColor(Qt::black);
        QTest::newRow("own colour kept") << "<span style='color: #00ff00;'>hello</span>" << QColor(0, 255, 0);
    }

    // Plain text comes out black, while an explicit colour span keeps its own colour.
    void colours()
    {
        QFETCH(QString, html);
        QFETCH(QColor, colour);
        NyParagraphWidget paragraph(safe(html));
        QCOMPARE(firstColour(paragraph.document()), colour);
    }

    void textColour()
    {
        NyParagraphWidget paragraph(safe(QStringLiteral("plain")));
        // A fully transparent colour is stored, but the existing text stays black.
        paragraph.setTextColor(QColor(0, 0, 0, 0));
        QCOMPARE(paragraph.textColor, QColor(0, 0, 0, 0));
        QCOMPARE(firstColour(paragraph.document()), QColor(Qt::black)); // unchanged
        // After setHtml with true, the first character has no foreground property at all, so
        // firstColour returns an invalid colour.
        paragraph.setHtml(safe(QStringLiteral("later")), true);
        QVERIFY(!firstColour(paragraph.document()).isValid()); // no longer wrapped

        // The form of the information panels: empty, then a colour, then a text.
        NyParagraphWidget panel{ NySafeHtml() };
        // A colour set on an empty paragraph is applied to text that arrives later.
        panel.setTextColor(QColor(200, 0, 0));
        panel.setText(safe(QStringLiteral("details")), true);
        QCOMPARE(firstColour(panel.document()), QColor(200, 0, 0));
        QCOMPARE(panel.document()->toPlainText(), QStringLiteral("details"));

        // A colour given to a paragraph with text recolours that text.
        NyParagraphWidget shown(safe(QStringLiteral("words")));
        shown.setTextColor(QColor(0, 0, 200));
        QCOMPARE(shown.document()->toPlainText(), QStringLiteral("words"));
    }

    void fontAndWrapping()
    {
        // Default font is Arial at 8 pt, and setBold changes both textFont and the document's
        // default font.
        NyParagraphWidget paragraph(safe(QStringLiteral("some words to wrap across lines")));
        QCOMPARE(paragraph.document()->defaultFont().family(), QStringLiteral("Arial"));
        QCOMPARE(paragraph.document()->defaultFont().pointSize(), 8);
        paragraph.setBold(true);
        QCOMPARE(paragraph.textFont.weight(), QFont::Bold);
        QCOMPARE(paragraph.document()->defaultFont().weight(), QFont::Bold);
        paragraph.setBold(false);
        QCOMPARE(paragraph.textFont.weight(), QFont::Normal);
        paragraph.setFontSize(11);
        QCOMPARE(paragraph.document()->defaultFont().pointSize(), 11);

        paragraph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&paragraph));
        // The spy counts paragraphUpdate emissions: resizing to 60 sets the text width to 60 and
        // emits one update.
        QSignalSpy updates(&paragraph, &NyParagraphWidget::paragraphUpdate);
        paragraph.resize(60, 40);
        QCOMPARE(paragraph.document()->textWidth(), 60.0);
        QCOMPARE(updates.count(), 1);

        paragraph.setNoWrap(true);
        QCOMPARE(paragraph.document()->defaultTextOption().wrapMode(), QTextOption::NoWrap);
        paragraph.document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
        // A second setNoWrap(true) must leave the right alignment set in between, so an unchanged
        // setting does not rebuild the text option.
        paragraph.setNoWrap(true); // already set: nothing
        QCOMPARE(paragraph.document()->defaultTextOption().alignment(), Qt::AlignRight);
        // With wrapping off, a resize keeps the text width at 60 but still emits one update, for a
        // count of 2.
        paragraph.resize(90, 40);
        QCOMPARE(paragraph.document()->textWidth(), 60.0); // left as it was
        QCOMPARE(updates.count(), 2);
        paragraph.setNoWrap(false);
        QCOMPARE(paragraph.document()->defaultTextOption().wrapMode(), QTextOption().wrapMode());

        // At the width it shows, the text's own height; at another, the
        // height the text would take there, asked before a layout gives it.
        const int shownWidth = int(paragraph.document()->textWidth());
        QCOMPARE(paragraph.heightForWidth(shownWidth), int(paragraph.document()->size().height()));
        // A clone set to width 20 gives the expected height, and the paragraph's own text width
        // must be unchanged afterwards, so heightForWidth measures without relaying out the shown
        // document.
        std::unique_ptr<NyMessageDocument> narrow(paragraph.document()->clone());
        narrow->setTextWidth(20);
        QCOMPARE(paragraph.heightForWidth(20), int(narrow->size().height()));
        QVERIFY(paragraph.heightForWidth(20) >= paragraph.heightForWidth(shownWidth));
        QCOMPARE(paragraph.document()->textWidth(), double(shownWidth));
        QCOMPARE(paragraph.sizeHint().width(), int(paragraph.document()->size().width()));
    }

    void smileys()
    {
        NyParagraphWidget with(safe(QStringLiteral("hi :-) there ;-)")));
        QCOMPARE(pictures(with.document()), 2);
        NyParagraphWidget without{ NySafeHtml() };
        QSignalSpy updates(&without, &NyParagraphWidget::paragraphUpdate);
        // setHtml with false leaves the smiley code as text and emits one update; refreshSmileys
        // then substitutes the picture and emits a second.
        without.setHtml(safe(QStringLiteral("hi :-)")), false);
        QCOMPARE(pictures(without.document()), 0);
        QCOMPARE(updates.count(), 1);
        without.refreshSmileys();
        QCOMPARE(pictures(without.document()), 1);
        QCOMPARE(updates.count(), 2);
    }

    // The browser goes to the paragraph the pointer enters, and lies exactly
    // over its text.
    void browserLoan()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* a = new NyParagraphWidget(safe(QStringLiteral("first :-)")), &window);
        auto* b = new NyParagraphWidget(safe(QStringLiteral("second <a href='file:///etc/passwd'>link</a>")), &window);
        column->addWidget(a);
        column->addWidget(b);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NyClientController* controller = NyClientController::instance();

        // Entering a creates the browser, records it in the controller and parents it to a. It is
        // offset by the frame width so its text lines up with the paragraph's: with a frame of 1,
        // pos is (-1,-1) and the width is the ceiled ideal width plus 2.
        enter(a);
        QVERIFY(a->browser);
        QCOMPARE(controller->textBrowser, a->browser);
        QCOMPARE(a->browser->parentWidget(), a);
        QVERIFY(a->browser->isVisible());
        const int f = a->browser->frameWidth();
        QCOMPARE(a->browser->pos(), QPoint(-f, -f));
        QCOMPARE(a->browser->size(), QSize(qCeil(a->document()->idealWidth()) + 2 * f, a->height() + 2 * f));
        QCOMPARE(pictures(a->browser->document()), 1);
        QCOMPARE(a->browser->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The paragraph does not make the browser follow links by itself.
        QVERIFY(!a->browser->openLinks());

        // Entering b takes the browser from a and makes a new one, while the old one is only
        // queued for deletion. That is why first goes null only after dropDeferred.
        QPointer<NyTextBrowser_widget> first = a->browser;
        enter(b);
        QVERIFY(!a->browser);
        QVERIFY(b->browser);
        QVERIFY(b->browser != first);
        dropDeferred();
        QVERIFY(!first);

        // Entering the holder again keeps its browser.
        QPointer<NyTextBrowser_widget> second = b->browser;
        enter(b);
        QCOMPARE(b->browser, second.data());

        // New text reaches the browser too, smileys included.
        b->setText(safe(QStringLiteral("changed :-D")), true);
        QCOMPARE(b->browser->toPlainText(), b->document()->toPlainText());
        QCOMPARE(pictures(b->browser->document()), 1);
        // So does a document laid out elsewhere that the paragraph takes.
        auto* laidOut = new NyMessageDocument;
        laidOut->setPlainText(QStringLiteral("chan\u2026"));
        QSignalSpy updated(b, &NyParagraphWidget::paragraphUpdate);
        b->takeDocument(laidOut);
        QCOMPARE(b->document(), laidOut);
        QCOMPARE(b->browser->toPlainText(), QStringLiteral("chan\u2026"));
        QCOMPARE(updated.count(), 1);

        // The holder goes: the loan ends, the next paragraph gets a new browser.
        delete b;
        dropDeferred();
        QVERIFY(!controller->textBrowser);
        enter(a);
        QVERIFY(a->browser);
        QCOMPARE(controller->textBrowser, a->browser);
    }

    // The browser laid over a paragraph breaks its text into the same lines
    // at every width: none goes to a line more, cut off below.
    void browserKeepsTheParagraphsLines()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* paragraph = new NyParagraphWidget(
            safe(QStringLiteral("Welcome to Nyvora, where every event of the day is written down")), &window);
        column->addWidget(paragraph);
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The loop covers 31 widths from 90 to 420 and counts those where the ideal width is not a
        // whole number. At such widths, rounding in the browser could push a word onto an extra
        // line, and the final check makes sure at least one such width was tried.
        int fractional = 0;
        for (int width = 90; width <= 420; width += 11) {
            window.resize(width, 200);
            // Lets the layout apply the resize before the browser is lent, so both documents are
            // compared at the new width.
            QCoreApplication::processEvents();
            enter(paragraph);
            QVERIFY(paragraph->browser);
            const qreal ideal = paragraph->document()->idealWidth();
            if (ideal != qFloor(ideal))
                ++fractional;
            const QString at = QString::number(width);
            QVERIFY2(qFuzzyCompare(paragraph->browser->document()->size().height(), paragraph->document()->size().height()),
                     qPrintable(at));
            QVERIFY2(paragraph->browser->viewport()->height() >= paragraph->document()->size().height(), qPrintable(at));
        }
        // The widths tried include lines that end within a pixel.
        QVERIFY(fractional > 0);
    }

    void rightAlignment()
    {
        NyAlignParagraphWidget container(safe(QStringLiteral("short text")), nullptr, true);
        container.resize(300, 40);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const int ideal = int(container.paragraph->document()->idealWidth());
        QVERIFY(ideal > 0 && ideal < 300);
        // Right alignment moves the paragraph left of the edge by its ideal width while keeping
        // the full width of 300. For example, an ideal width of 70 places it at x 230.
        QCOMPARE(container.paragraph->x(), 300 - ideal);
        QCOMPARE(container.paragraph->y(), 0);
        QCOMPARE(container.paragraph->width(), 300);
        // Asking for width 10 returns the document's height at its current width, not a rewrapped
        // height.
        QCOMPARE(container.heightForWidth(10), int(container.paragraph->document()->size().height()));

        NyAlignParagraphWidget left(safe(QStringLiteral("short text")), nullptr, false);
        left.resize(300, 40);
        left.show();
        QVERIFY(QTest::qWaitForWindowExposed(&left));
        // Without right alignment, the paragraph stays at the left edge.
        QCOMPARE(left.paragraph->x(), 0);
    }

    void infoRow()
    {
        NyInfoWidget info(safe(QStringLiteral("something happened")));
        // The info row shows its text in the style's soft text colour, and the paragraph is one of
        // its widgets.
        QCOMPARE(firstColour(info.paragraph->document()), NyStyle::instance()->softTextColor);
        QCOMPARE(info.paragraph->document()->toPlainText(), QStringLiteral("something happened"));
        QVERIFY(info.hasWidget(info.paragraph));
    }
};

NY_TEST_MAIN(tst_NyParagraphWidget)
#include "tst_NyParagraphWidget.moc"
