#include "NyAccountRowSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "core/NyDirectoryManager.h"
#include "app/NyGlobalController.h"
#include "contacts/page/NyContactList.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyNewServiceList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceList.h"
#include "settings/NyServiceOptionList.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {

const QString xmppType = QStringLiteral("Nyvora (XMPP)");
const QString msnType = QStringLiteral("Windows Live Messenger");

NyClientController* client()
{
    return NyClientController::instance();
}

// A page that shows an identity's account list inside a section of its own
// and makes its own host the list's navigation receiver, as the Home page
// does: what the list opens replaces this page.
class SectionPage : public NyPageList
{
public:
    explicit SectionPage(NyServiceIndexList* shown)
        : accounts(shown)
        , section(new NyExpandWidget(QStringLiteral("Accounts"), QString()))
    {
        section->hide();
    }
    ~SectionPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            SectionPage::DeletePage(nullptr);
        }
        delete section.data();
    }
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        if (!accounts->shown)
            accounts->navigationReceiver = host;
        section->setPage(*accounts);
        Q_EMIT addWidget(*section, 0, Qt::Alignment());
        section->show();
    }
    void DeletePage(NyPageList* next) override
    {
        const bool wasShown = shown;
        NyPageList::DeletePage(next);
        if (!wasShown)
            return;
        section->clear();
        section->hide();
    }

    NyServiceIndexList* accounts;
    // The host owns it while it shows it.
    QPointer<NyExpandWidget> section;
};

void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

QString rowText(NyStandardItemWidget* row)
{
    return row ? row->text->getText() : QString();
}

bool sameImage(const QImage& a, const QPixmap& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

// A profile with its main identity, its account list shown in a section
// page of a host.
struct Scene
{
    Scene()
        : profile(client()->addGlobalUser())
        , identity(profile->mainMasterUser)
        , list(new NyServiceIndexList(identity))
        , home(list)
    {
        identity->saved = true;
        host.resize(260, 400);
        host.setPage(&home);
    }
    ~Scene()
    {
        host.setPage(&other);
        delete list;
        for (NyServiceInterpreter* account : std::as_const(identity->accounts))
            account->Close();
        client()->DeleteAccount(profile);
        NyTest::flushDeletes();
    }

    // A kept account of the identity, as a confirmed form leaves it.
    NyServiceInterpreter* addAccount(const QString& login, const QString& type = xmppType)
    {
        NyServiceInterpreter* account = identity->addAccount(type);
        account->setLogin(login);
        account->setPassword(QStringLiteral("pw"));
        account->setCreated(true);
        identity->save();
        return account;
    }

    NyPageList* current() const { return host.currentPage.data(); }

    QPointer<NyGlobalUser> profile;
    NyMasterUser* identity;
    NyServiceIndexList* list;
    NyListWidget host;
    SectionPage home;
    NyPageList other;
};

using NyServiceTest::openOptionMenu;

}

