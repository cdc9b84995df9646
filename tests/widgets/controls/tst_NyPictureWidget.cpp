/*
 * Tests the picture widget: how a picture file is scaled into a given size, an optional one-pixel
 * frame and a shadow band, what it shows for a missing file, how its fade timer brings opacity to
 * 1, and how a clickable picture with a contextual page shows an expand icon on hover and opens a
 * contextual view on click. Pictures are written as solid red PNGs and rendered over opaque green,
 * so each pixel can be classed as picture, frame, white fill or untouched background. InfoPage
 * supplies one fixed-size label as page content. Card counts the presses that reach the parent, to
 * show whether the picture passes clicks on.
 */
#include "NyTestSupport.h"

#include "look/NyPicturePool.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyPageList.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Red marks the picture and green the unpainted background, so each rendered pixel can be told
// apart by its colour alone.
const QColor background(0, 255, 0);
const QColor red(255, 0, 0);

// Each caller passes its own name, so every case writes its own file under the relative "pictures"
// folder.
QString solidPicture(const QSize& size, const QString& name)
{
    QDir().mkpath(QStringLiteral("pictures"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(red);
    const QString path = QStringLiteral("pictures/") + name + QStringLiteral(".png");
    image.save(path, "PNG");
    return path;
}

// Unlike the transparent render in the item tests, this fills with opaque green and draws children
// too, so the frame, the picture and the expand icon all appear in the image.
QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

using NyTest::enter;

using NyTest::leave;

using NyTest::flushDeletes;

class InfoPage : public NyPageList
{
    Q_OBJECT
public:
    // Follows the same lifecycle as FormPage. If still shown when destroyed, it notifies its host
    // before deleting its label.
    ~InfoPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            InfoPage::DeletePage(nullptr);
        }
    }
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        // The label has a fixed 120 by 40 size, which gives the contextual view content of a known
        // size to place.
        label = new QLabel(QStringLiteral("Details"));
        label->setFixedSize(120, 40);
        Q_EMIT addWidget(*label);
    }
    void DeletePage(NyPageList* next) override
    {
        NyPageList::DeletePage(next);
        delete label;
    }
    QPointer<QLabel> label;
};

class Card : public QWidget
{
public:
    int presses = 0;

protected:
    // Counts the presses that reach the card, which happens when the picture child does not keep
    // them.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

}

