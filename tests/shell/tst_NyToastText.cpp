// NY_SCREENSHOTS: textWrapsInsideTheBubble
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include "widgets/controls/NyPictureWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>

// A toast shows its text wrapped inside its bubble, as much as the bubble's
// height holds; a longer text ends with "…" after its last whole word.
class tst_NyToastText : public QObject
{
    Q_OBJECT

    static QString shot(const QString& name)
    {
        return QStringLiteral("toast-%1-%2").arg(QGuiApplication::platformName(), name);
    }

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void cleanup()
    {
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    void textWrapsInsideTheBubble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("welcome") << QStringLiteral("Welcome to Nyvora") << true;
        QTest::newRow("two lines") << QStringLiteral("bob@localhost wants to be your friend") << true;
        QTest::newRow("failure") << QStringLiteral(
            "The account walker@localhost could not connect: Incorrect username or password") << true;
        QTest::newRow("certificate") << QStringLiteral(
            "The certificate of the server 127.0.0.1 is not trusted. SHA-256 fingerprint: 3F:0A:9C:11:42:5B:77:E0:D1:"
            "00:AB:CD:EF:12:34:56:78:9A:BC:DE:F0:11:22:33:44:55:66:77:88:99:AA:BB. Valid from 2025-01-01 to "
            "2025-02-01. Trust this certificate for 127.0.0.1?") << false;
        QTest::newRow("one long word") << QString(300, QLatin1Char('w')) << false;
        QTest::newRow("long message") << QStringLiteral("lorem ipsum dolor sit amet ").repeated(40) << false;
    }

    void textWrapsInsideTheBubble()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        NyEventWidget* toast = NyEventManager::instance()->AddEvent(NyHtmlSanitizer::escape(text), QString(), nullptr,
                                                                    QStringLiteral("Title"), false, false);
        QVERIFY(toast);
        // It stays while it is looked at.
        toast->timer.stop();
        // Long enough for a short text to be typed in whole.
        QTest::qWait(whole ? 3000 : 500);
        NyParagraphWidget* paragraph = toast->bubble->paragraph->paragraph;
        const QString shown = toast->shownText();
        const QString simplified = text.simplified();

        if (whole) {
            QCOMPARE(shown.simplified(), simplified);
        } else {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            const QString kept = shown.chopped(1);
            QVERIFY(!kept.isEmpty());
            QVERIFY2(simplified.startsWith(kept.simplified()), qPrintable(kept));
            // The cut falls after a whole word, unless one word fills the bubble.
            if (text.contains(QLatin1Char(' ')))
                QVERIFY2(simplified.at(kept.simplified().size()).isSpace(), qPrintable(kept));
            QVERIFY(kept.size() > 20);
        }
        // Every line is inside the bubble: the text's height and width fit
        // the paragraph, which fits the bubble, which fits the toast.
        QVERIFY2(paragraph->document()->size().height() <= paragraph->height() + 1,
                 qPrintable(QStringLiteral("%1 > %2").arg(paragraph->document()->size().height()).arg(paragraph->height())));
        QVERIFY(paragraph->document()->idealWidth() <= paragraph->width() + 1);
        QVERIFY(paragraph->height() > 12 || shown.size() < 20);
        const QRect bubble(toast->bubble->mapTo(toast, QPoint(0, 0)), toast->bubble->size());
        QVERIFY(toast->rect().contains(bubble));
        QVERIFY(toast->bubble->height() <= 70);
        NyTest::saveScreenshot(*toast, shot(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    }

    // A toast whose text was cut to its height goes; the toasts that come
    // next are typed in as before, up to the bubbles' typing limit, and one
    // more is a burst that shows every text whole at once.
    void aCutToastLeavesNothingBehindWhenItGoes()
    {
        // Short enough to be typed in, too tall for the toast.
        const QString tall = QStringLiteral("lorem ipsum dolor sit amet ").repeated(10);
        NyEventWidget* cut = NyEventManager::instance()->AddEvent(NyHtmlSanitizer::escape(tall), QString(), nullptr,
                                                                  QStringLiteral("Tall"), false, false);
        QVERIFY(cut);
        QVERIFY2(cut->shownText().endsWith(QChar(0x2026)), qPrintable(cut->shownText()));
        QVERIFY(!cut->bubble->isTyping());
        cut->Finish();
        QVERIFY(NyEventManager::instance()->eventWidgets.isEmpty());
        NyTest::flushDeletes();

        // No burst is under way from the toast before.
        QTest::qWait(NyBubbleWidget::burstQuietMs + 100);
        QVector<NyEventWidget*> toasts;
        for (int i = 0; i <= NyBubbleWidget::typingLimit; ++i) {
            toasts.append(NyEventManager::instance()->AddEvent(
                NyHtmlSanitizer::escape(QStringLiteral("news %1").arg(i)), QString(), nullptr,
                QStringLiteral("News %1").arg(i), false, false));
            QVERIFY(toasts.last());
            if (i < NyBubbleWidget::typingLimit)
                QVERIFY2(toasts.last()->bubble->isTyping(), qPrintable(QString::number(i)));
        }
        for (int i = 0; i < toasts.size(); ++i) {
            QVERIFY(!toasts.at(i)->bubble->isTyping());
            QCOMPARE(toasts.at(i)->shownText(), QStringLiteral("news %1").arg(i));
        }
    }

    // The whole toast reacts to a click: on its text as on its picture,
    // also while the text holds the shared text browser that a paragraph
    // borrows under the pointer.
    void aClickOnTheTextActsAsOnThePicture_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::newRow("picture") << false;
        QTest::newRow("text") << true;
    }

    void aClickOnTheTextActsAsOnThePicture()
    {
        QFETCH(bool, onText);
        NyEventWidget* toast = NyEventManager::instance()->AddEvent(
            NyHtmlSanitizer::escape(QStringLiteral("bob@localhost wants to be your friend")), QString(), nullptr,
            QStringLiteral("New contact"), false, false);
        QVERIFY(toast);
        toast->timer.stop();
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        QTest::qWait(1500);
        QSignalSpy clicked(toast, &NyEventWidget::eventClick);
        NyParagraphWidget* paragraph = toast->bubble->paragraph->paragraph;
        QWidget* target = onText ? static_cast<QWidget*>(paragraph) : toast->picture;
        const QPoint at = target->mapTo(toast, QPoint(4, target->height() / 2));
        QTest::mouseMove(toast, at);
        // Resting on the text: the paragraph takes the browser, as it does
        // under a real pointer.
        if (onText) {
            NyTest::enter(*paragraph);
            QTextBrowser* browser = paragraph->findChild<QTextBrowser*>();
            QVERIFY(browser && browser->isVisible());
        }
        QTest::mouseClick(toast, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(toast->isClosed());
    }
};

NY_TEST_MAIN(tst_NyToastText)
#include "tst_NyToastText.moc"