class tst_NyServiceIndexList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
        NyServiceTest::emptyUsersFolder();
        client()->create();
    }

    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void cleanup() { NyTest::flushDeletes(); }

    // "New" lists the kinds in the registry's order, each with its icon at
    // 24 by 24 pixels and a ">" arrow.
    void newPageListsTheKinds()
    {
        Scene scene;
        scene.list->requestNewService();
        NyNewServiceList* page = scene.list->getNewServicePage();
        QCOMPARE(scene.current(), static_cast<NyPageList*>(page));
        QCOMPARE(page->title, QStringLiteral("New"));
        QVERIFY(page->header);
        QCOMPARE(page->getRows().size(), 2);
        QCOMPARE(rowText(page->getRows().at(0)), xmppType);
        QCOMPARE(rowText(page->getRows().at(1)), msnType);
        for (NyStandardItemWidget* row : page->getRows()) {
            QCOMPARE(row->picture->size(), QSize(24, 24));
            QVERIFY(row->arrowVisible);
            QVERIFY(!row->checkBox);
        }
        NyTest::saveScreenshot(scene.host, QStringLiteral("accounts-new"));
        // Back from "New" shows the list's page again.
        page->GoBack(0);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QVERIFY(page->getRows().isEmpty());
    }

    // A kind, then back from its form without Confirm: no account, no
    // account folder, no row; the same with the host's back button.
    void kindThenBackLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("xmpp") << 0;
        QTest::newRow("msn") << 1;
    }

    void kindThenBackLeavesNothing()
    {
        QFETCH(int, kind);
        Scene scene;
        scene.identity->save();
        const QString services = scene.identity->serviceFolder->getPath();
        scene.list->requestNewService();
        NyNewServiceList* page = scene.list->getNewServicePage();
        click(page->getRows().at(kind));
        QCOMPARE(scene.identity->accounts.size(), 1);
        QPointer<NyServiceInterpreter> account = scene.identity->accounts.first();
        auto* form = qobject_cast<NyServiceList*>(scene.current());
        QVERIFY(form);
        QCOMPARE(form, account->getNewAccountPage());
        NyTest::typeText(form->loginEdit, QStringLiteral("left@localhost"));
        QVERIFY(form->header && form->header->previousButton);
        QTest::mouseClick(form->header->previousButton, Qt::LeftButton);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(page));
        QVERIFY(scene.identity->accounts.isEmpty());
        NyTest::flushDeletes();
        QVERIFY(!account);
        QVERIFY(QDir(services).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        page->GoBack(0);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QVERIFY(scene.list->getRows().isEmpty());
    }

    // Kind, login, password and Confirm: back past "New" to the page that
    // shows the list, which lists the new account once.
    void confirmedAccountIsListedOnce()
    {
        Scene scene;
        scene.addAccount(QStringLiteral("first@localhost"));
        QCOMPARE(scene.list->getRows().size(), 1);
        scene.list->requestNewService();
        click(scene.list->getNewServicePage()->getRows().at(0));
        auto* form = qobject_cast<NyServiceList*>(scene.current());
        QVERIFY(form);
        NyTest::typeText(form->loginEdit, QStringLiteral("bob@localhost"));
        NyTest::typeText(form->passwordEdit, QStringLiteral("bobpw"));
        click(footerButton(*form, QStringLiteral("Confirm")));
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QCOMPARE(scene.identity->accounts.size(), 2);
        NyServiceInterpreter* account = scene.identity->accounts.last();
        QVERIFY(account->isCreated());
        QCOMPARE(scene.list->getRows().size(), 2);
        QCOMPARE(scene.list->getRows().at(1)->getAccount(), account);
        QCOMPARE(rowText(scene.list->getRows().at(1)), QStringLiteral("bob@localhost"));
        QVERIFY(QFile::exists(account->getFolder()->filePath(QStringLiteral("config.xml"))));
        NyTest::saveScreenshot(scene.host, QStringLiteral("accounts-list"));
    }

    void emptyIdentityShowsNoRow()
    {
        Scene scene;
        QVERIFY(scene.list->shown);
        QVERIFY(scene.list->getRows().isEmpty());
        QCOMPARE(scene.home.section->content->count(), 0);
    }

    // The row: login, icon, check box, then the dot of the state.
    void rowShowsTheAccountState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("dot");
        QTest::addColumn<bool>("checked");
        QTest::newRow("disconnected") << int(SERVICE_DISCONNECTED) << int(Offline) << false;
        QTest::newRow("disconnecting") << int(SERVICE_DISCONNECTING) << int(Offline) << false;
        QTest::newRow("connecting") << int(SERVICE_CONNECTING) << int(Away) << true;
        QTest::newRow("connected") << int(SERVICE_CONNECTED) << int(Online) << true;
    }

    void rowShowsTheAccountState()
    {
        QFETCH(int, state);
        QFETCH(int, dot);
        QFETCH(bool, checked);
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        NyServiceWidget* row = scene.list->rowOf(account);
        QVERIFY(row);
        QCOMPARE(rowText(row), QStringLiteral("bob@localhost"));
        QVERIFY(row->checkBox);
        QVERIFY(!row->checkBox->isChecked());
        QCOMPARE(row->shownStatus(), Offline);
        QSignalSpy clicks(row->checkBox, &QCheckBox::clicked);
        // The account reports its state; setting the box that way is no click.
        account->setStatus(serviceStatus(state));
        QCOMPARE(int(row->shownStatus()), dot);
        QVERIFY(sameImage(row->getStatusDot()->item.image(), NyStyle::instance()->getStatusIcon(dot)));
        QCOMPARE(row->checkBox->isChecked(), checked);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!account->isEnabled());
        account->setStatus(SERVICE_DISCONNECTED);
    }

    // In the main window at its default size, the row of a reconnecting
    // account below the contacts page's global list has no room for both
    // its login and its state: the login gives way, "Reconnecting..."
    // reads whole.
    void reconnectingRowReadsItsStateWhole()
    {
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("me@localhost"));
        NyClientView* window = client()->getClientView();
        scene.identity->listMode = 0;
        client()->setGlobalUser(scene.profile);
        scene.identity->ShowTab();
        const auto away = qScopeGuard([&] {
            account->setEnabled(false);
            account->Disconnect();
            window->hide();
            scene.identity->HideTab();
            client()->setDefaultMasterUser(nullptr);
        });
        window->tabWidget->SelectTab(scene.identity->tab);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        NyServiceWidget* row = scene.identity->contactList->getAccountIndex()->rowOf(account);
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        // The established connection goes while the account stays enabled.
        account->setEnabled(true);
        account->setStatus(SERVICE_CONNECTED);
        account->OnAccountDisconnected();
        QVERIFY(account->isReconnecting());
        NyTextWidget* state = row->getStateText();
        QVERIFY(state->isVisible());
        QCOMPARE(state->getText(), QStringLiteral("Reconnecting..."));
        QTRY_COMPARE(state->getShownText(), state->getText());
        QVERIFY2(row->text->getShownText() != row->text->getText(), qPrintable(row->text->getShownText()));
        QVERIFY(!row->text->getShownText().isEmpty());
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("reconnecting-account-row")));
    }

    // A login changed on the edit form shows in the row at once.
    void editedLoginShowsInTheRow()
    {
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        NyServiceWidget* row = scene.list->rowOf(account);
        QTest::mouseDClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        auto* form = qobject_cast<NyServiceList*>(scene.current());
        QVERIFY(form);
        QCOMPARE(form, account->getEditPage());
        form->loginEdit->clear();
        NyTest::typeText(form->loginEdit, QStringLiteral("robert@localhost"));
        QVERIFY(form->CheckParameters());
        // The list is not shown meanwhile; a row made before follows too.
        NyServiceWidget standalone(account);
        account->setLogin(QStringLiteral("bobby@localhost"));
        Q_EMIT account->serviceLoginUpdated(QString());
        QCOMPARE(rowText(&standalone), QStringLiteral("bobby@localhost"));
        form->GoBack(0);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QCOMPARE(rowText(scene.list->rowOf(account)), QStringLiteral("bobby@localhost"));
    }

    // An account confirmed elsewhere joins a shown list of its identity once
    // and no shown list of another identity.
    void createdAccountJoinsItsIdentityOnly()
    {
        Scene scene;
        NyMasterUser* second = scene.profile->addMasterUser();
        NyServiceIndexList otherList(second);
        NyListWidget otherHost;
        otherHost.setPage(&otherList);
        NyServiceInterpreter* account = scene.identity->addAccount(xmppType);
        account->setLogin(QStringLiteral("late@localhost"));
        QVERIFY(scene.list->getRows().isEmpty());
        // Not created yet: a list built now shows nothing for it.
        scene.host.setPage(&scene.other);
        scene.host.setPage(&scene.home);
        QVERIFY(scene.list->getRows().isEmpty());
        account->setCreated(true);
        QCOMPARE(scene.list->getRows().size(), 1);
        QCOMPARE(scene.list->getRows().first()->getAccount(), account);
        QVERIFY(otherList.getRows().isEmpty());
        Q_EMIT NyServiceController::instance()->serviceCreated(*account);
        QCOMPARE(scene.list->getRows().size(), 1);
        otherHost.setPage(&scene.other);
    }

    // Hovering shows "+" between the login and the dot; leaving removes it;
    // "+" opens the option menu titled with the login; a second click while
    // it is open opens nothing more.
    void hoverButtonOpensTheOptionMenu()
    {
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        NyServiceWidget* row = scene.list->rowOf(account);
        scene.host.show();
        NyTest::enter(*row);
        NyButtonWidget* more = row->getMoreButton();
        QVERIFY(more);
        QCOMPARE(more->textWidget->getText(), QStringLiteral("+"));
        NySettableLineWidget* line = row->mainLine();
        const int login = line->boxLayout()->indexOf(row->text);
        const int plus = line->boxLayout()->indexOf(more);
        const int dot = line->boxLayout()->indexOf(row->getStatusDot());
        QVERIFY2(login < plus && plus < dot, qPrintable(QStringLiteral("%1 %2 %3").arg(login).arg(plus).arg(dot)));
        NyTest::leave(*row);
        QVERIFY(!row->getMoreButton());
        NyTest::flushDeletes();

        NyServiceOptionList* menu = openOptionMenu(row);
        QVERIFY(menu);
        QPointer<NyContextualView> view = row->getPopUpView();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(menu->menuTitle, QStringLiteral("bob@localhost"));
        QCOMPARE(view->title, QStringLiteral("bob@localhost"));
        QVERIFY(menu->shown && menu->editItem && menu->deleteItem);
        NyTest::saveScreenshot(*view, QStringLiteral("accounts-option-menu"));
        row->onMoreClicked();
        QCOMPARE(row->getPopUpView(), view.data());
        view->hideView();
        QVERIFY(!row->getPopUpView());
        NyTest::flushDeletes();
        QVERIFY(!view);
    }

    // The pointer on a row's "+", a pop-up's veil comes over the window:
    // the "+" goes, and Qt is never asked to deliver an event to nobody.
    void hoverButtonGoesQuietlyUnderAVeil()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("null receiver")));
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        NyServiceWidget* row = scene.list->rowOf(account);
        scene.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.host));
        const QPoint away = QCursor::pos();
        const auto back = qScopeGuard([away] { QCursor::setPos(away); });
        // Pointed at again until the page has settled under the pointer.
        QTRY_VERIFY((NyTest::pointAt(*row, row->rect().center()), row->getMoreButton()));
        QPointer<NyButtonWidget> more = row->getMoreButton();
        QTRY_VERIFY((NyTest::pointAt(*more, more->rect().center()), more->underMouse()));
        std::unique_ptr<QWidget> veil(NyTest::coverWindow(scene.host));
        QVERIFY(!row->getMoreButton());
        NyTest::flushDeletes();
        QVERIFY(!more);
    }

    // "Delete service": the question under "Confirm", "Cancel" keeps the
    // account, "Delete" removes it with its folder, and its row goes.
    void deleteAsksFirst()
    {
        Scene scene;
        NyServiceInterpreter* keep = scene.addAccount(QStringLiteral("alice@localhost"));
        QPointer<NyServiceInterpreter> account = scene.addAccount(QStringLiteral("bob@localhost"));
        const QString folder = account->getFolder()->getPath();
        QVERIFY(QDir(folder).exists());
        scene.host.show();

        NyServiceOptionList* menu = openOptionMenu(scene.list->rowOf(account));
        QVERIFY(menu);
        click(menu->deleteItem);
        NyConfirmList* confirm = scene.list->getConfirmPage();
        QCOMPARE(scene.current(), static_cast<NyPageList*>(confirm));
        QCOMPARE(confirm->title, QStringLiteral("Confirm"));
        QCOMPARE(confirm->question, QStringLiteral("Delete account : bob@localhost ?"));
        QCOMPARE(confirm->picture, account->getIcon());
        QCOMPARE(confirm->section->headerItem->title->getText(), QStringLiteral("Delete account : bob@localhost ?"));
        QCOMPARE(rowText(confirm->yesItem), QStringLiteral("Delete"));
        QCOMPARE(rowText(confirm->noItem), QStringLiteral("Cancel"));
        QVERIFY(confirm->yesItem->picture->isVisibleTo(confirm->yesItem));
        QCOMPARE(scene.list->getPendingAccount(), account.data());
        NyTest::saveScreenshot(scene.host, QStringLiteral("accounts-delete-question"));

        click(confirm->noItem);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QCOMPARE(scene.identity->accounts.size(), 2);
        QVERIFY(scene.list->rowOf(account));

        menu = openOptionMenu(scene.list->rowOf(account));
        QVERIFY(menu);
        click(menu->deleteItem);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(confirm));
        click(confirm->yesItem);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QCOMPARE(scene.identity->accounts, QVector<NyServiceInterpreter*>({ keep }));
        QVERIFY(!QDir(folder).exists());
        QVERIFY(!scene.list->getPendingAccount());
        NyTest::flushDeletes();
        QVERIFY(!account);
        QCOMPARE(scene.list->getRows().size(), 1);
        QCOMPARE(scene.list->getRows().first()->getAccount(), keep);
        // The identity's file lists the one account left.
        QFile file(scene.identity->folder->filePath(QStringLiteral("masterUser.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.contains("<service_number>1</service_number>"));
    }

    // An account destroyed while its list is shown loses its row at once.
    void destroyedAccountLosesItsRow()
    {
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        QVERIFY(scene.list->rowOf(account));
        scene.identity->accounts.removeAll(account);
        delete account;
        QVERIFY(scene.list->getRows().isEmpty());
    }

    // The account's one option menu acts only on the row that opened it:
    // the Home page's list and the contact page's panel (deletion off, its
    // own navigation receiver) show rows of the same account.
    void optionMenuActsOnlyWhereOpened()
    {
        Scene scene;
        NyServiceInterpreter* account = scene.addAccount(QStringLiteral("bob@localhost"));
        NyServiceIndexList panel(scene.identity);
        panel.setDeletionDisabled(true);
        NyListWidget panelHost;
        NyPageList panelBefore;
        panelHost.setPage(&panelBefore);
        panel.navigationReceiver = &panelHost;
        NyExpandWidget panelSection(QStringLiteral("Panel"), QString());
        panelSection.setPage(panel);
        scene.host.show();
        panelHost.show();
        NyServiceWidget* homeRow = scene.list->rowOf(account);
        NyServiceWidget* panelRow = panel.rowOf(account);
        QVERIFY(homeRow && panelRow);
        QSignalSpy homeModify(homeRow, &NyServiceWidget::serviceModify);
        QSignalSpy homeDelete(homeRow, &NyServiceWidget::serviceDelete);
        QSignalSpy panelModify(panelRow, &NyServiceWidget::serviceModify);
        QSignalSpy panelDelete(panelRow, &NyServiceWidget::serviceDelete);

        // The panel's menu does not offer "Delete service", and the entry,
        // reached all the same, starts no deletion anywhere.
        NyServiceOptionList* menu = openOptionMenu(panelRow);
        QVERIFY(menu);
        QVERIFY(menu->editItem->isVisible());
        QVERIFY(!menu->deleteItem->isVisible());
        click(menu->deleteItem);
        QCoreApplication::processEvents();
        QCOMPARE(panelDelete.count(), 1);
        QCOMPARE(homeDelete.count(), 0);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        QCOMPARE(panelHost.currentPage.data(), &panelBefore);
        QVERIFY(!scene.list->getPendingAccount());

        // "Edit service" on the panel opens the form in the panel's host only.
        menu = openOptionMenu(panelRow);
        click(menu->editItem);
        QCoreApplication::processEvents();
        QCOMPARE(panelModify.count(), 1);
        QCOMPARE(homeModify.count(), 0);
        QCOMPARE(panelHost.currentPage.data(), account->getEditPage());
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        panelHost.setPage(&panelBefore);
        NyTest::flushDeletes();

        // From the Home page's row, only the Home page asks.
        menu = openOptionMenu(homeRow);
        QVERIFY(menu->deleteItem->isVisible());
        click(menu->deleteItem);
        QCoreApplication::processEvents();
        QCOMPARE(homeDelete.count(), 1);
        QCOMPARE(panelDelete.count(), 1);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(scene.list->getConfirmPage()));
        QCOMPARE(panelHost.currentPage.data(), &panelBefore);
        click(scene.list->getConfirmPage()->noItem);
        QCOMPARE(scene.current(), static_cast<NyPageList*>(&scene.home));
        panelSection.clear();
    }
};

NY_TEST_MAIN(tst_NyServiceIndexList)
#include "tst_NyServiceIndexList.moc"