class tst_NyPictureWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        // Runs once before every case: it initialises the style and creates the relative
        // nyData/nyTemp/nyPixmap folder.
        QDir().mkpath(QStringLiteral("nyData/nyTemp/nyPixmap"));
    }

    void pictureIsFittedInsideItsFrame_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<QRect>("pictureRect");
        // A 64 by 64 picture in a framed 32 by 32 widget loses one pixel to the frame on each
        // side, leaving 30 by 30 at (1, 1).
        QTest::newRow("framed 32: 30 by 30 inside the frame")
            << QSize(64, 64) << QSize(32, 32) << true << 0 << QSize(32, 32) << QRect(1, 1, 30, 30);
        // 100 by 50 scaled into 64 by 64 keeps its aspect, giving 64 by 32, and is centred
        // vertically at (64 - 32) / 2 = 16.
        QTest::newRow("100 by 50 in 64: 64 by 32 at 16")
            << QSize(100, 50) << QSize(64, 64) << false << 0 << QSize(64, 64) << QRect(0, 16, 64, 32);
        QTest::newRow("50 by 100 in 64: 32 by 64 at 16")
            << QSize(50, 100) << QSize(64, 64) << false << 0 << QSize(64, 64) << QRect(16, 0, 32, 64);
        QTest::newRow("shadow 5 under 48: picture keeps 48")
            << QSize(48, 48) << QSize(48, 48) << false << 5 << QSize(48, 53) << QRect(0, 0, 48, 48);
        // The frame leaves 38 by 28 inside. The wide picture fits at 38 by 19 and is centred at
        // row 1 + (28 - 19) / 2, which is 5 after rounding down.
        QTest::newRow("framed wide in 40 by 30: 38 by 19 centred")
            << QSize(100, 50) << QSize(40, 30) << true << 0 << QSize(40, 30) << QRect(1, 5, 38, 19);
    }

    void pictureIsFittedInsideItsFrame()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, size);
        QFETCH(bool, framed);
        QFETCH(int, shadow);
        QFETCH(QSize, widgetSize);
        QFETCH(QRect, pictureRect);
        const QString path = solidPicture(picture, QStringLiteral("solid%1x%2").arg(picture.width()).arg(picture.height()));

        NyPictureWidget widget(path, size);
        widget.setFramed(framed);
        widget.setShadowHeight(shadow);

        QCOMPARE(widget.size(), widgetSize);
        QCOMPARE(widget.sizeHint(), widgetSize);
        QCOMPARE(widget.item.size(), pictureRect.size());
        const QImage image = drawn(widget);
        // Runs of characters other than letters and digits in the data tag become "-". The render
        // is saved at four times its size to the output folder for inspection.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        image.scaled(image.size() * 4).save(NyTest::outputFolder() + QStringLiteral("/pictureWidget-") + tag + QStringLiteral(".png"));
        const QColor border = NyStyle::instance()->borderColor;
        // Last row of the picture area. With the 5-pixel shadow under 48 it is 53 - 1 - 5 = 47;
        // the shadow rows below it are checked separately.
        const int pictureBottom = widgetSize.height() - 1 - shadow;
        for (int y = 0; y <= pictureBottom; ++y) {
            for (int x = 0; x < widgetSize.width(); ++x) {
                const QPoint p(x, y);
                const bool onFrame = framed && (x == 0 || y == 0 || x == widgetSize.width() - 1 || y == pictureBottom);
                // Inside the frame, any pixel not covered by the picture is white in a framed
                // widget and untouched green otherwise. The frame outline itself overrides both.
                QColor expected = pictureRect.contains(p) ? red : framed ? QColor(Qt::white) : background;
                if (onFrame)
                    expected = border;
                if (image.pixelColor(p) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        if (shadow) {
            // Row 48 stays clear; the band starts below it, one column in.
            QCOMPARE(image.pixelColor(24, 48), background);
            QCOMPARE(image.pixelColor(0, 50), background);
            QCOMPARE(image.pixelColor(47, 50), background);
            QVERIFY(image.pixelColor(1, 49).green() < 255);
            QVERIFY(image.pixelColor(46, 52).green() < 255);
        }
    }

    void fitToPictureTakesThePicturesSize()
    {
        const QString path = solidPicture(QSize(100, 50), QStringLiteral("wide"));
        NyPictureWidget widget(path, QSize(64, 64));
        // Passing true fits the widget to the picture's aspect, so 100 by 50 inside 64 by 64
        // becomes 64 by 32.
        widget.setSize(QSize(64, 64), true);
        QCOMPARE(widget.size(), QSize(64, 32));

        // A requested size of 0 by 0 keeps the picture's own 100 by 50.
        NyPictureWidget own(path, QSize(0, 0));
        QCOMPARE(own.size(), QSize(100, 50));
        // An invalid size gives no size either: the picture keeps its own.
        NyPictureWidget unsized(path, QSize());
        QCOMPARE(unsized.size(), QSize(100, 50));
    }

    void missingFileShowsTheOfflinePicture()
    {
        const QString missing = QStringLiteral("pictures/nobody.png");
        // The file is never written. The widget keeps the requested path in path, while item.path
        // falls back to the offline picture.
        NyPictureWidget widget(missing, QSize(48, 48));

        QCOMPARE(widget.path, missing);
        QCOMPARE(widget.item.path, QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png"));
        const QImage offline = QPixmap(QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png"))
                                   .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        // Makes sure the offline picture actually loaded; otherwise the comparison below would be
        // against an empty image.
        QVERIFY(!offline.isNull());
        QCOMPARE(widget.item.pixmap()->toImage().convertToFormat(QImage::Format_ARGB32), offline);
        const QImage image = drawn(widget);
        QCOMPARE(image.pixelColor(24, 24), offline.pixelColor(24, 24));
    }

    void fadeAlwaysEndsFullyOpaque_data()
    {
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<bool>("stalledFactor");
        QTest::addColumn<int>("maxTicks");
        // Each row gives an upper bound on ticks. The 4 ms row allows 115, which is 46 × 10 / 4,
        // so the bound follows elapsed time rather than the number of ticks. The last row expects
        // a single 3000 ms tick to finish the fade.
        QTest::newRow("steady 10 ms ticks") << 10 << false << 46;
        QTest::newRow("early 4 ms ticks") << 4 << false << 115;
        QTest::newRow("factor stuck at 0") << 10 << true << 101;
        QTest::newRow("no time reported, factor stuck") << 0 << true << 1001;
        QTest::newRow("one long stall") << 3000 << false << 1;
    }

    void fadeAlwaysEndsFullyOpaque()
    {
        QFETCH(int, tickMs);
        QFETCH(bool, stalledFactor);
        QFETCH(int, maxTicks);
        const QString path = solidPicture(QSize(20, 20), QStringLiteral("fading"));
        NyPictureWidget widget(path, QSize(20, 20));
        widget.setPixmap(path, QSize(20, 20), true);
        // The timer is stopped so that only the manual calls below drive it, with a 10 ms
        // interval.
        widget.fadeTimer.stop();
        widget.fadeTimer.interval = 10;
        QCOMPARE(widget.opacity, 0.0f);

        int ticks = 0;
        float previous = 0;
        // The cap of 5000 ticks makes a fade that never completes fail the comparison below
        // instead of hanging the test.
        while (widget.opacity < 1.0f && ticks < 5000) {
            if (stalledFactor) {
                // For stalled rows, tickFactor is forced to 0 before every tick and timeout is
                // emitted directly with the elapsed milliseconds, bypassing advance.
                widget.fadeTimer.tickFactor = 0;
                Q_EMIT widget.fadeTimer.timeout(tickMs);
            } else {
                widget.fadeTimer.advance(tickMs);
            }
            // Opacity may never drop from one tick to the next.
            QVERIFY(widget.opacity >= previous);
            previous = widget.opacity;
            ++ticks;
        }
        QVERIFY2(ticks <= maxTicks, qPrintable(QString::number(ticks)));
        QCOMPARE(widget.opacity, 1.0f);
    }

    void steadyFadeStepsAndStops()
    {
        const QString path = solidPicture(QSize(20, 20), QStringLiteral("steady"));
        NyPictureWidget widget(path, QSize(20, 20));
        widget.setPixmap(path, QSize(20, 20), true);
        QVERIFY(widget.fadeTimer.isActive());

        QVector<float> first;
        int ticks = 0;
        while (widget.opacity < 1.0f) {
            widget.fadeTimer.advance(10);
            if (first.size() < 4)
                first << widget.opacity;
            ++ticks;
        }
        // With steady 10 ms ticks the first four opacities are 0.015, 0.045, 0.06 and 0.09, and
        // reaching 1 takes 44 to 46 ticks.
        QVERIFY(qFuzzyCompare(first[0], 0.015f));
        QVERIFY(qFuzzyCompare(first[1], 0.045f));
        QVERIFY(qFuzzyCompare(first[2], 0.06f));
        QVERIFY(qFuzzyCompare(first[3], 0.09f));
        QVERIFY(ticks >= 44 && ticks <= 46);
        // The timer is still active on the tick that reaches full opacity. It stops only on the
        // tick after that, with opacity held at 1.
        QVERIFY(widget.fadeTimer.isActive());
        widget.fadeTimer.advance(10);
        QVERIFY(!widget.fadeTimer.isActive());
        QCOMPARE(widget.opacity, 1.0f);

        // A picture that fades while another fade runs starts again from 0.
        widget.setPixmap(path, QSize(20, 20), true);
        for (int i = 0; i < 10; ++i)
            widget.fadeTimer.advance(10);
        widget.setPixmap(path, QSize(20, 20), true);
        QCOMPARE(widget.opacity, 0.0f);
    }

    void clickablePictureOpensItsPage()
    {
        const QString path = solidPicture(QSize(64, 64), QStringLiteral("photo"));
        QWidget window;
        window.resize(300, 300);
        // A clickable, framed picture with a page is placed at (100, 50) in a 300 by 300 window,
        // so the view opened below it has a known corner to measure from.
        auto* widget = new NyPictureWidget(path, QSize(64, 64), &window);
        widget->move(100, 50);
        widget->setFramed(true);
        widget->clickable = true;
        InfoPage page;
        widget->setContextualPage(&page);
        window.show();
        QSignalSpy entered(widget, &NyPictureWidget::photoEntered);
        QSignalSpy left(widget, &NyPictureWidget::photoLeft);
        QSignalSpy dynamic(widget, &NyPictureWidget::updateDynamicWidget);

        enter(*widget);
        QVERIFY(widget->expandIcon);
        QVERIFY(widget->expandIcon->isVisible());
        const QSize icon = widget->expandIcon->size();
        QVERIFY(!icon.isEmpty());
        // The icon sits in the bottom-right corner, inside the one-pixel frame and a further
        // 2-pixel margin. For an icon 16 pixels wide, x would be 64 - 16 - 1 - 2 = 45.
        QCOMPARE(widget->expandIcon->pos(), QPoint(64 - icon.width() - 1 - 2, 64 - icon.height() - 1 - 2));
        QCOMPARE(entered.count(), 1);
        QCOMPARE(dynamic.count(), 1);
        QCOMPARE(dynamic.first().at(1).value<dynamicInterfaceOption>(), DYNAMIC_INTERFACE_WIDGET_SHOW);

        // The click opens a contextual view showing the page with placement 1, which puts the
        // view's top at the picture's bottom edge and lines up their right edges.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(widget->view);
        QVERIFY(widget->view->isVisible());
        QCOMPARE(widget->view->currentPage.data(), &page);
        QCOMPARE(widget->view->placement, 1);
        // Below the picture, right edges aligned.
        const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
        QCOMPARE(widget->view->y(), corner.y() + widget->height());
        QCOMPARE(widget->view->x() + widget->view->width(), corner.x() + widget->width());

        // Leaving while the view is open keeps the icon.
        leave(*widget);
        QVERIFY(widget->expandIcon);
        QCOMPARE(left.count(), 1);
        QCOMPARE(dynamic.last().at(1).value<dynamicInterfaceOption>(), DYNAMIC_INTERFACE_WIDGET_HIDE);

        // Hiding the view clears the widget's view and icon and takes the page down. The view
        // object itself is deleted later, so the QPointer goes null only after flushDeletes.
        QPointer<NyContextualView> view = widget->view;
        view->hide();
        QVERIFY(!widget->view);
        QVERIFY(!widget->expandIcon);
        QVERIFY(!page.shown);
        flushDeletes();
        QVERIFY(!view);
    }

    void placementIsTheOwnersChoice()
    {
        const QString path = solidPicture(QSize(64, 64), QStringLiteral("placed"));
        QWidget window;
        window.resize(300, 300);
        auto* widget = new NyPictureWidget(path, QSize(64, 64), &window);
        widget->move(100, 150);
        widget->clickable = true;
        // Placement 3 puts the view above the picture, bottom edge at the picture's top, with the
        // right edges lined up.
        widget->placement = 3;
        InfoPage page;
        widget->setContextualPage(&page);
        window.show();

        enter(*widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(widget->view);
        const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
        QCOMPARE(widget->view->y() + widget->view->height(), corner.y());
        QCOMPARE(widget->view->x() + widget->view->width(), corner.x() + widget->width());
        widget->view->hide();
        flushDeletes();
    }

    void pictureWithoutClicksLetsThemThrough_data()
    {
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<int>("cardPresses");
        // A picture that is not clickable lets the press through to the card, so the card counts
        // 1; a clickable one keeps it, so the card counts 0.
        QTest::newRow("not clickable") << false << 1;
        QTest::newRow("clickable") << true << 0;
    }

    void pictureWithoutClicksLetsThemThrough()
    {
        QFETCH(bool, clickable);
        QFETCH(int, cardPresses);
        const QString path = solidPicture(QSize(32, 32), QStringLiteral("card"));
        Card card;
        card.resize(100, 100);
        auto* widget = new NyPictureWidget(path, QSize(32, 32), &card);
        widget->clickable = clickable;
        card.show();

        // No page: no icon, and a clickable picture keeps the click to itself.
        enter(*widget);
        QVERIFY(!widget->expandIcon);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(card.presses, cardPresses);
        QVERIFY(!widget->view);
    }

    void unpooledPictureStaysOutOfThePool()
    {
        QPixmap pixmap(30, 20);
        pixmap.fill(Qt::blue);
        NyPicturePool* pool = NyPicturePool::instance();
        const int known = pool->knownPictureCount();
        // The last argument false, along with setPixmap's false, keeps the pixmap out of the
        // picture pool. The widget takes the pixmap's own 30 by 20 size, the pool's count stays
        // the same, and the blue shows through in the render.
        NyPictureWidget widget(QString(), QSize(0, 0), nullptr, false);
        widget.setPixmap(pixmap, QSize(0, 0), false);

        QCOMPARE(widget.size(), QSize(30, 20));
        QCOMPARE(pool->knownPictureCount(), known);
        QCOMPARE(drawn(widget).pixelColor(15, 10), QColor(Qt::blue));
    }
};

NY_TEST_MAIN(tst_NyPictureWidget)
#include "tst_NyPictureWidget.moc"
