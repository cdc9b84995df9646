/*
 * Checks the layout, text, colours and behaviour of the small composite widgets. Each test builds
 * one widget, gives its children object names, and reads back the box order, margins, fonts and
 * rendered pixels. The shared style is initialised once before any test, because colour checks
 * compare against NyStyle's fields. The time widget reads the hour through a replaceable clock
 * function: timeIsFixedAtConstruction points it at readFixedTime, and cleanup restores the real
 * clock after every test. Rendering checks paint into transparent ARGB images, so any pixel the
 * widget leaves untouched keeps alpha 0.
 */
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyBulletPointWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyNickWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyQuickInfoWidget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/text/NyTimeWidget.h"
#include "widgets/text/NyTitle.h"
#include "web/NyWebBar_widget.h"

#include <QLayout>
#include <QMovie>
#include <QTranslator>
#include <QTest>

namespace {

// The time that readFixedTime reports. Changing it after a widget is built shows whether the
// widget reads the clock again.
QTime fixedTime;
// Has the same no-argument shape as QTime::currentTime, so it can be stored in NyTimeWidget::clock
// in its place.
QTime readFixedTime()
{
    return fixedTime;
}

// The items of a box, named by object name, in the box's order.
QStringList boxOrder(QWidget* box)
{
    QStringList names;
    // Only items that hold a widget are named. Spacers and nested layouts return null from
    // widget() and are skipped, so the list shows widget order alone.
    for (int i = 0; i < box->layout()->count(); ++i)
        if (QWidget* widget = box->layout()->itemAt(i)->widget())
            names << widget->objectName();
    return names;
}

}

