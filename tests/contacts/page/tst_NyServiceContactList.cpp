#include "NyContactPageSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyContact_menuList.h"
#include "contacts/page/NyConnectWidget.h"
#include "contacts/page/NyServiceContactList.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyQuickViewController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace NyContactListTest;
using namespace NyContactPageTest;

namespace {

// A member of a room joined through the account.
NyContactUser* roomMember(NyServiceInterpreter* account, const QString& nick, Status status)
{
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    member->setLogin(QStringLiteral("room@conference.localhost/") + nick);
    member->setNick(nick);
    member->setStatus(status);
    return member;
}

// The account list shown in a section of a window, as the contacts page
// shows it.
struct Page {
    NyMasterUser identity{ nullptr };
    DrivenAccount account{ &identity, QStringLiteral("me@localhost") };
    NySettableColumnWidget window;
    NyExpandWidget* host;
    std::unique_ptr<NyServiceContactList> list;

    explicit Page(bool withAccount = true, serviceStatus start = SERVICE_CONNECTED)
    {
        account.setStatus(start);
        host = new NyExpandWidget(QStringLiteral("title"), QString());
        window.addWidget(host);
        window.resize(320, 600);
        window.show();
        list = std::make_unique<NyServiceContactList>(withAccount ? &account : nullptr);
    }
    ~Page()
    {
        host->clear();
        list.reset();
        NyTest::flushDeletes();
    }
    void show()
    {
        host->setPage(*list);
        // What the host's layout takes shows at the next turn of the loop.
        QCoreApplication::processEvents();
    }

    // The list a contact shows in, by its name on the page; empty when none.
    QString placeOf(const NyContactUser* contact) const
    {
        const QPair<QString, NyContactView_widget*> views[] = {
            { QStringLiteral("online"), list->getOnlineView() },
            { QStringLiteral("Offline"), list->getOfflineView() },
            { QStringLiteral("Chat users"), list->getChatUsersView() },
            { QStringLiteral("Not in list"), list->getNotInListView() },
        };
        QStringList found;
        for (const auto& view : views)
            if (view.second->model.findItem(contact) || view.second->model.isQueued(contact))
                found.append(view.first);
        return found.join(QLatin1Char('+'));
    }
    // The sections shown, in page order.
    QStringList shownSections() const
    {
        QStringList names;
        for (NyExpandWidget* section : { list->getChatsSection(), list->getChatUsersSection(),
                                         list->getOfflineSection(), list->getNotInListSection() })
            if (section->isVisible())
                names.append(section->headerItem->title->getText());
        return names;
    }
    bool drain() const
    {
        return QTest::qWaitFor([this] {
            for (NyContactView_widget* view : { list->getOnlineView(), list->getOfflineView(),
                                                list->getChatUsersView(), list->getNotInListView() })
                if (view->model.waitingCount() != 0)
                    return false;
            return true;
        }, 5000);
    }
};

NyContactUser* contactOf(NyServiceInterpreter* account, const QString& nick, bool inList, Status status, int type)
{
    if (type == CONTACT_CHAT) {
        NyContactUser* member = roomMember(account, nick, status);
        member->setInList(inList);
        return member;
    }
    NyContactUser* contact = listedContact(account, nick, status);
    contact->setInList(inList);
    return contact;
}

}

