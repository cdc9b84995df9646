#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationItemWidget.h"
#include "conversations/actions/NyConversationUserList.h"
#include "conversations/menus/NyConv_menuList.h"
#include "conversations/page/NyConversationWidget.h"
#include "app/NyClientController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// An account that notes the conversations it is asked to close.
class ClosingAccount : public NyTestAccount
{
public:
    using NyTestAccount::NyTestAccount;
    void CloseConversation(QString login) override
    {
        closed.append(login);
        NyTestAccount::CloseConversation(login);
    }
    QStringList closed;
};

}

// The Actions page: one entry and one page per conversation, newest on
// top; which entry is selected as conversations come and go.
class tst_NyConversationUserList : public QObject
{
    Q_OBJECT

    NyGlobalUser* profile = nullptr;
    std::unique_ptr<ClosingAccount> account;
    std::unique_ptr<ClosingAccount> other;
    std::unique_ptr<NyConversationView> window;

    static NyConversationController* controller() { return NyConversationController::instance(); }
    NyConversationUserList* actions() const { return window->getUserList(); }
    NyItemWidget* module(int index) const { return actions()->getAppItems().value(index); }
    NyConversation* open(const QString& name, NyServiceInterpreter* on = nullptr)
    {
        return controller()->OpenConversation(on ? on : account.get(), name);
    }
    // The entries of the conversations section, top to bottom.
    QVector<NyConversation*> shownOrder() const
    {
        QVector<NyConversation*> order;
        NySettableColumnWidget* content = actions()->getConversations()->content;
        for (int i = 0; i < content->boxLayout()->count(); ++i)
            if (QLayoutItem* item = content->boxLayout()->itemAt(i))
                if (auto* entry = qobject_cast<NyConversationItemWidget*>(item->widget()))
                    order.append(entry->getConversation());
        return order;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        controller()->create();
        NyClientController::instance()->create();
        profile = NyClientController::instance()->addGlobalUser();
        NyClientController::instance()->setGlobalUser(profile);
        account = std::make_unique<ClosingAccount>(profile->mainMasterUser);
        other = std::make_unique<ClosingAccount>(profile->mainMasterUser);
    }

    void init()
    {
        profile->pendingConversation.clear();
        window = std::make_unique<NyConversationView>();
        controller()->setConversationWindow(window.get());
        actions()->selectApp(0);
        account->closed.clear();
    }

    void cleanup()
    {
        controller()->closeAllConversations();
        controller()->setConversationWindow(nullptr);
        window.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        account.reset();
        other.reset();
        NyClientController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
    }

    // The page's sections and their titles; "Web" shown first.
    void builtPage()
    {
        QCOMPARE(actions()->title, QStringLiteral("Actions"));
        QCOMPARE(actions()->getModules()->headerItem->title->getText(), QStringLiteral("Modules"));
        QCOMPARE(actions()->getConversations()->headerItem->title->getText(), QStringLiteral("Conversations"));
        QCOMPARE(actions()->getChats()->headerItem->title->getText(), QStringLiteral("Chats"));
        QCOMPARE(actions()->getConversations()->headerItem->morePage, static_cast<NyPageList*>(actions()->getConvMenu()));
        QCOMPARE(actions()->getAppItems().size(), 3);
        QCOMPARE(actions()->getCurrentItem(), module(0));
        QCOMPARE(window->shownWidget(), profile->webPage);
        // No fourth module: nothing changes.
        actions()->selectApp(3);
        actions()->selectApp(-1);
        QCOMPARE(actions()->getCurrentItem(), module(0));
    }

