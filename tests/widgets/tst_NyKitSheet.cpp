/*
 * Builds one window of kit widgets stacked in a column, shows it, waits for the hover and typing
 * effects to settle, checks that each widget has room and that a few set values show, then saves a
 * screenshot to the test output folder and checks one pixel of it. initTestCase runs first, so
 * NyStyle is ready when drawTheSheet reads its background colour. The time widget reads the hour
 * through the static NyTimeWidget::clock pointer, which the test points at a fixed time only while
 * it builds that widget.
 */
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/boxes/NyFrameWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyNickWidget.h"
#include "widgets/text/NyQuickInfoWidget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/text/NyTimeWidget.h"
#include "widgets/text/NyTitle.h"
#include "web/NyWebBar_widget.h"

#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A fixed clock, so the time shown and the 9:55 check below do not depend on when the test runs.
QTime fiveToTen()
{
    return QTime(9, 55);
}

// Returns a new label with no parent, indented 24 pixels on the left so that entries stand in from
// their section header.
QLabel* line(const QString& text)
{
    QLabel* label = new QLabel(text);
    label->setContentsMargins(24, 2, 2, 2);
    return label;
}

}

// One picture of the kit's small widgets, sections and tab bar, so that a
// person can look at them; the checks only make sure everything is there.
class tst_NyKitSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sets the shared style up once for the whole run; drawTheSheet then takes its background
        // colour from it.
        NyStyle::instance()->init();
    }

    void drawTheSheet()
    {
        // The sheet lives on the stack. Widgets added through layouts installed on it become its
        // children, so they are destroyed with it when the test ends.
        QWidget sheet;
        // Filling with the style's background shows the widgets on the colour they sit on in the
        // application, both on screen and in the saved picture.
        sheet.setAutoFillBackground(true);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, NyStyle::instance()->getBackgroundColor());
        sheet.setPalette(palette);
        QVBoxLayout* column = new QVBoxLayout(&sheet);
        column->setSpacing(8);
        column->setContentsMargins(10, 10, 10, 10);

        // A tab bar: the current tab, one asking for attention, a plain one.
        NyTabWidget* tabs = new NyTabWidget;
        const QString picture = QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png");
        NyStandardTabWidget* home = new NyStandardTabWidget(QString(), QStringLiteral("nyData/nyIcon/iconSearch.png"));
        NyStandardTabWidget* alice = new NyStandardTabWidget(QStringLiteral("Alice"), picture);
        NyStandardTabWidget* bob =
            new NyStandardTabWidget(QStringLiteral("Bob"), QStringLiteral("nyData/nyPictures/defaultAwayPicture.png"));
        const Qt::Alignment bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
        // The tab widget does not own its pages: the sheet does.
        tabs->AddTab(home, new QLabel(QStringLiteral("  Home page"), &sheet), 0, bottomLeft);
        tabs->AddTab(alice, new QLabel(QStringLiteral("  Alice's page"), &sheet), 0, bottomLeft);
        tabs->AddTab(bob, new QLabel(QStringLiteral("  Bob's page"), &sheet), 0, bottomLeft);
        tabs->SelectTab(alice);
        // Home's state is set by hand rather than through SelectTab, so the current tab stays
        // Alice, as checked near the end.
        home->setSelected(2);
        column->addWidget(tabs);

        // Sections: open with a picture, closed, locked, and a plain one.
        NyExpandWidget* open = new NyExpandWidget(QStringLiteral("Friends"), picture);
        open->addWidget(line(QStringLiteral("alice@localhost")));
        open->addWidget(line(QStringLiteral("bob@localhost")));
        NyExpandWidget* closed = new NyExpandWidget(QStringLiteral("Colleagues"), QString());
        closed->addWidget(line(QStringLiteral("carol@localhost")));
        closed->collapse();
        NyExpandWidget* locked = new NyExpandWidget(QStringLiteral("Always open"), QString());
        locked->addWidget(line(QStringLiteral("dave@localhost")));
        locked->setLocked(true);
        NyExpandWidget* plain = new NyExpandWidget(QStringLiteral("Plain header, closed"), QString());
        // Only this section's header has its highlight set to 0, so it shows a different header
        // look from the other three.
        plain->headerItem->setHighlighted(0);
        plain->addWidget(line(QStringLiteral("hidden")));
        plain->collapse();
        for (NyExpandWidget* section : { open, closed, locked, plain })
            column->addWidget(section);

        NyTitle* title = new NyTitle(QStringLiteral("Contact flow"));
        column->addWidget(title);
        NySearchWidget* search = new NySearchWidget;
        // Preset text, so the search field appears filled rather than empty.
        search->lineEdit->setText(QStringLiteral("ali"));
        column->addWidget(search);
        NyWebBar_widget* webBar = new NyWebBar_widget;
        webBar->statusText->setText(QStringLiteral("45 %"));
        column->addWidget(webBar);
        // The two nick widgets differ only in the second argument, so both variants appear on the
        // sheet.
        column->addWidget(new NyNickWidget(QStringLiteral("alice"), false));
        column->addWidget(new NyNickWidget(QStringLiteral("bob"), true));
        column->addWidget(new NySeparatorWidget(nullptr, true));

        QHBoxLayout* row = new QHBoxLayout;
        NyFrameWidget* frame = new NyFrameWidget;
        frame->setWidget(new QLabel(QStringLiteral(" Frame ")));
        NyFrameWidget* blue = new NyFrameWidget;
        blue->frameColor = QColor(90, 140, 200);
        blue->setWidget(new QLabel(QStringLiteral(" Blue frame ")));
        // The clock is swapped only around construction and then set back to QTime::currentTime.
        // The later 9:55 check therefore relies on the text this widget set while the fixed clock
        // was in place.
        NyTimeWidget::clock = &fiveToTen;
        NyTimeWidget* time = new NyTimeWidget;
        NyTimeWidget::clock = &QTime::currentTime;
        row->addWidget(frame);
        row->addWidget(new NySeparatorWidget(nullptr, false));
        row->addWidget(blue);
        row->addWidget(time);
        row->addStretch(1);
        // addLayout puts the row's widgets under the sheet as well, so they share its lifetime.
        column->addLayout(row);
        NyAnimationItem* connecting =
            new NyAnimationItem(QStringLiteral("nyData/nyIcon/gifLoading.gif"), QStringLiteral("Connecting..."));
        column->addWidget(connecting);
        NyQuickInfoWidget* info =
            new NyQuickInfoWidget(QStringLiteral("Photos"),
                                  NyHtmlSanitizer::escape(QStringLiteral("Pick a photo for this identity.")), nullptr,
                                  QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"));
        info->AddBullet(NyHtmlSanitizer::escape(QStringLiteral("PNG or JPEG pictures")));
        info->AddBullet(NyHtmlSanitizer::escape(QStringLiteral("Shown at 96 by 96 at most")));
        column->addWidget(info);
        column->addStretch(1);

        // A fixed size gives the saved picture a known size, which is compared after reloading.
        // The waits that follow need the window to be exposed, and QVERIFY stops the test if it
        // never is.
        sheet.resize(360, 640);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // The closed header looks hovered.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // sendEvent delivers the event at once, before the wait below starts.
        QApplication::sendEvent(closed->headerItem, &enter);
        // The message types itself in.
        QTRY_VERIFY_WITH_TIMEOUT(!info->message->bubble->isTyping(), 10000);
        // Lets repaints still queued from the last typing step and from the hover run before the
        // sheet is grabbed.
        QCoreApplication::processEvents();

        // Each widget must be visible and have a nonzero size; a zero width or height means the
        // layout gave it no room.
        for (QWidget* shown : std::initializer_list<QWidget*>{ tabs, open, closed, locked, plain, title, search,
                                                               webBar, frame, blue, time, connecting, info }) {
            QVERIFY(shown->isVisible());
            QVERIFY(shown->width() > 0 && shown->height() > 0);
        }
        QCOMPARE(time->text->getText(), QStringLiteral("9:55"));
        QCOMPARE(tabs->currentTab(), alice);

        const QString file = NyTest::outputFolder() + QStringLiteral("/kitSmallWidgets.png");
        QVERIFY(sheet.grab().save(file));
        // The image is read back from disk, so the checks cover the written file and not the
        // in-memory grab.
        const QImage saved(file);
        QCOMPARE(saved.size(), sheet.size());
        // The blue frame's inside is blue on the picture.
        const QPoint inside = blue->mapTo(&sheet, QPoint(2, blue->height() / 2));
        QCOMPARE(saved.pixelColor(inside), QColor(90, 140, 200));
        qInfo("sheet written to %s", qPrintable(QFileInfo(file).absoluteFilePath()));
    }
};

// Q_OBJECT is declared in this .cpp, so the moc output generated for it is included right after.
NY_TEST_MAIN(tst_NyKitSheet)
#include "tst_NyKitSheet.moc"
