/*
 * Exercises the item line widget and its standard row subclass through Qt Test by feeding in mouse
 * and hover events and then checking signals, highlight state, text colours, layout contents and
 * rendered pixels. An ItemRecorder logs the item's signals in the order they arrive, so each case
 * can compare the whole sequence at once. TextItem gives the item one registered text to recolour,
 * and FormPage is a page the item can host: it hands its two labels to the host through the
 * signals it emits while being created, and deletes them when it is taken down. Each case builds
 * its own widgets, so the cases share only the style set up once in initTestCase.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QTest>

namespace {

// Writes a solid blue PNG under a relative "pictures" folder in the working directory and returns
// the relative path. The name comes from the size, so a 40 by 20 picture becomes
// pictures/40x20.png, and two calls with the same size write the same file.
QString solidPicture(const QSize& size)
{
    QDir().mkpath(QStringLiteral("pictures"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = QStringLiteral("pictures/%1x%2.png").arg(size.width()).arg(size.height());
    image.save(path, "PNG");
    return path;
}

using NyTest::enter;

using NyTest::leave;

// Writes down every signal of an item, in order.
class ItemRecorder : public QObject
{
public:
    // The recorder is the context object of every connection, so logging stops once either the
    // recorder or the item is destroyed. Hover changes are logged as "dynamic" followed by the
    // option's integer value, and a marker is added when the signal names a source other than the
    // item itself.
    explicit ItemRecorder(NyItemWidget& item)
    {
        connect(&item, &NyItemWidget::itemPressed, this, [this](NyItemWidget&) { log << "pressed"; });
        connect(&item, &NyItemWidget::itemClicked, this, [this](NyItemWidget&) { log << "clicked"; });
        connect(&item, &NyItemWidget::itemDoubleClicked, this, [this](NyItemWidget&) { log << "doubleClicked"; });
        connect(&item, &NyItemWidget::entered, this, [this](NyItemWidget&) { log << "entered"; });
        connect(&item, &NyItemWidget::left, this, [this](NyItemWidget&) { log << "left"; });
        connect(&item, &NyItemWidget::updateDynamicWidget, this,
                [this, &item](QObject& source, dynamicInterfaceOption option) {
                    // For example, option 1 sent with the item as its own source is logged as
                    // "dynamic 1".
                    log << QStringLiteral("dynamic %1%2").arg(int(option)).arg(&source == &item ? "" : " (other source)");
                });
    }
    QStringList log;
};

// An item line with one text whose colour the line manages, as several rows
// of the program register theirs.
class TextItem : public NyItemWidget
{
public:
    // The label is added to the item's line and also appended to registeredTexts, which is what
    // makes hover and selection recolour it in the colour tests below.
    TextItem()
    {
        label = new NyTextWidget(QStringLiteral("row"), this);
        addWidget(label);
        registeredTexts.append(label);
    }
    NyTextWidget* label;
};

// A page shown inside an item: a small form of two widgets.
class FormPage : public NyPageList
{
    Q_OBJECT
public:
    explicit FormPage(const QString& name) { setObjectName(name); }
    // A page destroyed while still shown first tells its host through pageDelete and then deletes
    // its labels. aDestroyedPageLeavesAnEmptyPageLine relies on this to show that the item drops
    // the page and empties its page line.
    ~FormPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            FormPage::DeletePage(nullptr);
        }
    }
    // The base call comes first because it records the host and the shown flag, which the tests
    // read afterwards. The second label is inserted at index 0, so it ends up ahead of the first
    // label in the page line. showings counts how many times this page has been created.
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        ++showings;
        first = new QLabel(objectName());
        second = new QLabel(QStringLiteral("OK"));
        Q_EMIT addWidget(*first);
        Q_EMIT insertWidget(0, *second);
    }
    // Both labels are held through QPointer, so after this runs a test can tell that the content
    // is gone because first becomes null.
    void DeletePage(NyPageList* next) override
    {
        NyPageList::DeletePage(next);
        delete first;
        delete second;
    }
    int showings = 0;
    QPointer<QLabel> first;
    QPointer<QLabel> second;
};

// Renders the widget on its own onto a transparent image, with no render flags, so no window
// background and no children are drawn. Any pixel that is not transparent must therefore come from
// the widget's own painting.
QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Returns true at the first pixel with non-zero alpha. An image with no pixels returns false.
bool paintsAnything(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return true;
    return false;
}

}

class tst_NyItemWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be initialised before any item is built, because the colour checks
        // below read their expected values from it.
        NyStyle::instance()->init();
    }

    void aDoubleClickEmitsPressClickDoubleClickClick()
    {
        NyItemWidget item;
        ItemRecorder recorder(item);
        // What a widget receives of a double click: the press that makes the
        // double click is not delivered.
        QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseDClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        // The release after the double click still produces a click, so four mouse events give
        // four log entries, but not a second "pressed".
        QCOMPARE(recorder.log, QStringList({ "pressed", "clicked", "doubleClicked", "clicked" }));
    }

    void anyButtonPressesAndClicks_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::newRow("left") << Qt::LeftButton << QPoint(3, 3);
        QTest::newRow("right") << Qt::RightButton << QPoint(3, 3);
        // The middle button is released at (400, -20), well outside the item, yet the row still
        // expects "pressed" followed by "clicked".
        QTest::newRow("middle, released outside") << Qt::MiddleButton << QPoint(400, -20);
    }

    void anyButtonPressesAndClicks()
    {
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(QPoint, releaseAt);
        NyItemWidget item;
        ItemRecorder recorder(item);
        QTest::mousePress(&item, mouseButton, Qt::NoModifier, QPoint(3, 3));
        // isPressed is true only between the press and the release, whichever button is used and
        // wherever the release lands.
        QVERIFY(item.isPressed());
        QTest::mouseRelease(&item, mouseButton, Qt::NoModifier, releaseAt);
        QVERIFY(!item.isPressed());
        QCOMPARE(recorder.log, QStringList({ "pressed", "clicked" }));
    }

    void leavingAfterAPressCancelsTheClick()
    {
        NyItemWidget item;
        ItemRecorder recorder(item);
        QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        leave(item);
        QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        // Leaving while the button is down logs the hide option (1) and then "left". The release
        // that follows adds nothing, so the click is cancelled.
        QCOMPARE(recorder.log, QStringList({ "pressed", "dynamic 1", "left" }));
    }

    void hidingRunsTheLeaveHandling_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("hideTheWindow");
        QTest::newRow("under the mouse") << true << false;
        QTest::newRow("not under the mouse") << false << false;
        QTest::newRow("its window hidden") << true << true;
    }

    // All three rows expect the same log: hiding the item, or hiding its window, runs the leave
    // handling even when the item was never hovered. Afterwards the highlight is off and the
    // registered text is back to black.
    void hidingRunsTheLeaveHandling()
    {
        QFETCH(bool, hovered);
        QFETCH(bool, hideTheWindow);
        QWidget window;
        auto* item = new TextItem;
        item->setParent(&window);
        window.show();
        if (hovered)
            enter(*item);
        QCOMPARE(item->isHighlighted(), hovered);
        // The recorder is attached only after the optional enter, so the log holds nothing but
        // what hiding emits.
        ItemRecorder recorder(*item);

        if (hideTheWindow)
            window.hide();
        else
            item->hide();
        QCOMPARE(recorder.log, QStringList({ "dynamic 1", "left" }));
        QVERIFY(!item->isHighlighted());
        QCOMPARE(item->label->getColor(), QColor(Qt::black));
    }

    void enteringShowsThePopupThenReportsTheEntry()
    {
        TextItem item;
        ItemRecorder recorder(item);
        enter(item);
        // The show option (0) is logged before "entered". The registered text takes the style's
        // item text colour while hovered and turns black again on leave.
        QCOMPARE(recorder.log, QStringList({ "dynamic 0", "entered" }));
        QVERIFY(item.isHighlighted());
        QCOMPARE(item.label->getColor(), NyStyle::instance()->getItemTextColor());
        leave(item);
        QCOMPARE(item.label->getColor(), QColor(Qt::black));
    }

    void registeredTextsFollowSelectionAndHoverButNotSetHighlight()
    {
        // setHighlight marks the item as highlighted but leaves the registered text black.
        // setSelected does recolour it, and deselecting restores black.
        TextItem item;
        item.setHighlight(true);
        QVERIFY(item.isHighlighted());
        QCOMPARE(item.label->getColor(), QColor(Qt::black));
        item.setHighlight(false);
        item.setSelected(true);
        QCOMPARE(item.label->getColor(), NyStyle::instance()->getItemTextColor());
        item.setSelected(false);
        QCOMPARE(item.label->getColor(), QColor(Qt::black));
    }

    void itPaintsOnlyStatesAndNothingWithoutBackground()
    {
        // With no highlight the item paints nothing at all, so the image stays fully transparent.
        NyItemWidget item;
        item.resize(120, 24);
        QVERIFY(!paintsAnything(drawn(item)));

        item.setHighlight(true);
        const QImage hovered = drawn(item);
        QVERIFY(paintsAnything(hovered));
        // The bottom edge is darker than the top edge.
        QVERIFY(hovered.pixelColor(60, 23).lightness() < hovered.pixelColor(60, 0).lightness());

        // Turning off backgroundEnabled stops all painting even while the highlight is still set.
        item.backgroundEnabled = false;
        QVERIFY(!paintsAnything(drawn(item)));
    }

    void theSettableOperationsFillTheMainLine()
    {
        // addWidget, insertWidget and addStretch all fill the main line, and count() reports that
        // line's items: two labels and one stretch give 3. Because b is inserted at index 0, it
        // sits ahead of a.
        NyItemWidget item;
        auto* a = new QLabel("a");
        auto* b = new QLabel("b");
        item.addWidget(a);
        item.insertWidget(0, b);
        item.addStretch(1);
        QCOMPARE(item.count(), 3);
        QCOMPARE(item.mainLine()->boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(b));
        // The item's own box holds only its two lines.
        QCOMPARE(item.boxLayout()->count(), 2);
        // removeWidget takes a out of the line and clear() empties it. The test then deletes both
        // labels itself.
        item.removeWidget(a);
        QCOMPARE(item.count(), 2);
        item.clear();
        QCOMPARE(item.count(), 0);
        delete a;
        delete b;
    }

    void anItemShowsAPageInPlaceOfItsContent()
    {
        // Setting a page hides the main line, shows the page line and creates the page with the
        // item as its host. The page's second label comes first in the line because it was
        // inserted at index 0.
        TextItem item;
        FormPage first("first"), second("second");
        item.show();

        item.setPage(first);
        QVERIFY(item.mainLine()->isHidden());
        QVERIFY(!item.pageLine()->isHidden());
        QCOMPARE(item.page(), static_cast<NyPageList*>(&first));
        QVERIFY(first.shown);
        QCOMPARE(first.host.data(), static_cast<QObject*>(&item));
        QCOMPARE(item.pageLine()->boxLayout()->count(), 2);
        QCOMPARE(item.pageLine()->boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(first.second));

        // A second page replaces the first in place; the first records no
        // forward page.
        item.setPage(second);
        QVERIFY(!first.shown);
        // first.first is null because the old page's DeletePage deleted its labels when the second
        // page took its place.
        QVERIFY(!first.first);
        QVERIFY(!first.forwardPage());
        QVERIFY(second.shown);
        QCOMPARE(item.pageLine()->boxLayout()->count(), 2);

        // Closing takes the current page down, leaves no current page, empties the page line and
        // shows the main line again.
        item.closePage();
        QVERIFY(!second.shown);
        QVERIFY(!item.page());
        QVERIFY(!item.mainLine()->isHidden());
        QVERIFY(item.pageLine()->isHidden());
        QCOMPARE(item.pageLine()->boxLayout()->count(), 0);
    }

    void aPageShownOnAHoveredItemReportsTheEntryAgain()
    {
        NyItemWidget item;
        FormPage page("form");
        // The item is hovered before the page is set. Showing the page then logs only a fresh
        // "entered", with no dynamic entry.
        enter(item);
        ItemRecorder recorder(item);
        item.setPage(page);
        QCOMPARE(recorder.log, QStringList({ "entered" }));
    }

    void aPageCanAskItsItemForAnotherPage()
    {
        NyItemWidget item;
        FormPage first("first"), second("second");
        item.setPage(first);
        // The page emits its own setPage signal, and the item follows it: the second page becomes
        // current and the first is taken down.
        Q_EMIT first.setPage(second);
        QCOMPARE(item.page(), static_cast<NyPageList*>(&second));
        QVERIFY(!first.shown);
    }

    void aDestroyedPageLeavesAnEmptyPageLine()
    {
        NyItemWidget item;
        auto* page = new FormPage("doomed");
        item.setPage(*page);
        // Deleting a page that is still shown runs FormPage's destructor path. The item forgets
        // the page and its page line empties, but the main line stays hidden until closePage.
        delete page;
        QVERIFY(!item.page());
        QCOMPARE(item.pageLine()->boxLayout()->count(), 0);
        QVERIFY(item.mainLine()->isHidden());
        item.closePage();
        QVERIFY(!item.mainLine()->isHidden());
    }

    void anItemDestroyedWhileShowingAPageTakesItOff()
    {
        FormPage page("form");
        auto* item = new NyItemWidget;
        item->setPage(page);
        // Destroying the item takes the page down: shown goes false and its labels are deleted,
        // while the page object itself lives on the stack.
        delete item;
        QVERIFY(!page.shown);
        QVERIFY(!page.first);
    }

    void aStandardRowIsCheckPictureTextArrow()
    {
        // The third argument true asks for a check box. The main line then holds the check box,
        // picture, text (stretch 1) and the arrow, which starts hidden and shows ">".
        NyStandardItemWidget row("Online", solidPicture(QSize(40, 20)), true);
        QVERIFY(row.checkBox);
        QBoxLayout* line = row.mainLine()->boxLayout();
        QCOMPARE(line->count(), 4);
        QCOMPARE(line->itemAt(0)->widget(), static_cast<QWidget*>(row.checkBox));
        QCOMPARE(line->itemAt(1)->widget(), static_cast<QWidget*>(row.picture));
        QCOMPARE(line->itemAt(2)->widget(), static_cast<QWidget*>(row.text));
        QCOMPARE(line->stretch(2), 1);
        QCOMPARE(line->itemAt(3)->widget(), static_cast<QWidget*>(row.arrow));
        QVERIFY(row.arrow->isHidden());
        QCOMPARE(row.arrow->getText(), QString(">"));

        // Larger than 16 in one direction: shown at 16 by 16, and so are the
        // pictures set later.
        QCOMPARE(row.picture->size(), QSize(16, 16));
        QCOMPARE(row.pictureSize, QSize(16, 16));
        row.setPicture(solidPicture(QSize(64, 64)));
        QCOMPARE(row.picture->size(), QSize(16, 16));
        QVERIFY(!row.picture->isHidden());
        // An empty path hides the picture widget.
        row.setPicture(QString());
        QVERIFY(row.picture->isHidden());

        // With an empty text, an empty picture and no check box, the line holds three entries, and
        // both the picture and the text are hidden.
        NyStandardItemWidget plain{ QString(), QString() };
        QVERIFY(!plain.checkBox);
        QVERIFY(plain.picture->isHidden());
        QVERIFY(plain.text->isHidden());
        QCOMPARE(plain.mainLine()->boxLayout()->count(), 3);
    }

    void addedWidgetsGoBeforeTheArrowWithAHundredfoldStretch()
    {
        NyStandardItemWidget row("Status", QString());
        auto* extra = new QLabel("extra");
        // Without a check box, the picture and text take indexes 0 and 1. The extra widget lands
        // at index 2, just before the arrow, with its stretch of 1 stored as 100 and its alignment
        // kept.
        row.addWidget(extra, 1, Qt::AlignRight);
        QBoxLayout* line = row.mainLine()->boxLayout();
        QCOMPARE(line->count(), 4);
        QCOMPARE(line->itemAt(2)->widget(), static_cast<QWidget*>(extra));
        QCOMPARE(line->stretch(2), 100);
        QCOMPARE(line->itemAt(2)->alignment(), Qt::AlignRight);
        QCOMPARE(line->itemAt(3)->widget(), static_cast<QWidget*>(row.arrow));
    }

    void theArrowShowsAndTakesTextOnlyWhenAskedFor()
    {
        NyStandardItemWidget row("More", QString());
        // While the arrow is hidden, setArrowText leaves the text at ">". The same call changes it
        // once the arrow is visible.
        row.setArrowText("+");
        QCOMPARE(row.arrow->getText(), QString(">"));
        row.setArrowVisible(true);
        QVERIFY(!row.arrow->isHidden());
        row.setArrowText("+");
        QCOMPARE(row.arrow->getText(), QString("+"));
        row.setArrowVisible(false);
        QVERIFY(row.arrow->isHidden());
    }

    void standardRowColours_data()
    {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");

        // A hovered row turns white only when the background is enabled. A selected row turns
        // white and bold with or without a background.
        QTest::newRow("idle") << false << true << false << QColor(Qt::black) << false;
        QTest::newRow("hovered") << true << true << false << QColor(Qt::white) << false;
        QTest::newRow("hovered, no background") << true << false << false << QColor(Qt::black) << false;
        QTest::newRow("selected") << false << true << true << QColor(Qt::white) << true;
        QTest::newRow("selected, no background") << false << false << true << QColor(Qt::white) << true;
    }

    void standardRowColours()
    {
        QFETCH(bool, hover);
        QFETCH(bool, background);
        QFETCH(bool, select);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);

        NyStandardItemWidget row("Away", QString());
        // The arrow is shown so that its colour can be checked against the text's colour in every
        // row.
        row.setArrowVisible(true);
        row.backgroundEnabled = background;
        if (hover)
            enter(row);
        if (select)
            row.setSelected(true);
        QCOMPARE(row.text->getColor(), colour);
        QCOMPARE(row.arrow->getColor(), colour);
        QCOMPARE(row.text->getFont().bold(), bold);

        // Leaving and then deselecting always brings the text back to black and not bold, whatever
        // the row set.
        leave(row);
        row.setSelected(false);
        QCOMPARE(row.text->getColor(), QColor(Qt::black));
        QVERIFY(!row.text->getFont().bold());
    }

    void setHighlightOnAStandardRowTurnsItsTextWhite()
    {
        // Unlike the registered text in TextItem, a standard row's text does turn white under
        // setHighlight.
        NyStandardItemWidget row("Busy", QString());
        row.setHighlight(true);
        QCOMPARE(row.text->getColor(), QColor(Qt::white));
        row.setHighlight(false);
        QCOMPARE(row.text->getColor(), QColor(Qt::black));
    }
};

NY_TEST_MAIN(tst_NyItemWidget)
#include "tst_NyItemWidget.moc"
