/*
 * Checks the settable box widgets by driving a line, a column or a settable layout through their
 * add, insert, remove and clear calls and reading the layout back. items() lists the box layout's
 * entries in visual order, and each test compares that list with the names it expects. hasWidget()
 * reads a separate list of tracked widgets, which follows call order rather than layout order.
 * Several tests check that removing or clearing leaves a widget parented to the box, and
 * CountingLine shows which insert path the add calls take.
 */
#include "NyTestSupport.h"

#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The object name is set to the text because items() reports widgets by objectName. With no parent
// given, the box becomes the parent when the label is added, as insertIndex checks.
QLabel* label(const QString& name, QWidget* parent = nullptr)
{
    auto* widget = new QLabel(name, parent);
    widget->setObjectName(name);
    return widget;
}

// The box's items in visual order: a widget's name, "layout", or "space".
QStringList items(NySettableListWidget& box)
{
    QStringList names;
    // Reads boxLayout() itself rather than the tracked widgets, so spacings, stretches and
    // sub-layouts appear in their laid-out order. Any item that is neither a widget nor a layout
    // is reported as "space".
    for (int i = 0; i < box.boxLayout()->count(); ++i) {
        QLayoutItem* item = box.boxLayout()->itemAt(i);
        if (item->widget())
            names << item->widget()->objectName();
        else if (item->layout())
            names << QStringLiteral("layout");
        else
            names << QStringLiteral("space");
    }
    return names;
}

}

// Redirects its inserts, as an item line forwards to its inner line: the
// adds of the base must not reach the override.
class CountingLine : public NySettableLineWidget
{
    Q_OBJECT
public:
    // Only calls that reach this override raise it; addWidget on the line must leave it at zero.
    int inserts = 0;
    void insertWidget(unsigned int index, QWidget* widget, int stretch, Qt::Alignment alignment) override
    {
        ++inserts;
        // Forwarding keeps the widget in the layout, so items() can confirm the insert still
        // happened at index 0.
        NySettableLineWidget::insertWidget(index, widget, stretch, alignment);
    }
};

