#include "NyContactPageSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyContactAdd_menuList.h"
#include "contacts/menus/NyContactView_menuList.h"
#include "contacts/menus/NyContact_menuList.h"
#include "contacts/page/NyContactList.h"
#include "contacts/page/NyServiceContactList.h"
#include "core/NyDirectoryManager.h"
#include "app/NyGlobalController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "settings/NyServiceIndexList.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NySplitList_widget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <QTest>

#include <memory>

using namespace NyContactListTest;
using namespace NyContactPageTest;

namespace {

const QString upIcon = QStringLiteral("nyData/nyIcon/iconUp.png");
const QString downIcon = QStringLiteral("nyData/nyIcon/iconDown.png");

// A profile whose main identity has its tab, with the contacts page shown
// in the identity's page area, in a window.
struct Profile {
    std::unique_ptr<NyGlobalUser> profile = std::make_unique<NyGlobalUser>();
    NyMasterUser* identity = profile->mainMasterUser;
    std::vector<std::unique_ptr<DrivenAccount>> accounts;

    explicit Profile(int mode, const QStringList& logins = {})
    {
        identity->listMode = mode;
        for (const QString& login : logins)
            addAccount(login);
        identity->ShowTab();
        identity->pageArea->resize(320, 600);
        identity->pageArea->show();
        QCoreApplication::processEvents();
    }
    ~Profile()
    {
        identity->HideTab();
        accounts.clear();
        profile.reset();
        NyTest::flushDeletes();
    }
    DrivenAccount* addAccount(const QString& login)
    {
        accounts.push_back(std::make_unique<DrivenAccount>(identity, login));
        return accounts.back().get();
    }
    NyContactList* page() const { return identity->contactList; }
    QStringList titles() const
    {
        QStringList shown;
        for (NyExpandWidget* section : page()->getSections())
            shown.append(section->headerItem->title->getText());
        return shown;
    }
    bool paneShown() const { return identity->pageArea->lowerPane->isVisible(); }
    QString indexPicture() const { return page()->getIndexButton()->pictureWidget->path; }
};

QString valueIn(const QString& path, const QString& element)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == element)
            return reader.readElementText();
    }
    return QString();
}

}

