/*
 * Exercises the collapsible section and its header item: toggling by click, locking, the more
 * button and its pop-up, the rule under the content, the title's colour and font, the header's own
 * painting, and the pages a section hosts. Section builds a window holding one section with one
 * label line, and header() reaches the section's own NyExpandItemWidget. mouse sends synthetic
 * mouse events straight to a widget, so each test controls exactly which events arrive. ownPaint
 * and untouched render a header onto a transparent image and check that nothing was drawn.
 * TwoLinePage counts its creations and deletions, so page changes can be checked. cleanup hides
 * any pop-up still open and runs deferred deletes between tests.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using NyTest::enter;

using NyTest::leave;

void mouse(QWidget& widget, QEvent::Type type)
{
    const QPointF at(3, 3);
    // The button is always the left one; it counts as held for press and double-click events and
    // as released for the release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has acted before the next line runs.
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget)
{
    // A header toggles on the release, so this pair makes one toggle.
    mouse(widget, QEvent::MouseButtonPress);
    mouse(widget, QEvent::MouseButtonRelease);
}

using NyTest::flushDeletes;

QList<NyContextualView*> openViews()
{
    QList<NyContextualView*> views;
    // Pop-ups are top-level widgets; only visible ones count, so a hidden view still waiting for
    // deletion is left out.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<NyContextualView*>(widget))
            if (view->isVisible())
                views << view;
    return views;
}

QImage ownPaint(QWidget& widget)
{
    // The transparent fill makes any pixel the widget paints show up as non-zero alpha.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground no background is drawn, so only the widget's own painting and
    // its children reach the image.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool untouched(const QImage& image)
{
    // Stops at the first pixel with any alpha; an empty image counts as untouched.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// A page of two lines, rebuilt at each showing, as the program's pages are.
class TwoLinePage : public NyPageList
{
    Q_OBJECT
public:
    ~TwoLinePage() override
    {
        // A page still shown when destroyed emits pageDelete, which a hosting section answers by
        // dropping it and emptying its content, and then deletes its own labels.
        if (shown) {
            Q_EMIT pageDelete(*this);
            TwoLinePage::DeletePage(nullptr);
        }
    }

    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        // created counts showings; the labels are announced in order, first then second.
        ++created;
        first = new QLabel(QStringLiteral("first"));
        second = new QLabel(QStringLiteral("second"));
        Q_EMIT addWidget(*first);
        Q_EMIT addWidget(*second);
    }

    void DeletePage(NyPageList* next) override
    {
        // Labels are deleted at once rather than later, so the guarded pointers read null straight
        // after a page change.
        NyPageList::DeletePage(next);
        ++deleted;
        delete first;
        delete second;
    }

    QPointer<QLabel> first;
    QPointer<QLabel> second;
    int created = 0;
    int deleted = 0;
};

class OneEntryMenu : public NyMenuList
{
    Q_OBJECT
public:
    ~OneEntryMenu() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            OneEntryMenu::DeletePage(nullptr);
        }
    }

    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyMenuList::CreatePage(newHost, previous);
        entry = new QLabel(QStringLiteral("Rename"));
        // A fixed size gives the entry definite dimensions inside the pop-up.
        entry->setFixedSize(80, 20);
        Q_EMIT addWidget(*entry);
    }

    void DeletePage(NyPageList* next) override
    {
        NyMenuList::DeletePage(next);
        delete entry;
    }

    QPointer<QLabel> entry;
};

// window is declared first, so it is built first and destroyed last, taking the section, its
// child, with it; line goes in through addWidget.
struct Section {
    QWidget window;
    NyExpandWidget* section;
    QLabel* line;

    // A string header makes the section build its own NyExpandItemWidget; an empty picture path
    // leaves the header's picture hidden.
    explicit Section(const QString& picture = QString())
    {
        window.setGeometry(100, 100, 240, 200);
        section = new NyExpandWidget(QStringLiteral("Friends"), picture, &window);
        line = new QLabel(QStringLiteral("alice"));
        section->addWidget(line);
        section->resize(240, 120);
        window.show();
    }

    // Only for sections built with a title, since headerItem is null when a widget is given as the
    // header.
    NyExpandItemWidget& header() { return *section->headerItem; }
};

}

// The collapsible section and its header: toggling, locking, the "more"
// pop-up, the rule under it, its looks, and the pages it hosts.
class tst_NyExpandWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void cleanup()
    {
        // Hiding lets each header release its pop-up, and flushDeletes then deletes them, so no
        // pop-up carries into the next test.
        for (NyContextualView* view : openViews())
            view->hide();
        flushDeletes();
    }

    void aNewSectionIsOpen()
    {
        Section s;
        NyExpandWidget& section = *s.section;
        QVERIFY(!section.isCollapsed());
        QVERIFY(!section.isLocked());
        QVERIFY(s.line->isVisible());
        QVERIFY(section.separator->isVisible());
        QVERIFY(section.separator->isHorizontal());
        QCOMPARE(section.header, static_cast<QWidget*>(&s.header()));
        // What is added goes to the content column.
        QVERIFY(section.content->hasWidget(s.line));
        // The section's own box holds the header and the content column, not the added line.
        QVERIFY(!section.hasWidget(s.line));

        NyExpandItemWidget& header = s.header();
        QCOMPARE(header.expandMode(), 0);
        QCOMPARE(header.icon->path, QStringLiteral("nyData/nyIcon/iconExpand.png"));
        QVERIFY(header.icon->isVisible());
        QVERIFY(header.picture->isHidden());
        QCOMPARE(header.title->getText(), QStringLiteral("Friends"));
        QVERIFY(header.title->getFont().bold());
        // Icon, picture, title, each in its place on the main line.
        QBoxLayout* line = header.mainLine()->boxLayout();
        // Spacing 4, margins 3 on each side; the title's stretch of 10 gives it the spare width
        // rather than the icon or picture.
        QCOMPARE(line->spacing(), 4);
        QCOMPARE(line->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(line->itemAt(0)->widget(), header.icon);
        // Even hidden, the picture keeps its slot between icon and title.
        QCOMPARE(line->itemAt(1)->widget(), header.picture);
        QCOMPARE(line->itemAt(2)->widget(), static_cast<QWidget*>(header.title));
        QCOMPARE(line->stretch(2), 10);
    }

    void aHeaderWithAPicture()
    {
        Section s(QStringLiteral("nyData/nyIcon/iconSearch.png"));
        NyExpandItemWidget& header = s.header();
        QVERIFY(header.picture->isVisible());
        // 16 x 16 by default; a size set before the next setPicture applies to the new picture.
        QCOMPARE(header.picture->size(), QSize(16, 16));
        header.setPictureSize(QSize(12, 12));
        header.setPicture(QStringLiteral("nyData/nyIcon/iconCollapse.png"));
        QCOMPARE(header.picture->size(), QSize(12, 12));
        QCOMPARE(header.picture->path, QStringLiteral("nyData/nyIcon/iconCollapse.png"));
        header.setText(QStringLiteral("Family"));
        QCOMPARE(header.title->getText(), QStringLiteral("Family"));
    }

    void aClickToggles()
    {
        Section s;
        QSignalSpy modes(s.section, &NyExpandWidget::expandModeUpdated);

        click(s.header());
        QVERIFY(s.section->isCollapsed());
        QVERIFY(!s.line->isVisible());
        QVERIFY(!s.section->separator->isVisible());
        // Mode 1 means collapsed and 0 open; the icon path and the italic title follow the mode.
        QCOMPARE(s.header().expandMode(), 1);
        QCOMPARE(s.header().icon->path, QStringLiteral("nyData/nyIcon/iconCollapse.png"));
        QVERIFY(s.header().title->getFont().italic());

        click(s.header());
        QVERIFY(!s.section->isCollapsed());
        QVERIFY(s.line->isVisible());
        QVERIFY(s.section->separator->isVisible());
        QCOMPARE(s.header().icon->path, QStringLiteral("nyData/nyIcon/iconExpand.png"));

        QCOMPARE(modes.count(), 2);
        QCOMPARE(modes.at(0).at(0).value<expandWidgetMode>(), EXPAND_WIDGET_COLLAPSED);
        QCOMPARE(modes.at(1).at(0).value<expandWidgetMode>(), EXPAND_WIDGET_EXPANDED);
    }

    void aDoubleClickEndsAsItStarted_data()
    {
        QTest::addColumn<bool>("startCollapsed");
        QTest::newRow("open") << false;
        QTest::newRow("closed") << true;
    }

    void aDoubleClickEndsAsItStarted()
    {
        QFETCH(bool, startCollapsed);
        Section s;
        if (startCollapsed)
            s.section->collapse();
        // The spy starts after any starting collapse, so it counts only what the double click
        // causes.
        QSignalSpy modes(s.section, &NyExpandWidget::expandModeUpdated);

        // What a double click delivers to a widget.
        mouse(s.header(), QEvent::MouseButtonPress);
        mouse(s.header(), QEvent::MouseButtonRelease);
        mouse(s.header(), QEvent::MouseButtonPress);
        mouse(s.header(), QEvent::MouseButtonDblClick);
        mouse(s.header(), QEvent::MouseButtonRelease);
        // Each release toggles: twice.
        QCOMPARE(modes.count(), 2);
        QCOMPARE(s.section->isCollapsed(), startCollapsed);
        QCOMPARE(s.line->isVisible(), !startCollapsed);
    }

    void aLockedSectionIgnoresClicks()
    {
        Section s;
        s.section->collapse();
        s.section->setLocked(true);
        NyExpandItemWidget& header = s.header();
        QVERIFY(header.isLocked());
        QVERIFY(header.icon->isHidden());
        // The header looks open whatever the section does.
        QCOMPARE(header.expandMode(), 0);
        QVERIFY(header.title->getFont().bold());

        QSignalSpy clicks(&header, &NyExpandItemWidget::expandClicked);
        click(header);
        // The header still reports the click, but the locked section does not act on it and stays
        // collapsed.
        QCOMPARE(clicks.count(), 1);
        QVERIFY(s.section->isCollapsed());

        // No hover either.
        header.moreEnabled = true;
        // Even with more enabled and a page set, entering a locked header neither highlights it
        // nor adds the more button.
        OneEntryMenu menu;
        header.morePage = &menu;
        enter(header);
        QVERIFY(!header.isHighlighted());
        QVERIFY(!header.moreButton());

        // The owner still opens and closes it.
        s.section->expand();
        QVERIFY(!s.section->isCollapsed());
        QVERIFY(s.line->isVisible());
        s.section->collapse();
        QVERIFY(s.section->isCollapsed());
        QVERIFY(!s.line->isVisible());

        // Unlocking brings the icon back with the collapse picture, matching the still collapsed
        // section, and clicks toggle again.
        s.section->setLocked(false);
        QVERIFY(!header.icon->isHidden());
        QCOMPARE(header.icon->path, QStringLiteral("nyData/nyIcon/iconCollapse.png"));
        click(header);
        QVERIFY(!s.section->isCollapsed());
    }

    void moreOpensOnePopupAtMost()
    {
        Section s;
        NyExpandItemWidget& header = s.header();
        OneEntryMenu menu;
        header.moreEnabled = true;
        // The button needs both moreEnabled and a morePage, as the next test shows.
        header.morePage = &menu;

        enter(header);
        QPointer<NyButtonWidget> more = header.moreButton();
        QVERIFY(more);
        QCOMPARE(more->textWidget->getText(), QStringLiteral("more"));
        QVERIFY(header.mainLine()->hasWidget(more));
        // Entering again keeps the one button.
        enter(header);
        QCOMPARE(header.moreButton(), more.data());

        click(*more);
        QPointer<NyContextualView> view = header.contextualView();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        // The pop-up hosts the header's page, and the menu takes the section's title.
        QCOMPARE(view->currentPage.data(), static_cast<NyPageList*>(&menu));
        QCOMPARE(menu.menuTitle, QStringLiteral("Friends"));
        QVERIFY(menu.entry);
        const QPoint anchor = more->mapToGlobal(QPoint(0, 0));
        // The pop-up's right edge meets the button's right edge and its top meets the button's
        // top.
        QCOMPARE(view->x() + view->width(), anchor.x() + more->width());
        QCOMPARE(view->y(), anchor.y());

        // A second click while it is open opens nothing new.
        header.onMoreClicked();
        QCOMPARE(header.contextualView(), view.data());
        QCOMPARE(openViews().size(), 1);

        // Once it hides it goes; the next click opens a new one.
        view->hide();
        // The header forgets the view as soon as it hides; the view itself goes only with the
        // deferred deletes.
        QVERIFY(!header.contextualView());
        flushDeletes();
        QVERIFY(!view);
        header.onMoreClicked();
        QVERIFY(header.contextualView());
        QCOMPARE(openViews().size(), 1);

        // Leaving takes the button away.
        header.contextualView()->hide();
        leave(header);
        // The button leaves the line at once but is deleted only when deferred deletes run.
        QVERIFY(!header.moreButton());
        QVERIFY(!header.mainLine()->hasWidget(more));
        flushDeletes();
        QVERIFY(!more);
    }

    void noMoreButtonWithoutEnablingOrPage_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withPage");
        QTest::newRow("enabled, no page") << true << false;
        QTest::newRow("page, not enabled") << false << true;
    }

    void noMoreButtonWithoutEnablingOrPage()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withPage);
        Section s;
        OneEntryMenu menu;
        s.header().moreEnabled = enabled;
        s.header().morePage = withPage ? &menu : nullptr;
        enter(s.header());
        // Hover still highlights the header; only the button is withheld.
        QVERIFY(s.header().isHighlighted());
        QVERIFY(!s.header().moreButton());
        s.header().onMoreClicked();
        // Without a page a click opens nothing; with a page but not enabled the test asserts
        // nothing about a view.
        if (!withPage)
            QVERIFY(!s.header().contextualView());
    }

    void theRuleUnderTheSection()
    {
        Section s;
        s.section->collapse();
        QVERIFY(!s.section->separator->isVisible());
        // Shown again by its own switch, whatever the mode.
        s.section->setSeparatorHidden(true);
        // setSeparatorHidden(false) shows the rule even on a collapsed section, while a hidden
        // rule stays hidden across expand and shows on expand only once the switch is off.
        s.section->setSeparatorHidden(false);
        QVERIFY(s.section->separator->isVisible());
        QVERIFY(s.section->isCollapsed());

        s.section->setSeparatorHidden(true);
        QVERIFY(!s.section->separator->isVisible());
        s.section->expand();
        QVERIFY(!s.section->separator->isVisible());
        s.section->collapse();
        s.section->setSeparatorHidden(false);
        s.section->expand();
        QVERIFY(s.section->separator->isVisible());
    }

    void titleLooks_data()
    {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        const QColor theme = NyTextWidget::themeTextPseudoColor;
        const QColor black = Qt::black;
        // Theme colour needs a non-zero level and an open or hovered header; level 0 is black in
        // every row. Bold marks open, italic closed, and hover changes neither.
        QTest::newRow("open") << false << false << 255 << theme << true;
        QTest::newRow("open, plain") << false << false << 0 << black << true;
        QTest::newRow("closed") << true << false << 255 << black << false;
        QTest::newRow("closed, hovered") << true << true << 255 << theme << false;
        QTest::newRow("closed, hovered, plain") << true << true << 0 << black << false;
    }

    void titleLooks()
    {
        QFETCH(bool, collapsed);
        QFETCH(bool, hovered);
        QFETCH(int, level);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);

        Section s;
        s.header().setHighlighted(level);
        if (collapsed)
            s.section->collapse();
        if (hovered)
            enter(s.header());
        QCOMPARE(s.header().title->getColor(), colour);
        QCOMPARE(s.header().title->getFont().bold(), bold);
        // Italic is always the opposite of bold.
        QCOMPARE(s.header().title->getFont().italic(), !bold);
    }

    void aPlainHeaderPaintsNothing()
    {
        Section s;
        NyExpandItemWidget& header = s.header();
        header.setHighlighted(0);
        // With icon and title hidden, the image holds only the header's own painting.
        header.icon->hide();
        header.title->hide();

        s.section->collapse();
        QVERIFY(untouched(ownPaint(header)));
        // Open or hovered: a fully transparent gradient and no bottom line.
        enter(header);
        QVERIFY(untouched(ownPaint(header)));
        leave(header);
        s.section->expand();
        QVERIFY(untouched(ownPaint(header)));

        // A coloured header closes with a grey bottom line over its gradient.
        header.setHighlighted(255);
        // Open at level 255, the middle row is opaque and the bottom row differs from the row
        // above it.
        const QImage image = ownPaint(header);
        const int h = image.height();
        QCOMPARE(qAlpha(image.pixel(1, h / 2)), 255);
        QVERIFY(image.pixel(1, h - 1) != image.pixel(1, h - 2));
        s.section->collapse();
        // Collapsed, the middle drops to alpha 100; h from the open paint is reused, so the
        // header's height must not change on collapse.
        QCOMPARE(qAlpha(ownPaint(header).pixel(1, h / 2)), 100);
    }

    void aHostedPage()
    {
        Section s;
        TwoLinePage page;
        s.section->setPage(page);
        // setPage runs the page's CreatePage, whose labels land in the content column.
        QCOMPARE(s.section->currentPage(), static_cast<NyPageList*>(&page));
        QVERIFY(s.section->content->hasWidget(page.first));
        QVERIFY(s.section->content->hasWidget(page.second));
        QCoreApplication::processEvents();
        QVERIFY(page.first->isVisible());

        // Another page takes its place; the first records no forward page.
        TwoLinePage other;
        s.section->setPage(other);
        // The old page is deleted once, its labels at once; the new page's back page is the old
        // one, and the old page gets no forward page.
        QCOMPARE(page.deleted, 1);
        QVERIFY(!page.first);
        QCOMPARE(other.backPage(), static_cast<NyPageList*>(&page));
        QVERIFY(!page.forwardPage());
        QVERIFY(s.section->content->hasWidget(other.first));

        // The section's own clear takes the page off and empties the content.
        s.section->clear();
        // Unlike the box's clear in theBoxClearEmptiesTheSectionItself, the section's clear keeps
        // the header.
        QCOMPARE(other.deleted, 1);
        QCOMPARE(s.section->currentPage(), nullptr);
        QCOMPARE(s.section->content->boxLayout()->count(), 0);
        QVERIFY(s.section->hasWidget(s.section->header));
    }

    void aDestroyedPageEmptiesTheContent()
    {
        Section s;
        auto* page = new TwoLinePage;
        s.section->setPage(*page);
        // The page's destructor emits pageDelete while shown; the section drops it and empties the
        // content but keeps the header.
        delete page;
        QCOMPARE(s.section->currentPage(), nullptr);
        QCOMPARE(s.section->content->boxLayout()->count(), 0);
        QVERIFY(s.header().isVisible());
        QVERIFY(s.section->hasWidget(&s.header()));
    }

    void aSectionGoneTakesItsPageOff()
    {
        // Declared outside the inner scope so the page outlives its section.
        TwoLinePage page;
        {
            Section s;
            s.section->setPage(page);
        }
        // Destroying the section took the page down once, so the page's own destructor, seeing
        // shown false, does not do it again.
        QVERIFY(!page.shown);
        QCOMPARE(page.deleted, 1);
    }

    void theBoxClearEmptiesTheSectionItself()
    {
        Section s;
        // Called through the base type, clear empties the section's whole box, content and
        // separator included.
        NySettableListWidget* box = s.section;
        box->clear();
        QCOMPARE(s.section->boxLayout()->count(), 0);
        QVERIFY(!s.section->hasWidget(s.section->content));
        QVERIFY(!s.section->hasWidget(s.section->separator));
    }

    void anyWidgetAsHeader()
    {
        QWidget window;
        // A plain QLabel as header: no NyExpandItemWidget is made, and the label is the box's
        // first item.
        QLabel* header = new QLabel(QStringLiteral("Rooms"));
        NyExpandWidget section(header, &window);
        QLabel* line = new QLabel(QStringLiteral("lobby"));
        section.addWidget(line);
        window.show();

        QVERIFY(!section.headerItem);
        QCOMPARE(section.header, static_cast<QWidget*>(header));
        QCOMPARE(section.boxLayout()->itemAt(0)->widget(), static_cast<QWidget*>(header));
        // A click on a plain header does not toggle; only collapse and expand do, and expand still
        // works while locked.
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(!section.isCollapsed());
        section.collapse();
        QVERIFY(!line->isVisible());
        section.setLocked(true);
        section.expand();
        QVERIFY(line->isVisible());
    }
};

NY_TEST_MAIN(tst_NyExpandWidget)
#include "tst_NyExpandWidget.moc"