    // Names that differ in case on one account are one conversation with
    // one entry and one page; the same name on two accounts is two. A page
    // and its message view are made when the conversation is first shown:
    // one that came in and waits costs its entry only.
    void oneEntryPerConversation()
    {
        NyConversation* bob = open(QStringLiteral("Bob@x"));
        QCOMPARE(open(QStringLiteral("bob@x")), bob);
        QCOMPARE(controller()->getConversations().size(), 1);
        QCOMPARE(actions()->getConversationItems().size(), 1);
        NyConversationItemWidget* entry = actions()->itemOf(bob);
        QVERIFY(!actions()->pageOf(entry));
        QVERIFY(!bob->hasPage());
        QVERIFY(!bob->isSeen());
        // The controller's signal announces it once more: nothing new.
        Q_EMIT controller()->conversationAdded(*bob);
        QCOMPARE(actions()->getConversationItems().size(), 1);

        NyConversation* otherBob = open(QStringLiteral("bob@x"), other.get());
        QVERIFY(otherBob != bob);
        QCOMPARE(actions()->getConversationItems().size(), 2);
        QCOMPARE(shownOrder(), QVector<NyConversation*>({ otherBob, bob }));

        window->show();
        controller()->ChangeConversation(account.get(), QStringLiteral("bob@x"));
        auto* page = qobject_cast<NyConversationWidget*>(actions()->pageOf(entry));
        QVERIFY(page);
        QCOMPARE(window->shownWidget(), page);
        QVERIFY(bob->hasPage());
        QVERIFY(bob->isSeen());
        QVERIFY(!otherBob->hasPage());
        controller()->ChangeConversation(other.get(), QStringLiteral("bob@x"));
        QVERIFY(actions()->pageOf(actions()->itemOf(otherBob)));
        QVERIFY(actions()->pageOf(actions()->itemOf(otherBob)) != page);
        // Shown once, it stays made.
        QCOMPARE(actions()->pageOf(entry), page);
    }

