#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "app/NyGlobalController.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/controls/NyPictureWidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QTest>

#include <memory>
#include <vector>

// Speech bubbles and message lines: colours from the markup, "/me" actions,
// the typing animation, and where pictures and tails go.
class tst_NyBubbleWidget : public QObject
{
    Q_OBJECT

private:
    const QColor noColour = QColor(0, 0, 0, 0);

    // Texts reach bubbles cleaned, as the models hand them on.
    static NySafeHtml safe(const QString& html) { return NyHtmlSanitizer::clean(html); }

    static NySafeHtml markup(const QString& text, const QString& bubble = QStringLiteral("3ab1de"),
                             const QString& textColour = QStringLiteral("102030"))
    {
        return safe(QStringLiteral("<span style='font-family: Arial;'><span style='bubble-color: #%1;'>"
                              "<span style='bubble-textColor: #%2;'>%3</span></span></span>")
                        .arg(bubble, textColour, text));
    }

    static QString shown(NyBubbleWidget& bubble)
    {
        QString text = bubble.paragraph->paragraph->document()->toPlainText();
        text.remove(QChar::ObjectReplacementCharacter);
        return text;
    }

    static QColor firstColour(QTextDocument* document)
    {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                return it.fragment().charFormat().foreground().color();
        return QColor();
    }

    static QImage picture(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    static int spacing(QLayout* layout, int index)
    {
        QSpacerItem* spacer = layout->itemAt(index)->spacerItem();
        return spacer ? spacer->sizeHint().width() + spacer->sizeHint().height() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NySmileyController::instance()->Creating();
    }

    void coloursFromTheMarkup()
    {
        NyBubbleWidget bubble(markup("hello"), QColor(1, 2, 3), false, 2);
        QCOMPARE(bubble.bubbleColor, QColor(0x3a, 0xb1, 0xde));
        QCOMPARE(bubble.textColor, QColor(0x10, 0x20, 0x30));
        QVERIFY(bubble.fullText().html().contains(QLatin1String("<span style='color: #102030;'>")));
        QVERIFY(!bubble.fullText().html().contains(QLatin1String("bubble-textColor")));
        QTRY_COMPARE(shown(bubble), QStringLiteral("hello"));
        QCOMPARE(firstColour(bubble.paragraph->paragraph->document()), QColor(0x10, 0x20, 0x30));

        // Markup without the keys keeps the colours as they were.
        bubble.setText(safe(QStringLiteral("plain words")), false);
        QCOMPARE(bubble.bubbleColor, QColor(0x3a, 0xb1, 0xde));
        QCOMPARE(shown(bubble), QStringLiteral("plain words"));

        NyBubbleWidget plain(safe(QStringLiteral("x")), noColour, false, 2);
        QCOMPARE(plain.bubbleColor, NyStyle::instance()->defaultBubbleColor);
        QCOMPARE(plain.textColor, QColor(Qt::black));
    }

    void backgroundBecomesTheBubble()
    {
        NyBubbleWidget bubble(safe(QStringLiteral("<span style='background: #ff0000;'>red</span>")), noColour, false,
                              2);
        QCOMPARE(bubble.bubbleColor, QColor(255, 0, 0));
    }

    void typingLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("typed");
        QTest::newRow("499 characters are typed") << 499 << true;
        QTest::newRow("500 are shown at once") << 500 << false;
    }

