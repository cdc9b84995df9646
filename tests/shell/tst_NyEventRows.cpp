// NY_SCREENSHOTS: answersStayBelowTheTextUnderThePointer
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserList.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyConfirmWidget.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QTest>

// The rows of the events page as the home page of the main window shows
// them, in its narrow column: the answers sit below the text, never over
// it, and stay where they are while the pointer moves over the row, so that
// the first click lands.
namespace {

class Receiver : public QObject
{
    Q_OBJECT
public:
    int answers = 0;

public Q_SLOTS:
    void onYes(NyConfirmEvent&) { ++answers; }
    void onNo(NyConfirmEvent&) { ++answers; }
};

// Where the "Yes" button was each time it was painted, and whether the text
// above it had all the height it needs then: what the user saw.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(NyConfirmWidget* watched, QWidget* window)
        : row(watched)
        , view(window)
    {
        row->yesButton->installEventFilter(this);
    }

    QVector<QPoint> places;
    bool textCut = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QPoint place = row->yesButton->mapTo(view, QPoint(0, 0));
            if (places.isEmpty() || places.last() != place)
                places.append(place);
            if (row->description->height() < int(row->description->paragraph->document()->size().height()) - 1)
                textCut = true;
        }
        return false;
    }

private:
    NyConfirmWidget* row;
    QWidget* view;
};

// A child's rectangle in the coordinates of the row.
QRect inRow(QWidget* child, QWidget* row)
{
    return QRect(child->mapTo(row, QPoint(0, 0)), child->size());
}

}

class tst_NyEventRows : public QObject
{
    Q_OBJECT

    NyClientView* view() { return NyClientController::instance()->getClientView(); }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
        NyServiceTest::emptyUsersFolder();
        NyClientController* client = NyClientController::instance();
        client->create();
        NyGlobalUser* profile = client->addGlobalUser();
        profile->loaded = true;
        profile->login = QStringLiteral("reader");
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(QStringLiteral("Reader"));
        client->saveGlobalUserList();
        // One profile: logged in at once, on its home page.
        view()->createHome();
        QVERIFY(client->isConnected());
        // The home page has slid in.
        QTest::qWait(1500);
    }

    void cleanupTestCase()
    {
        NyClientController* client = NyClientController::instance();
        if (client->isConnected() && client->currentGlobalUser)
            client->currentGlobalUser->masterUserList->disconnectUser();
        NyClientController::kill();
        NyEventManager::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void cleanup() { NyEventManager::instance()->Clear(); }

    void answersStayBelowTheTextUnderThePointer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::newRow("friend request") << QStringLiteral("bob@localhost wants to be your friend")
                                        << QStringLiteral("New contact: ") << 200;
        QTest::newRow("long question") << QStringLiteral(
            "The certificate of the server 127.0.0.1 is not trusted. SHA-256 fingerprint: 3F:0A:9C:11:42:5B:77:"
            "E0:D1:00:AB:CD:EF:12:34:56:78:9A:BC:DE:F0:11:22:33:44:55:66:77:88:99:AA:BB. Valid from 2025-01-01 "
            "to 2025-02-01. Trust this certificate for 127.0.0.1?")
                                       << QStringLiteral("Untrusted server") << 200;
        QTest::newRow("wide window") << QStringLiteral("bob@localhost wants to be your friend")
                                     << QStringLiteral("New contact: ") << 420;
    }

    void answersStayBelowTheTextUnderThePointer()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, width);
        Receiver receiver;
        view()->resize(width, 600);
        // As in the tray: the window comes back when the user looks.
        QVERIFY(QTest::qWaitForWindowExposed(view()));
        QTRY_COMPARE(view()->width(), width);
        QTest::qWait(200);
        NyEventManager::instance()->AddConfirm(&receiver, NyHtmlSanitizer::escape(text),
                                               QStringLiteral("1onYes(NyConfirmEvent&)"),
                                               QStringLiteral("1onNo(NyConfirmEvent&)"), QString(), nullptr, title,
                                               false);
        NyEventList* page = NyClientController::instance()->currentGlobalUser->eventList;
        QTRY_VERIFY(!page->items.isEmpty());
        auto* row = qobject_cast<NyConfirmWidget*>(page->items.last());
        QVERIFY(row);
        PaintWatcher painted(row, view());
        QVERIFY(QTest::qWaitForWindowExposed(view()));
        QTRY_VERIFY(!painted.places.isEmpty());
        QTest::qWait(300);
        const QRect description = inRow(row->description, row);
        const QRect yes = inRow(row->yesButton, row);
        const QRect no = inRow(row->noButton, row);
        const QRect titleLine = inRow(row->titleText, row);
        QVERIFY2(!yes.intersects(description) && !no.intersects(description),
                 qPrintable(QStringLiteral("text %1,%2 %3x%4 yes at %5,%6")
                                .arg(description.x()).arg(description.y()).arg(description.width())
                                .arg(description.height()).arg(yes.x()).arg(yes.y())));
        QVERIFY(yes.top() >= description.bottom());
        // The whole text is shown: the paragraph is as tall as its text.
        QVERIFY(row->description->height()
                >= int(row->description->paragraph->document()->size().height()) - 1);
        QVERIFY(yes.right() < row->width() && no.right() < row->width());
        QVERIFY(!yes.intersects(no));
        const QPoint yesOnScreen = row->yesButton->mapTo(view(), QPoint(0, 0));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        NyTest::saveScreenshot(*view(), QStringLiteral("eventrows-%1-%2-before").arg(QGuiApplication::platformName(), tag));

        // The pointer comes onto the row, then onto its text.
        QTest::mouseMove(row, QPoint(row->width() / 2, 3));
        QTest::qWait(50);
        NyTest::enter(*row);
        QTest::qWait(50);
        QTest::mouseMove(row->description->paragraph, row->description->paragraph->rect().center());
        NyTest::enter(*row->description->paragraph);
        QTest::qWait(100);
        QTest::mouseMove(row->yesButton, row->yesButton->rect().center());
        QTest::qWait(100);
        QVERIFY(row->closeButton);
        QCOMPARE(row->yesButton->mapTo(view(), QPoint(0, 0)), yesOnScreen);
        QCOMPARE(inRow(row->description, row), description);
        // The "x" covers neither the answers nor the text.
        const QRect close = inRow(row->closeButton, row);
        QVERIFY(!close.intersects(inRow(row->yesButton, row)));
        QVERIFY(!close.intersects(inRow(row->noButton, row)));
        QVERIFY(!close.intersects(description));
        QVERIFY(!close.intersects(titleLine) || row->titleText->isHidden());
        NyTest::saveScreenshot(*view(), QStringLiteral("eventrows-%1-%2-hovered").arg(QGuiApplication::platformName(), tag));
        // Drawn in one place only, never over a text cut short.
        QStringList places;
        for (const QPoint& place : std::as_const(painted.places))
            places.append(QStringLiteral("%1,%2").arg(place.x()).arg(place.y()));
        QVERIFY2(painted.places.size() == 1, qPrintable(QStringLiteral("painted at ") + places.join(QLatin1Char(' '))));
        QVERIFY(!painted.textCut);

        // The first click on "Yes" answers.
        QTest::mouseClick(row->yesButton, Qt::LeftButton);
        QCOMPARE(receiver.answers, 1);
    }
};

NY_TEST_MAIN(tst_NyEventRows)
#include "tst_NyEventRows.moc"
