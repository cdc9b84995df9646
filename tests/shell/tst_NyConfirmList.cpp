/*
 * Tests the full confirmation page shown in an NyListWidget: a fixed "Confirm" header, a locked
 * section titled with the question, and Yes and No items that report 0 and 1 to the slot the owner
 * names, or to onConfirmItemClicked when none is named. Each test builds the page on the stack and
 * shows it with setPage. It then clicks items, switches to a bare PlainPage and back, or checks
 * what a misnamed slot does. cleanup flushes deferred deletions between tests.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "shell/NyConfirmList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using NyTest::flushDeletes;

namespace {

// An owner with the default slot and a named one.
class Owner : public QObject
{
    Q_OBJECT
public:
    // Each list fills from one slot only, so a test can check that an answer reached exactly the
    // slot it expected.
    QList<uint> byDefault;
    QList<uint> byName;

public Q_SLOTS:
    void onConfirmItemClicked(unsigned int answer) { byDefault.append(answer); }
    void onConfirmDeleteClicked(unsigned int answer) { byName.append(answer); }
};

// A bare page to switch to, so that the confirmation page is taken down, or to stand as the page
// that asks.
class PlainPage : public NyPageList
{
    Q_OBJECT
};

void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The full confirmation page: its texts, the answers it reports to the slot
// its owner names, and that it never becomes a forward page.
class tst_NyConfirmList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }
    void cleanup() { flushDeletes(); }

    void reportsYesAsZeroAndNoAsOne_data()
    {
        QTest::addColumn<QString>("slotText");
        QTest::addColumn<bool>("named");
        QTest::newRow("default slot") << QString() << false;
        // The "1" prefix is the form Qt's SLOT macro gives a slot signature.
        QTest::newRow("named slot") << QStringLiteral("1onConfirmDeleteClicked(unsigned int)") << true;
    }

    void reportsYesAsZeroAndNoAsOne()
    {
        QFETCH(QString, slotText);
        QFETCH(bool, named);
        Owner owner;
        NyConfirmList page(&owner, slotText, QStringLiteral("Delete this profile ?"), QString());
        NyListWidget host;
        host.resize(300, 300);
        host.show();
        host.setPage(&page);

        QVERIFY(page.header);
        QCOMPARE(page.header->titleText->getText(), QStringLiteral("Confirm"));
        QCOMPARE(page.section->headerItem->title->getText(), QStringLiteral("Delete this profile ?"));
        QCOMPARE(page.yesItem->text->getText(), QStringLiteral("Yes please !"));
        QCOMPARE(page.noItem->text->getText(), QStringLiteral("No thanks !"));
        QVERIFY(page.yesItem->arrowVisible);
        QVERIFY(page.noItem->arrowVisible);

        click(*page.yesItem);
        click(*page.noItem);
        const QList<uint> expected { 0, 1 };
        QCOMPARE(named ? owner.byName : owner.byDefault, expected);
        // The other slot got nothing, so the page connects only one of the two.
        QVERIFY((named ? owner.byDefault : owner.byName).isEmpty());
    }

    // A misspelt slot text connects nothing and is reported as a program
    // error, in every build.
    void aSlotTheOwnerLacksReachesNobody()
    {
        Owner owner;
        // This is registered before the page is built and is anchored at both ends. The expected
        // text names uint, the normalized form Qt gives "unsigned int". The test fails if this
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Nyvora program error: NyConfirmConnect - .* has no slot onNothing\\(uint\\)$")));
        NyConfirmList page(&owner, QStringLiteral("1onNothing(unsigned int)"), QStringLiteral("Sure ?"), QString());
        NyListWidget host;
        host.setPage(&page);
        // The click must reach neither slot, since nothing was connected.
        click(*page.yesItem);
        QVERIFY(owner.byDefault.isEmpty());
        QVERIFY(owner.byName.isEmpty());
    }

    void aNewQuestionShowsAtTheNextShowing()
    {
        Owner owner;
        NyConfirmList page(&owner, QString(), QStringLiteral("First question"), QString());
        PlainPage other;
        NyListWidget host;
        host.setPage(&page);
        // Changing the title while the page is shown leaves the built section as it is. Only the
        // next showing reads the new text, and the header stays "Confirm" throughout.
        page.setTitle(QStringLiteral("Second question"));
        QCOMPARE(page.section->headerItem->title->getText(), QStringLiteral("First question"));
        QCOMPARE(page.header->titleText->getText(), QStringLiteral("Confirm"));

        host.setPage(&other);
        // Showing another page takes down the section and items, leaving these pointers null.
        QVERIFY(!page.section);
        QVERIFY(!page.yesItem);
        host.setPage(&page);
        QCOMPARE(page.section->headerItem->title->getText(), QStringLiteral("Second question"));
        QCOMPARE(page.header->titleText->getText(), QStringLiteral("Confirm"));
    }

    void theQuestionDoesNotCollapse()
    {
        Owner owner;
        NyConfirmList page(&owner, QString(), QStringLiteral("Sure ?"), QStringLiteral("nyData/nyIcon/iconRemove.png"));
        NyListWidget host;
        host.setPage(&page);
        // With an icon given, the section is locked and its header shows the picture; a click on
        // that header leaves the section open.
        QVERIFY(page.section->isLocked());
        QVERIFY(page.section->headerItem->picture->isVisibleTo(page.section->headerItem));
        click(*page.section->headerItem);
        QVERIFY(!page.section->isCollapsed());
    }

    void theAskingPageKeepsNoForwardLinkToIt()
    {
        Owner owner;
        PlainPage asking;
        NyConfirmList page(&owner, QString(), QStringLiteral("Sure ?"), QString());
        NyListWidget host;
        host.setPage(&asking);
        host.setPage(&page);
        // Going back from the confirmation page must leave the asking page without a forward page
        // pointing at the confirmation.
        host.setPage(&asking);
        QVERIFY(!asking.forwardPage());
    }
};

NY_TEST_MAIN(tst_NyConfirmList)
#include "tst_NyConfirmList.moc"
