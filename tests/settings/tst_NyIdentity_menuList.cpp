#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "settings/NyIdentity_menuList.h"
#include "settings/NyMaster_menuList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// Owns the pop-up as the rows and cards do.
class Listener : public QObject
{
    Q_OBJECT
public:
    int hidden = 0;

public Q_SLOTS:
    void onViewHidden(NyContextualView& view)
    {
        ++hidden;
        view.deleteLater();
    }
};

// One item of one of the two identity menus: how to make the menu, how to
// reach the item of the current showing and the command it announces.
struct MenuCase {
    std::function<NyMenuList*()> make;
    std::function<NyStandardItemWidget*(NyMenuList&)> item;
    const char* command;
    QString text;
    QString icon;
};

MenuCase menuCase(const QString& which)
{
    if (which == QLatin1String("add"))
        return { [] { return new NyIdentity_menuList; },
                 [](NyMenuList& menu) { return static_cast<NyIdentity_menuList&>(menu).addItem(); },
                 SIGNAL(addIdentity()), QStringLiteral("Add identity"), QStringLiteral("nyData/nyIcon/iconAdd.png") };
    if (which == QLatin1String("edit"))
        return { [] { return new NyMaster_menuList; },
                 [](NyMenuList& menu) { return static_cast<NyMaster_menuList&>(menu).editItem.data(); },
                 SIGNAL(modifyIdentity()), QStringLiteral("Edit identity"), QString() };
    return { [] { return new NyMaster_menuList; },
             [](NyMenuList& menu) { return static_cast<NyMaster_menuList&>(menu).deleteItem.data(); },
             SIGNAL(deleteIdentity()), QStringLiteral("Delete identity"), QStringLiteral("nyData/nyIcon/iconRemove.png") };
}

}

class tst_NyIdentity_menuList : public QObject
{
    Q_OBJECT

    Listener listener;
    QWidget anchor;

    QPointer<NyContextualView> open(NyMenuList& menu)
    {
        QPointer<NyContextualView> view = new NyContextualView(&listener);
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        anchor.resize(200, 40);
        anchor.show();
    }

    void cleanup() { NyTest::flushDeletes(); }

    void items_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("Add identity") << "add";
        QTest::newRow("Edit identity") << "edit";
        QTest::newRow("Delete identity") << "delete";
    }

    // The item shows its text and icon; choosing it hides the pop-up first
    // and announces the command after, once.
    void items()
    {
        QFETCH(QString, which);
        const MenuCase c = menuCase(which);
        QStringList heard;
        std::unique_ptr<NyMenuList> menu(c.make());
        QVERIFY(menu->menuTitle.isEmpty());
        connect(menu.get(), &NyMenuList::closeMenu, this, [&] { heard << QStringLiteral("close"); });
        // The command signals differ per menu: a spy hears them, and the
        // close is checked to come first.
        QSignalSpy command(menu.get(), c.command);
        int commandsAtClose = -1;
        connect(menu.get(), &NyMenuList::closeMenu, this, [&] { commandsAtClose = int(command.count()); });

        QPointer<NyContextualView> view = open(*menu);
        NyStandardItemWidget* item = c.item(*menu);
        QVERIFY(item);
        QCOMPARE(item->text->getText(), c.text);
        QCOMPARE(item->picture ? item->picture->path : QString(), c.icon);
        QVERIFY(item->isVisibleTo(view));

        Q_EMIT item->itemClicked(*item);
        QCOMPARE(heard, QStringList{ QStringLiteral("close") });
        QCOMPARE(command.count(), 1);
        QCOMPARE(commandsAtClose, 0);
        QVERIFY(!view || !view->isVisible());
        QVERIFY(!menu->shown);
        QCOMPARE(c.item(*menu), nullptr);
    }

    // Every showing builds new items; an item kept from an earlier showing
    // triggers nothing, even before it is released.
    void itemsOfAnEarlierShowingTriggerNothing_data() { items_data(); }

    void itemsOfAnEarlierShowingTriggerNothing()
    {
        QFETCH(QString, which);
        const MenuCase c = menuCase(which);
        std::unique_ptr<NyMenuList> menu(c.make());
        QSignalSpy closing(menu.get(), &NyMenuList::closeMenu);
        QSignalSpy command(menu.get(), c.command);

        QPointer<NyContextualView> first = open(*menu);
        QPointer<NyStandardItemWidget> old = c.item(*menu);
        QVERIFY(old);
        first->hideView();
        QVERIFY(!menu->shown);
        QVERIFY(old);
        Q_EMIT old->itemClicked(*old);
        QCOMPARE(closing.count(), 0);
        QCOMPARE(command.count(), 0);

        QPointer<NyContextualView> second = open(*menu);
        NyStandardItemWidget* fresh = c.item(*menu);
        QVERIFY(fresh && fresh != old.data());
        NyTest::flushDeletes();
        QVERIFY(!old);
        Q_EMIT fresh->itemClicked(*fresh);
        QCOMPARE(closing.count(), 1);
        QCOMPARE(command.count(), 1);
    }

    // A menu destroyed while shown tears its showing down first.
    void aShownMenuCanGo()
    {
        auto* menu = new NyMaster_menuList;
        menu->setTitle(QStringLiteral("Zed"));
        QPointer<NyContextualView> view = open(*menu);
        QPointer<NyStandardItemWidget> item = menu->editItem.data();
        delete menu;
        NyTest::flushDeletes();
        QVERIFY(!item);
        if (view)
            view->hideView();
    }
};

NY_TEST_MAIN(tst_NyIdentity_menuList)
#include "tst_NyIdentity_menuList.moc"
