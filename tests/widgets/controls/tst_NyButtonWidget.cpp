/*
 * Checks NyButtonWidget from outside: the layout built for a text or picture button, and a click
 * on release for any mouse button and position. It also covers the guard period that swallows
 * clicks after one, the pop-up page opened above the button, and the painted look per state,
 * ending with NyTopListWidget's click and selection. Helpers write solid pictures to disk, render
 * a widget into an image, count buttonClicked emissions and compare colours within a tolerance.
 * cleanup() hides any NyContextualView left open and flushes deferred deletes, so each test starts
 * with no pop-ups.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyTopListWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QTest>

namespace {

// Creates the pictures folder under the working directory, writes a red PNG named by its size, and
// returns that relative path for the button constructor; the same size rewrites the same file.
QString solidPicture(const QSize& size)
{
    QDir().mkpath(QStringLiteral("pictures"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = QStringLiteral("pictures/%1x%2.png").arg(size.width()).arg(size.height());
    image.save(path, "PNG");
    return path;
}

// Renders onto a transparent ARGB image, so pixels the widget does not paint, such as a rounded
// corner, keep alpha 0.
QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

using NyTest::enter;

// Press and release at (3, 3), a point inside every button these tests click.
void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(&widget, button, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, button, Qt::NoModifier, QPoint(3, 3));
}

// Counts the clicks of a button (a spy cannot hold a reference argument).
class ClickCounter : public QObject
{
public:
    explicit ClickCounter(NyButtonWidget* button)
    {
        // Each emission must carry the connected button itself; one mismatch leaves sameButton
        // false for good.
        connect(button, &NyButtonWidget::buttonClicked, this, [this, button](NyButtonWidget& b) {
            ++clicks;
            sameButton = sameButton && &b == button;
        });
    }
    int count() const { return clicks; }
    int clicks = 0;
    bool sameButton = true;
};

using NyTest::flushDeletes;

// Counts top-level NyContextualView widgets, that is, pop-ups that still exist, hidden or not.
int openViews()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<NyContextualView*>(widget))
            ++count;
    return count;
}

// A menu as the program's menus are written: one entry per showing.
class OneEntryMenu : public NyMenuList
{
    Q_OBJECT
public:
    // A menu destroyed while still shown emits pageDelete and drops its entry, as a normal close
    // would.
    ~OneEntryMenu() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            OneEntryMenu::DeletePage(nullptr);
        }
    }

    // Builds a fresh 80 × 20 entry on every showing and hands it out through addWidget.
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyMenuList::CreatePage(newHost, previous);
        entry = new QLabel(QStringLiteral("Entry"));
        entry->setFixedSize(80, 20);
        Q_EMIT addWidget(*entry);
    }

    void DeletePage(NyPageList* next) override
    {
        NyMenuList::DeletePage(next);
        // The QPointer is null if the entry is already gone, so only a live entry is queued for
        // deletion.
        if (entry)
            entry->deleteLater();
    }

    QPointer<QLabel> entry;
};

QColor mix(const QColor& under, const QColor& over, int alpha)
{
    // Blends over onto under with integer division; for a channel of 200 under white at alpha 100:
    // (200 × 155 + 255 × 100) / 255 = 56500 / 255, truncated to 221.
    auto channel = [&](int a, int b) { return (a * (255 - alpha) + b * alpha) / 255; };
    return QColor(channel(under.red(), over.red()), channel(under.green(), over.green()),
                  channel(under.blue(), over.blue()));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    // Compares red, green and blue only; alpha is ignored.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

}

class tst_NyButtonWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style's colours must be set before the painting test reads them.
        NyStyle::instance()->init();
    }

    void cleanup()
    {
        // Hiding a pop-up makes it go, and flushDeletes then destroys it.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<NyContextualView*>(widget))
                widget->hide();
        flushDeletes();
    }

    void aTextButtonIsSpacingLabelSpacing()
    {
        NyButtonWidget button("Save");
        QBoxLayout* box = button.boxLayout();
        // A text button has no margins and a fixed-size constraint, and is a 5-pixel spacing, the
        // label, then another 5-pixel spacing, with no picture.
        QCOMPARE(box->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(box->sizeConstraint(), QLayout::SetFixedSize);
        QCOMPARE(box->count(), 3);
        QVERIFY(box->itemAt(0)->spacerItem());
        QCOMPARE(box->itemAt(0)->sizeHint().width(), 5);
        QCOMPARE(box->itemAt(1)->widget(), static_cast<QWidget*>(button.textWidget));
        QCOMPARE(box->itemAt(2)->sizeHint().width(), 5);
        QCOMPARE(button.textWidget->getText(), QString("Save"));
        QVERIFY(!button.pictureWidget);

        button.setText("Save all");
        QCOMPARE(button.textWidget->getText(), QString("Save all"));
        button.adjustSize();
        // After a text change the button is again exactly 5 + label hint + 5 wide.
        QCOMPARE(button.width(), 5 + button.textWidget->sizeHint().width() + 5);
    }

    // Buttons are exactly as wide as their label asks: every label must
    // still show its whole text, whatever fractions its font measures.
    void aButtonShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        // Each text runs twice, plain and bold, since bold measures wider.
        for (const char* text : { "Cancel", "OK", "Save", "Add a contact", "< Accounts", "Remove", "<", "Delete" }) {
            QTest::newRow(text) << QString::fromLatin1(text) << false;
            QTest::newRow(qPrintable(QString::fromLatin1(text) + " bold")) << QString::fromLatin1(text) << true;
        }
    }

    void aButtonShowsItsWholeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        NyButtonWidget button(text);
        if (bold)
            button.textWidget->setBold(true);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The label gets exactly its hint and shows the full text, nothing cut off.
        QCOMPARE(button.textWidget->width(), button.textWidget->sizeHint().width());
        QCOMPARE(button.textWidget->getShownText(), text);
    }

    void aLargePictureShrinksToAnIconInsideAFiveMargin()
    {
        NyButtonWidget button(QString(), nullptr, solidPicture(QSize(32, 32)));
        QVERIFY(!button.textWidget);
        QVERIFY(button.pictureWidget);
        // A 32 × 32 picture shrinks to 16 × 16 with 5 on every side, so the button is 5 + 16 + 5 =
        // 26 square.
        QCOMPARE(button.pictureWidget->size(), QSize(16, 16));
        QCOMPARE(button.boxLayout()->contentsMargins(), QMargins(5, 5, 5, 5));
        QCOMPARE(button.boxLayout()->count(), 1);
        button.adjustSize();
        QCOMPARE(button.size(), QSize(26, 26));

        // A small picture keeps its own size; a text without label is ignored.
        NyButtonWidget small(QString(), nullptr, solidPicture(QSize(10, 12)));
        QCOMPARE(small.pictureWidget->size(), QSize(10, 12));
        small.setText("late");
        // A button built without text makes no label later.
        QVERIFY(!small.textWidget);
    }

    void itActsOnTheReleaseWhereverTheMouseIs_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<QPoint>("releaseAt");

        // Releases inside, far outside, at negative coordinates, and with the right or middle
        // button must all click.
        QTest::newRow("inside") << Qt::LeftButton << QPoint(5, 5);
        QTest::newRow("far right") << Qt::LeftButton << QPoint(500, 5);
        QTest::newRow("above and left") << Qt::LeftButton << QPoint(-40, -40);
        QTest::newRow("right button") << Qt::RightButton << QPoint(5, 5);
        QTest::newRow("middle button, outside") << Qt::MiddleButton << QPoint(5, 300);
    }

    void itActsOnTheReleaseWhereverTheMouseIs()
    {
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(QPoint, releaseAt);

        NyButtonWidget button("Go");
        button.show();
        ClickCounter clicked(&button);

        QTest::mousePress(&button, mouseButton, Qt::NoModifier, QPoint(5, 5));
        // The press alone does not click; it sets pressed and turns the text white.
        QCOMPARE(clicked.count(), 0);
        QVERIFY(button.pressed);
        QCOMPARE(button.textWidget->getColor(), QColor(Qt::white));

        QTest::mouseRelease(&button, mouseButton, Qt::NoModifier, releaseAt);
        // The release clicks once wherever it lands, clears pressed and sets the text back to
        // opaque black.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(clicked.sameButton);
        QVERIFY(!button.pressed);
        QCOMPARE(button.textWidget->getColor(), QColor(0, 0, 0, 255));

        // A release without a press before it is no click.
        QTest::mouseRelease(&button, mouseButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
    }

    // The guard timer is the seam: the test fires it instead of waiting.
    void theGuardSwallowsClicksUntilItRunsOut()
    {
        NyButtonWidget button("Close");
        button.guardTime = 500;
        ClickCounter clicked(&button);

        // The first click counts and starts the guard timer with guardTime as its interval.
        click(button);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button.guardActive);
        QVERIFY(button.guardTimer.isActive());
        QCOMPARE(button.guardTimer.interval(), 500);

        // Inside the guard time: neither the press nor the release counts.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(!button.pressed);
        QCOMPARE(button.textWidget->getColor(), QColor(0, 0, 0, 255));
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(clicked.count(), 1);

        // The guard time has run out.
        button.onTimeout();
        QVERIFY(!button.guardActive);
        QVERIFY(!button.guardTimer.isActive());
        click(button);
        QCOMPARE(clicked.count(), 2);
        // Each click starts one new guard period.
        QVERIFY(button.guardActive);
        QVERIFY(button.guardTimer.isActive());
    }

    void theGuardTimerReallyEndsTheGuard()
    {
        NyButtonWidget button("Close");
        button.guardTime = 20;
        ClickCounter clicked(&button);
        click(button);
        // A real 20 ms guard; QTRY_VERIFY polls until the timer has ended it.
        QTRY_VERIFY(!button.guardActive);
        click(button);
        QCOMPARE(clicked.count(), 2);
    }

    void withoutGuardTimeEveryClickCounts()
    {
        NyButtonWidget button("Next");
        ClickCounter clicked(&button);
        click(button);
        click(button);
        QCOMPARE(clicked.count(), 2);
        // Without a guard time set, no click starts the timer.
        QVERIFY(!button.guardActive);
        QVERIFY(!button.guardTimer.isActive());
    }

    void aPopupPageOpensOnePopupAboveTheButton()
    {
        QWidget window;
        // A fixed window geometry gives the button a known global position.
        window.setGeometry(200, 300, 300, 200);
        auto* button = new NyButtonWidget("More", &window);
        button->move(150, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        OneEntryMenu menu;
        button->popupPage = &menu;
        ClickCounter clicked(button);

        click(*button);
        QCOMPARE(clicked.count(), 1);
        QPointer<NyContextualView> view = button->popupView;
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->placement, 3);
        QCOMPARE(view->currentPage.data(), static_cast<NyPageList*>(&menu));
        QVERIFY(menu.shown);
        // Above the button, right edges aligned.
        const QPoint anchor = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(view->x() + view->width(), anchor.x() + button->width());
        QCOMPARE(view->y() + view->height(), anchor.y());

        // Clicked again while it is open: the signal, but no second pop-up.
        click(*button);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(button->popupView.data(), view.data());
        QCOMPARE(openViews(), 1);

        // Once it hides it goes, and the next click opens a new one.
        view->hide();
        // popupView clears as soon as the view hides, but the view object is only destroyed once
        // deferred deletes are flushed.
        QVERIFY(!button->popupView);
        QVERIFY(!menu.shown);
        flushDeletes();
        QVERIFY(!view);
        click(*button);
        QCOMPARE(clicked.count(), 3);
        QVERIFY(button->popupView);
        QCOMPARE(openViews(), 1);
        QVERIFY(menu.shown);

        // Choosing an item of the menu closes the pop-up.
        Q_EMIT menu.closeMenu();
        QVERIFY(!button->popupView);
        QVERIFY(!menu.shown);
        flushDeletes();
        QCOMPARE(openViews(), 0);
    }

    void aButtonGoneWithItsPopupTakesThePopupAlong()
    {
        OneEntryMenu menu;
        auto* button = new NyButtonWidget("More");
        button->popupPage = &menu;
        click(*button);
        QPointer<NyContextualView> view = button->popupView;
        QVERIFY(view);
        delete button;
        // Once deferred deletes are flushed, the open pop-up has gone with its button.
        flushDeletes();
        QVERIFY(!view);
    }

    void aListenerMayDeleteTheButton()
    {
        auto* button = new NyButtonWidget("Close");
        button->guardTime = 500;
        QPointer<NyButtonWidget> watch(button);
        // The listener deletes the button inside its own click, with a guard time set so the guard
        // runs in the same click.
        connect(button, &NyButtonWidget::buttonClicked, this, [](NyButtonWidget& b) { delete &b; });
        click(*button);
        QVERIFY(!watch);
    }

    void itPaintsPressedHoveredAndDisabledLooks_data()
    {
        QTest::addColumn<bool>("rectangular");
        QTest::addColumn<int>("hoverAlpha");
        // Hover blends white over the plain fill: 100 of 255 on the rounded button, 50 on the
        // rectangular one.
        QTest::newRow("rounded") << false << 100;
        QTest::newRow("rectangular") << true << 50;
    }

    void itPaintsPressedHoveredAndDisabledLooks()
    {
        QFETCH(bool, rectangular);
        QFETCH(int, hoverAlpha);

        NyStyle* style = NyStyle::instance();
        // With neither text nor picture, only the painted background is sampled.
        NyButtonWidget button(QString(), nullptr, QString());
        button.rectangular = rectangular;
        button.setFixedSize(60, 24);
        // The layout's fixed-size constraint would size the empty button to its own hint; the
        // default constraint lets 60 × 24 hold.
        button.boxLayout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        button.resize(60, 24);
        const int w = 60, h = 24;
        // One pixel inside the top and bottom border at mid-width, where the gradient's ends show.
        const QPoint top(w / 2, 1);
        const QPoint bottom(w / 2, h - 2);

        const QImage plain = drawn(button);
        QVERIFY(near(plain.pixelColor(top), style->getButtonTopColor(), 12));
        QVERIFY(near(plain.pixelColor(bottom), style->getButtonBottomColor(), 12));
        // The outer shape is the border colour.
        QVERIFY(near(plain.pixelColor(w / 2, 0), style->borderColor, 3));

        enter(button);
        const QImage hovered = drawn(button);
        const QPoint middle(w / 2, h / 2);
        // The hovered middle pixel must equal the plain one blended with white at hoverAlpha.
        QVERIFY(near(hovered.pixelColor(middle), mix(plain.pixelColor(middle), Qt::white, hoverAlpha), 3));

        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        const QImage pressed = drawn(button);
        // No hover highlight while pressed: grey 100 at the top to black.
        QVERIFY(near(pressed.pixelColor(top), QColor(100, 100, 100), 8));
        QVERIFY(near(pressed.pixelColor(bottom), QColor(0, 0, 0), 8));
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));

        QEvent leave(QEvent::Leave);
        // The Leave event clears hover, so the disabled sample carries no highlight.
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.hover);
        button.setEnabled(false);
        const QImage disabled = drawn(button);
        // A disabled button takes the style's gradient colours, not the button colours.
        QVERIFY(near(disabled.pixelColor(top), style->gradientTopColor, 12));
        QVERIFY(near(disabled.pixelColor(bottom), style->gradientBottomColor, 12));

        // Corners: only the rounded button leaves its corner pixel clear.
        QCOMPARE(plain.pixelColor(0, 0).alpha() == 255, rectangular);
        // Saved for a look by eye; the test does not read it back.
        plain.save(NyTest::outputFolder() + QStringLiteral("/button-%1.png").arg(rectangular ? "rect" : "round"));
    }

    void aTopListWidgetClicksOnReleaseAndTakesPartInOneSelection()
    {
        auto* firstChild = new QLabel("one");
        NyTopListWidget first(firstChild), second(new QLabel("two"));
        // The layout holds the child first, then one more item.
        QCOMPARE(first.boxLayout()->count(), 2);
        QCOMPARE(first.boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(firstChild));

        QList<QWidget*> clicked;
        connect(&first, &NyTopListWidget::clicked, this, [&](QWidget& w) { clicked << &w; });
        QTest::mousePress(&first, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(clicked.isEmpty());
        // The release at (300, 300), outside the widget, still clicks, with the widget itself as
        // the argument.
        QTest::mouseRelease(&first, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(clicked, QList<QWidget*>({ &first }));

        // Every box hears every choice: the chosen one selects itself, a
        // selected other one lets go, an unselected one stays so.
        first.onSelect(first);
        second.onSelect(first);
        QVERIFY(first.selected);
        QVERIFY(!second.selected);
        first.onSelect(second);
        second.onSelect(second);
        QVERIFY(!first.selected);
        QVERIFY(second.selected);

        auto* replacement = new QLabel("three");
        // setChild hides the old child and puts the new one at index 0, leaving two items. The old
        // child is not deleted, so the test deletes it.
        first.setChild(replacement);
        QVERIFY(firstChild->isHidden());
        QCOMPARE(first.boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(replacement));
        QCOMPARE(first.boxLayout()->count(), 2);
        delete firstChild;
    }
};

NY_TEST_MAIN(tst_NyButtonWidget)
#include "tst_NyButtonWidget.moc"
