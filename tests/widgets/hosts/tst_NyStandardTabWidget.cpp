/*
 * Checks the tab button. A picture-only button stays a 26-pixel square, and a labelled one puts a
 * bold label right of its 20-pixel picture inside a 3-pixel margin. Selection state moves among 0,
 * 1 and the attention state 2 through onSelect, setSelected and a NyTabWidget. paintsKind compares
 * one pixel of the button's rendered background with what the shared painter controller draws for
 * a given background type, so tests can tell which kind was painted. Hover through NyTest::enter
 * and leave, and a click released outside the button, are driven through the same tab widget.
 */
#include "NyTestSupport.h"

#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString homePicture = QStringLiteral("nyData/nyIcon/iconSearch.png");

using NyTest::enter;

using NyTest::leave;

// The button's own background at a point of its left margin, where no
// child covers it, against the painter's own drawing of that kind.
bool paintsKind(NyStandardTabWidget& button, int type)
{
    QImage drawn(button.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    button.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage expected(button.size(), QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    QPainter p(&expected);
    p.setRenderHint(QPainter::Antialiasing);
    NyPainterController::instance()->paintButtonBackground(p, expected.rect(), type);
    p.end();

    // x = 2 lies inside the 3-pixel margin that the layout test checks, and the middle row avoids
    // the edges, so only background is compared there.
    const QPoint probe(2, button.height() / 2);
    return drawn.pixel(probe) == expected.pixel(probe);
}

}

// The tab button: its layout, selection and attention states, what it
// paints for each, and how it drives a tab widget.
class tst_NyStandardTabWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    // A picture-only button hides its label, and its 20-pixel picture plus a 3-pixel margin on
    // each side gives 26 by 26. A labelled button keeps the 26-pixel height and is at least as
    // wide as the square plus the label's hint, less one pixel.
    void pictureOnlyAndLabelledButtons()
    {
        NyStandardTabWidget home(QString(), homePicture);
        home.show();
        QVERIFY(home.label->isHidden());
        QCOMPARE(home.picture->size(), QSize(20, 20));
        QCOMPARE(home.sizeHint(), QSize(26, 26));
        QCOMPARE(home.selectionState(), 0);

        NyStandardTabWidget identity(QStringLiteral("Alice"), homePicture);
        identity.show();
        QVERIFY(QTest::qWaitForWindowExposed(&identity));
        QVERIFY(!identity.label->isHidden());
        QVERIFY(identity.label->getFont().bold());
        QCOMPARE(identity.height(), 26);
        QVERIFY(identity.width() > 26 + identity.label->sizeHint().width() - 1);
        // The label runs right of the picture, both within the 3-pixel margin.
        const QRect picture = identity.picture->geometry().translated(identity.row->pos());
        const QRect label = identity.label->geometry().translated(identity.row->pos());
        QCOMPARE(picture.topLeft(), QPoint(3, 3));
        QVERIFY(label.left() > picture.right());
        QVERIFY(label.right() <= identity.width() - 3);
        QVERIFY(qAbs(label.center().y() - picture.center().y()) <= 1);
    }

    // Setting text on a picture-only button shows its label. A path with no file behind it is
    // still stored, and the picture keeps its 20 by 20 size until setPictureSize changes it.
    void textAndPictureUpdates()
    {
        NyStandardTabWidget home(QString(), homePicture);
        home.show();
        home.onTextUpdated(QStringLiteral("Bob"));
        QVERIFY(!home.label->isHidden());
        QCOMPARE(home.label->getText(), QStringLiteral("Bob"));

        home.onPictureUpdated(QStringLiteral("nyData/no/such.png"));
        QCOMPARE(home.picture->path, QStringLiteral("nyData/no/such.png"));
        QCOMPARE(home.picture->size(), QSize(20, 20));

        home.setPictureSize(QSize(16, 16));
        QCOMPARE(home.pictureSize(), QSize(16, 16));
        QCOMPARE(home.picture->size(), QSize(16, 16));
    }

    // onSelect with the button itself selects it (state 1) and emits tabSelected. onSelect with
    // another button, while selected, unselects it and emits tabUnselected once. An unselected
    // button ignores later selections of others.
    void selectionSignals()
    {
        NyStandardTabWidget a(QString(), homePicture);
        NyStandardTabWidget b(QString(), homePicture);
        QSignalSpy selected(&a, &NyStandardTabWidget::tabSelected);
        QSignalSpy unselected(&a, &NyStandardTabWidget::tabUnselected);

        a.onSelect(a);
        QCOMPARE(a.selectionState(), 1);
        QCOMPARE(selected.count(), 1);
        a.onSelect(b);
        QCOMPARE(a.selectionState(), 0);
        QCOMPARE(unselected.count(), 1);
        // An unselected button hears another selection and stays silent.
        a.onSelect(b);
        QCOMPARE(unselected.count(), 1);
        QCOMPARE(a.selectionState(), 0);
    }

    // The first tab added starts as current. setSelected(2) on a tab that is not current keeps
    // state 2 through other selections and emits no tabUnselected. State 2 paints background type
    // 2, hovering switches to type 1, and leaving returns to type 2. Once home is selected it
    // paints type 1, and alice, now unselected, paints type 0.
    void attentionSurvivesOtherSelections()
    {
        QWidget window;
        NyTabWidget tabs(&window);
        NyStandardTabWidget* home = new NyStandardTabWidget(QString(), homePicture);
        NyStandardTabWidget* alice = new NyStandardTabWidget(QStringLiteral("Alice"), homePicture);
        NyStandardTabWidget* bob = new NyStandardTabWidget(QStringLiteral("Bob"), homePicture);
        const Qt::Alignment bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
        tabs.AddTab(home, new QWidget, 0, bottomLeft);
        tabs.AddTab(alice, new QWidget, 0, bottomLeft);
        tabs.AddTab(bob, new QWidget, 0, bottomLeft);
        window.show();
        QCOMPARE(home->selectionState(), 1);

        tabs.SelectTab(alice);
        QCOMPARE(home->selectionState(), 0);
        QCOMPARE(alice->selectionState(), 1);

        // A notification while another tab is current.
        home->setSelected(2);
        QSignalSpy homeUnselected(home, &NyStandardTabWidget::tabUnselected);
        tabs.SelectTab(bob);
        QCOMPARE(home->selectionState(), 2);
        QCOMPARE(alice->selectionState(), 0);
        QCOMPARE(bob->selectionState(), 1);
        tabs.SelectTab(alice);
        QCOMPARE(home->selectionState(), 2);
        QCOMPARE(homeUnselected.count(), 0);

        QVERIFY(paintsKind(*home, 2));
        enter(*home);
        QCOMPARE(home->backgroundType(), 1);
        QVERIFY(paintsKind(*home, 1));
        leave(*home);
        QVERIFY(paintsKind(*home, 2));

        tabs.SelectTab(home);
        QCOMPARE(home->selectionState(), 1);
        QVERIFY(paintsKind(*home, 1));
        QVERIFY(paintsKind(*alice, 0));
    }

    // clicked carries the button itself. Through the tab widget, the click makes the button the
    // current tab, shows its page, selects it and unselects home.
    void clickSwitchesTheTab()
    {
        QWidget window;
        NyTabWidget tabs(&window);
        NyStandardTabWidget* home = new NyStandardTabWidget(QString(), homePicture);
        NyStandardTabWidget* other = new NyStandardTabWidget(QStringLiteral("Other"), homePicture);
        QWidget* otherPage = new QWidget;
        tabs.AddTab(home, new QWidget);
        tabs.AddTab(other, otherPage);
        window.resize(300, 200);
        tabs.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<QWidget*> clicked;
        connect(other, &NyStandardTabWidget::clicked, this, [&clicked](QWidget& self) { clicked << &self; });

        // Pressed inside, let go far outside: still a click.
        QTest::mousePress(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(other, Qt::LeftButton, Qt::NoModifier, QPoint(500, 500));
        QCOMPARE(clicked, QList<QWidget*>({ other }));
        QCOMPARE(tabs.currentTab(), other);
        QCOMPARE(tabs.currentPage(), otherPage);
        QCOMPARE(other->selectionState(), 1);
        QCOMPARE(home->selectionState(), 0);
    }
};

NY_TEST_MAIN(tst_NyStandardTabWidget)
#include "tst_NyStandardTabWidget.moc"
