/*
 * Checks the flow layout that NySettableDynamicWidget exposes through flowLayout(), and an empty
 * NySmartFrame_widget directly, by placing fixed-size blocks and reading back positions and
 * heights. Each placement row gives block sizes, margin, spacing and width, then each block's
 * expected top-left corner and the height for that width. The test asks heightForWidth first, then
 * calls setGeometry at exactly that height, so positions do not depend on the window's own layout
 * pass.
 */
#include "NyTestSupport.h"

#include "widgets/boxes/NySettableDynamicWidget.h"
#include "widgets/boxes/NySmartFrame_widget.h"

#include <QPalette>
#include <QTest>

namespace {

// The fixed size keeps the layout from stretching a block; the hue steps on each call so
// neighbouring blocks differ in the saved screenshot.
QWidget* block(const QSize& size, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(size);
    static int hue = 0;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromHsv((hue += 47) % 360, 160, 220));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

}

class tst_NySmartFrame_widget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::addColumn<int>("height");

        // The third wraps: 89 + 40 = 129 passes 94 (99 - 5).
        QTest::newRow("three in a hundred")
            << QList<QSize>{ { 40, 20 }, { 40, 20 }, { 40, 20 } } << 5 << 2 << 100
            << QList<QPoint>{ { 5, 5 }, { 47, 5 }, { 5, 27 } } << 52;
        // The end test compares the item's end with the last column, so an
        // item must end one pixel short of the edge to stay on its row.
        QTest::newRow("an item ending before the last column stays")
            << QList<QSize>{ { 50, 10 }, { 49, 10 } } << 0 << 0 << 100
            << QList<QPoint>{ { 0, 0 }, { 50, 0 } } << 10;
        // 50 + 50 = 100 passes the last column 99, so the second block wraps to y 10 and the
        // height doubles.
        QTest::newRow("an item reaching the last column wraps")
            << QList<QSize>{ { 50, 10 }, { 50, 10 } } << 0 << 0 << 100
            << QList<QPoint>{ { 0, 0 }, { 0, 10 } } << 20;
        // The 150-wide block keeps the first row to itself. The next row starts at 2 + 10 + 3 =
        // 15, the third block at 2 + 20 + 3 = 25, and the height is 2 + 10 + 3 + 12 + 2 = 29.
        QTest::newRow("a wide item stands alone and overflows")
            << QList<QSize>{ { 150, 10 }, { 20, 10 }, { 20, 12 } } << 2 << 3 << 100
            << QList<QPoint>{ { 2, 2 }, { 2, 15 }, { 25, 15 } } << 29;
        // Nothing precedes the wide block on its row, so it stays at the top instead of wrapping
        // below an empty row.
        QTest::newRow("a wide first item does not leave an empty row")
            << QList<QSize>{ { 150, 10 } } << 0 << 0 << 100 << QList<QPoint>{ { 0, 0 } } << 10;
        // Row one is 25 tall from its second block. The third block would end at 62 + 30 = 92,
        // past 63, so it starts at y 25 + 1 = 26 and the height is 26 + 5 = 31.
        QTest::newRow("the row takes its tallest item")
            << QList<QSize>{ { 30, 10 }, { 30, 25 }, { 30, 5 } } << 0 << 1 << 64
            << QList<QPoint>{ { 0, 0 }, { 31, 0 }, { 0, 26 } } << 31;
        // A row without height never wraps.
        QTest::newRow("flat items never wrap")
            << QList<QSize>{ { 60, 0 }, { 60, 0 } } << 0 << 0 << 100
            << QList<QPoint>{ { 0, 0 }, { 60, 0 } } << 0;
        // With no items only the margins count: 4 + 4 = 8, and spacing adds nothing.
        QTest::newRow("empty") << QList<QSize>{} << 4 << 2 << 100 << QList<QPoint>{} << 8;
    }

    void placement()
    {
        QFETCH(QList<QSize>, sizes);
        QFETCH(int, margin);
        QFETCH(int, spacing);
        QFETCH(int, width);
        QFETCH(QList<QPoint>, places);
        QFETCH(int, height);

        NySettableDynamicWidget box;
        box.flowLayout()->setContentsMargins(margin, margin, margin, margin);
        box.flowLayout()->setSpacing(spacing);
        QList<QWidget*> blocks;
        for (const QSize& size : sizes) {
            blocks << block(size, &box);
            box.addWidget(blocks.last());
        }
        QCOMPARE(box.count(), sizes.size());
        box.resize(width, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QCOMPARE(box.flowLayout()->heightForWidth(width), height);
        box.flowLayout()->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < blocks.size(); ++i)
            QCOMPARE(blocks[i]->geometry(), QRect(places[i], sizes[i]));
    }

    void placementHonoursTheRectangle()
    {
        NySettableDynamicWidget box;
        box.flowLayout()->setContentsMargins(5, 5, 5, 5);
        box.flowLayout()->setSpacing(2);
        QList<QWidget*> blocks;
        for (int i = 0; i < 3; ++i) {
            blocks << block(QSize(40, 20), &box);
            box.addWidget(blocks.last());
        }
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The first placement case again, shifted by the rectangle's origin: 15 = 10 + 5, 35 = 30
        // + 5, and the wrapped row sits at 35 + 20 + 2 = 57.
        box.flowLayout()->setGeometry(QRect(10, 30, 100, 60));
        QCOMPARE(blocks[0]->pos(), QPoint(15, 35));
        QCOMPARE(blocks[1]->pos(), QPoint(57, 35));
        QCOMPARE(blocks[2]->pos(), QPoint(15, 57));
    }

    void sizes()
    {
        NySmartFrame_widget empty(nullptr, 6, 2);
        QCOMPARE(empty.minimumSize(), QSize(11, 11));
        QCOMPARE(empty.sizeHint(), QSize(11, 11));
        QCOMPARE(empty.heightForWidth(50), 12);
        QVERIFY(empty.hasHeightForWidth());
        QCOMPARE(empty.expandingDirections(), Qt::Orientations());
        QCOMPARE(empty.itemAt(0), nullptr);
        QCOMPARE(empty.takeAt(-1), nullptr);

        NySettableDynamicWidget box;
        box.flowLayout()->setContentsMargins(3, 3, 3, 3);
        box.addWidget(block(QSize(40, 10), &box));
        box.addWidget(block(QSize(20, 30), &box));
        // The minimum takes the widest and the tallest block plus margins, not their sum: 3 + 40 +
        // 3 = 46 and 3 + 30 + 3 = 36.
        QCOMPARE(box.flowLayout()->minimumSize(), QSize(46, 36));
        QCOMPARE(box.flowLayout()->sizeHint(), QSize(46, 36));
    }

    // A box in a window takes the flow's height for its width.
    void boxGrowsWithItsRows()
    {
        QWidget window;
        auto* box = new NySettableDynamicWidget(&window);
        box->flowLayout()->setContentsMargins(5, 5, 5, 5);
        box->flowLayout()->setSpacing(2);
        for (int i = 0; i < 7; ++i)
            box->addWidget(block(QSize(40, 20), box));
        // Two blocks fit on a row of 100 (5 + 40 + 2 + 40 = 87; a third would end at 129), so
        // seven blocks make four rows, the height checked below.
        box->setGeometry(0, 0, 100, box->flowLayout()->heightForWidth(100));
        window.resize(100, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->height(), 5 + 4 * 20 + 3 * 2 + 5);
        window.grab().save(NyTest::outputFolder() + QStringLiteral("/flow-box.png"));
    }

    void dynamicOperations()
    {
        NySettableDynamicWidget box;
        QWidget* a = block(QSize(10, 10), &box);
        QWidget* b = block(QSize(10, 10), &box);
        QWidget* c = block(QSize(10, 10), &box);
        box.addWidget(a, 3, Qt::AlignRight);
        box.addWidget(b);
        // insertWidget leaves the flow as it is: the count stays 2 and a is still first.
        box.insertWidget(0, c);
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.flowLayout()->itemAt(0)->widget(), a);

        box.removeItemAt(0);
        QCOMPARE(box.count(), 1);
        QCOMPARE(a->parentWidget(), &box);
        box.removeItemAt(4);
        // The count drops to 0, so index 1 still names b by call order even though a already left
        // the flow. Index 4 was out of range and changed nothing.
        box.removeWidgetAt(1);
        QCOMPARE(box.count(), 0);

        box.addWidget(c);
        // b is no longer in the flow, so removing it, twice over, leaves c as the only item.
        box.removeWidget(b);
        box.removeWidget(b);
        QCOMPARE(box.count(), 1);
        box.clear();
        QCOMPARE(box.count(), 0);
        QCOMPARE(c->parentWidget(), &box);
    }
};

NY_TEST_MAIN(tst_NySmartFrame_widget)
#include "tst_NySmartFrame_widget.moc"