// The small widgets built of text lines, pictures, buttons and paragraphs:
// the time line, the title bar, the search field, the nick rule, the web
// bar, the animated item line and the quick-info panel with its bullets.
class tst_NySmallWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style must be set up before any widget asks it for colours or fonts.
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void cleanup()
    {
        // Runs after every test, because timeIsFixedAtConstruction leaves the clock pointer on
        // readFixedTime.
        NyTimeWidget::clock = &QTime::currentTime;
    }

    // Hours have no leading zero and seconds are dropped, not rounded: 14:30:59 shows as 14:30 and
    // midnight as 0:00.
    void timeIsFixedAtConstruction_data()
    {
        QTest::addColumn<QTime>("made");
        QTest::addColumn<QString>("shown");
        QTest::newRow("five past nine") << QTime(9, 5) << QStringLiteral("9:05");
        QTest::newRow("afternoon") << QTime(14, 30, 59) << QStringLiteral("14:30");
        QTest::newRow("midnight") << QTime(0, 0) << QStringLiteral("0:00");
    }

    void timeIsFixedAtConstruction()
    {
        QFETCH(QTime, made);
        QFETCH(QString, shown);

        fixedTime = made;
        NyTimeWidget::clock = &readFixedTime;
        NyTimeWidget widget;
        QCOMPARE(widget.text->getText(), shown);

        // An hour later, after showing and resizing, it still says the same.
        fixedTime = made.addSecs(3600);
        widget.show();
        widget.resize(80, 30);
        // Lets any pending show or resize handling run before the text is read a second time.
        QCoreApplication::processEvents();
        QCOMPARE(widget.text->getText(), shown);
    }

    void timeLooksSoftBoldAndCentred()
    {
        NyTimeWidget widget;
        QCOMPARE(widget.contentWidget(), widget.text);
        // The stored colour is the pseudo colour 2,2,2,0, and the resolved colour is the style's
        // soft text colour.
        QCOMPARE(widget.text->getColor(), QColor(2, 2, 2, 0));
        QCOMPARE(widget.text->resolvedColor(), NyStyle::instance()->softTextColor);
        QVERIFY(widget.text->getFont().bold());
        QCOMPARE(widget.layout()->contentsMargins(), QMargins(2, 2, 2, 2));
        widget.resize(100, 40);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // A 100 by 40 widget puts the centre at 50,20; one pixel either way is allowed for
        // rounding.
        QVERIFY(qAbs(widget.text->geometry().center().x() - 50) <= 1);
        QVERIFY(qAbs(widget.text->geometry().center().y() - 20) <= 1);
    }

    void titleIsACentredWhiteText()
    {
        NyTitle title(QStringLiteral("Contacts"));
        // Title text is size 11 and bold, and resolves to white.
        QCOMPARE(title.title->getSize(), 11);
        QVERIFY(title.title->getFont().bold());
        QCOMPARE(title.title->resolvedColor(), QColor(Qt::white));
        title.resize(200, 30);
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        QVERIFY(qAbs(title.title->geometry().center().x() - 100) <= 1);

        title.setText(QStringLiteral("Photos"));
        QCOMPARE(title.title->getText(), QStringLiteral("Photos"));

        // Over the bar a grey line closes the bottom row.
        QImage image(title.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        title.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Row 15, halfway down the 30-pixel bar, must be fully opaque, so the bar paints its own
        // background. The last row, 29, must differ from row 28, which shows the line.
        QVERIFY(qAlpha(image.pixel(2, 15)) == 255);
        QVERIFY(image.pixel(2, 29) != image.pixel(2, 28));
    }

    void searchFieldIsIconAndFramelessEdit()
    {
        NySearchWidget search;
        search.icon->setObjectName(QStringLiteral("icon"));
        search.lineEdit->setObjectName(QStringLiteral("edit"));
        // The icon comes before the edit, with no spacing between them.
        QCOMPARE(boxOrder(&search), QStringList({ QStringLiteral("icon"), QStringLiteral("edit") }));
        QCOMPARE(search.layout()->spacing(), 0);
        // The icon takes the exact size of its image file, which is read relative to the working
        // directory.
        QCOMPARE(search.icon->size(), QImage(QStringLiteral("nyData/nyIcon/iconSearch.png")).size());
        // The edit is drawn by the application's own style object rather than the platform's
        // default style.
        QCOMPARE(search.lineEdit->style(), static_cast<QStyle*>(NyStyle::instance()));
        QCOMPARE(search.icon->parentWidget(), &search);

        // The field is white where the icon leaves its corner transparent.
        search.resize(200, 24);
        QImage image(search.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        search.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint corner = search.icon->geometry().topLeft();
        QCOMPARE(image.pixel(corner), qRgb(255, 255, 255));

        search.lineEdit->setText(QStringLiteral("bob"));
        QCOMPARE(search.lineEdit->text(), QStringLiteral("bob"));
    }

    // True puts the rule left of the nick; false puts it right.
    void nickRuleSide_data()
    {
        QTest::addColumn<bool>("separatorFirst");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("rule first") << true << QStringList({ QStringLiteral("rule"), QStringLiteral("label") });
        QTest::newRow("text first") << false << QStringList({ QStringLiteral("label"), QStringLiteral("rule") });
    }

    void nickRuleSide()
    {
        QFETCH(bool, separatorFirst);
        QFETCH(QStringList, order);

        NyNickWidget nick(QStringLiteral("carol"), separatorFirst);
        nick.label->setObjectName(QStringLiteral("label"));
        nick.separator->setObjectName(QStringLiteral("rule"));
        QCOMPARE(boxOrder(&nick), order);
        // Nick text is drawn at size 7.
        QCOMPARE(nick.label->text->getSize(), 7);
        QVERIFY(nick.separator->isHorizontal());

        // In a 300-pixel line, the width bound below subtracts the label width and small fixed
        // amounts from 300. The rule must therefore take nearly all the space the label leaves.
        nick.resize(300, 30);
        nick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nick));
        // The rule runs from the text to the far end.
        QVERIFY(nick.separator->width() > 300 - 6 - nick.label->width() - 2);
        // The side is checked by x position, independently of the layout order read above.
        if (separatorFirst)
            QVERIFY(nick.separator->x() < nick.label->x());
        else
            QVERIFY(nick.separator->x() > nick.label->x());
    }

    void webBarLayout()
    {
        NyWebBar_widget bar;
        bar.backButton->setObjectName(QStringLiteral("back"));
        bar.nextButton->setObjectName(QStringLiteral("next"));
        bar.statusText->setObjectName(QStringLiteral("status"));
        // The order is back, next, then status, with 3-pixel margins and spacing.
        QCOMPARE(boxOrder(&bar), QStringList({ QStringLiteral("back"), QStringLiteral("next"), QStringLiteral("status") }));
        QCOMPARE(bar.layout()->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(bar.layout()->spacing(), 3);
        QCOMPARE(bar.backButton->textWidget->getText(), QStringLiteral("< Back"));
        QCOMPARE(bar.nextButton->textWidget->getText(), QStringLiteral("Next >"));
        for (NyButtonWidget* button : { bar.backButton, bar.nextButton }) {
            QCOMPARE(button->boxLayout()->contentsMargins(), QMargins(2, 2, 2, 2));
            QVERIFY(button->textWidget->getFont().bold());
            // Buttons carry text only, and no picture widget is made.
            QVERIFY(!button->pictureWidget);
        }
        QVERIFY(bar.statusText->getText().isEmpty());
        QVERIFY(bar.statusText->getFont().bold());
        QCOMPARE(bar.statusText->getSize(), 10);
        QCOMPARE(bar.statusText->resolvedColor(), QColor(Qt::white));

        // The buttons keep to the left, the status to the right end.
        bar.resize(400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The status is set after showing, so the check covers a text change while the bar is laid
        // out.
        bar.statusText->setText(QStringLiteral("45 %"));
        QCoreApplication::processEvents();
        // With margins and spacing of 3, back starts at x 3 and next at 3 + back width + 3. The
        // status ends at 400 - 3 - 1 = 396, because QRect::right() is one less than the edge.
        QCOMPARE(bar.backButton->x(), 3);
        QCOMPARE(bar.nextButton->x(), 3 + bar.backButton->width() + 3);
        QCOMPARE(bar.statusText->geometry().right(), 400 - 3 - 1);
        // getShownText is what is drawn, and a short status like this one is not cut.
        QCOMPARE(bar.statusText->getShownText(), QStringLiteral("45 %"));
    }

    void webBarInFrench()
    {
        QTranslator french;
        // The translation file is loaded from the current directory; the test fails if it is not
        // there.
        QVERIFY(french.load(QStringLiteral("nyVo_fr.qm"), QStringLiteral(".")));
        QCoreApplication::installTranslator(&french);
        NyWebBar_widget bar;
        // Labels are translated at construction, so removing the translator afterwards leaves the
        // French text in place.
        QCoreApplication::removeTranslator(&french);
        QCOMPARE(bar.backButton->textWidget->getText(), QStringLiteral("< Précédent"));
        QCOMPARE(bar.nextButton->textWidget->getText(), QStringLiteral("Suivant >"));
    }

    void animationItemRunsWhileShown()
    {
        QWidget window;
        NyAnimationItem* item = new NyAnimationItem(QStringLiteral("nyData/nyIcon/gifLoading.gif"),
                                                    QStringLiteral("Connecting..."), &window);
        // The main line holds the animation first, then the text with stretch 10, so the text
        // takes the spare width.
        QBoxLayout* line = item->mainLine()->boxLayout();
        QCOMPARE(line->itemAt(0)->widget(), static_cast<QWidget*>(item->animation));
        QCOMPARE(line->itemAt(1)->widget(), static_cast<QWidget*>(item->text));
        QCOMPARE(line->stretch(1), 10);
        QCOMPARE(item->text->getText(), QStringLiteral("Connecting..."));
        // The movie does not run before the item is shown.
        QCOMPARE(item->animation->movie()->state(), QMovie::NotRunning);

        window.show();
        // Showing the parent window starts the movie at once, without waiting for events.
        QCOMPARE(item->animation->movie()->state(), QMovie::Running);
        item->hide();
        // Hiding only the item, not the window, is enough to stop it.
        QCOMPARE(item->animation->movie()->state(), QMovie::NotRunning);
    }

    void quickInfoSpacesItsFirstBulletOnly()
    {
        NyQuickInfoWidget info(QStringLiteral("Tip"), NyHtmlSanitizer::escape(QStringLiteral("Drag a photo here.")),
                               nullptr, QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"));
        QVERIFY(info.title->text->getFont().bold());
        // The message bubble sits on the left, and its paragraph uses an 8-point regular font.
        QVERIFY(!info.message->rightSide);
        NyParagraphWidget* paragraph = info.message->bubble->paragraph->paragraph;
        QCOMPARE(paragraph->textFont.pointSize(), 8);
        QVERIFY(!paragraph->textFont.bold());
        QCOMPARE(info.layout()->spacing(), 0);

        // Each bullet is added to the widget's own box and parented to the widget.
        info.AddBullet(NyHtmlSanitizer::escape(QStringLiteral("PNG or JPEG")));
        info.AddBullet(NyHtmlSanitizer::escape(QStringLiteral("at most 96 by 96")));
        QCOMPARE(info.bullets.size(), 2);
        QCOMPARE(info.bullets.at(0)->parentWidget(), &info);

        // 6, title, 6, message, 15, first bullet, second bullet.
        QBoxLayout* box = info.boxLayout();
        // There are seven items in all. The 15-pixel gap comes before the first bullet only, the
        // second bullet follows with no spacer, and the box spacing is 0.
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->itemAt(0)->spacerItem()->sizeHint().height(), 6);
        QCOMPARE(box->itemAt(1)->widget(), static_cast<QWidget*>(info.title));
        QCOMPARE(box->itemAt(1)->alignment(), Qt::AlignCenter);
        QCOMPARE(box->itemAt(2)->spacerItem()->sizeHint().height(), 6);
        QCOMPARE(box->itemAt(3)->widget(), static_cast<QWidget*>(info.message));
        // The message has stretch 10, so it takes any extra height.
        QCOMPARE(box->stretch(3), 10);
        QCOMPARE(box->itemAt(4)->spacerItem()->sizeHint().height(), 15);
        QCOMPARE(box->itemAt(5)->widget(), static_cast<QWidget*>(info.bullets.at(0)));
        QCOMPARE(box->itemAt(6)->widget(), static_cast<QWidget*>(info.bullets.at(1)));
    }

    void bulletIsABallAndAParagraph()
    {
        NyBulletPointWidget point(NyHtmlSanitizer::escape(QStringLiteral("Only your contacts see it.")));
        // The bullet is fixed at 10 by 10.
        QCOMPARE(point.bullet->size(), QSize(10, 10));
        QCOMPARE(point.boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(point.bullet));
        QCOMPARE(point.boxLayout()->itemAt(1)->widget(), static_cast<QWidget*>(point.paragraph));
        QVERIFY(point.paragraph->document()->toPlainText().contains(QStringLiteral("Only your contacts see it.")));
        // A round ball, centred beside the paragraph: the corners of its
        // square are clear, its middle is not.
        point.resize(300, 40);
        // The widget is never shown, so no layout pass would run otherwise; activate applies the
        // geometry at once.
        point.layout()->activate();
        QImage image(point.bullet->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        point.bullet->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The ball is centred vertically in the bullet. Since the bullet is 10 pixels high, top is
        // (10 - 10) / 2 = 0.
        const int top = (image.height() - 10) / 2;
        QCOMPARE(qAlpha(image.pixel(0, top)), 0);
        QCOMPARE(qAlpha(image.pixel(9, top + 9)), 0);
        // Pixels 0,0 and 9,9 lie outside the circle and must be clear. Pixel 5,5 lies in the
        // middle and must be opaque.
        QCOMPARE(qAlpha(image.pixel(5, top + 5)), 255);
    }
};

// Runs the class under the project's test main. The moc include below is needed because a Q_OBJECT
// class is declared in this .cpp.
NY_TEST_MAIN(tst_NySmallWidgets)
#include "tst_NySmallWidgets.moc"