    void selectionOnArrival_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("nothingCurrent");
        QTest::addColumn<bool>("selected");
        QTest::newRow("asked for, other case") << QStringLiteral("CAROL@x") << false << true;
        QTest::newRow("asked for another") << QStringLiteral("dave@x") << false << false;
        QTest::newRow("incoming") << QString() << false << false;
        QTest::newRow("incoming, nothing current") << QString() << true << true;
    }

    // A conversation the user asked for takes the selection and the
    // request is spent; one that came in is added on top unselected,
    // unless nothing was selected at all.
    void selectionOnArrival()
    {
        QFETCH(QString, pending);
        QFETCH(bool, nothingCurrent);
        QFETCH(bool, selected);
        if (nothingCurrent)
            actions()->setCurrentWidget(nullptr);
        NyConversation* first = open(QStringLiteral("first@x"));
        if (!nothingCurrent)
            QVERIFY(!actions()->itemOf(first)->isSelected());
        if (nothingCurrent)
            actions()->setCurrentWidget(nullptr);
        profile->pendingConversation = pending;
        NyConversation* carol = open(QStringLiteral("carol@x"));
        NyConversationItemWidget* entry = actions()->itemOf(carol);
        QCOMPARE(entry->isSelected(), selected);
        QCOMPARE(actions()->getCurrentItem() == entry, selected);
        QCOMPARE(window->shownConversation() == carol, selected);
        if (!selected && !nothingCurrent)
            QCOMPARE(actions()->getCurrentItem(), module(0));
        QCOMPARE(profile->pendingConversation, selected ? QString() : pending);
        QCOMPARE(shownOrder(), QVector<NyConversation*>({ carol, first }));
    }

    // Closing the current conversation shows the entry most recently
    // added or selected before it; closing another leaves the selection.
    void closingHandsTheSelectionOn()
    {
        actions()->selectApp(1);
        NyConversation* bob = open(QStringLiteral("bob@x"));
        QVERIFY(open(QStringLiteral("eve@x")));
        controller()->ChangeConversation(account.get(), QStringLiteral("bob@x"));
        QCOMPARE(window->shownConversation(), bob);
        QVERIFY(window->isVisible());

        account->CloseConversation(QStringLiteral("eve@x"));
        QVERIFY(!controller()->findConversation(QStringLiteral("eve@x"), account.get()));
        QCOMPARE(window->shownConversation(), bob);
        QCOMPARE(actions()->getConversationItems().size(), 1);

        QPointer<NyConversationItemWidget> bobEntry(actions()->itemOf(bob));
        QPointer<QWidget> bobPage(window->shownWidget());
        QTest::mouseClick(bobEntry, Qt::LeftButton);
        QCOMPARE(window->shownConversation(), bob);
        // The entry's own "x".
        NyTest::enter(*bobEntry);
        QTest::mouseClick(bobEntry->getCloseButton(), Qt::LeftButton);
        // Bob is known to the account as "Bob@x" since an earlier test.
        QCOMPARE(account->closed.join(QLatin1Char(',')).toLower(), QStringLiteral("eve@x,bob@x"));
        QCOMPARE(actions()->getCurrentItem(), module(1));
        QCOMPARE(window->shownWidget(), profile->chatPage);
        NyTest::flushDeletes();
        QVERIFY(!bobEntry);
        QVERIFY(!bobPage);
    }

    // "Close all conversations" closes them in the order they were opened.
    void closeAllInListOrder()
    {
        open(QStringLiteral("one@x"));
        open(QStringLiteral("two@x"));
        open(QStringLiteral("three@x"));
        NyConv_menuList* menu = actions()->getConvMenu();
        NyContextualView view(nullptr);
        view.setPage(menu);
        QTest::mouseClick(menu->getCloseAllItem(), Qt::LeftButton);
        QCOMPARE(account->closed,
                 QStringList({ QStringLiteral("one@x"), QStringLiteral("two@x"), QStringLiteral("three@x") }));
        QVERIFY(controller()->getConversations().isEmpty());
        QVERIFY(actions()->getConversationItems().isEmpty());
        QCOMPARE(actions()->getCurrentItem(), module(0));
        // With none open it only closes the menu.
        controller()->closeAllConversations();
        QCOMPARE(account->closed.size(), 3);
        view.deletePage(nullptr);
    }

    // A click on the current conversation changes nothing; one on the
    // current module shows its page again; the contact flow is reached
    // by its page.
    void clicksOnTheCurrentEntry()
    {
        profile->pendingConversation = QStringLiteral("bob@x");
        NyConversation* bob = open(QStringLiteral("bob@x"));
        QVector<QWidget*> changes;
        connect(window.get(), &NyConversationView::widgetChanged, this, [&changes](QWidget& page) { changes.append(&page); });
        QTest::mouseClick(actions()->itemOf(bob), Qt::LeftButton);
        QVERIFY(changes.isEmpty());
        actions()->selectApp(0);
        actions()->selectApp(0);
        QCOMPARE(changes.size(), 2);
        controller()->showContactFlow(profile->flowPage);
        QCOMPARE(actions()->getCurrentItem(), module(2));
        QCOMPARE(window->shownWidget(), profile->flowPage);
        controller()->showContactFlow(nullptr);
        QCOMPARE(actions()->getCurrentItem(), module(2));
    }

    // A page built while conversations are open lists them all and selects
    // the first (nothing was current), not the others.
    void builtWithOpenConversations()
    {
        NyConversation* first = open(QStringLiteral("first@x"));
        NyConversation* second = open(QStringLiteral("second@x"));
        controller()->setConversationWindow(nullptr);
        window.reset();
        NyTest::flushDeletes();
        window = std::make_unique<NyConversationView>();
        controller()->setConversationWindow(window.get());
        QCOMPARE(actions()->getConversationItems().size(), 2);
        QVERIFY(actions()->itemOf(first)->isSelected());
        QVERIFY(!actions()->itemOf(second)->isSelected());
        QCOMPARE(window->shownConversation(), first);
        QCOMPARE(shownOrder(), QVector<NyConversation*>({ second, first }));
    }
};

NY_TEST_MAIN(tst_NyConversationUserList)
#include "tst_NyConversationUserList.moc"
