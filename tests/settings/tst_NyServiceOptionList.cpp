/*
 * Tests the service option menu for both the MSN and the Orvane account kinds. A menu builds its
 * edit item, delete item and separator only once a host shows it. A click on an item emits
 * closeMenu before modifyService or deleteService. The menu drops its items when another page
 * replaces it and builds new ones when it is shown again.
 */
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "settings/NyMsnOptionList.h"
#include "settings/OrvaneOptionList.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_NyServiceOptionList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }
    // Runs after every test function so that objects left over by one test are handled by
    // NyTest::flushDeletes before the next test starts.
    void cleanup() { NyTest::flushDeletes(); }
    void itemsCloseTheMenuBeforeActing_data();
    void itemsCloseTheMenuBeforeActing();
    void eachShowingBuildsFreshItems();
};

// Four rows cover each menu kind with each of its two items.
void tst_NyServiceOptionList::itemsCloseTheMenuBeforeActing_data()
{
    QTest::addColumn<bool>("msn");
    QTest::addColumn<bool>("edit");
    QTest::newRow("xmpp edit") << false << true;
    QTest::newRow("xmpp delete") << false << false;
    QTest::newRow("msn edit") << true << true;
    QTest::newRow("msn delete") << true << false;
}

void tst_NyServiceOptionList::itemsCloseTheMenuBeforeActing()
{
    QFETCH(bool, msn);
    QFETCH(bool, edit);
    NyTestAccount account;
    // Held through the base type so both subclasses go through the same steps. The host is
    // declared after it, so the host is destroyed first while the menu still exists.
    std::unique_ptr<NyServiceOptionList> menu;
    if (msn)
        menu = std::make_unique<NyMsnOptionList>(&account);
    else
        menu = std::make_unique<OrvaneOptionList>(&account);
    NyListWidget host;
    // The items exist only from this point on; eachShowingBuildsFreshItems shows that they are
    // null before the first showing.
    host.setPage(menu.get());
    QVERIFY(menu->editItem && menu->deleteItem && menu->separator);
    QCOMPARE(menu->editItem->text->getText(), QStringLiteral("Edit service"));
    QCOMPARE(menu->deleteItem->text->getText(), QStringLiteral("Delete service"));

    QStringList order;
    // Each lambda appends a name, so the list records the order in which the three signals were
    // emitted.
    connect(menu.get(), &NyMenuList::closeMenu, this, [&] { order << QStringLiteral("close"); });
    connect(menu.get(), &NyServiceOptionList::modifyService, this, [&] { order << QStringLiteral("modify"); });
    connect(menu.get(), &NyServiceOptionList::deleteService, this, [&] { order << QStringLiteral("delete"); });
    // Each row picks one item, for example "msn delete" presses deleteItem.
    NyStandardItemWidget* item = edit ? menu->editItem.data() : menu->deleteItem.data();
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // For an edit row the expected list is {"close", "modify"}; for a delete row it is {"close",
    // "delete"}.
    QCOMPARE(order, QStringList({ QStringLiteral("close"), edit ? QStringLiteral("modify") : QStringLiteral("delete") }));
}

void tst_NyServiceOptionList::eachShowingBuildsFreshItems()
{
    NyTestAccount account;
    OrvaneOptionList menu(&account);
    QVERIFY(!menu.editItem);
    {
        NyListWidget host;
        NyPageList other;
        host.setPage(&menu);
        // Replacing the page clears editItem.
        host.setPage(&other);
        QVERIFY(!menu.editItem);
        host.setPage(&menu);
        // Showing the menu again gives it a new edit item, and a click on that new item still
        // emits modifyService exactly once.
        QVERIFY(menu.editItem);
        QSignalSpy modify(&menu, &NyServiceOptionList::modifyService);
        QTest::mouseClick(menu.editItem.data(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(modify.count(), 1);
    }
    NyTest::flushDeletes();
}

NY_TEST_MAIN(tst_NyServiceOptionList)
#include "tst_NyServiceOptionList.moc"
