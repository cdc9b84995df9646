/*
 * Tests NyTextComponent: the typing effect, the 500-character limit, smiley replacement, HTML
 * cleaning, the shared text browser and font measures. The global tick is stopped, and typeOut
 * drives it in fixed steps while recording when each updateText signal arrives, so the typing
 * schedule can be checked to the millisecond. Rich text always passes through
 * NyHtmlSanitizer::clean first, and results are compared by their plain text through a
 * QTextDocument. The shared-browser test needs a shown window, and it reads the painted image back
 * to tell whether the component drew its text itself.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "widgets/listmodel/NyTextComponent.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtMath>
#include <QTest>

// The text of list rows: the typewriter on the global tick, the 500
// character limit, smileys and cleaning of rich text.
class tst_NyTextComponent : public QObject
{
    Q_OBJECT

private:
    // The global timer, replayed by hand from initTestCase onwards.
    NyTimer* tick = nullptr;

    // Runs the global tick in steps of ms until the component stops typing;
    // returns the time of each text it announced.
    QVector<int> typeOut(NyTextComponent& component, QSignalSpy& spy, int ms, QStringList* texts = nullptr)
    {
        QVector<int> times;
        int now = 0;
        // The 60000 ms bound ends the loop if typing never stops.
        while (component.isTyping() && now < 60000) {
            const int before = int(spy.count());
            tick->advance(ms);
            now += ms;
            // Several signals in one step all get the same time, one entry each.
            for (int i = before; i < spy.count(); ++i) {
                times.append(now);
                if (texts)
                    texts->append(spy.at(i).at(0).toString());
            }
        }
        return times;
    }

    // The text is drawn dark on a white fill, so any pixel darker than half value means the text
    // was painted.
    static bool hasDarkPixel(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).value() < 128)
                    return true;
        return false;
    }

    // Strips the markup, so that only the visible text is compared.
    static QString plain(const QString& html)
    {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Smileys are set up before any component looks up its codes.
        NySmileyController::instance()->Creating();
        // Ticks are replayed by hand, with chosen lengths.
        tick = &NyGlobalController::instance()->tick;
        tick->stop();
        tick->interval = 10;
    }

    void typingLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("typed");
        QTest::newRow("499 characters are typed") << 499 << true;
        QTest::newRow("500 are shown at once") << 500 << false;
        QTest::newRow("longer still") << 2000 << false;
    }

    void typingLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, typed);
        const QString text(length, QLatin1Char('x'));
        NyTextComponent component(text, nullptr, true);
        // Only texts under 500 characters are typed: 499 types, while 500 and 2000 show at once.
        QCOMPARE(component.isTyping(), typed);
        if (!typed) {
            QCOMPARE(component.text(), text);
            return;
        }
        // A typed text starts empty.
        QCOMPARE(component.text(), QString());
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        typeOut(component, spy, 10);
        // There is one signal per character plus a final one with the whole text. 499 characters
        // give 500 signals.
        QCOMPARE(spy.count(), length + 1);
        QCOMPARE(spy.last().at(0).toString(), text);
        QCOMPARE(component.text(), text);
    }

    // 60 ms to the first character, one millisecond less for each next one,
    // never under 10 ms, never two in one tick; one more step ends the run.
    void typingRhythm()
    {
        const QString text(60, QLatin1Char('a'));
        NyTextComponent component(text, nullptr, true);
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        QStringList texts;
        // Steps of 1 ms give the exact time of each character.
        const QVector<int> times = typeOut(component, spy, 1, &texts);
        QCOMPARE(times.size(), 61);
        int expected = 0;
        for (int i = 1; i <= 60; ++i) {
            // The i-th character waits max(10, 61 − i) ms. The first comes at 60 ms, the second at
            // 60 + 59 = 119 ms, and from the 51st on each comes 10 ms after the last.
            expected += std::max(10, 61 - i);
            QCOMPARE(times.at(i - 1), expected);
            QCOMPARE(texts.at(i - 1), text.left(i));
        }
        // The 61st signal comes 10 ms after the last character and carries the whole text.
        QCOMPARE(times.at(60), expected + 10);
        QCOMPARE(texts.at(60), text);
        QVERIFY(!component.isTyping());
    }

    void longTicksTypeOneCharacterEach()
    {
        NyTextComponent component(QStringLiteral("abcdef"), nullptr, true);
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        // A 500 ms tick still types a single character; no lost time is caught up.
        tick->advance(500);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("a"));
        tick->advance(500);
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("ab"));
        // The run is finished so the component stops typing before the test ends.
        typeOut(component, spy, 500);
    }

    void emptyTextEndsAtTheFirstStep()
    {
        NyTextComponent component(QString(), nullptr, true);
        // An empty text still goes through one typing run.
        QVERIFY(component.isTyping());
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        const QVector<int> times = typeOut(component, spy, 10);
        // Its only signal comes after the first 60 ms delay and carries the empty text.
        QCOMPARE(times, (QVector<int>{ 60 }));
        QCOMPARE(spy.first().at(0).toString(), QString());
    }

    void newTextsWaitForTheTyping()
    {
        NyTextComponent component(QStringLiteral("first"), nullptr, true);
        // A text set while typing is not taken up: the run ends with "first".
        component.setText(QStringLiteral("second"), false);
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        typeOut(component, spy, 10);
        QCOMPARE(component.text(), QStringLiteral("first"));
        // Once typing is over, setText applies at once and signals the new text.
        component.setText(QStringLiteral("second"), false);
        QCOMPARE(component.text(), QStringLiteral("second"));
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("second"));
    }

    // Rich text is cut by document positions: the markup stays whole and a
    // smiley turns into its picture once its code is complete.
    void richTyping()
    {
        // The plain text is "hi :-)", six characters, hence seven signals.
        const NySafeHtml html = NyHtmlSanitizer::clean(QStringLiteral("<b>hi</b> :-)"));
        NyTextComponent component(html, nullptr, true);
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        QStringList texts;
        typeOut(component, spy, 10, &texts);
        QCOMPARE(texts.size(), 7);
        QCOMPARE(plain(texts.at(0)), QStringLiteral("h"));
        // The second cut, "hi", still carries the bold style.
        QVERIFY(texts.at(1).contains(QLatin1String("font-weight")));
        QCOMPARE(plain(texts.at(4)), QStringLiteral("hi :-"));
        // After five characters the smiley code ":-" is still incomplete and stays text.
        QVERIFY(!texts.at(4).contains(QLatin1String("Smile.png")));
        QVERIFY(texts.at(5).contains(QLatin1String("nyData/nySmileys/Smile.png")));
        QVERIFY(component.text().contains(QLatin1String("nyData/nySmileys/Smile.png")));
    }

    void richWithoutTyping()
    {
        NyTextComponent component(NySafeHtml(), nullptr, false);
        QSignalSpy spy(&component, &NyTextComponent::updateText);
        component.setText(NyHtmlSanitizer::clean(QStringLiteral("so ;-)")), false);
        // Without typing, setText signals once and at once, with the smiley already a picture.
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.last().at(0).toString().contains(QLatin1String("nyData/nySmileys/Wink.png")));

        // Plain text stays text, codes and all.
        NyTextComponent plainText(QStringLiteral("so ;-)"), nullptr, false);
        QCOMPARE(plainText.text(), QStringLiteral("so ;-)"));
    }

    // Other people's HTML reaches a row the way the models hand it on: cleaned.
    void otherPeoplesHtmlIsCleaned()
    {
        NyTextComponent component(
            NyHtmlSanitizer::clean(QStringLiteral("<img src=\"file:///etc/passwd\"><a href='javascript:x()'>"
                                                  "hi</a><span style='font-size: 900pt'>!</span>")),
            nullptr, false);
        const QString shown = component.text();
        QVERIFY(!shown.contains(QLatin1String("passwd")));
        QVERIFY(!shown.contains(QLatin1String("javascript")));
        QVERIFY(!shown.contains(QLatin1String("900pt")));
        // The cleaned text keeps only the visible words, and the file picture, script link and
        // oversized font are gone.
        QCOMPARE(plain(shown), QStringLiteral("hi!"));
    }

    // The row under the pointer lends the shared browser over its text; the
    // component that loses it draws its text itself again.
    void sharedBrowser()
    {
        QWidget host;
        host.resize(300, 100);
        host.show();
        // The browser is a child widget whose visibility is checked, so its host must be on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        NyMessageDocument document;
        document.setHtml(NyHtmlSanitizer::clean(QStringLiteral("<b>selectable</b> text")));
        QImage image(300, 100, QImage::Format_ARGB32_Premultiplied);

        NyTextComponent first(NySafeHtml(), nullptr, false);
        NyTextComponent second(NySafeHtml(), nullptr, false);
        first.takeTextBrowser(&host);
        QVERIFY(first.textBrowser);
        QPointer<NyTextBrowser_widget> lent = first.textBrowser;
        QCOMPARE(lent->parentWidget(), &host);
        // The lent browser is parented to the host and does not open links itself.
        QVERIFY(!lent->openLinks());

        image.fill(Qt::white);
        {
            QPainter p(&image);
            first.drawDocument(&p, QPoint(20, 10), &document);
        }
        const int f = lent->frameWidth();
        // The browser is offset by its frame width, so its text lands where the row would draw it.
        QCOMPARE(lent->pos(), QPoint(20 - f, 10 - f));
        // Rounded up: cut down, the widest line would wrap in the browser.
        QCOMPARE(lent->size(), QSize(qCeil(document.idealWidth()) + 2 * f, qCeil(document.size().height()) + 2 * f));
        QVERIFY(lent->isVisible());
        QCOMPARE(lent->toPlainText(), QStringLiteral("selectable text"));
        // Covered by the browser, the row painted nothing of the text.
        image.fill(Qt::white);
        {
            QPainter p(&image);
            first.drawDocument(&p, QPoint(20, 10), &document);
        }
        QVERIFY(!hasDarkPixel(image));

        // Hidden (the row moved), the browser leaves this paint to the row and
        // comes back over the text.
        first.hideTextBrowser();
        QVERIFY(lent->isHidden());
        image.fill(Qt::white);
        {
            QPainter p(&image);
            first.drawDocument(&p, QPoint(20, 10), &document);
        }
        QVERIFY(hasDarkPixel(image));
        QVERIFY(!lent->isHidden());

        second.takeTextBrowser(&host);
        QVERIFY(!first.textBrowser);
        QVERIFY(second.textBrowser);
        // The browser that first held is removed by a deferred delete, which runs only when posted
        // DeferredDelete events are sent. The QPointer then reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!lent);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            first.drawDocument(&p, QPoint(20, 10), &document);
        }
        // With no browser left, first draws its text itself.
        QVERIFY(hasDarkPixel(image));
    }

    void measures()
    {
        QCOMPARE(NyTextComponent::defaultFont().family(), QStringLiteral("Arial"));
        QCOMPARE(NyTextComponent::defaultFont().pointSize(), 8);
        const QString text = QStringLiteral("Some words");
        // A null font measures with the default font.
        QCOMPARE(NyTextComponent::textWidth(text, nullptr),
                 QFontMetrics(NyTextComponent::defaultFont()).horizontalAdvance(text));
        QFont big(QStringLiteral("Arial"), 20);
        QVERIFY(NyTextComponent::textWidth(text, &big) > NyTextComponent::textWidth(text, nullptr));

        NyTextComponent component(text, nullptr, false);
        component.setBold(true);
        QCOMPARE(component.font.weight(), QFont::Bold);
        component.setBold(false);
        QCOMPARE(component.font.weight(), QFont::Normal);
        component.setPointSize(12);
        // fontHeight follows the component's current font, here at 12 points.
        QCOMPARE(component.fontHeight(), QFontMetrics(component.font).height());
    }
};

NY_TEST_MAIN(tst_NyTextComponent)
#include "tst_NyTextComponent.moc"
