/*
 * Checks the confirmation page that a row hosts: put into a shown NyItemWidget, it lays out the
 * question, Yes and No from left to right, with an optional picture at the far left, and reports
 * each answer to its owner's default or named slot. Each test builds an owner and a page on the
 * stack, gives the page to the row, and then clicks, hovers or closes the row. cleanup flushes
 * deferred deletions, so widgets taken down in one test are gone before the next test starts.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "shell/NyConfirmItemList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>

using NyTest::flushDeletes;

namespace {

// Records each answer. The named slot adds 100 so the tests can tell which slot was reached: for
// example, No through onConfirmDelete lands as 101.
class Owner : public QObject
{
    Q_OBJECT
public:
    QList<uint> answers;

public Q_SLOTS:
    void onConfirmItemClicked(unsigned int answer) { answers.append(answer); }
    void onConfirmDelete(unsigned int answer) { answers.append(100 + answer); }
};

// Presses and releases at (3, 3), just inside the widget's top-left corner, which makes a full
// left click on the widget.
void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The one-line confirmation shown inside a row.
class tst_NyConfirmItemList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }
    void cleanup() { flushDeletes(); }

    void reportsYesAsZeroAndNoAsOne_data()
    {
        QTest::addColumn<QString>("slotText");
        QTest::addColumn<uint>("offset");
        // An empty slot text selects onConfirmItemClicked. The named row uses the "1"-prefixed
        // form that Qt's SLOT macro produces, so its answers arrive 100 higher.
        QTest::newRow("default slot") << QString() << 0u;
        QTest::newRow("named slot") << QStringLiteral("1onConfirmDelete(unsigned int)") << 100u;
    }

    void reportsYesAsZeroAndNoAsOne()
    {
        QFETCH(QString, slotText);
        QFETCH(uint, offset);
        Owner owner;
        NyConfirmItemList page(&owner, slotText, QStringLiteral("Delete Bob ?"), QString());
        NyItemWidget row;
        row.resize(300, 30);
        row.show();
        row.setPage(page);
        // Lets the shown row lay out the page's widgets before their texts and x positions are
        // compared.
        QCoreApplication::processEvents();

        QCOMPARE(page.questionText->getText(), QStringLiteral("Delete Bob ?"));
        QCOMPARE(page.yesButton->textWidget->getText(), QStringLiteral("Yes"));
        QCOMPARE(page.noButton->textWidget->getText(), QStringLiteral("No"));
        QVERIFY(!page.picture);
        QVERIFY(page.questionText->x() < page.yesButton->x());
        QVERIFY(page.yesButton->x() < page.noButton->x());

        // Owners relabel the buttons while the page is shown.
        page.yesButton->setText(QStringLiteral("Delete"));
        page.noButton->setText(QStringLiteral("x"));
        click(*page.yesButton);
        click(*page.noButton);
        // Yes reports 0 and No reports 1 whatever their labels, so with the named slot the list is
        // {100, 101}.
        const QList<uint> expected { offset + 0, offset + 1 };
        QCOMPARE(owner.answers, expected);
    }

    void aPictureStandsLeftOfTheQuestionAtItsOwnSize()
    {
        Owner owner;
        NyConfirmItemList page(&owner, QString(), QStringLiteral("Delete Bob ?"),
                               QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"));
        NyItemWidget row;
        row.resize(400, 120);
        row.show();
        row.setPage(page);
        QCoreApplication::processEvents();
        QVERIFY(page.picture);
        // Loaded from the same path, relative to the working directory, to give the size the
        // picture widget must keep.
        const QImage natural(QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"));
        QCOMPARE(page.picture->size(), natural.size());
        QVERIFY(page.picture->x() < page.questionText->x());

        // Taken down, every widget of the showing goes.
        QPointer<NyPictureWidget> picture = page.picture;
        QPointer<NyButtonWidget> yes = page.yesButton;
        row.closePage();
        // QPointers null themselves once their widgets are destroyed, so both checks hold only
        // after the row's removal has fully run.
        flushDeletes();
        QVERIFY(!picture);
        QVERIFY(!yes);
        QVERIFY(!page.shown);
    }

    void theQuestionFollowsTheRowsHighlight()
    {
        Owner owner;
        NyConfirmItemList page(&owner, QString(), QStringLiteral("Delete Bob ?"), QString());
        NyItemWidget row;
        row.resize(300, 30);
        row.show();
        row.setPage(page);
        NyTest::enter(row);
        QCOMPARE(page.questionText->getColor(), QColor(Qt::white));
        NyTest::leave(row);
        QCOMPARE(page.questionText->getColor(), QColor(Qt::black));

        // Once the page is down the row's hover no longer reaches it.
        row.closePage();
        // Hovering the row after close must not reach the page, whose question widget is already
        // null.
        NyTest::enter(row);
        QVERIFY(!page.questionText);
    }
};

NY_TEST_MAIN(tst_NyConfirmItemList)
#include "tst_NyConfirmItemList.moc"