class tst_NySettableListWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directions()
    {
        NySettableLineWidget line;
        NySettableColumnWidget column;
        QCOMPARE(line.boxLayout()->direction(), QBoxLayout::LeftToRight);
        QCOMPARE(column.boxLayout()->direction(), QBoxLayout::TopToBottom);
        QCOMPARE(line.boxLayout()->contentsMargins(), QMargins());
        QCOMPARE(line.count(), 0);
    }

    // Spacings and stretches count: a label line built as spacing, text,
    // spacing takes its next widget after the trailing spacing.
    void countHoldsSpacingsAndStretches()
    {
        NySettableLineWidget line;
        line.addSpacing(5);
        line.addWidget(label("text"));
        line.addSpacing(5);
        QCOMPARE(line.count(), 3);
        line.addWidget(label("more"));
        // Before these calls the items are space, text, space, more. The stretch at 0 goes in
        // front, the spacing at 99 lies past the end and is appended, and addStretch appends one
        // more, giving seven.
        line.insertStretch(0, 1);
        line.insertSpacing(99, 2);
        line.addStretch(0);
        QCOMPARE(items(line), (QStringList{ "space", "space", "text", "space", "more", "space", "space" }));
        QCOMPARE(line.count(), 7);
    }

    void insertIndex_data()
    {
        QTest::addColumn<uint>("index");
        QTest::addColumn<QStringList>("visual");
        // b and c are already in the column, so index 0 puts a first and 1 puts it between them.
        // Indices 2, 7 and uint(-1), which wraps to the largest unsigned value, all append it.
        QTest::newRow("front") << 0u << QStringList{ "a", "b", "c" };
        QTest::newRow("middle") << 1u << QStringList{ "b", "a", "c" };
        QTest::newRow("equal to count") << 2u << QStringList{ "b", "c", "a" };
        QTest::newRow("past the end") << 7u << QStringList{ "b", "c", "a" };
        QTest::newRow("minus one") << uint(-1) << QStringList{ "b", "c", "a" };
    }

    void insertIndex()
    {
        QFETCH(uint, index);
        QFETCH(QStringList, visual);
        NySettableColumnWidget column;
        QWidget* b = label("b");
        QWidget* c = label("c");
        QWidget* a = label("a");
        column.addWidget(b);
        column.addWidget(c);
        column.insertWidget(index, a);
        QCOMPARE(items(column), visual);
        QVERIFY(column.hasWidget(a));
        QCOMPARE(a->parentWidget(), &column);
    }

    // The tracked widgets follow the calls, not the visual order.
    void removeWidgetAtUsesCallOrder()
    {
        NySettableLineWidget line;
        QWidget* b = label("b");
        QWidget* a = label("a");
        line.addWidget(b);
        line.insertWidget(0, a);
        QCOMPARE(items(line), (QStringList{ "a", "b" }));

        // Index 0 names b, the first widget added, although a now sits first in the layout.
        line.removeWidgetAt(0);
        QCOMPARE(items(line), QStringList{ "a" });
        QVERIFY(!line.hasWidget(b));
        QVERIFY(line.hasWidget(a));
        // Removed, not released: still a child.
        QCOMPARE(b->parentWidget(), &line);

        // An index past the end, -1, and a widget already removed all leave the layout as it was.
        line.removeWidgetAt(5);
        line.removeWidgetAt(-1);
        line.removeWidget(b);
        QCOMPARE(items(line), QStringList{ "a" });
    }

    void removeItemAtLeavesTheWidgetTracked()
    {
        NySettableLineWidget line;
        QWidget* a = label("a");
        line.addSpacing(4);
        line.addWidget(a);
        // removeItemAt counts layout items, spacing included, so index 1 is the label; it leaves
        // the layout but stays in the tracked list.
        line.removeItemAt(1);
        QCOMPARE(items(line), QStringList{ "space" });
        QVERIFY(line.hasWidget(a));
        QCOMPARE(a->parentWidget(), &line);
        line.removeItemAt(9);
        // Only removeWidget drops the tracking; the spacing is still there, so the count is 1.
        line.removeWidget(a);
        QVERIFY(!line.hasWidget(a));
        QCOMPARE(line.count(), 1);
    }

    void subLayouts()
    {
        NySettableColumnWidget column;
        auto* row = new QHBoxLayout;
        column.addWidget(label("a"));
        column.insertLayout(0, row, 1);
        auto* last = new QHBoxLayout;
        column.addLayout(last, 0);
        QCOMPARE(items(column), (QStringList{ "layout", "a", "layout" }));
        // Index 0 is the row, so only the label and the second layout remain.
        column.removeItemAt(0);
        QCOMPARE(items(column), (QStringList{ "a", "layout" }));
        column.clear();
        QCOMPARE(column.count(), 0);
        // Clearing hands the layout back to whoever gave it.
        QCOMPARE(last->parent(), nullptr);
        // After clear the test owns last and deletes it itself.
        delete last;
    }

    // Clearing hands the widgets back to their owner: visible children at
    // their old place.
    void clearKeepsTheWidgets()
    {
        NySettableColumnWidget column;
        column.resize(100, 200);
        QWidget* a = label("a");
        QWidget* b = label("b");
        column.addWidget(a);
        column.addSpacing(10);
        column.addWidget(b);
        column.addStretch(1);
        column.show();
        // Waiting for exposure lets the layout give b a real geometry to compare after clear.
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        const QRect place = b->geometry();

        column.clear();

        QCOMPARE(column.count(), 0);
        QVERIFY(!column.hasWidget(a));
        QVERIFY(!column.hasWidget(b));
        QVERIFY(b->isVisible());
        QCOMPARE(b->parentWidget(), &column);
        QCOMPARE(b->geometry(), place);
    }

    void addGoesThroughTheBaseInsert()
    {
        CountingLine line;
        // addWidget goes to the base insert, not this override, so the count stays 0 here; only
        // the direct insertWidget call below raises it to 1.
        line.addWidget(label("a"));
        line.insertWidget(0, label("b"), 0, Qt::Alignment());
        QCOMPARE(line.inserts, 1);
        // b in front shows that the override passed its index on.
        QCOMPARE(items(line), (QStringList{ "b", "a" }));
    }

    void resizeIsAnnounced()
    {
        NySettableLineWidget line;
        QList<NySettableListWidget*> seen;
        connect(&line, &NySettableListWidget::layoutResize, this, [&seen](NySettableListWidget& box) { seen << &box; });
        line.resize(120, 30);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        // Drops the signals from showing, so only the second resize is counted.
        seen.clear();
        line.resize(140, 30);
        // Exactly one emission, carrying the line itself as its argument.
        QCOMPARE(seen, QList<NySettableListWidget*>{ &line });
    }

    void destructionReleasesTheChildren()
    {
        QPointer<QWidget> a;
        {
            NySettableLineWidget line;
            a = label("a");
            line.addWidget(a);
            line.addSpacing(3);
        }
        // The line became the label's parent when it was added, so destroying the line deletes the
        // label and the QPointer turns null.
        QVERIFY(!a);
    }

    void settableLayoutShowsOneWidget()
    {
        NySettableLayout holder;
        int resizes = 0;
        // Only emissions whose argument is holder itself count.
        connect(&holder, &NySettableLayout::layoutResize, this, [&](NySettableLayout& sender) { resizes += &sender == &holder; });
        QWidget* a = label("a", &holder);
        QWidget* b = label("b", &holder);
        a->hide();
        holder.setWidget(a);
        QCOMPARE(holder.contentWidget(), a);
        QVERIFY(!a->isHidden());
        QCOMPARE(holder.layout()->count(), 1);

        holder.setWidget(b);
        QCOMPARE(holder.contentWidget(), b);
        QCOMPARE(holder.layout()->count(), 1);
        QCOMPARE(holder.layout()->itemAt(0)->widget(), b);
        // The former content is the caller's: neither hidden nor deleted.
        QVERIFY(!a->isHidden());
        QCOMPARE(a->parentWidget(), &holder);

        // Set again: cleared, added again, shown.
        b->hide();
        holder.setWidget(b);
        QCOMPARE(holder.layout()->count(), 1);
        QVERIFY(!b->isHidden());

        holder.clear();
        QCOMPARE(holder.contentWidget(), nullptr);
        QCOMPARE(holder.layout()->count(), 0);
        QCOMPARE(b->parentWidget(), &holder);

        // contentWidget() is expected to turn null once the content widget is deleted, with no
        // call on holder.
        holder.setWidget(a);
        delete a;
        QCOMPARE(holder.contentWidget(), nullptr);

        holder.resize(50, 50);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(resizes >= 1);
    }
};

NY_TEST_MAIN(tst_NySettableListWidget)
#include "tst_NySettableListWidget.moc"