class tst_NyServiceContactList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<bool>("inList");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("place");
        QTest::newRow("online contact") << true << int(Online) << 0 << "online";
        QTest::newRow("busy contact") << true << int(Busy) << 0 << "online";
        QTest::newRow("offline contact") << true << int(Offline) << 0 << "Offline";
        QTest::newRow("offline room member") << true << int(Offline) << 1 << "Offline";
        QTest::newRow("room member") << true << int(Away) << 1 << "Chat users";
        QTest::newRow("off the list, online") << false << int(Online) << 0 << "Not in list";
        QTest::newRow("off the list, offline") << false << int(Offline) << 0 << "Not in list";
        QTest::newRow("off the list, room member") << false << int(Idle) << 1 << "Not in list";
    }

    // Each contact goes to exactly one list, whether it was there before
    // the page was built or came while it is shown; its section shows.
    void placement()
    {
        QFETCH(bool, inList);
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(QString, place);
        for (const bool before : { true, false }) {
            Page page;
            NyContactUser* contact = nullptr;
            if (before)
                contact = contactOf(&page.account, QStringLiteral("Bob"), inList, Status(status), type);
            page.show();
            if (!before)
                contact = contactOf(&page.account, QStringLiteral("Bob"), inList, Status(status), type);
            QVERIFY(page.drain());
            QCOMPARE(page.placeOf(contact), place);
            QCOMPARE(page.shownSections(), place == QStringLiteral("online") ? QStringList() : QStringList { place });
            delete contact;
        }
    }

    // Another account's contacts stay off an account's page; the
    // all-accounts page takes every account's, whatever their identity.
    void accountsOfThePage()
    {
        Page page;
        NyMasterUser otherIdentity{ nullptr };
        DrivenAccount other{ &otherIdentity, QStringLiteral("other@localhost") };
        other.setStatus(SERVICE_CONNECTED);
        NyContactUser* mine = listedContact(&page.account, QStringLiteral("Ann"), Online);
        NyContactUser* theirs = listedContact(&other, QStringLiteral("Bea"), Online);
        page.show();
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(mine), QStringLiteral("online"));
        QCOMPARE(page.placeOf(theirs), QString());
        QVERIFY(!page.list->getConnectingItem());

        Page all(false);
        all.show();
        QVERIFY(all.drain());
        QCOMPARE(all.placeOf(mine), QStringLiteral("online"));
        QCOMPARE(all.placeOf(theirs), QStringLiteral("online"));
        QVERIFY(!all.list->getStrip());
        QVERIFY(!all.list->getEntry());
        NyContactUser* late = listedContact(&other, QStringLiteral("Cid"), Away);
        QVERIFY(all.drain());
        QCOMPARE(all.placeOf(late), QStringLiteral("online"));
        QCOMPARE(page.placeOf(late), QString());
    }

    // Top to bottom: entry (hidden), strip, online list, "Chats",
    // "Chat users", "Offline", "Not in list", every section collapsed and hidden.
    void build()
    {
        Page page(true, SERVICE_DISCONNECTED);
        page.show();
        NySettableColumnWidget* content = page.host->content;
        QVector<QWidget*> order;
        for (int i = 0; i < content->boxLayout()->count(); ++i)
            order.append(content->boxLayout()->itemAt(i)->widget());
        const QVector<QWidget*> expected { page.list->getEntry(), page.list->getStrip(), page.list->getOnlineView(),
                                           page.list->getChatsSection(), page.list->getChatUsersSection(),
                                           page.list->getOfflineSection(), page.list->getNotInListSection() };
        QCOMPARE(order, expected);
        QVERIFY(!page.list->getEntry()->isVisible());
        QVERIFY(page.list->getStrip()->isVisible());
        QVERIFY(page.list->getOnlineView()->isVisible());
        for (NyExpandWidget* section : { page.list->getChatsSection(), page.list->getChatUsersSection(),
                                         page.list->getOfflineSection(), page.list->getNotInListSection() }) {
            QVERIFY(section->isCollapsed());
            QVERIFY(!section->isVisible());
            QVERIFY(!section->headerItem->moreEnabled);
        }
        QCOMPARE(page.list->getOnlineView()->model.dynamicInterface.data(),
                 NyQuickViewController::instance()->getDynamicInterface());

        Page all(false);
        all.show();
        QCOMPARE(all.host->content->boxLayout()->itemAt(0)->widget(), all.list->getConnectingItem());
        QVERIFY(!all.list->getConnectingItem()->isVisible());
        QCOMPARE(all.list->getConnectingItem()->text->getText(), QStringLiteral("Connecting..."));
    }

    // Sections wait for the account to connect; connecting refills every
    // list quietly; other states hide the lists and keep their rows; a
    // section hides when its last row goes, connected or not.
    void sectionsFollowTheAccount()
    {
        Page page(true, SERVICE_CONNECTING);
        NyContactUser* gone = listedContact(&page.account, QStringLiteral("Gone"), Offline);
        page.show();
        NyContactUser* away = listedContact(&page.account, QStringLiteral("Stranger"), Online);
        away->setInList(false);
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(gone), QStringLiteral("Offline"));
        QCOMPARE(page.placeOf(away), QStringLiteral("Not in list"));
        QVERIFY(page.shownSections().isEmpty());
        QVERIFY(page.list->getOnlineView()->isVisible());

        page.account.setStatus(SERVICE_CONNECTED);
        QCOMPARE(page.shownSections(), (QStringList { "Offline", "Not in list" }));
        QVERIFY(page.drain());
        QVERIFY(!page.list->getOfflineView()->model.findItem(gone)->isFlashing());

        delete gone;
        QCOMPARE(page.shownSections(), QStringList { "Not in list" });

        page.account.setStatus(SERVICE_DISCONNECTING);
        QVERIFY(page.shownSections().isEmpty());
        QVERIFY(!page.list->getOnlineView()->isVisible());
        QCOMPARE(page.list->getNotInListView()->model.count(), 1);
        delete away;
        QCOMPARE(page.list->getNotInListView()->model.count(), 0);
        page.account.setStatus(SERVICE_CONNECTED);
        QVERIFY(page.shownSections().isEmpty());
        QVERIFY(page.list->getOnlineView()->isVisible());
    }

    // Contacts that came while their account was still connecting are
    // placed with their sections hidden; the account reaching the connected
    // state shows every section that holds rows, on the page of every
    // account as on the account's own.
    void connectedShowsTheFilledSections_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::newRow("one account") << true;
        QTest::newRow("all accounts") << false;
    }

    void connectedShowsTheFilledSections()
    {
        QFETCH(bool, withAccount);
        Page page(withAccount, SERVICE_CONNECTING);
        page.show();
        NyContactUser* old = listedContact(&page.account, QStringLiteral("Old"), Offline);
        NyContactUser* stranger = contactOf(&page.account, QStringLiteral("Stranger"), false, Online, CONTACT_ACCOUNT);
        NyContactUser* guest = roomMember(&page.account, QStringLiteral("Guest"), Away);
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(old), QStringLiteral("Offline"));
        QVERIFY(page.shownSections().isEmpty());

        page.account.setStatus(SERVICE_CONNECTED);
        QCOMPARE(page.shownSections(), (QStringList { "Chat users", "Offline", "Not in list" }));
        QVERIFY(page.drain());
        QCOMPARE(page.list->getOfflineView()->model.count(), 1);
        delete guest;
        delete stranger;
        QCOMPARE(page.shownSections(), QStringList { "Offline" });
        delete old;
        QVERIFY(page.shownSections().isEmpty());
    }

    // A roster comes in as an account reports it, each contact listed
    // before the account sets its nick, and nicks change later: every list
    // keeps its rows in the registry's order, by status, then by nick
    // whatever its case.
    void rowsFollowTheNicks_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::newRow("one account") << true;
        QTest::newRow("all accounts") << false;
    }

    void rowsFollowTheNicks()
    {
        QFETCH(bool, withAccount);
        Page page(withAccount);
        page.show();
        const auto login = [](int i) { return QStringLiteral("c%1@localhost").arg(i); };
        const auto nickOf = [](int i, int round) {
            static const char* const parts[] = { "anna", "Bob", "carla", "Dev", "emil", "Fay", "gus", "Hana", "ivo" };
            return QString::fromLatin1(parts[(i * 7 + round * 5) % 9]) + QString::number((i * 37 + round) % 101)
                   + QLatin1Char('-') + QString::number(i);
        };
        const int count = 300;
        // Every seventh contact online, the others offline.
        for (int i = 0; i < count; ++i)
            page.account.OnContactAdd(CONTACT_ACCOUNT, login(i), nickOf(i, 0), i % 7 == 0 ? Online : Offline,
                                      QString(), QString(), false);
        QVERIFY(page.drain());
        // Some nicks change while every row is shown, a few while rows still wait.
        for (int i = 0; i < count; i += 11)
            page.account.OnContactAdd(CONTACT_ACCOUNT, login(i), nickOf(i, 1), i % 7 == 0 ? Online : Offline,
                                      QString(), QString(), false);
        for (int i = count; i < count + 40; ++i)
            page.account.OnContactAdd(CONTACT_ACCOUNT, login(i), nickOf(i, 0), Offline, QString(), QString(), false);
        for (int i = count; i < count + 40; i += 3)
            page.account.OnContactAdd(CONTACT_ACCOUNT, login(i), nickOf(i, 2), Offline, QString(), QString(), false);
        QVERIFY(page.drain());

        const auto inOrder = [](const NyContactModel& model) {
            const QVector<NyContactItem*>& rows = model.contactItems();
            for (int i = 1; i < rows.size(); ++i)
                if (NyContactController::comesBefore(rows.at(i)->getContact(), rows.at(i - 1)->getContact()))
                    return false;
            return true;
        };
        NyContactModel& online = page.list->getOnlineView()->model;
        NyContactModel& offline = page.list->getOfflineView()->model;
        QCOMPARE(online.count() + offline.count(), count + 40);
        // Rows whose nicks changed are in order again at the next turn.
        QTRY_VERIFY2(inOrder(online), qPrintable(rowNicks(online).join(QLatin1Char(','))));
        QTRY_VERIFY2(inOrder(offline), qPrintable(rowNicks(offline).join(QLatin1Char(','))));
        // The rows are those of the registry, in its order of statuses and nicks.
        QStringList expected;
        for (NyContactUser* contact : NyContactController::instance()->contactsOfService(&page.account))
            if (contact->getStatus() == Offline)
                expected.append(contact->getNick());
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            const QString x = a.toLower(), y = b.toLower();
            return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend(),
                                                [](QChar p, QChar q) { return p.unicode() < q.unicode(); });
        });
        QCOMPARE(rowNicks(offline), expected);
    }

    // Connecting refills the lists without taking them down: the rows of a
    // roster that came in while the account connected stay the same rows,
    // quiet, and nothing is emptied.
    void connectingKeepsTheRows()
    {
        Page page(true, SERVICE_CONNECTING);
        NyContactUser* ann = listedContact(&page.account, QStringLiteral("Ann"), Online);
        NyContactUser* bob = listedContact(&page.account, QStringLiteral("Bob"), Offline);
        page.show();
        QVERIFY(page.drain());
        QPointer<NyContactItem> annRow = page.list->getOnlineView()->model.findItem(ann);
        QPointer<NyContactItem> bobRow = page.list->getOfflineView()->model.findItem(bob);
        QVERIFY(annRow && bobRow);
        ann->setStatusString(QStringLiteral("here"));
        QVERIFY(annRow->isFlashing());
        QSignalSpy removed(&page.list->getOnlineView()->model, &QAbstractItemModel::rowsRemoved);

        page.account.setStatus(SERVICE_CONNECTED);
        QVERIFY(page.drain());
        NyTest::flushDeletes();
        QCOMPARE(page.list->getOnlineView()->model.findItem(ann), annRow.data());
        QCOMPARE(page.list->getOfflineView()->model.findItem(bob), bobRow.data());
        QVERIFY(!annRow->isFlashing());
        QCOMPARE(removed.count(), 0);
        QCOMPARE(page.shownSections(), QStringList { "Offline" });
    }

    // A change of status or of the list flag moves the row, which flashes;
    // the fill and a new registration do not.
    void changesMoveAndFlash()
    {
        Page page;
        NyContactUser* bob = listedContact(&page.account, QStringLiteral("Bob"), Online);
        page.show();
        auto* fresh = new NyContactUser(&page.account, CONTACT_ACCOUNT);
        QVERIFY(page.drain());
        QVERIFY(!page.list->getOnlineView()->model.findItem(bob)->isFlashing());
        QVERIFY(!page.list->getOfflineView()->model.findItem(fresh)->isFlashing());
        delete fresh;
        bob->setStatus(Offline);
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(bob), QStringLiteral("Offline"));
        QVERIFY(page.list->getOfflineView()->model.findItem(bob)->isFlashing());
        QCOMPARE(page.shownSections(), QStringList { "Offline" });
        bob->setInList(false);
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(bob), QStringLiteral("Not in list"));
        QCOMPARE(page.shownSections(), QStringList { "Not in list" });
        bob->setInList(true);
        bob->setStatus(Away);
        QVERIFY(page.drain());
        QCOMPARE(page.placeOf(bob), QStringLiteral("online"));
        QVERIFY(page.shownSections().isEmpty());
    }

    // A section keeps showing while its rows still wait in the list's
    // queue, even when the one row shown so far goes.
    void sectionStaysWhileRowsWait()
    {
        Page page;
        page.show();
        QVector<NyContactUser*> crowd;
        for (int i = 0; i < 60; ++i)
            crowd.append(listedContact(&page.account, QStringLiteral("P%1").arg(i), Offline));
        QVERIFY(page.list->getOfflineView()->model.waitingCount() > 0);
        delete crowd.takeFirst();
        QCOMPARE(page.shownSections(), QStringList { "Offline" });
        QVERIFY(page.drain());
        QCOMPARE(page.list->getOfflineView()->model.count(), 59);
        qDeleteAll(crowd);
        QVERIFY(page.shownSections().isEmpty());
    }

    // Saved rooms: listed at build with "Chats" hidden while disconnected;
    // shown when the account connects; they leave with their
    // unregistration and "Chats" hides with the last one. Rooms stay in
    // name order whatever their case.
    void rooms()
    {
        Page page(true, SERVICE_DISCONNECTED);
        page.account.addChat(QStringLiteral("zeta@conference.localhost"), true);
        page.account.addChat(QStringLiteral("Alpha@conference.localhost"), true);
        page.show();
        auto names = [&page] {
            QStringList shown;
            for (NyChatList_widget* item : page.list->getChatItems())
                shown.append(item->getRoom()->getName());
            return shown;
        };
        QCOMPARE(names(), (QStringList { "Alpha@conference.localhost", "zeta@conference.localhost" }));
        QVERIFY(!page.list->getChatsSection()->isVisible());

        page.account.setStatus(SERVICE_CONNECTED);
        page.account.registerChats();
        QVERIFY(page.list->getChatsSection()->isVisible());
        QCOMPARE(page.list->getChatItems().size(), 2);
        page.account.addChat(QStringLiteral("middle@conference.localhost"), true);
        QCOMPARE(names(), (QStringList { "Alpha@conference.localhost", "middle@conference.localhost",
                                         "zeta@conference.localhost" }));
        // In the section in the same order.
        QCOMPARE(page.list->getChatsSection()->content->boxLayout()->itemAt(1)->widget(),
                 page.list->getChatItems().at(1));

        page.account.unregisterChats();
        QVERIFY(page.list->getChatItems().isEmpty());
        QVERIFY(!page.list->getChatsSection()->isVisible());
    }

    // The section's menu: "Add contact" shows the entry; two addresses
    // make two requests and the entry hides after the first; an entry
    // without a server part keeps the entry shown; "Cancel" hides it.
    // "Disconnect service" clears the enabled flag before disconnecting.
    void entryAndMenu()
    {
        Page page;
        page.show();
        NyContact_menuList menu;
        QObject::connect(&menu, &NyContact_menuList::addContact, page.list.get(), &NyServiceContactList::onAddClicked);
        QObject::connect(&menu, &NyContact_menuList::disconnectService, page.list.get(),
                         &NyServiceContactList::onDisconnect);
        NySettableColumnWidget menuHost;
        QVector<QWidget*> items;
        QObject::connect(&menu, &NyPageList::addWidget, &menuHost,
                         [&items](QWidget& widget, int, Qt::Alignment) { items.append(&widget); });
        menu.CreatePage(&menuHost, nullptr);
        QCOMPARE(items.size(), 3);
        QCOMPARE(menu.getAddItem()->text->getText(), QStringLiteral("Add contact"));
        QCOMPARE(menu.getDisconnectItem()->text->getText(), QStringLiteral("Disconnect service"));
        QCOMPARE(items.at(1), static_cast<QWidget*>(menu.getSeparator()));
        QSignalSpy closed(&menu, &NyMenuList::closeMenu);

        NyRegisterUserWidget* entry = page.list->getEntry();
        QTest::mouseClick(menu.getAddItem(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(entry->isVisible());
        QVERIFY(entry->isAddressChecked());
        // Whether the entry still shows once the page had each login.
        QVector<bool> shownAfter;
        QObject::connect(entry, &NyRegisterUserWidget::userRegister, entry,
                         [&](const QString&) { shownAfter.append(entry->isVisible()); });
        entry->getTextBox()->setPlainText(QStringLiteral("Ann@localhost bea@localhost"));
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        QCOMPARE(page.account.calls, (QStringList { "add ann@localhost", "add bea@localhost" }));
        QCOMPARE(shownAfter, (QVector<bool> { false, false }));

        page.list->onAddClicked();
        entry->getTextBox()->setPlainText(QStringLiteral("cid@localhost dora"));
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        QCOMPARE(page.account.calls.last(), QStringLiteral("add cid@localhost"));
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->getTextBox()->toPlainText(), QStringLiteral("dora"));
        QTest::mouseClick(entry->getCancelButton(), Qt::LeftButton);
        QVERIFY(!entry->isVisible());

        page.account.setEnabled(true);
        page.account.calls.clear();
        QTest::mouseClick(menu.getDisconnectItem(), Qt::LeftButton);
        QCOMPARE(closed.count(), 2);
        QCOMPARE(page.account.calls, QStringList { "disconnect enabled=0" });
        QVERIFY(!page.account.isEnabled());
        menu.DeletePage(nullptr);

        // On the all-accounts page it does nothing.
        Page all(false);
        all.show();
        page.account.setEnabled(true);
        all.list->onDisconnect();
        QVERIFY(page.account.isEnabled());
    }

    // The all-accounts page's "Connecting..." line follows the identity of
    // the account whose state changed last.
    void connectingLine()
    {
        Page all(false);
        NyMasterUser otherIdentity{ nullptr };
        DrivenAccount other{ &otherIdentity, QStringLiteral("other@localhost") };
        all.account.setStatus(SERVICE_DISCONNECTED);
        all.show();
        NyAnimationItem* line = all.list->getConnectingItem();
        QVERIFY(!line->isVisible());
        all.account.setStatus(SERVICE_CONNECTING);
        QVERIFY(line->isVisible());
        other.setStatus(SERVICE_CONNECTED);
        QVERIFY(!line->isVisible());
        all.account.setStatus(SERVICE_CONNECTED);
        QVERIFY(!line->isVisible());
        other.setStatus(SERVICE_CONNECTING);
        QVERIFY(line->isVisible());
        // The contacts page names its own identity when it builds the list.
        all.list->showConnecting(&all.identity);
        QVERIFY(!line->isVisible());
    }

    // The line carries the strip's "Cancel": every account of the line's
    // identity that is connecting stops and stays off at the next log-in;
    // a connected account of it and another identity's are left alone.
    void connectingLineCancels()
    {
        Page all(false, SERVICE_DISCONNECTED);
        DrivenAccount connected{ &all.identity, QStringLiteral("up@localhost") };
        DrivenAccount second{ &all.identity, QStringLiteral("second@localhost") };
        NyMasterUser otherIdentity{ nullptr };
        DrivenAccount other{ &otherIdentity, QStringLiteral("other@localhost") };
        connected.setStatus(SERVICE_CONNECTED);
        other.setStatus(SERVICE_CONNECTING);
        all.show();
        for (DrivenAccount* account : { &all.account, &connected, &second, &other })
            account->setEnabled(true);
        second.setStatus(SERVICE_CONNECTING);
        all.account.setStatus(SERVICE_CONNECTING);
        NyAnimationItem* line = all.list->getConnectingItem();
        NyButtonWidget* cancel = all.list->getCancelButton();
        QVERIFY(line->isVisible());
        QVERIFY(cancel && cancel->isVisible());
        QCOMPARE(cancel->textWidget->getText(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        for (DrivenAccount* account : { &all.account, &second }) {
            QCOMPARE(account->calls, QStringList { QStringLiteral("disconnect enabled=1") });
            QVERIFY(!account->isEnabled());
            QCOMPARE(account->getStatus(), SERVICE_DISCONNECTING);
        }
        QVERIFY(!line->isVisible());
        for (DrivenAccount* account : { &connected, &other }) {
            QVERIFY(account->calls.isEmpty());
            QVERIFY(account->isEnabled());
        }
        QCOMPARE(other.getStatus(), SERVICE_CONNECTING);
    }

    // Taken down, the page lets go of everything and follows nothing.
    void takenDown()
    {
        Page page;
        NyContactUser* bob = listedContact(&page.account, QStringLiteral("Bob"), Online);
        page.account.addChat(QStringLiteral("room@conference.localhost"), true);
        page.show();
        QVERIFY(page.drain());
        QPointer<NyContactView_widget> view = page.list->getOnlineView();
        QPointer<NyConnectWidget> strip = page.list->getStrip();
        page.host->clear();
        QVERIFY(!page.list->shown);
        QVERIFY(!page.list->getOnlineView());
        QVERIFY(page.list->getChatItems().isEmpty());
        NyTest::flushDeletes();
        QVERIFY(!view);
        QVERIFY(!strip);
        bob->setStatus(Away);
        page.account.setStatus(SERVICE_DISCONNECTED);
        listedContact(&page.account, QStringLiteral("Late"), Online);
        // Shown again, it is built anew from the registry.
        page.show();
        QVERIFY(page.drain());
        QCOMPARE(page.list->getOnlineView()->model.count(), 2);
    }

    // A smaller row size reaches every row of the shown lists.
    void refreshViews()
    {
        Page page;
        page.identity.contactDetail = 1;
        listedContact(&page.account, QStringLiteral("Bob"), Online);
        listedContact(&page.account, QStringLiteral("Old"), Offline);
        page.show();
        QVERIFY(page.drain());
        NyContactItem* online = page.list->getOnlineView()->model.contactItems().first();
        QCOMPARE(online->heightForWidth(300), 36);
        page.identity.contactDetail = 0;
        page.identity.setPhotoSize(16, 16);
        page.list->refreshViews();
        for (NyContactView_widget* view : { page.list->getOnlineView(), page.list->getOfflineView() })
            for (NyContactItem* row : view->model.contactItems())
                QCOMPARE(row->height(), 20);
        page.host->clear();
        // Not shown: nothing to refresh.
        page.list->refreshViews();
    }
};

NY_TEST_MAIN(tst_NyServiceContactList)
#include "tst_NyServiceContactList.moc"
