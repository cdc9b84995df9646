#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyFooter_pageList.h"
#include "widgets/pages/NyItemList.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/pages/NyTitleFooter_pageList.h"
#include "widgets/pages/NyTitle_pageList.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QTest>

namespace {

using NyTest::flushDeletes;

void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

// Concrete pages as the program writes them: they follow the destructor rule.
class TitledPage : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit TitledPage(const QString& name) { title = name; }
    ~TitledPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            TitledPage::DeletePage(nullptr);
        }
    }
};

class FootedPage : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit FootedPage(const QString& name) { title = name; }
    ~FootedPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            FootedPage::DeletePage(nullptr);
        }
    }
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyTitleFooter_pageList::CreatePage(newHost, previous);
        footer->addLeftButton("Cancel");
        footer->addRightButton("OK");
    }
};

class BareFootedPage : public NyFooter_pageList
{
    Q_OBJECT
public:
    ~BareFootedPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            BareFootedPage::DeletePage(nullptr);
        }
    }
};

// Receives item clicks under the default slot name and under another one.
class ClickReceiver : public QObject
{
    Q_OBJECT
public:
    QList<uint> indexes;
    QList<bool> highlightedWhenTold;
    QList<uint> otherIndexes;

public Q_SLOTS:
    void onListItemClicked(unsigned int index, NyItemWidget& item)
    {
        indexes << index;
        highlightedWhenTold << item.isHighlighted();
    }
    void onChosen(uint index, NyItemWidget&) { otherIndexes << index; }
};

// The widgets of a host's own column, top to bottom.
// The least a host needs: it takes the widgets a page adds as its children,
// and never takes the page off.
class BareHost : public QWidget
{
    Q_OBJECT
public Q_SLOTS:
    void onAddWidget(QWidget& widget, int, Qt::Alignment) { widget.setParent(this); }
};

QList<QWidget*> column(NyListWidget& host)
{
    QList<QWidget*> result;
    for (int i = 0; i < host.boxLayout()->count(); ++i)
        if (QWidget* widget = host.boxLayout()->itemAt(i)->widget())
            result << widget;
    return result;
}

NyListTitle* headerOf(NyListWidget& host)
{
    return qobject_cast<NyListTitle*>(column(host).value(0));
}

}