class tst_NyContactList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // The tab's page: "Contacts", footer with "+", "View" and the index
    // button; global mode shows one all-accounts list under a hidden
    // header and the account index in the lower pane; the index button
    // hides and shows it again.
    void globalMode()
    {
        Profile made(0, { QStringLiteral("me@localhost") });
        NyContactList* page = made.page();
        QVERIFY(page);
        QVERIFY(page->backBlocked);
        QCOMPARE(made.identity->pageArea->currentPage.data(), static_cast<NyPageList*>(page));
        QCOMPARE(page->title, QStringLiteral("Contacts"));
        QVERIFY(!page->getAddButton()->textWidget);
        QCOMPARE(page->getAddButton()->pictureWidget->path, QStringLiteral("nyData/nyIcon/iconAdd.png"));
        QCOMPARE(page->getAddButton()->popupPage.data(), static_cast<NyPageList*>(page->getAddMenu()));
        QCOMPARE(page->getViewButton()->textWidget->getText(), QStringLiteral("View"));
        QCOMPARE(page->getViewButton()->popupPage.data(), static_cast<NyPageList*>(page->getViewMenu()));

        QCOMPARE(page->getSections().size(), 1);
        QCOMPARE(page->getLists().size(), 1);
        QCOMPARE(page->getAccountMenus().size(), 1);
        QVERIFY(!page->getLists().first()->hasAccount());
        QVERIFY(page->getLists().first()->shown);
        QVERIFY(!page->getSections().first()->header->isVisible());

        QCOMPARE(made.identity->pageArea->lowerPane->contentWidget(), static_cast<QWidget*>(page->getLowerPane()));
        QCOMPARE(page->getLowerPane()->currentPage.data(), static_cast<NyPageList*>(page->getAccountIndex()));
        QVERIFY(made.paneShown());
        QCOMPARE(made.indexPicture(), downIcon);
        QTest::mouseClick(page->getIndexButton(), Qt::LeftButton);
        QVERIFY(!made.paneShown());
        QCOMPARE(made.indexPicture(), upIcon);
        QTest::mouseClick(page->getIndexButton(), Qt::LeftButton);
        QVERIFY(made.paneShown());
        QCOMPARE(made.indexPicture(), downIcon);
    }

    // Grouped: one section per account of the identity, in its order,
    // titled with the login and its service icon, with the account menu
    // behind its "more" button; the lower pane hidden.
    void groupedMode()
    {
        Profile made(1, { QStringLiteral("ann@localhost"), QStringLiteral("bob@elsewhere.org") });
        NyContactList* page = made.page();
        QCOMPARE(made.titles(), (QStringList { "ann@localhost", "bob@elsewhere.org" }));
        for (int i = 0; i < 2; ++i) {
            NyExpandWidget* section = page->getSections().at(i);
            QVERIFY(section->header->isVisible());
            QCOMPARE(section->headerItem->picture->path, QStringLiteral("nyData/nyIcon/iconXmpp.png"));
            QVERIFY(section->headerItem->moreEnabled);
            QCOMPARE(section->headerItem->morePage, static_cast<NyPageList*>(page->getAccountMenus().at(i)));
            QCOMPARE(page->getLists().at(i)->getAccount(), made.accounts.at(i).get());
            QVERIFY(!section->isCollapsed());
        }
        QVERIFY(!made.paneShown());
        QCOMPARE(made.indexPicture(), upIcon);

        // The account menu of a section drives that section's list.
        made.accounts.at(1)->setEnabled(true);
        Q_EMIT page->getAccountMenus().at(1)->disconnectService();
        QCOMPARE(made.accounts.at(1)->calls, QStringList { "disconnect enabled=0" });
        QVERIFY(made.accounts.at(0)->calls.isEmpty());
        Q_EMIT page->getAccountMenus().at(0)->addContact();
        QVERIFY(page->getLists().at(0)->getEntry()->isVisible());
        QVERIFY(!page->getLists().at(1)->getEntry()->isVisible());
    }

    // The "more" button of a section header opens the account menu titled
    // with the login.
    void accountMenuPopUp()
    {
        Profile made(1, { QStringLiteral("ann@localhost") });
        NyExpandItemWidget* header = made.page()->getSections().first()->headerItem;
        NyTest::enter(*header);
        QVERIFY(header->moreButton());
        QTest::mouseClick(header->moreButton(), Qt::LeftButton);
        QVERIFY(header->contextualView());
        QCOMPARE(made.page()->getAccountMenus().first()->menuTitle, QStringLiteral("ann@localhost"));
        QVERIFY(made.page()->getAccountMenus().first()->shown);
        header->contextualView()->hideView();
    }

    // Choosing the mode already set rebuilds nothing; the other mode
    // rebuilds every section, and the pane follows the mode whatever it
    // was; the mode is written with the identity's file.
    void switchingModes()
    {
        Profile made(0, { QStringLiteral("ann@localhost"), QStringLiteral("bob@localhost") });
        NyContactList* page = made.page();
        QSignalSpy cleared(page, &NyPageList::clear);
        const QVector<NyExpandWidget*> before = page->getSections();
        page->onSetListView(0);
        QCOMPARE(page->getSections(), before);
        QCOMPARE(cleared.count(), 0);

        // Through the view menu, as the user does it.
        NyContactView_menuList* menu = page->getViewMenu();
        NyContextualView view(nullptr);
        view.setPage(menu);
        QTest::mouseClick(menu->getGroupedItem(), Qt::LeftButton);
        QCOMPARE(made.identity->listMode, 1);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(made.titles(), (QStringList { "ann@localhost", "bob@localhost" }));
        QVERIFY(!made.paneShown());
        NyTest::flushDeletes();
        for (NyExpandWidget* section : before)
            QVERIFY(!page->getSections().contains(section));

        made.identity->save();
        const QString file = made.identity->folder->filePath(QStringLiteral("masterUser.xml"));
        QCOMPARE(valueIn(file, QStringLiteral("list_mode")), QStringLiteral("1"));

        // Back to global with the pane shown by hand first: it ends shown.
        QTest::mouseClick(page->getIndexButton(), Qt::LeftButton);
        QVERIFY(made.paneShown());
        page->onSetListView(0);
        QCOMPARE(page->getSections().size(), 1);
        QVERIFY(made.paneShown());
        QCOMPARE(made.indexPicture(), downIcon);
        made.identity->save();
        QCOMPARE(valueIn(file, QStringLiteral("list_mode")), QStringLiteral("0"));
    }

    // In grouped mode a new account of the identity gets its section at
    // the end and a deleted one loses only its own; other identities'
    // accounts change nothing, and neither does the global mode.
    void accountsComeAndGo()
    {
        Profile made(1, { QStringLiteral("ann@localhost"), QStringLiteral("bob@localhost") });
        DrivenAccount* carol = made.addAccount(QStringLiteral("carol@localhost"));
        QCOMPARE(made.titles().size(), 2);
        carol->setCreated(true);
        QCOMPARE(made.titles(), (QStringList { "ann@localhost", "bob@localhost", "carol@localhost" }));
        // Twice created never makes two sections.
        made.page()->onServiceRegistered(*carol);
        QCOMPARE(made.titles().size(), 3);

        NyMasterUser stranger{ nullptr };
        DrivenAccount other{ &stranger, QStringLiteral("other@localhost") };
        other.setCreated(true);
        QCOMPARE(made.titles().size(), 3);

        QPointer<NyServiceContactList> bobList = made.page()->getLists().at(1);
        made.accounts.erase(made.accounts.begin() + 1);
        QCOMPARE(made.titles(), (QStringList { "ann@localhost", "carol@localhost" }));
        NyTest::flushDeletes();
        QVERIFY(!bobList);

        made.page()->onSetListView(0);
        made.addAccount(QStringLiteral("dora@localhost"))->setCreated(true);
        QCOMPARE(made.page()->getSections().size(), 1);
        made.accounts.erase(made.accounts.begin());
        QCOMPARE(made.page()->getSections().size(), 1);
    }

    // "Global list" chosen in the View menu while every contact is offline:
    // one list whose "Offline" view holds them, and the account index in
    // the lower pane. On the way no widget is handed a negative size (the
    // pane is shown before its splitter gives it room), which Qt would
    // report on the terminal.
    void globalListOfOfflineContacts()
    {
        Profile made(1, { QStringLiteral("ann@localhost") });
        DrivenAccount* account = made.accounts.front().get();
        account->setStatus(SERVICE_CONNECTED);
        listedContact(account, QStringLiteral("Bob"), Offline);
        listedContact(account, QStringLiteral("Carl"), Offline);
        NyContactView_menuList* menu = made.page()->getViewMenu();
        NyContextualView view(nullptr);
        view.setPage(menu);
        QTest::mouseClick(menu->getGlobalItem(), Qt::LeftButton);
        QCOMPARE(made.identity->listMode, 0);
        QCOMPARE(made.page()->getLists().size(), 1);
        QTRY_COMPARE(rowNicks(made.page()->getLists().first()->getOfflineView()->model),
                     (QStringList { "Bob", "Carl" }));
        QVERIFY(made.paneShown());
        QCOMPARE(made.page()->getLowerPane()->currentPage.data(),
                 static_cast<NyPageList*>(made.page()->getAccountIndex()));
    }

    // A grouped page of an identity without accounts: footer only.
    void groupedWithoutAccounts()
    {
        Profile made(1);
        QVERIFY(made.page()->getSections().isEmpty());
        QVERIFY(made.page()->getIndexButton()->isVisible());
        QVERIFY(!made.paneShown());
    }

    // A global page built while an account of the identity connects shows
    // its "Connecting..." line at once.
    void connectingAtBuild()
    {
        Profile made(0);
        made.identity->HideTab();
        made.addAccount(QStringLiteral("ann@localhost"))->setStatus(SERVICE_CONNECTING);
        made.identity->ShowTab();
        QVERIFY(made.page()->getLists().first()->getConnectingItem()->isVisibleTo(made.identity->pageArea));
    }

    // "Tiny contacts": the menu closes, the identity takes detail 0 and
    // 16-pixel pictures, and the shown rows become 20 pixels high.
    void tinyContacts()
    {
        Profile made(1, { QStringLiteral("ann@localhost") });
        DrivenAccount* account = made.accounts.front().get();
        account->setStatus(SERVICE_CONNECTED);
        listedContact(account, QStringLiteral("Bob"), Online);
        listedContact(account, QStringLiteral("Cid"), Offline);
        NyServiceContactList* list = made.page()->getLists().first();
        QVERIFY(QTest::qWaitFor([list] {
            return list->getOnlineView()->model.count() == 1 && list->getOfflineView()->model.count() == 1;
        }));
        QCOMPARE(made.identity->contactDetail, 1);
        QCOMPARE(list->getOnlineView()->model.contactItems().first()->height(), 36);

        NyContactView_menuList* menu = made.page()->getViewMenu();
        NyContextualView view(nullptr);
        view.setPage(menu);
        QSignalSpy closed(menu, &NyMenuList::closeMenu);
        QTest::mouseClick(menu->getTinyItem(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(made.identity->contactDetail, 0);
        QCOMPARE(made.identity->photoWidth, 16);
        QCOMPARE(made.identity->photoHeight, 16);
        for (NyContactView_widget* shown : { list->getOnlineView(), list->getOfflineView() }) {
            for (NyContactItem* row : shown->model.contactItems()) {
                QCOMPARE(row->height(), 20);
                QCOMPARE(row->displayMode(), 0);
            }
        }
    }

    // A change of language while the page is shown rebuilds it in the new
    // language, keeping the mode and the identity as they were.
    void languageChange()
    {
        NyGlobalController* controller = NyGlobalController::instance();
        controller->clearTranslatorVector();
        controller->loadTranslators();
        controller->setLanguageIndex(0);
        Profile made(1, { QStringLiteral("ann@localhost") });
        NyContactList* page = made.page();
        QCOMPARE(page->getViewButton()->textWidget->getText(), QStringLiteral("View"));
        const QPointer<NyExpandWidget> before = page->getSections().first();
        controller->setLanguageIndex(1);
        QVERIFY(page->shown);
        QCOMPARE(page->title, QStringLiteral("Contacts"));
        QCOMPARE(page->getViewButton()->textWidget->getText(), QStringLiteral("Affichage"));
        QCOMPARE(made.titles(), QStringList { "ann@localhost" });
        QVERIFY(page->getSections().first() != before.data());
        QCOMPARE(made.identity->listMode, 1);
        QCOMPARE(page->getLists().first()->getOfflineSection()->headerItem->title->getText(),
                 QStringLiteral("Hors ligne"));
        controller->setLanguageIndex(0);
        controller->clearTranslatorVector();
    }

    // Taken down with the tab, the page lets go of its menus, sections and
    // lower pane, and follows nothing.
    void hideTab()
    {
        Profile made(0, { QStringLiteral("ann@localhost") });
        NyContactList* page = made.page();
        QPointer<NyContactAdd_menuList> addMenu = page->getAddMenu();
        QPointer<NyListWidget> pane = page->getLowerPane();
        QPointer<NyServiceContactList> list = page->getLists().first();
        made.identity->HideTab();
        QVERIFY(!made.identity->contactList);
        QVERIFY(!addMenu);
        QVERIFY(!pane);
        NyTest::flushDeletes();
        QVERIFY(!list);
        QVERIFY(!made.identity->pageArea->lowerPane->contentWidget());
        // Updating the identity's lists without a page does nothing.
        made.identity->updateContactList();
        made.addAccount(QStringLiteral("late@localhost"))->setCreated(true);
    }
};

NY_TEST_MAIN(tst_NyContactList)
#include "tst_NyContactList.moc"
