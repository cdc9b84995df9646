/*
 * Tests the conversation input widgets. One part is NyTextEdit: its key handling and the Send and
 * smiley buttons it shows while the pointer is over it. The other part is NyConvInput_widget,
 * which adds a smiley panel that types codes into the edit. Key cases are table-driven: each
 * compares the count of textEnterPressed emissions and the final text, for keys pressed directly
 * or handed over through forwardKeyPress. The style and smiley controller are set up once before
 * any widget is made, and the panel's buttons are checked against the controller's image list.
 */
#include "NyTestSupport.h"

#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/input/NyConvInput_widget.h"
#include "widgets/input/NySmileyWidget.h"
#include "widgets/input/NyTextEdit.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTest>

// The input area: what Return sends, the hover buttons, and smileys typed
// from the panel.
class tst_NyConvInput : public QObject
{
    Q_OBJECT

private:
    static void click(QWidget* widget)
    {
        // Clicks 3 px in from the top-left corner, so the press lands inside even a small button
        // and not on its edge.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        // Loads the smileys, so the panel has buttons to count and click.
        NySmileyController::instance()->Creating();
    }

    void keys_data()
    {
        // forwarded picks forwardKeyPress over a real key click. sends is the expected
        // textEnterPressed count, and after is the text left in the edit.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("after");
        // Return with no modifier, Shift or Ctrl sends and never inserts a line; only keypad Enter
        // breaks the line, and it sends nothing.
        QTest::newRow("Return after a word") << "word" << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 1
                                             << "word";
        QTest::newRow("Shift+Return") << "word" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << 1
                                      << "word";
        QTest::newRow("Ctrl+Return") << "word" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 1
                                     << "word";
        QTest::newRow("keypad Enter breaks the line") << "word" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                      << false << 0 << "word\n";
        QTest::newRow("Shift+keypad Enter") << "word" << int(Qt::Key_Enter)
                                            << int(Qt::KeypadModifier | Qt::ShiftModifier) << false << 0 << "word\n";
        // An empty edit does not send, but text of spaces alone does, so the check is for
        // emptiness and not for blank text.
        QTest::newRow("Return on an empty edit") << "" << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 0
                                                 << "";
        QTest::newRow("Return on spaces only") << "  " << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 1
                                               << "  ";
        // A Return handed over from another widget sends just like one typed into the edit.
        QTest::newRow("Return handed over from elsewhere") << "word" << int(Qt::Key_Return) << int(Qt::NoModifier)
                                                           << true << 1 << "word";
        QTest::newRow("a letter handed over") << "word" << int(Qt::Key_S) << int(Qt::NoModifier) << true << 0
                                              << "words";
    }