    // Stepped by the test on the global tick: a slow run (a loaded machine,
    // a sanitizer) reports long ticks, and the characters due by then come
    // together, so real time would not show two characters reliably.
    void typingLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, typed);
        NyTimer& tick = NyGlobalController::instance()->tick;
        tick.stop();
        const auto restart = qScopeGuard([&tick] { tick.start(10); });
        const QString text(length, QLatin1Char('y'));
        NyBubbleWidget bubble(safe(text), noColour, false, 2);
        bubble.show();
        QCOMPARE(shown(bubble), typed ? QString() : text);
        QCOMPARE(bubble.isTyping(), typed);
        // The tick under way, then the first character and the second.
        tick.advance(10);
        tick.advance(50);
        tick.advance(59);
        QCOMPARE(shown(bubble), typed ? QStringLiteral("yy") : text);
        // Two characters of many: the run goes on.
        QCOMPARE(bubble.isTyping(), typed);
    }

    // The first character after 50 ms, the next ones 59, 58, ... ms later and
    // from the 51st on every 10 ms: the 60th at 1865 ms at the earliest.
    void typingRhythm()
    {
        QElapsedTimer clock;
        clock.start();
        const QString text = QString(58, QLatin1Char('a')) + QStringLiteral(":)");
        NyBubbleWidget bubble(safe(text), noColour, false, 2);
        bubble.show();
        QStringList seen;
        QVector<qint64> times;
        auto smileyShown = [&] { return bubble.paragraph->paragraph->document()->toPlainText().contains(QChar::ObjectReplacementCharacter); };
        while (!smileyShown() && clock.elapsed() < 10000) {
            QTest::qWait(1);
            if (!shown(bubble).isEmpty() && (seen.isEmpty() || seen.last() != shown(bubble))) {
                seen.append(shown(bubble));
                times.append(clock.elapsed());
            }
        }
        QCOMPARE(shown(bubble), QString(58, QLatin1Char('a')));
        QCOMPARE(seen.first().size(), 1);
        QVERIFY(times.first() >= 50);
        // The smiley's code turned into its picture once complete.
        QCOMPARE(bubble.paragraph->paragraph->document()->toPlainText().count(QChar::ObjectReplacementCharacter), 1);
        QVERIFY(clock.elapsed() >= 1865);
        // Every character came in order, one more at a time, until the
        // smiley's code gave way to its picture.
        for (int i = 0; i < seen.size(); ++i) {
            QVERIFY(text.startsWith(seen.at(i)));
            if (i > 0 && i < seen.size() - 1)
                QVERIFY(seen.at(i).size() > seen.at(i - 1).size());
        }
    }

    // Typing steps on the program's one global tick, by the time the tick
    // reports: characters due together are drawn once.
    void typedOnTheGlobalTick()
    {
        NyTimer& tick = NyGlobalController::instance()->tick;
        tick.stop();
        NyBubbleWidget bubble(safe(QStringLiteral("abcd")), noColour, false, 2);
        bubble.show();
        QVERIFY(bubble.isTyping());
        // The tick under way began before the text: it counts nothing.
        tick.advance(100);
        QCOMPARE(shown(bubble), QString());
        tick.advance(49);
        QCOMPARE(shown(bubble), QString());
        tick.advance(1);
        QCOMPARE(shown(bubble), QStringLiteral("a"));
        tick.advance(59 + 58);
        QCOMPARE(shown(bubble), QStringLiteral("abc"));
        tick.advance(57);
        QCOMPARE(shown(bubble), QStringLiteral("abcd"));
        QVERIFY(!bubble.isTyping());
        tick.start(10);
    }

    // A bubble nobody can see shows its text whole at the next tick: one
    // never shown, and one hidden while it types.
    void outOfSightTheTextIsWhole()
    {
        NyTimer& tick = NyGlobalController::instance()->tick;
        tick.stop();
        NyBubbleWidget hidden(safe(QStringLiteral("never shown")), noColour, false, 2);
        NyBubbleWidget leaving(safe(QStringLiteral("hidden halfway")), noColour, false, 2);
        leaving.show();
        tick.advance(10);
        tick.advance(50);
        QCOMPARE(shown(hidden), QStringLiteral("never shown"));
        QVERIFY(!hidden.isTyping());
        QCOMPARE(shown(leaving), QStringLiteral("h"));
        leaving.hide();
        tick.advance(10);
        QCOMPARE(shown(leaving), QStringLiteral("hidden halfway"));
        QVERIFY(!leaving.isTyping());
        tick.start(10);
    }

    // A text shown at once is not typed over by the run of an earlier one.
    void shownAtOnceEndsTheTyping()
    {
        NyBubbleWidget bubble(safe(QStringLiteral("the first message")), noColour, false, 2);
        QTest::qWait(120);
        QVERIFY(!shown(bubble).isEmpty());
        bubble.setText(safe(QStringLiteral("the second")), false);
        QCOMPARE(shown(bubble), QStringLiteral("the second"));
        QTest::qWait(300);
        QCOMPARE(shown(bubble), QStringLiteral("the second"));
    }

    void meAction()
    {
        NyBubbleWidget bubble(markup("/me waves"), QColor(255, 0, 0), false, 2);
        QVERIFY(bubble.meMessage);
        QTRY_COMPARE(shown(bubble), QStringLiteral("* waves *"));
        NyMessageDocument* document = bubble.paragraph->paragraph->document();
        QCOMPARE(firstColour(document), NyStyle::instance()->softTextColor);
        QCOMPARE(document->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        // No room for a tail, and no bubble behind it.
        QCOMPARE(spacing(bubble.boxLayout(), 0), 0);
        QCOMPARE(bubble.bubbleColor, QColor(255, 0, 0)); // the markup's colours are not read
        bubble.resize(200, 30);
        const QImage image = picture(bubble);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                QVERIFY(!(c.alpha() == 255 && c.red() > 200 && c.green() < 60 && c.blue() < 60));
            }
    }

    void tailAndWidth_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("left bubble") << false;
        QTest::newRow("right bubble") << true;
    }

    void tailAndWidth()
    {
        QFETCH(bool, right);
        NyBubbleWidget bubble(safe(QStringLiteral("hi")), QColor(0, 0, 255), right, 2);
        bubble.setText(safe(QStringLiteral("hi")), false);
        QCOMPARE(spacing(bubble.boxLayout(), right ? 2 : 0), 15);
        bubble.resize(300, 30);
        const int ideal = int(bubble.paragraph->paragraph->document()->idealWidth());
        const int width = ideal + 2 * 2 + 20;
        const QImage image = picture(bubble);
        const int y = 12;
        auto blue = [&](int x) {
            const QColor c = image.pixelColor(x, y);
            return c.alpha() == 255 && c.blue() > 150 && c.red() < 100;
        };
        if (right) {
            QVERIFY(blue(300 - width / 2));
            QVERIFY(!blue(300 - width - 5));
        } else {
            QVERIFY(blue(width / 2));
            QVERIFY(!blue(width + 5));
        }
    }

    void messageLine_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("left") << false;
        QTest::newRow("right") << true;
    }

    void messageLine()
    {
        QFETCH(bool, right);
        NyMessageWidget line(safe(QStringLiteral("hello")), NyStyle::instance()->defaultPicture, right, 1, nullptr);
        line.resize(300, 80);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        QCOMPARE(line.picture->size(), QSize(32, 32));
        QCOMPARE(line.bubble->alignRight, right);
        if (right) {
            QCOMPARE(line.picture->geometry().right(), 300 - 1 - 5);
            QVERIFY(line.bubble->geometry().right() < line.picture->geometry().left());
        } else {
            QCOMPARE(line.picture->x(), 5);
            QVERIFY(line.bubble->x() > line.picture->geometry().right());
        }
        QCOMPARE(line.bubble->bubbleColor, NyStyle::instance()->defaultBubbleColor);
        // The picture and the bubble stand at the bottom of the line.
        QCOMPARE(line.picture->geometry().bottom(), line.bubble->geometry().bottom());

        QCOMPARE(spacing(line.boxLayout(), 0), 5);
        const int items = line.boxLayout()->count();
        line.removeTopSpacing();
        line.removeTopSpacing();
        QCOMPARE(line.boxLayout()->count(), items);
        QCOMPARE(spacing(line.boxLayout(), 0), 1);
    }

    // A line shows the colour and the picture it is given, and a new
    // picture when its page hands it one.
    void showsItsColourAndPicture()
    {
        NyMessageWidget line(safe(QStringLiteral("hi")), QColor(10, 200, 10), NyStyle::instance()->defaultPicture,
                             false, 1, nullptr);
        QCOMPARE(line.bubble->bubbleColor, QColor(10, 200, 10));
        QCOMPARE(line.picture->path, NyStyle::instance()->defaultPicture);

        QImage photo(40, 40, QImage::Format_ARGB32);
        photo.fill(Qt::magenta);
        QVERIFY(photo.save(QStringLiteral("nyData/photo.png")));
        line.setPicture(QStringLiteral("nyData/photo.png"));
        QCOMPARE(line.picture->path, QStringLiteral("nyData/photo.png"));
    }

    // A line made for a sender wears the sender's colour and picture. With
    // followPicture it follows the sender's status pictures until the first
    // real photo, which it keeps: a later photo, or the status picture coming
    // back, is not shown. Without followPicture it keeps the picture it was
    // made with.
    void followsTheSenderUntilAPhoto_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("following") << true;
        QTest::newRow("not following") << false;
    }

    void followsTheSenderUntilAPhoto()
    {
        QFETCH(bool, follow);
        const QString first = QStringLiteral("nyData/photo1.png");
        const QString second = QStringLiteral("nyData/photo2.png");
        QImage photo(40, 40, QImage::Format_ARGB32);
        photo.fill(Qt::magenta);
        QVERIFY(photo.save(first));
        photo.fill(Qt::cyan);
        QVERIFY(photo.save(second));

        NyUser sender;
        sender.setColor(QColor(10, 200, 10));
        QVERIFY(sender.isDefaultPicture());
        const QString made = sender.getPicture();
        NyMessageWidget line(safe(QStringLiteral("hi")), &sender, true, 1, nullptr, follow);
        QCOMPARE(line.bubble->bubbleColor, QColor(10, 200, 10));
        QCOMPARE(line.picture->path, made);

        // Another status default.
        sender.setStatus(Online);
        QVERIFY(sender.isDefaultPicture());
        QVERIFY(sender.getPicture() != made);
        QCOMPARE(line.picture->path, follow ? sender.getPicture() : made);
        sender.setPicture(first);
        QCOMPARE(sender.getPicture(), first);
        QCOMPARE(line.picture->path, follow ? first : made);
        for (const QString& later : { second, sender.getStatusPicture() }) {
            sender.setPicture(later);
            QCOMPARE(sender.getPicture(), later);
            QCOMPARE(line.picture->path, follow ? first : made);
        }
    }

    // A sender gone before its line: the line keeps what it shows and asks
    // the sender nothing more, even when a picture change still reaches it.
    // A line without a sender wears no colour of anybody and follows nobody.
    void aSenderGoneBeforeItsLine()
    {
        const QString photoPath = QStringLiteral("nyData/gone.png");
        QImage photo(40, 40, QImage::Format_ARGB32);
        photo.fill(Qt::yellow);
        QVERIFY(photo.save(photoPath));

        auto* sender = new NyUser;
        NyMessageWidget line(safe(QStringLiteral("hi")), sender, false, 1, nullptr, true);
        const QString made = line.picture->path;
        delete sender;
        line.onUserPictureUpdate(photoPath);
        QCOMPARE(line.picture->path, made);

        NyMessageWidget nobody(safe(QStringLiteral("hi")), nullptr, false, 1, nullptr, true);
        QCOMPARE(nobody.bubble->bubbleColor, NyStyle::instance()->defaultBubbleColor);
        const QString shown = nobody.picture->path;
        nobody.onUserPictureUpdate(photoPath);
        QCOMPARE(nobody.picture->path, shown);
    }

    // A sheet of message lines for a person to look at.
    void sheet()
    {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setSpacing(0);
        QVector<NyMessageWidget*> lines;
        lines << new NyMessageWidget(markup("Hello there :-) how are you?"), NyStyle::instance()->defaultPicture,
                                     false, 1, &page)
              << new NyMessageWidget(markup("Fine, thanks ;-) and you? This one is a little longer, so it wraps "
                                            "over more than one line of the bubble.",
                                            "ffcc66", "000000"),
                                     NyStyle::instance()->defaultPicture, true, 1, &page)
              << new NyMessageWidget(markup("/me waves back"), NyStyle::instance()->defaultPicture, false, 1, &page);
        for (NyMessageWidget* line : lines)
            column->addWidget(line);
        lines.at(0)->setText(lines.at(0)->text, false);
        lines.at(1)->setText(lines.at(1)->text, false);
        QTRY_COMPARE(shown(*lines.at(2)->bubble), QStringLiteral("* waves back *"));
        page.resize(320, 220);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        page.render(&image);
        QVERIFY(image.scaled(image.size() * 2).save(NyTest::outputFolder() + QStringLiteral("/message-lines.png")));
        // The right line's bubble stands left of its picture, in its own colour.
        const QRect bubble = lines.at(1)->bubble->geometry().translated(lines.at(1)->pos());
        QVERIFY(bubble.right() < lines.at(1)->picture->geometry().translated(lines.at(1)->pos()).left());
        const QColor inside = image.pixelColor(bubble.right() - 30, bubble.center().y());
        QVERIFY(inside.red() > 200 && inside.green() > 170 && inside.blue() < 160);
    }

    // A bubble is a small place: a 250,000-character word from a stranger
    // is cut to the bubble's limit before any layout, built or set.
    void aLongWordIsCutBeforeLayout()
    {
        const QString word(250000, u'w');
        const QString cut = QString(NyBubbleWidget::textLimit, u'w') + QChar(0x2026);
        NyBubbleWidget bubble(safe(word), noColour, false, 2);
        QCOMPARE(shown(bubble), cut);
        bubble.setText(markup(word), false);
        QCOMPARE(shown(bubble), cut);
        // What fits stays whole.
        bubble.setText(safe(QString(NyBubbleWidget::textLimit, u'v')), false);
        QCOMPARE(shown(bubble), QString(NyBubbleWidget::textLimit, u'v'));
    }

    void otherPeoplesHtmlIsHarmless()
    {
        NyBubbleWidget bubble(safe(QStringLiteral("<img src=\"file:///etc/passwd\">look <a href='javascript:alert(1)'>"
                                                  "here</a><span style='font-size: 900pt;'>!</span>")),
                              noColour, false, 2);
        bubble.setText(bubble.fullText(), false);
        NyMessageDocument* document = bubble.paragraph->paragraph->document();
        QCOMPARE(document->toPlainText(), QStringLiteral("look here!"));
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY(!format.isImageFormat());
                QVERIFY(format.anchorHref().isEmpty());
                QVERIFY(format.font().pointSizeF() <= 24);
            }
    }

    // A text laid out and cut elsewhere (a toast's) is shown at once and ends
    // the typing: the ticks after it bring nothing back, and once the bubble
    // is gone it holds no place among the typing bubbles, so that the next
    // ones are typed in up to the limit.
    void aCutTextEndsTheTyping()
    {
        NyTimer& tick = NyGlobalController::instance()->tick;
        tick.stop();
        const auto restart = qScopeGuard([&tick] { tick.start(10); });
        // No burst is under way from the test before.
        QTest::qWait(NyBubbleWidget::burstQuietMs + 100);
        const QString cutText = QStringLiteral("a text that was \u2026");
        {
            NyBubbleWidget bubble(safe(QStringLiteral("a text that was cut to its place")), noColour, false, 2);
            bubble.show();
            QVERIFY(bubble.isTyping());
            auto* laidOut = new NyMessageDocument;
            laidOut->setPlainText(cutText);
            bubble.showCut(laidOut);
            QVERIFY(!bubble.isTyping());
            QCOMPARE(bubble.paragraph->paragraph->document(), laidOut);
            for (int i = 0; i < 10; ++i)
                tick.advance(100);
            QCOMPARE(shown(bubble), cutText);
            QCOMPARE(bubble.fullText().html(), QStringLiteral("a text that was cut to its place"));
        }
        std::vector<std::unique_ptr<NyBubbleWidget>> next;
        for (int i = 0; i < NyBubbleWidget::typingLimit; ++i) {
            next.push_back(std::make_unique<NyBubbleWidget>(safe(QStringLiteral("next %1").arg(i)), noColour, false, 2));
            QVERIFY2(next.back()->isTyping(), qPrintable(QString::number(i)));
        }
    }

    // Many texts changing at once (a flood of messages on the Actions
    // page): none is typed in, also the ones that had begun, until texts
    // stop coming for a while.
    void manyTextsAtOnceAreNotTyped()
    {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        page.resize(300, 400);
        page.show();
        QVector<NyBubbleWidget*> bubbles;
        for (int i = 0; i <= NyBubbleWidget::typingLimit + 1; ++i) {
            bubbles.append(new NyBubbleWidget(NySafeHtml(), noColour, false, 2, &page));
            column->addWidget(bubbles.last());
        }
        for (int i = 0; i < bubbles.size(); ++i)
            bubbles.at(i)->setText(safe(QStringLiteral("message %1").arg(i)), true);
        for (int i = 0; i < bubbles.size(); ++i) {
            QCOMPARE(shown(*bubbles.at(i)), QStringLiteral("message %1").arg(i));
            QVERIFY(!bubbles.at(i)->isTyping());
        }
        bubbles.first()->setText(safe(QStringLiteral("still many")), true);
        QCOMPARE(shown(*bubbles.first()), QStringLiteral("still many"));
        // Once quiet, one text is typed in again.
        QTest::qWait(NyBubbleWidget::burstQuietMs + 100);
        bubbles.first()->setText(safe(QStringLiteral("alone")), true);
        QVERIFY(bubbles.first()->isTyping());
        QTRY_COMPARE(shown(*bubbles.first()), QStringLiteral("alone"));
    }
};

NY_TEST_MAIN(tst_NyBubbleWidget)
#include "tst_NyBubbleWidget.moc"
