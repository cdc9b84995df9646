/*
 * Tests NyPictureComponent with the global tick stopped and moved only by hand, so each fade runs
 * in known steps. initTestCase saves a 64 by 32 green picture once, and every test builds its own
 * component from it. A component is built either with no row or on a row of a live model, so that
 * its repaints show up as dataChanged signals. Scaling is checked on the pooled pixmap, and
 * drawing is checked by reading pixels back from a transparent image.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyPicturePool.h"
#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyBaseModel.h"
#include "widgets/listmodel/NyPictureComponent.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// The picture of list rows: pooled at a target size, drawn centred, faded in
// on the global tick.
class tst_NyPictureComponent : public QObject
{
    Q_OBJECT

private:
    // The global timer, shared by every test. It is stopped here, so it moves only when a test
    // calls advance().
    NyTimer* tick = nullptr;
    QString wide;

    // A fully transparent premultiplied image. A pixel keeps alpha 0 unless something was drawn on
    // it, and the alpha read back measures the opacity of the drawing.
    static QImage blank(int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The pool is set up before any component asks it for a picture.
        NyPicturePool::instance()->Creating();
        tick = &NyGlobalController::instance()->tick;
        tick->stop();
        // With a 10 ms interval, advance(10) is one whole tick.
        tick->interval = 10;
        // A green picture twice as wide as high.
        QImage picture(64, 32, QImage::Format_ARGB32);
        picture.fill(QColor(0, 200, 0));
        // The relative path is resolved against the working directory. If the save fails there,
        // the QVERIFY fails the whole test case.
        wide = QStringLiteral("nyData/wide.png");
        QVERIFY(picture.save(wide));
    }

    void drawnCentredAtTheTargetSize()
    {
        // With the first flag false, no fade starts and opacity is full from the start.
        NyPictureComponent component(nullptr, wide, QSize(32, 32), false, true);
        QCOMPARE(component.opacity, 1.0f);
        // The 64 by 32 picture is fitted into 32 by 32 and keeps its shape: it is halved to 32 by
        // 16.
        QCOMPARE(component.picture.pixmap()->size(), QSize(32, 16));
        QImage image = blank(40, 40);
        {
            QPainter p(&image);
            // A last argument of 0 makes the component draw with its own opacity.
            component.draw(&p, QRect(0, 0, 40, 40), 0);
        }
        // 32 by 16 centred in 40 by 40: columns 4 to 35, rows 12 to 27.
        QCOMPARE(image.pixelColor(4, 12).green(), 200);
        QCOMPARE(image.pixelColor(35, 27).green(), 200);
        QCOMPARE(image.pixelColor(3, 12).alpha(), 0);
        QCOMPARE(image.pixelColor(4, 11).alpha(), 0);
        // One column or row past each edge stays untouched.
        QCOMPARE(image.pixelColor(36, 27).alpha(), 0);

        component.setSize(QSize(16, 16));
        // A new target size rescales the picture: 16 by 16 gives 16 by 8.
        QCOMPARE(component.picture.pixmap()->size(), QSize(16, 8));
    }

    void drawingOpacity()
    {
        NyPictureComponent component(nullptr, wide, QSize(32, 32), false, true);
        QImage half = blank(32, 32);
        {
            QPainter p(&half);
            component.draw(&p, QRect(0, 0, 32, 32), 0.5f);
        }
        // An opacity of 0.5 gives alpha 0.5 × 255 ≈ 128, with 2 allowed for rounding.
        QVERIFY(qAbs(half.pixelColor(16, 16).alpha() - 128) <= 2);

        component.opacity = 0.25f; // as in the middle of a fade
        QImage own = blank(32, 32);
        {
            QPainter p(&own);
            component.draw(&p, QRect(0, 0, 32, 32), 0);
        }
        QVERIFY(qAbs(own.pixelColor(16, 16).alpha() - 64) <= 2);
        QImage forced = blank(32, 32);
        {
            QPainter p(&forced);
            // A non-zero argument overrides the component's own 0.25.
            component.draw(&p, QRect(0, 0, 32, 32), 0.5f);
        }
        QVERIFY(qAbs(forced.pixelColor(16, 16).alpha() - 128) <= 2);
    }

    // A fade steps with the tick, repaints its row each time, ends at full
    // opacity and leaves the tick; the same picture again does not restart it.
    void fade()
    {
        NyViewWidget view;
        NyBaseModel model(&view);
        NyBaseDelegate delegate;
        // The view, model and delegate wire the row, so a repaint of the component becomes
        // dataChanged on the model.
        view.setModelDelegate(&model, &delegate);
        auto* row = new NyBaseItem(&model);
        model.appendItem(row);
        QSignalSpy repaints(&model, &QAbstractItemModel::dataChanged);

        // The step factor the tick hands out, summed as the fade sees it.
        float factors = 0;
        const QMetaObject::Connection counting =
            connect(tick, &NyTimer::timeout, this, [&] { factors += tick->tickFactor; });

        NyPictureComponent component(row, wide, QSize(32, 32), true, true);
        QCOMPARE(component.opacity, 0.0f);
        QVERIFY(component.isFading());
        for (int i = 0; i < 20; ++i)
            tick->advance(10);
        // Each advance(10) hands out a factor of at least 1, so 20 advances sum to at least 20.
        QVERIFY(factors >= 20);
        // Opacity rises by 0.015 per unit of factor: a sum of 20 gives 0.3.
        QVERIFY(qAbs(component.opacity - 0.015f * factors) < 0.001f);
        // One repaint of the row per tick.
        QCOMPARE(repaints.count(), 20);

        const float reached = component.opacity;
        component.setPicture(wide, QSize(32, 32), true, true);
        QCOMPARE(component.opacity, reached);

        int ticks = 0;
        // The 1000-tick bound stops the loop if the fade never ends.
        while (component.isFading() && ticks < 1000) {
            tick->advance(10);
            ++ticks;
        }
        QVERIFY(!component.isFading());
        QVERIFY(component.opacity >= 1.0f);
        // A full fade takes about 1 / 0.015 ≈ 67 units. From about 0.3, some 47 more ticks finish
        // it.
        QVERIFY(ticks < 60);
        const int afterFade = int(repaints.count());
        tick->advance(10);
        QCOMPARE(repaints.count(), afterFade); // off the tick

        // Slow ticks count whole intervals: the fade keeps its pace.
        component.setPicture(NyStyle_defaultPicture(), QSize(32, 32), true, true);
        QCOMPARE(component.opacity, 0.0f);
        factors = 0;
        // One 100 ms advance counts as 10 intervals of 10 ms, so the summed factor reaches at
        // least 10 and opacity about 0.15.
        tick->advance(100);
        QVERIFY(factors >= 10);
        QVERIFY(qAbs(component.opacity - 0.015f * factors) < 0.001f);
        disconnect(counting);
    }

    void pixmapForm()
    {
        QPixmap red(20, 10);
        red.fill(Qt::red);
        // A pixmap of 20 by 10 fitted into 10 by 10 gives 10 by 5, with no path kept.
        NyPictureComponent component(nullptr, red, QSize(10, 10), false, true);
        QVERIFY(component.picturePath.isEmpty());
        QCOMPARE(component.picture.pixmap()->size(), QSize(10, 5));
        // A component given only a row has no picture and draws nothing.
        NyPictureComponent empty(nullptr);
        QImage image = blank(10, 10);
        {
            QPainter p(&image);
            empty.draw(&p, QRect(0, 0, 10, 10), 0);
        }
        QCOMPARE(image.pixelColor(5, 5).alpha(), 0);
    }

private:
    // A second picture path, so that changing the picture restarts the fade.
    static QString NyStyle_defaultPicture() { return QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"); }
};

NY_TEST_MAIN(tst_NyPictureComponent)
#include "tst_NyPictureComponent.moc"