    void keys()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forwarded);
        QFETCH(int, sends);
        QFETCH(QString, after);
        NyTextEdit edit;
        edit.setPlainText(text);
        edit.moveCursor(QTextCursor::End);
        edit.show();
        QSignalSpy spy(&edit, &NyTextEdit::textEnterPressed);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        if (forwarded) {
            // Only the letter case gets event text, since that text is what the edit inserts; the
            // Return event carries none.
            const QString typed = key == Qt::Key_S ? QStringLiteral("s") : QString();
            QKeyEvent event(QEvent::KeyPress, key, mods, typed);
            edit.forwardKeyPress(&event);
        } else {
            QTest::keyClick(&edit, Qt::Key(key), mods);
        }
        QCOMPARE(spy.count(), sends);
        QCOMPARE(edit.toPlainText(), after);
    }

    // "Send" and the smiley button sit at the bottom right while the pointer
    // is over the edit, and go when it leaves.
    void hoverButtons()
    {
        NyTextEdit edit;
        edit.resize(300, 80);
        edit.show();
        // No hover buttons exist until the pointer enters the edit.
        QVERIFY(!edit.hoverSendButton());
        NyTest::enter(edit);
        QPointer<NyButtonWidget> send = edit.hoverSendButton();
        QPointer<NyButtonWidget> smiley = edit.hoverSmileyButton();
        QVERIFY(send && smiley);
        QVERIFY(send->isVisible());
        // Send's bottom-right corner is checked against the edit's size. The smiley button sits on
        // the same row, its right edge at Send's left.
        QCOMPARE(send->geometry().bottomRight(), QPoint(300, 80));
        QCOMPARE(smiley->geometry().right(), send->x());
        QCOMPARE(smiley->y(), send->y());
        QVERIFY(send->width() > 20);

        // A second enter reuses the existing Send button instead of making another.
        NyTest::enter(edit);
        QCOMPARE(edit.hoverSendButton(), send.data());

        // A click on "Send" asks for sending whatever the edit holds.
        QSignalSpy sent(&edit, &NyTextEdit::textEnterPressed);
        click(send);
        QCOMPARE(sent.count(), 1);

        NyTest::leave(edit);
        QVERIFY(!edit.hoverSendButton());
        QVERIFY(!edit.hoverSmileyButton());
        // The buttons are deleted later rather than at once, so the QPointers only turn null once
        // deferred deletes have run.
        NyTest::flushDeletes();
        QVERIFY(!send);
        QVERIFY(!smiley);

        NyTest::enter(edit);
        QVERIFY(edit.hoverSendButton());
        // Entering again builds new buttons, so Send differs from the deleted one.
        QVERIFY(edit.hoverSendButton() != send.data());
    }

    // The hover smiley button shows the panel, its "x" hides it; each time
    // the area says so.
    void smileyPanel()
    {
        NyConvInput_widget input;
        input.resize(320, 200);
        input.show();
        // The smiley panel starts hidden.
        QVERIFY(input.smileyWidget->isHidden());
        QSignalSpy updates(&input, &NyConvInput_widget::convInput_update);

        NyTest::enter(*input.textEdit);
        click(input.textEdit->hoverSmileyButton());
        QVERIFY(input.smileyWidget->isVisible());
        // A second click keeps the panel shown instead of toggling it, but still emits
        // convInput_update, so two clicks give two updates.
        click(input.textEdit->hoverSmileyButton());
        QVERIFY(input.smileyWidget->isVisible());
        QCOMPARE(updates.count(), 2);

        // The panel has one button per image path held by the controller.
        QCOMPARE(input.smileyWidget->buttons().size(), NySmileyController::instance()->imagePaths.size());
        NyButtonWidget* close = input.smileyWidget->closeButtonWidget();
        // QTRY waits for layout to place the close button. topRight of (width − 1, 0) is the
        // panel's own top-right pixel.
        QTRY_COMPARE(close->geometry().topRight(), QPoint(input.smileyWidget->width() - 1, 0));
        click(close);
        // Closing hides the panel and counts as the third update.
        QVERIFY(input.smileyWidget->isHidden());
        QCOMPARE(updates.count(), 3);
    }

    // A smiley types its first code: alone in an empty edit, after one space
    // behind text, and the panel stays open for the next one.
    void smileysTypeTheirCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("after");
        // after is the whole text after one click; index 4 picks another smiley from the
        // controller's list.
        QTest::newRow("first smiley, empty edit") << "" << 0 << ":-)";
        QTest::newRow("after a word") << "word" << 0 << "word :-)";
        // A trailing space is not reused: one more space is added whenever the edit holds text, so
        // there are two.
        QTest::newRow("after a space") << "word " << 0 << "word  :-)";
        QTest::newRow("another smiley") << "" << 4 << ";-)";
    }

    void smileysTypeTheirCode()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, after);
        NyConvInput_widget input;
        input.resize(320, 200);
        input.show();
        input.textEdit->setPlainText(text);
        input.textEdit->moveCursor(QTextCursor::End);
        // Opens the panel directly, without the hover button.
        input.onSmileyClick();
        click(input.smileyWidget->buttons().at(index));
        QCOMPARE(input.textEdit->toPlainText(), after);
        QVERIFY(input.smileyWidget->isVisible());
        click(input.smileyWidget->buttons().at(index));
        // A second click adds a space and the same code again; right(3) takes the code, since each
        // code in these rows is three characters long.
        QCOMPARE(input.textEdit->toPlainText(), after + QLatin1Char(' ') + after.right(3));
    }

    void neverAScrollBar()
    {
        NyConvInput_widget input;
        input.resize(200, 60);
        input.show();
        // Forty line breaks and a 500-character line make content taller and wider than the 200 by
        // 60 widget.
        input.textEdit->setPlainText(QString(40, QLatin1Char('\n')) + QString(500, QLatin1Char('w')));
        QApplication::processEvents();
        QVERIFY(!input.textEdit->verticalScrollBar()->isVisible());
        QVERIFY(!input.textEdit->horizontalScrollBar()->isVisible());
        // Besides hiding both bars, the edit keeps a minimum height of 20.
        QCOMPARE(input.textEdit->minimumHeight(), 20);
    }
};

NY_TEST_MAIN(tst_NyConvInput)
#include "tst_NyConvInput.moc"