class tst_NyPageBases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void cleanup()
    {
        flushDeletes();
    }

    void thePreviousButtonIsNamedAfterTheBackPage_data()
    {
        QTest::addColumn<QString>("backTitle");
        QTest::addColumn<QString>("buttonText");
        QTest::newRow("titled back page") << "Contacts" << "< Contacts";
        QTest::newRow("untitled back page") << "" << "<";
    }

    void thePreviousButtonIsNamedAfterTheBackPage()
    {
        QFETCH(QString, backTitle);
        QFETCH(QString, buttonText);

        NyListWidget host;
        host.resize(300, 400);
        host.show();
        TitledPage back(backTitle), page("Details");
        host.setPage(&back);
        host.setPage(&page);

        NyListTitle* header = headerOf(host);
        QVERIFY(header);
        QCOMPARE(header, page.header.data());
        QCOMPARE(header->titleText->getText(), QString("Details"));
        QCOMPARE(header->previousButton->textWidget->getText(), buttonText);
        QVERIFY(!header->previousButton->isHidden());
        QVERIFY(header->nextButton->isHidden());
        // Previous button, title, balancing spacing, next button.
        QCOMPARE(header->boxLayout()->count(), 4);
        QCOMPARE(header->boxLayout()->itemAt(2)->sizeHint().width(), header->previousButton->sizeHint().width());

        // Only one header: the back page's went when it was taken off.
        int headers = 0;
        for (QWidget* widget : column(host))
            headers += qobject_cast<NyListTitle*>(widget) ? 1 : 0;
        QCOMPARE(headers, 1);

        // The previous button goes back; the back page's header shows then.
        click(*header->previousButton);
        QCOMPARE(host.currentPage.data(), static_cast<NyPageList*>(&back));
        flushDeletes();
        QVERIFY(!page.header);
        QCOMPARE(headerOf(host)->titleText->getText(), backTitle);
    }

    void withoutALiveBackPageThereIsNoPreviousButton_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("first page of the host") << 0;
        QTest::newRow("back blocked") << 1;
        QTest::newRow("back not enabled") << 2;
        QTest::newRow("back page destroyed") << 3;
    }

    void withoutALiveBackPageThereIsNoPreviousButton()
    {
        QFETCH(int, kind);
        NyListWidget host;
        auto* back = new TitledPage("Back");
        TitledPage page("Lonely"), other("Other");
        page.backBlocked = kind == 1;
        page.backEnabled = kind != 2;
        if (kind != 0) {
            host.setPage(back);
            host.setPage(&page);
            host.setPage(&other);
        }
        if (kind == 3)
            delete back;
        host.setPage(&page);

        NyListTitle* header = page.header;
        QVERIFY(header);
        QVERIFY(header->previousButton->isHidden());
        QVERIFY(header->nextButton->isHidden());
        // No balancing spacing: the title is centred in the whole bar.
        QCOMPARE(header->boxLayout()->count(), 3);
        if (kind != 3)
            delete back;
    }

    void theNextButtonNeverShows()
    {
        NyListWidget host;
        TitledPage first("First"), second("Second");
        first.backBlocked = true;
        host.setPage(&first);
        host.setPage(&second);
        second.GoBack(0);
        QCOMPARE(first.forwardPage(), static_cast<NyPageList*>(&second));
        NyListTitle* header = first.header;
        QCOMPARE(header->nextButton->textWidget->getText(), QString("Second >"));
        QVERIFY(header->nextButton->isHidden());
        header->showNavigation();
        QVERIFY(header->nextButton->isHidden());
    }

    void hidingAndShowingTheNavigation()
    {
        NyListWidget host;
        TitledPage back("Back"), page("Register");
        host.setPage(&back);
        host.setPage(&page);
        NyListTitle* header = page.header;

        header->hideNavigation();
        QVERIFY(header->previousButton->isHidden());
        QCOMPARE(header->boxLayout()->count(), 3);
        header->showNavigation();
        QVERIFY(!header->previousButton->isHidden());
        QCOMPARE(header->boxLayout()->count(), 4);

        // Back comes only while the page can go back.
        page.backEnabled = false;
        header->hideNavigation();
        header->showNavigation();
        QVERIFY(header->previousButton->isHidden());
        QCOMPARE(header->boxLayout()->count(), 3);
    }

    // A title stays centred while the bar has room for it beside the
    // previous button; with less room it moves towards the free side and
    // stays whole for as long as the bar holds the button and the whole
    // title, also when it changes. "slack" is the room beyond that, in
    // halves of the button's width.
    void aTitleTooWideToStayCentredStaysWhole_data()
    {
        QTest::addColumn<int>("slack");
        QTest::addColumn<bool>("centred");
        QTest::newRow("room to be centred") << 3 << true;
        QTest::newRow("half the room") << 1 << false;
        QTest::newRow("no room to spare") << 0 << false;
    }

    void aTitleTooWideToStayCentredStaysWhole()
    {
        QFETCH(int, slack);
        QFETCH(bool, centred);
        NyListWidget host;
        host.resize(400, 300);
        host.show();
        TitledPage back("Accueil"), page("Short");
        host.setPage(&back);
        host.setPage(&page);
        NyListTitle* header = page.header;
        QVERIFY(header);
        QTRY_VERIFY(header->isVisible());
        const int frame = host.width() - header->width();
        const int button = header->previousButton->sizeHint().width();
        const QMargins margins = header->boxLayout()->contentsMargins();
        const QString wide = QStringLiteral("À propos de Nyvora");
        page.setTitle(wide);
        const int need = margins.left() + margins.right() + button + header->boxLayout()->spacing()
                       + header->titleText->sizeHint().width();
        host.resize(frame + need + slack * button / 2, 300);
        NyTextWidget* title = header->titleText;
        QTRY_COMPARE(title->getShownText(), wide);
        QVERIFY(title->geometry().left() > header->previousButton->geometry().right());
        QVERIFY(title->geometry().right() < header->width());
        const int middle = title->geometry().center().x() - header->rect().center().x();
        QCOMPARE(qAbs(middle) <= 1, centred);

        // A shorter title has room to be centred again.
        page.setTitle(QStringLiteral("Short"));
        QTRY_VERIFY(qAbs(title->geometry().center().x() - header->rect().center().x()) <= 1);
        QCOMPARE(title->getShownText(), QStringLiteral("Short"));
        // Keeping the title in the middle never makes the bar ask for more
        // room than the button and the whole title.
        page.setTitle(wide);
        QTRY_COMPARE(title->getShownText(), wide);
        QCOMPARE(header->minimumSizeHint().width(), need);
    }

    void aNewTitleShowsAtOnceOnlyOnAShownPage()
    {
        NyListWidget host;
        TitledPage page("Old"), other("Other");
        host.setPage(&page);
        page.setTitle("New");
        QCOMPARE(page.title, QString("New"));
        QCOMPARE(page.header->titleText->getText(), QString("New"));

        host.setPage(&other);
        page.setTitle("Newer");
        QCOMPARE(page.title, QString("Newer"));
        host.setPage(&page);
        QCOMPARE(page.header->titleText->getText(), QString("Newer"));
    }

    void aTitledPageInAHostWithoutHeaderSlotsStillShows()
    {
        // Any object with the body slots can host a page; the header then
        // has nowhere to go and goes with its deferred delete.
        NyItemWidget line;
        TitledPage page("In a line");
        line.setPage(page);
        QVERIFY(page.shown);
        QPointer<NyListTitle> header = page.header;
        line.closePage();
        flushDeletes();
        QVERIFY(!header);
        QVERIFY(!NyTest::connectWarningSeen());
    }

    void theFooterKeepsLeftStretchRight()
    {
        NyFooterWidget footer;
        NyButtonWidget* l1 = footer.addLeftButton("L1");
        NyButtonWidget* l2 = footer.addLeftButton("L2");
        NyButtonWidget* r1 = footer.addRightButton("R1");
        NyButtonWidget* r2 = footer.addRightButton("R2");
        footer.resize(500, 40);
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));

        QBoxLayout* box = footer.boxLayout();
        QCOMPARE(box->count(), 5);
        QCOMPARE(box->itemAt(0)->widget(), static_cast<QWidget*>(l1));
        QCOMPARE(box->itemAt(1)->widget(), static_cast<QWidget*>(l2));
        QVERIFY(box->itemAt(2)->spacerItem());
        QCOMPARE(box->stretch(2), 10);
        QCOMPARE(box->itemAt(3)->widget(), static_cast<QWidget*>(r1));
        QCOMPARE(box->itemAt(4)->widget(), static_cast<QWidget*>(r2));
        // On screen: the stretch pushes the right buttons to the right edge.
        QVERIFY(l1->x() < l2->x());
        QVERIFY(l2->geometry().right() + 100 < r1->x());
        QVERIFY(r1->x() < r2->x());
        QVERIFY(r2->geometry().right() >= 500 - 3 - 2);

        QCOMPARE(l1->parentWidget(), static_cast<QWidget*>(&footer));
        QCOMPARE(l1->boxLayout()->contentsMargins(), QMargins(2, 2, 2, 2));
        QVERIFY(l1->textWidget->getFont().bold());

        // A left button added after the right ones lands before the last.
        NyButtonWidget* late = footer.addLeftButton("late");
        QCOMPARE(box->itemAt(4)->widget(), static_cast<QWidget*>(late));
        QCOMPARE(box->itemAt(5)->widget(), static_cast<QWidget*>(r2));
    }

    void anIconOnlyFooterButtonHasNoTextToMakeBold()
    {
        QDir().mkpath("pictures");
        QImage icon(12, 12, QImage::Format_RGB32);
        icon.fill(Qt::green);
        icon.save("pictures/icon.png");
        NyFooterWidget footer;
        NyButtonWidget* button = footer.addRightButton(QString(), "pictures/icon.png");
        QVERIFY(!button->textWidget);
        QVERIFY(button->pictureWidget);
    }

    void footedPagesPutTheirBarBelowTheBody()
    {
        NyListWidget host;
        FootedPage page("Account");
        BareFootedPage bare;
        host.setPage(&page);

        QList<QWidget*> parts = column(host);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.first(), static_cast<QWidget*>(page.header.data()));
        QCOMPARE(parts.last(), static_cast<QWidget*>(page.footer.data()));
        QCOMPARE(page.footer->boxLayout()->count(), 3);

        // Each showing gets a new bar, filled again by the page.
        QPointer<NyFooterWidget> firstFooter = page.footer;
        host.setPage(&bare);
        parts = column(host);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.last(), static_cast<QWidget*>(bare.footer.data()));
        QCOMPARE(bare.footer->boxLayout()->count(), 1);
        flushDeletes();
        QVERIFY(!firstFooter);

        host.setPage(&page);
        QCOMPARE(column(host).size(), 3);
        QCOMPARE(page.footer->boxLayout()->count(), 3);
        host.clearList();
        flushDeletes();

        // A sheet for people: a titled, footed page with a back page.
        TitledPage back("Accounts");
        FootedPage account("Account");
        NyListWidget shown;
        shown.resize(320, 200);
        shown.setPage(&back);
        shown.setPage(&account);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        shown.grab().save(NyTest::outputFolder() + QStringLiteral("/titled-footed-page.png"));
        QCOMPARE(account.header->previousButton->textWidget->getText(), QString("< Accounts"));
        shown.clearList();
    }

    void anItemListReportsTheClickedIndexAfterUnhighlighting()
    {
        NyListWidget host;
        ClickReceiver receiver;
        NyItemList page(&receiver, QString());
        page.title = "Status";
        QList<NyStandardItemWidget*> rows;
        for (const char* text : { "Online", "Away", "Busy" }) {
            rows << new NyStandardItemWidget(text, QString());
            page.addItem(rows.last());
        }
        host.setPage(&page);
        QCOMPARE(host.body->itemColumn->boxLayout()->count(), 3);

        rows[2]->setHighlight(true);
        click(*rows[2]);
        QCOMPARE(receiver.indexes, QList<uint>({ 2 }));
        QCOMPARE(receiver.highlightedWhenTold, QList<bool>({ false }));
        QVERIFY(!rows[2]->isHighlighted());

        // Taken off, the items stay the page's but report nothing.
        TitledPage other("Other");
        host.setPage(&other);
        click(*rows[0]);
        QCOMPARE(receiver.indexes.size(), 1);
        host.setPage(&page);
        click(*rows[0]);
        QCOMPARE(receiver.indexes, QList<uint>({ 2, 0 }));

        host.clearList();
        qDeleteAll(rows);
    }

    void anItemListTalksToTheSlotItWasGiven()
    {
        ClickReceiver receiver;
        NyItemList page(&receiver, "1onChosen(uint,NyItemWidget&)");
        NyItemWidget item;
        page.addItem(&item);
        page.onItemClicked(item);
        QCOMPARE(receiver.otherIndexes, QList<uint>({ 0 }));
        QVERIFY(receiver.indexes.isEmpty());

        // Another receiver takes over; the first one hears nothing more.
        ClickReceiver second;
        page.setReceiver(&second);
        page.onItemClicked(item);
        QCOMPARE(receiver.otherIndexes.size(), 1);
        QCOMPARE(second.otherIndexes, QList<uint>({ 0 }));

        // A stranger is no item of the page.
        NyItemWidget stranger;
        page.onItemClicked(stranger);
        QCOMPARE(second.otherIndexes.size(), 1);
        page.clearItems();
    }

    void aReceiverWithoutTheSlotGetsNothingAndNoWarning()
    {
        QObject plain;
        NyItemList page(&plain, "1noSuchSlot(uint,NyItemWidget&)");
        NyItemWidget item;
        page.addItem(&item);
        page.onItemClicked(item);
        QVERIFY(!NyTest::connectWarningSeen());
        page.clearItems();
    }

    void clearingItemsDeletesOnlyOwnedItems()
    {
        NyListWidget host;
        NyItemList page(nullptr);
        QPointer<NyItemWidget> kept = new NyItemWidget;
        page.addItem(kept);
        host.setPage(&page);
        page.clearItems();
        QVERIFY(page.items.isEmpty());
        QVERIFY(kept);
        QCOMPARE(host.body->itemColumn->boxLayout()->count(), 1);
        host.clearList();
        delete kept;

        NyItemList owner(nullptr);
        owner.ownsItems = true;
        QPointer<NyItemWidget> owned = new NyItemWidget;
        owner.addItem(owned);
        host.setPage(&owner);
        owner.clearItems();
        QVERIFY(!owned);
        QVERIFY(owner.items.isEmpty());
        QCOMPARE(host.body->itemColumn->boxLayout()->count(), 0);
    }

    void aShownItemListDestroyedEmptiesItsHost()
    {
        NyListWidget host;
        auto* page = new NyItemList(nullptr);
        page->ownsItems = true;
        QPointer<NyItemWidget> item = new NyItemWidget;
        page->addItem(item);
        host.setPage(page);
        delete page;
        QVERIFY(!host.currentPage);
        QVERIFY(!item);
        QCOMPARE(host.body->itemColumn->boxLayout()->count(), 0);
        flushDeletes();
        QCOMPARE(column(host).size(), 1);
    }

    // A host makes the items its children while it shows them. Deleted with
    // them inside, it must not leave the page pointing at dead items: the
    // page's own items come back to it, the others are seen to be gone.
    void anItemListOutlivesTheHostThatShowedIt_data()
    {
        QTest::addColumn<bool>("owns");
        QTest::newRow("items of the page") << true;
        QTest::newRow("items of someone else") << false;
    }

    void anItemListOutlivesTheHostThatShowedIt()
    {
        QFETCH(bool, owns);
        NyItemList page(nullptr);
        page.ownsItems = owns;
        QPointer<NyItemWidget> first = new NyItemWidget;
        QPointer<NyItemWidget> second = new NyItemWidget;
        page.addItem(first);
        page.addItem(second);
        auto* host = new NyListWidget;
        host->setPage(&page);
        delete host;
        QCOMPARE(bool(first), owns);
        QCOMPARE(bool(second), owns);

        NyListWidget again;
        again.setPage(&page);
        QCOMPARE(again.body->itemColumn->boxLayout()->count(), owns ? 2 : 0);
        again.clearList();
        page.clearItems();
        QVERIFY(!first && !second);
    }

    // A host that dies while the page is still shown on it takes the items
    // with it: showing the page again, or the page's end, must not touch
    // them, nor free them a second time.
    void anItemListSurvivesAHostThatNeverTookItOff()
    {
        auto* page = new NyItemList(nullptr);
        page->ownsItems = true;
        QPointer<NyItemWidget> item = new NyItemWidget;
        page->addItem(item);
        auto* host = new BareHost;
        page->CreatePage(host, nullptr);
        QCOMPARE(item->parent(), host);
        delete host;
        QVERIFY(!item);

        NyListWidget again;
        again.setPage(page);
        QCOMPARE(again.body->itemColumn->boxLayout()->count(), 0);
        delete page;
        QVERIFY(!again.currentPage);
    }

    void aMenuTitleIsNotAPageTitle()
    {
        NyMenuList menu;
        menu.setTitle("Status");
        QCOMPARE(menu.menuTitle, QString("Status"));
        QVERIFY(menu.title.isEmpty());
    }
};

NY_TEST_MAIN(tst_NyPageBases)
#include "tst_NyPageBases.moc"
