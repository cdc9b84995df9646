// NY_NEEDS_XMPP: a newcomer walks every page of a profile made against the prosody fixture.
// NY_SCREENSHOTS: everyPage
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyMucPeer.h"
#include "NyPaintedInk.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTcpRelay.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "chatrooms/NyChatWidget.h"
#include "chatrooms/NyConvGraphicWidget.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/NyStartConv_widget.h"
#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyConversationWidget.h"
#include "conversations/actions/NyConversationUserList.h"
#include "app/NyClientController.h"
#include "contacts/NyContactFlow.h"
#include "contacts/flow/NyUserInfo_widget.h"
#include "contacts/coverflow/NyCoverFlow.h"
#include "contacts/menus/NyContactView_menuList.h"
#include "contacts/page/NyContactList.h"
#include "contacts/page/NyServiceContactList.h"
#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "model/NyConversation.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTextRowItem.h"
#include "model/messages/NyTimeItem.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAboutList.h"
#include "settings/NyAccountList.h"
#include "settings/NyColorItemWidget.h"
#include "settings/NyColorList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyIdentityList.h"
#include "settings/NyPhotoList.h"
#include "settings/NyReportList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceWidget.h"
#include "settings/NyThemeList.h"
#include "shell/NyClientView.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"
#include "shell/NyStatus_menuList.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/pages/NyTitle_pageList.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QPair>
#include <QPointer>
#include <QTextDocument>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace NyProgramTest;

// A newcomer's walk over every page the program has: from an empty data
// folder a profile is made around an account of the fixture, then each page
// is opened in turn (and left again), in French as the program starts, then
// in English after a switch on the identity options page, then the program
// switches back and quits. Every page must show content of its own, no Qt
// warning may be printed, and a screenshot of each page goes to the test
// output. A new page is one line in the table of pages below.
namespace {

const QString login = QStringLiteral("walkdave@localhost");
const QString password = QStringLiteral("walkdavepw");
const int timeout = 30000;
// A room of this run, made by another person who gave it a subject.
const QString runSuffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
const QString roomHost = QStringLiteral("walkhost") + runSuffix;
const QString walkRoom = QStringLiteral("walk") + runSuffix + QStringLiteral("@conference.localhost");
const QString walkSubject = QStringLiteral("Every page, one by one");

QStringList warnings;
QtMessageHandler previousHandler = nullptr;
// The walk's account reaches the server through it; cut, the server is gone
// for the account alone.
std::unique_ptr<NyTcpRelay> serverWay;

void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says what it cannot do; that is no fault of
    // the program.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
        warnings << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

NyGlobalUser* profile()
{
    return controller()->currentGlobalUser;
}

bool insideFrame(QWidget* widget, QWidget* top)
{
    for (QWidget* w = widget; w && w != top; w = w->parentWidget())
        if (qobject_cast<NyListTitle*>(w) || qobject_cast<NyFooterWidget*>(w))
            return true;
    return false;
}

// The widgets a page shows besides its title and footer.
int contentWidgets(QWidget* top)
{

    int count = 0;
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (widget->isVisible() && widget->width() > 0 && widget->height() > 0 && !insideFrame(widget, top))
            ++count;
    return count;
}

void screenshot(const QString& name, QWidget* shown = nullptr)
{
    NyProgramTest::screenshot(QStringLiteral("every-page"), name, shown);
}

// Pages of the home list: the page must become the current one.
QWidget* showInHome(NyPageList* page)
{
    return currentPage() == page ? view()->homeListWidget : nullptr;
}

QWidget* openFromHome(NyStandardItemWidget* item, NyPageList* page)
{
    if (!item)
        return nullptr;
    QTest::mouseClick(item, Qt::LeftButton);
    return showInHome(page);
}

NyIdentityList* identityPage()
{
    view()->onEditIdentity();
    return qobject_cast<NyIdentityList*>(currentPage());
}

QWidget* openFromIdentity(NyStandardItemWidget* (NyIdentityList::*item)() const, NyPageList* (*page)(NyIdentityList&))
{
    NyIdentityList* identity = identityPage();
    if (!identity || !(identity->*item)())
        return nullptr;
    QTest::mouseClick((identity->*item)(), Qt::LeftButton);
    return showInHome(page(*identity));
}

// The pop-up of a widget that opens one on a click.
QWidget* popUp(QWidget* opener, const std::function<NyContextualView*()>& shown)
{
    NyTest::enter(*opener);
    QTest::mouseClick(opener, Qt::LeftButton);
    NyContextualView* menu = shown();
    return menu && menu->isVisible() ? menu : nullptr;
}

NyMasterUserGraphicWidget* card()
{
    return view()->headerCard;
}

NyServiceInterpreter* account()
{
    return profile()->mainMasterUser->accounts.first();
}

// A page of the main window's tabs: the tab must become the current one.
QWidget* showTab(QWidget* tab)
{
    NyTabWidget* tabs = view()->tabWidget;
    if (!tab || tabs->indexOfTab(tab) < 0)
        return nullptr;
    tabs->SelectTab(tab);
    return tabs->currentTab() == tab ? tabs->currentPage() : nullptr;
}

// The conversation window showing the page of the Actions page's module.
QWidget* showModule(int index)
{
    NyConversationView* window = profile()->conversationView;
    if (!window)
        return nullptr;
    window->getUserList()->selectApp(index);
    window->showWindow();
    return window->shownWidget() ? window : nullptr;
}

// The conversation window once it shows what opening waits for.
QWidget* showInConversationWindow(const std::function<bool()>& opened)
{
    NyConversationView* window = profile()->conversationView;
    if (!window || !QTest::qWaitFor(opened, timeout))
        return nullptr;
    window->showWindow();
    return window;
}

// Whether every text row of a room's messages is as tall as a row laid out
// afresh at the view's width would be.
bool rowsFitTheirText(NyChatWidget* page)
{
    NyChatView_widget* messages = page->getMessageList() ? page->getMessageList()->getView() : nullptr;
    if (!messages || !messages->isVisible())
        return false;
    NyChatModel& model = messages->getModel();
    for (int i = 0; i < model.count(); ++i) {
        auto* row = qobject_cast<NyTextRowItem*>(model.itemAt(i));
        if (!row || row->isHidden())
            continue;
        // Measured again from nothing at the same width.
        const int shown = row->height();
        row->onUpdateText(QString());
        if (row->height() != shown || row->measuredWidth() != messages->width())
            return false;
    }
    return true;
}

// The identity page scrolled to its end with the wheel, where the zone that
// scrolls it back lies over its top rows, then a click on "Change photo":
// the photo page opens.
QWidget* photoPageFromTheScrolledIdentityPage()
{
    NyIdentityList* identity = identityPage();
    if (!identity)
        return nullptr;
    NyBaseListWidget* list = view()->homeListWidget->body;
    // Clicked once its slide in has ended, where the user sees it.
    if (!QTest::qWaitFor([list] { return !list->transitionTimer.isActive(); }, 3000))
        return nullptr;
    NyExpandWidget* appearance = identity->appearanceSection();
    if (appearance->isCollapsed())
        NyTest::clickThroughWindow(*appearance->headerItem, QPoint(10, 5));
    QScrollBar* bar = list->scrollBar;
    const QPointer<NyIdentityList> page(identity);
    if (!QTest::qWaitFor([page, bar] { return page && page->photoItem() && page->photoItem()->isVisible() && bar->maximum() > 0; }, 3000))
        return nullptr;
    // Turned over the rows' texts, away from the lists and the slider that
    // the wheel would change.
    for (int turns = 0; bar->value() < bar->maximum() && turns < 20; ++turns)
        NyTest::turnWheel(*list, QPoint(10, list->height() / 2), -1);
    NyStandardItemWidget* photo = identity->photoItem();
    NyTest::clickThroughWindow(*photo, photo->rect().center());
    return showInHome(identity->getPhotoPage());
}

// The contact flow with two contacts: text typed into its search box, then
// a click on the flow; the arrow keys then move the flow.
QWidget* contactFlowMovedByKeys()
{
    if (NyContactController::instance()->count() < 2) {
        for (const QString& login : { QStringLiteral("walkbob@localhost"), roomHost + QStringLiteral("@localhost") })
            account()->RegisterContact(login);
        if (!QTest::qWaitFor([] { return NyContactController::instance()->count() >= 2; }, timeout))
            return nullptr;
    }
    QWidget* shown = showModule(2);
    auto* page = shown ? qobject_cast<NyContactFlow*>(profile()->conversationView->shownWidget()) : nullptr;
    if (!page)
        return nullptr;
    NyCoverFlow* flow = page->getFlow();
    const auto atRest = [flow] { return QTest::qWaitFor([flow] { return !flow->isMoving(); }, 5000); };
    // The flow and its search box show once the page has its contacts; the
    // window the user types in is the active one.
    flow->window()->activateWindow();
    if (!QTest::qWaitFor([flow] { return flow->isVisible() && flow->slideCount() >= 2; }, timeout)
        || !QTest::qWaitForWindowActive(flow->window()))
        return nullptr;
    NyTest::typeText(page->getSearch()->lineEdit, QStringLiteral("walk"));
    if (!atRest())
        return nullptr;
    // A click right of the middle moves one slide on, unless at the end.
    NyTest::clickThroughWindow(*flow, QPoint(flow->width() * 3 / 4, flow->height() / 3));
    if (!atRest() || !flow->hasFocus())
        return nullptr;
    const int before = flow->centerIndex();
    const bool left = before > 0;
    QTest::keyClick(flow->window()->windowHandle(), left ? Qt::Key_Left : Qt::Key_Right);
    if (!atRest() || flow->centerIndex() != before + (left ? -1 : 1))
        return nullptr;
    page->getSearch()->lineEdit->clear();
    return shown;
}

// View, Grouped list, then View, Global list on the contacts page, while
// none of the walk's contacts is online.
QWidget* globalListChosenFromTheViewMenu()
{
    NyMasterUser* identity = profile()->mainMasterUser;
    QWidget* shown = showTab(identity->tab);
    NyContactList* contacts = identity->contactList;
    if (!shown || !contacts)
        return nullptr;
    NyContactView_menuList* menu = contacts->getViewMenu();
    for (NyStandardItemWidget* (NyContactView_menuList::*item)() const :
         { &NyContactView_menuList::getGroupedItem, &NyContactView_menuList::getGlobalItem }) {
        NyButtonWidget* button = contacts->getViewButton();
        if (!popUp(button, [button] { return button->popupView.data(); }) || !(menu->*item)())
            return nullptr;
        QTest::mouseClick((menu->*item)(), Qt::LeftButton);
        NyTest::flushDeletes();
    }
    return identity->listMode == 0 ? shown : nullptr;
}

// The language the walk shows now, for the screenshots a step takes itself.
QString walkLanguage()
{
    return NyGlobalController::instance()->getLanguageIndex() == 1 ? QStringLiteral("fr") : QStringLiteral("en");
}

// The server gone while the contacts page shows the global list, with a
// room open: the "Connecting..." line offers "Cancel" and the account's row
// at the page's foot reads its state whole; "Cancel" ends the reconnection
// (that no try follows is timed in the account's reconnection test), and
// the Home page shows the event of the room closed. Ticked again once the
// server is back, the account connects for the rest of the walk.
QWidget* reconnectingCancelledOnTheGlobalList()
{
    NyMasterUser* identity = profile()->mainMasterUser;
    NyServiceInterpreter* walker = account();
    NyChatController* rooms = NyChatController::instance();
    if (!rooms->findChat(walker, walkRoom))
        walker->OpenChat(walkRoom, QString());
    if (!QTest::qWaitFor([&] { return rooms->findChat(walker, walkRoom) && walker->isChatJoined(walkRoom); }, timeout)
        || !showTab(identity->tab) || identity->listMode != 0 || identity->contactList->getLists().size() != 1)
        return nullptr;
    NyServiceContactList* list = identity->contactList->getLists().first();
    NyServiceWidget* row = identity->contactList->getAccountIndex()->rowOf(walker);
    serverWay->cut();
    NyButtonWidget* cancel = list->getCancelButton();
    const auto whole = [](NyTextWidget* text) { return text->isVisible() && text->getShownText() == text->getText(); };
    if (!row || !cancel
        || !QTest::qWaitFor([&] { return walker->isReconnecting() && cancel->isVisible() && whole(row->getStateText()); },
                            timeout))
        return nullptr;
    screenshot(walkLanguage() + QStringLiteral("-contacts-reconnecting"));
    const QString closed = QCoreApplication::translate("NyServiceInterpreter", "Chat room closed");
    const auto closedEvents = [&closed] {
        const QVector<NyEvent*>& events = NyEventManager::instance()->events;
        return std::count_if(events.cbegin(), events.cend(), [&closed](NyEvent* event) { return event->title == closed; });
    };
    const auto before = closedEvents();
    QTest::mouseClick(cancel, Qt::LeftButton);
    if (!QTest::qWaitFor([walker] { return walker->isDisconnected(); }, timeout) || walker->isEnabled()
        || list->getConnectingItem()->isVisible() || rooms->findChat(walker, walkRoom) || closedEvents() != before + 1)
        return nullptr;
    if (!serverWay->open())
        return nullptr;
    QTest::mouseClick(row->checkBox, Qt::LeftButton);
    if (!QTest::qWaitFor([walker] { return walker->isConnected(); }, timeout))
        return nullptr;
    view()->showHome();
    const bool told = QTest::qWaitFor([&closed] {
        const QVector<NyEventItemWidget*>& events = profile()->eventList->items;
        return std::any_of(events.cbegin(), events.cend(), [&closed](NyEventItemWidget* event) {
            return event->isVisible() && event->titleText->getText().contains(closed);
        });
    }, timeout);
    return told ? showInHome(profile()->masterUserList) : nullptr;
}

// Sixty characters typed into the status menu's message: the pop-up keeps
// its place and width, and a click where "Away" was before typing applies
// Away with the message. Online with no message is then chosen the same
// way, for the pages after this one.
QWidget* statusTypedThenAway()
{
    NyLabelWidget* line = card()->titleLabel;
    const auto open = [line] { return qobject_cast<NyContextualView*>(popUp(line, [line] { return line->popupView.data(); })); };
    NyStatus_menuList* menu = card()->statusMenu;
    NyMasterUser* identity = profile()->mainMasterUser;
    NyContextualView* shown = open();
    if (!shown || menu->statusItems.size() < 2)
        return nullptr;
    const QRect before = shown->geometry();
    const QPoint away = menu->statusItems.at(1)->mapToGlobal(menu->statusItems.at(1)->rect().center());
    const QString typed = QStringLiteral("Back in ten minutes, at the cafe downstairs with the team ok");
    menu->messageEditor->clear();
    NyTest::typeText(menu->messageEditor, typed);
    NyTest::settleLayouts();
    if (shown->geometry() != before || shown->sizeHint() != before.size())
        return nullptr;
    screenshot(walkLanguage() + QStringLiteral("-status-menu-while-typing"), shown);
    NyTest::clickThroughWindow(*shown, shown->mapFromGlobal(away));
    if (identity->getStatus() != Away || identity->getStatusString(true) != typed || !(shown = open()))
        return nullptr;
    menu->messageEditor->clear();
    NyTest::clickThroughWindow(*menu->statusItems.first(), menu->statusItems.first()->rect().center());
    return identity->getStatus() == Online && identity->getStatusString(true).isEmpty() ? view() : nullptr;
}

// The start-conversation form's error for a login without server, at the
// conversation window's smallest width: it breaks only between words, and
// "Cancel" and "Start" stay in view. The form is closed and the window
// takes its width back afterwards.
QWidget* startFormErrorAtTheSmallestWidth()
{
    NyConversationView* window = profile()->conversationView;
    const QList<NyStartConv_widget*> forms = window ? window->findChildren<NyStartConv_widget*>() : QList<NyStartConv_widget*>();
    if (!showModule(0) || forms.size() != 1 || window->isAttached())
        return nullptr;
    NyStartConv_widget* form = forms.first();
    const QSize size = window->size();
    window->resize(1, size.height());
    QTest::mouseClick(form->getButton(), Qt::LeftButton);
    NyTest::typeText(form->getLoginEdit(), QStringLiteral("friend"));
    QTest::keyClick(form->getLoginEdit(), Qt::Key_Return);
    bool readable = QTest::qWaitFor([form] { return form->getErrorRow()->isVisible() && form->getCancelButton()->isVisible(); }, 3000);
    NyTest::settleLayouts();
    readable = readable && window->getListWidget()->width() == NyConversationView::actionsMinimumWidth
               && NyTest::brokenLines(*form->getErrorMessage()->bubble->paragraph->paragraph->document()).isEmpty()
               && NyTest::shownWhole(*form->getCancelButton()) && NyTest::shownWhole(*form->getButton());
    screenshot(walkLanguage() + QStringLiteral("-start-form-error-shown"), window);
    form->onReset();
    window->resize(size);
    return readable ? window : nullptr;
}

// Every page of the program a newcomer can reach: its screenshot name and
// how it is opened; each returns the widget that shows the page, or null
// when the page did not open.
struct Page {
    const char* name;
    std::function<QWidget*()> open;
};

const QVector<Page>& pages()
{
    static const QVector<Page> table = {
        { "home",
          [] {
              // The profile's identities are listed, each in a row.
              NyMasterUserList* home = profile()->masterUserList;
              const bool identities = home->identitySection->isVisible() && home->identityRows.size() == 1
                                      && home->identityRows.first()->isVisible();
              return identities ? showInHome(home) : nullptr;
          } },
        { "new-account",
          [] {
              profile()->masterUserList->onAddService();
              return currentPage() != profile()->masterUserList ? view()->homeListWidget : nullptr;
          } },
        { "identity-options", [] { return identityPage() ? view()->homeListWidget : nullptr; } },
        { "identity-photo",
          [] { return openFromIdentity(&NyIdentityList::photoItem, [](NyIdentityList& p) -> NyPageList* { return p.getPhotoPage(); }); } },
        { "identity-theme",
          [] { return openFromIdentity(&NyIdentityList::themeItem, [](NyIdentityList& p) -> NyPageList* { return p.getThemePage(); }); } },
        { "identity-colour",
          [] { return openFromIdentity(&NyIdentityList::colorItem, [](NyIdentityList& p) -> NyPageList* { return p.getColorPage(); }); } },
        { "identity-photo-scrolled", photoPageFromTheScrolledIdentityPage },
        { "identity-preview",
          [] {
              // Resting on the preview row's photo shows the contact's details
              // in the hover panel beside the window.
              NyIdentityList* identity = identityPage();
              if (!identity)
                  return static_cast<QWidget*>(nullptr);
              identity->appearanceSection()->expand();
              auto* row = qobject_cast<NyContactWidget*>(identity->previewRow());
              if (!row || !QTest::qWaitFor([row] { return row->photo->isVisible(); }, 3000))
                  return static_cast<QWidget*>(nullptr);
              NyTest::enter(*row->photo);
              NyQuickView* panel = NyQuickViewController::instance()->quickView;
              const bool shown = row->getUserPopUp() && panel
                                 && QTest::qWaitFor([panel] { return panel->isVisible(); }, 3000);
              return shown ? static_cast<QWidget*>(view()->homeListWidget) : nullptr;
          } },
        { "report", [] { return openFromHome(profile()->masterUserList->reportItem, profile()->masterUserList->reportList); } },
        { "about", [] { return openFromHome(profile()->masterUserList->aboutItem, profile()->masterUserList->aboutList); } },
        { "picture-menu", [] { return popUp(card()->photo, [] { return card()->photo->view; }); } },
        { "status-menu", [] { return popUp(card()->titleLabel, [] { return card()->titleLabel->popupView.data(); }); } },
        { "status-menu-typed", statusTypedThenAway },
        { "contacts", [] { return showTab(profile()->mainMasterUser->tab); } },
        { "search",
          [] {
              view()->searchBox->lineEdit->setText(QStringLiteral("bob"));
              if (!QTest::qWaitFor([] { return profile()->searchTab && view()->tabWidget->currentTab() == profile()->searchTab; }, 3000))
                  return static_cast<QWidget*>(nullptr);
              return showTab(profile()->searchTab);
          } },
        { "web", [] { return showModule(0); } },
        { "chat-rooms", [] { return showModule(1); } },
        { "contact-flow", [] { return showModule(2); } },
        { "contact-flow-keys", contactFlowMovedByKeys },
        { "contacts-global-list", globalListChosenFromTheViewMenu },
        { "contacts-reconnecting-cancelled", reconnectingCancelledOnTheGlobalList },
        { "conversation",
          [] {
              account()->OpenConversation(QStringLiteral("walkbob@localhost"), true);
              QWidget* shown = showInConversationWindow([] {
                  return NyConversationController::instance()->findConversation(QStringLiteral("walkbob@localhost"), account());
              });
              if (shown)
                  NyConversationController::instance()->ChangeConversation(account(), QStringLiteral("walkbob@localhost"));
              return shown;
          } },
        { "chat-window",
          [] {
              account()->OpenChat(walkRoom, QString());
              QWidget* shown = showInConversationWindow([] {
                  NyChat* room = NyChatController::instance()->findChat(account(), walkRoom);
                  return room && room->getTopic() == walkSubject;
              });
              if (!shown)
                  return shown;
              NyChatController::instance()->SelectChat(account(), walkRoom);
              // The room's header card shows its subject under its name.
              auto* page = qobject_cast<NyChatWidget*>(profile()->conversationView->shownWidget());
              const bool subject = page && page->getHeader()->subtitleLabel->isVisible()
                                   && page->getHeader()->subtitleLabel->text->getShownText() == walkSubject;
              return subject ? shown : nullptr;
          } },
        { "chat-window-again",
          [] {
              // The room's page left for another module and shown again: its
              // rows are as tall as their text at the width they have.
              if (!NyChatController::instance()->findChat(account(), walkRoom) || !showModule(0))
                  return static_cast<QWidget*>(nullptr);
              NyChatController::instance()->SelectChat(account(), walkRoom);
              NyConversationView* window = profile()->conversationView;
              auto* page = qobject_cast<NyChatWidget*>(window->shownWidget());
              return page && QTest::qWaitFor([page] { return rowsFitTheirText(page); }, 3000)
                  ? static_cast<QWidget*>(window)
                  : nullptr;
          } },
        { "start-form-error-smallest-width", startFormErrorAtTheSmallestWidth },
    };
    return table;
}

// Texts the program shows in one language and not the other (English,
// French): after a switch, no page may show one of the other language. The
// library's own words ("Offline") are among them.
const QVector<QPair<QString, QString>>& knownTexts()
{
    static const QVector<QPair<QString, QString>> table = {
        { "Home", "Accueil" },
        { "Chats", "Salons" },
        { "Chat rooms", "Liste des salons" },
        { "Contact flow", QStringLiteral("Défilé des contacts") },
        { "+ chat", "+ salon" },
        { "Start a conversation", QStringLiteral("Démarrer une conversation") },
        { "Join a chat", "Rejoindre un salon" },
        { "Send a message", "Envoyer un message" },
        { "Add contact", "Ajouter le contact" },
        { "Block contact", "Bloquer le contact" },
        { "View", "Affichage" },
        { "Refresh", "Actualiser" },
        { "Server", "Serveur" },
        { "Create", QStringLiteral("Créer") },
        { "Identity", QStringLiteral("Identité") },
        { "Report a bug", "Signaler un bogue" },
        { "About", QStringLiteral("À propos") },
        { "Offline", "Hors ligne" },
        { "Themes", QStringLiteral("Thèmes") },
        { "Close", "Fermer" },
        { "Search", "Recherche" },
        { "Welcome to Nyvora", "Bienvenue dans Nyvora" },
        // The web page's placeholder line, whichever reason it gives.
        { "The web page cannot be shown: its plug-in is missing.",
          QStringLiteral("La page web ne peut pas être affichée : son module d'extension est absent.") },
        { "The web page cannot be shown: the web engine does not run as root.",
          QStringLiteral("La page web ne peut pas être affichée : le moteur web ne fonctionne pas en tant que root.") },
        { "The web page cannot be shown: the web engine is not installed.",
          QStringLiteral("La page web ne peut pas être affichée : le moteur web n'est pas installé.") },
    };
    return table;
}

// Every text the widgets of a window show, each cut of a back or forward
// arrow ("< Home").
QStringList shownTexts(QWidget* window)
{
    QStringList texts;
    const auto add = [&texts](QString text) {
        text = text.simplified();
        if (text.startsWith(QLatin1String("< ")))
            text = text.mid(2);
        if (text.endsWith(QLatin1String(" >")))
            text.chop(2);
        if (!text.isEmpty())
            texts.append(text);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        if (auto* text = qobject_cast<NyTextWidget*>(widget))
            add(text->getText());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            add(combo->currentText());
        else if (auto* paragraph = qobject_cast<NyParagraphWidget*>(widget))
            for (const QString& line : paragraph->document()->toPlainText().split(QLatin1Char('\n')))
                add(line);
    }
    return texts;
}

// The texts of the other language than the one the program runs in.
QStringList otherLanguage(QWidget* window, bool french)
{
    QStringList found;
    const QStringList texts = shownTexts(window);
    for (const auto& known : knownTexts()) {
        const QString& other = french ? known.first : known.second;
        if (texts.contains(other))
            found.append(other);
    }
    return found;
}

// Closes what a page left open and comes back to the Home page.
void backHome()
{
    if (!view()->searchBox->lineEdit->text().isEmpty())
        view()->searchBox->lineEdit->clear();
    if (NyContextualView* menu = card()->photo->view)
        menu->hideView();
    if (NyContextualView* menu = card()->titleLabel->popupView.data())
        menu->hideView();
    view()->showHome();
    NyTest::flushDeletes();
}

// The rows whose text is painted in the theme's information colour in a
// list of messages: the time rows, the system lines and the actions.
QVector<NyBaseItem*> informationRows(NyBaseModel& model)
{
    QVector<NyBaseItem*> rows;
    for (NyBaseItem* item : model.items) {
        auto* message = qobject_cast<NyMessageItem*>(item);
        if (!item->isHidden() && (qobject_cast<NyTimeItem*>(item) || qobject_cast<NyInfoItem*>(item)
                                  || (message && message->isAction())))
            rows.append(item);
    }
    return rows;
}

// Whether every text of the list is shown whole, none being typed out.
bool typedOut(NyBaseModel& model)
{
    return std::none_of(model.items.cbegin(), model.items.cend(), [](NyBaseItem* item) {
        auto* row = qobject_cast<NyTextRowItem*>(item);
        return row && row->text().isTyping();
    });
}

// What a reader meets in each such row of a shown list, read from the
// painted window: its text against what is painted behind it. Empty when a
// row is not on show whole.
QVector<QPair<NyBaseItem*, NyPaintedInk>> paintedRows(NyViewWidget* list)
{
    QVector<QPair<NyBaseItem*, NyPaintedInk>> painted;
    auto* model = list ? qobject_cast<NyBaseModel*>(list->model()) : nullptr;
    if (!model || !list->isVisible())
        return painted;
    QWidget* window = list->window();
    const QImage shot = window->grab().toImage();
    const QRect shown = list->visibleRegion().boundingRect();
    for (NyBaseItem* row : informationRows(*model)) {
        QRect area(0, model->itemTop(row), list->width(), row->height());
        if (!shown.contains(area))
            return {};
        // A message row has its author's picture at one edge.
        if (qobject_cast<NyMessageItem*>(row))
            area.adjust(40, 0, -40, 0);
        area.moveTopLeft(list->mapTo(window, area.topLeft()));
        painted.append({ row, NyPaintedInk::of(shot, area) });
    }
    return painted;
}

// The theme chosen on the identity's theme page, as a user does: the row
// under the pointer, a click, "Confirm".
bool chooseTheme(const QString& name)
{
    NyIdentityList* identity = identityPage();
    if (!identity || !identity->themeItem())
        return false;
    QTest::mouseClick(identity->themeItem(), Qt::LeftButton);
    NyThemeList* page = identity->getThemePage();
    if (!page || currentPage() != page)
        return false;
    for (NyColorItemWidget* item : page->themeItems()) {
        if (item->name() != name)
            continue;
        NyTest::enter(*item);
        QTest::mouseClick(item, Qt::LeftButton);
        QTest::mouseClick(footerButton(*page, QCoreApplication::translate("NyThemeList", "Confirm")), Qt::LeftButton);
        backHome();
        return NyStyle::instance()->currentTheme->name == name && profile()->mainMasterUser->theme == name;
    }
    return false;
}

// One part of a widget as its window paints it: the text there reads on
// what it is painted on (WCAG 4.5:1).
void checkInk(QWidget* widget, const QRect& part, const QString& what)
{
    QWidget* window = widget->window();
    const NyPaintedInk read = NyPaintedInk::of(window->grab().toImage(), part.translated(widget->mapTo(window, QPoint(0, 0))));
    QVERIFY2(read.contrast >= 4.5, qPrintable(QStringLiteral("%1 %2: %3 on %4, %5:1")
                                                  .arg(NyStyle::instance()->currentTheme->name, what, read.ink.name(),
                                                       read.background.name())
                                                  .arg(read.contrast, 0, 'f', 2)));
}

// The texts the dark themes made unreadable, read from the painted windows:
// the nick of a contact blocked (the first time) from the contact flow's
// panel, "Disconnect" under the pointer on the Home page, and the Report
// page's banner name and mail link.
void checkMarkedTexts(NyContactUser& contact)
{
    QVERIFY(showModule(2));
    auto* flow = qobject_cast<NyContactFlow*>(profile()->conversationView->shownWidget());
    QVERIFY(flow);
    flow->onContactHighlight(contact);
    QTRY_VERIFY(flow->getInfo() && flow->getInfo()->getContact() == &contact && !flow->getInfo()->isRefreshPending());
    NyUserInfo_widget* panel = flow->getInfo();
    if (!contact.isBlocked())
        QTest::mouseClick(panel->getBlockButton(), Qt::LeftButton);
    NyTextWidget* nick = panel->getNickText();
    QTRY_VERIFY_WITH_TIMEOUT(contact.isBlocked() && nick->getColor().hue() == 0, timeout);
    checkInk(nick, nick->rect(), QStringLiteral("blocked nick"));
    // Each page read once its slide has ended.
    const auto settled = [] { return QTest::qWaitFor([] { return !view()->homeListWidget->body->transitionTimer.isActive(); }, timeout); };
    backHome();
    QVERIFY(settled());
    NyMasterUserList* home = profile()->masterUserList;
    NyButtonWidget* disconnect = footerButton(*home, QCoreApplication::translate("NyMasterUserList", "Disconnect"));
    QVERIFY(disconnect);
    NyTest::enter(*disconnect);
    checkInk(disconnect, disconnect->rect().adjusted(2, 2, -2, -2), QStringLiteral("Disconnect under the pointer"));
    NyTest::leave(*disconnect);
    QVERIFY(openFromHome(home->reportItem, home->reportList) && settled());
    NyPictureWidget* banner = home->reportList->bannerPicture();
    checkInk(banner, NyPaintedInk::bannerName(banner->size()), QStringLiteral("banner"));
    NyParagraphWidget* text = home->reportList->textWidget()->paragraph;
    checkInk(text, NyPaintedInk::linkArea(*text->document()), QStringLiteral("mail link"));
    backHome();
}

}

class tst_NyEveryPageWalk : public QObject
{
    Q_OBJECT

    // Opens every page of the table in turn.
    void walkEveryPage(const QString& language)
    {
        for (const Page& page : pages()) {
            const QString name = QString::fromLatin1(page.name);
            backHome();
            QWidget* shown = page.open();
            QVERIFY2(shown, qPrintable(name + QStringLiteral(" did not open")));
            // Shown once its slide has ended.
            QTRY_VERIFY2_WITH_TIMEOUT(contentWidgets(shown) >= 3, qPrintable(name + QStringLiteral(" is empty")), 3000);
            if (NyPageList* current = currentPage(); current && shown == view()->homeListWidget)
                QVERIFY2(!current->title.isEmpty(), qPrintable(name + QStringLiteral(" has no title")));
            // One language at a time, on the page and around it.
            const bool french = language == QLatin1String("fr");
            for (QWidget* window : { static_cast<QWidget*>(view()), shown->window() }) {
                const QStringList stale = otherLanguage(window, french);
                QVERIFY2(stale.isEmpty(), qPrintable(language + QLatin1Char(' ') + name + QStringLiteral(" shows ")
                                            + stale.join(QStringLiteral(", "))));
            }
            // Page titles are shown whole, whatever the language: that of
            // the page just opened once its bar shows, and every other bar
            // on the screen.
            if (auto* titled = qobject_cast<NyTitle_pageList*>(currentPage());
                titled && titled->header && shown == view()->homeListWidget)
                QTRY_VERIFY(titled->header->isVisible());
            for (NyListTitle* header : shown->findChildren<NyListTitle*>()) {
                if (!header->isVisible())
                    continue;
                const NyTextWidget* title = header->titleText;
                QTRY_VERIFY2(title->getShownText() == title->getText(),
                             qPrintable(language + QLatin1Char(' ') + name + QStringLiteral(" cuts its title ")
                                        + title->getText() + QStringLiteral(" to ") + title->getShownText()));
            }
            screenshot(language + QLatin1Char('-') + name, shown);
            backHome();
            QCOMPARE(currentPage(), static_cast<NyPageList*>(profile()->masterUserList));
        }
    }

    void chooseLanguage(int index)
    {
        NyIdentityList* identity = identityPage();
        QVERIFY(identity && identity->languageChooser());
        identity->languageChooser()->setCurrentIndex(index);
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), index);
        backHome();
    }

    // Every time row, system line and action of a shown list is painted in
    // the theme's information colour, readable on what is behind it (WCAG
    // 4.5:1). The list is read once nothing lies over it any more.
    void checkReadable(const std::function<NyViewWidget*()>& shownList, const QString& name)
    {
        const auto timeAndAction = [&shownList] {
            NyViewWidget* list = shownList();
            // The page's splash or banner lies on its host's front layer.
            NyListWidget* host = nullptr;
            for (QWidget* w = list; w && !host; w = w->parentWidget())
                host = qobject_cast<NyListWidget*>(w);
            auto* model = list ? qobject_cast<NyBaseModel*>(list->model()) : nullptr;
            if (!host || host->frontBuffer->isVisible() || !model || !typedOut(*model))
                return false;
            bool time = false;
            bool action = false;
            for (const auto& painted : paintedRows(list)) {
                time = time || qobject_cast<NyTimeItem*>(painted.first);
                action = action || qobject_cast<NyMessageItem*>(painted.first);
            }
            return time && action;
        };
        QVERIFY2(QTest::qWaitFor(timeAndAction, timeout), qPrintable(name + QStringLiteral(": no time row and action on show")));
        const QString theme = NyStyle::instance()->currentTheme->name;
        const QColor information = NyStyle::instance()->softTextColor;
        const auto rows = paintedRows(shownList());
        QVERIFY2(!rows.isEmpty(), qPrintable(name + QStringLiteral(": no row whole on screen")));
        for (const auto& [row, painted] : rows) {
            const QString what = name + QLatin1Char(' ') + theme + QLatin1Char(' ')
                                 + QString::fromLatin1(row->metaObject()->className())
                                 + QStringLiteral(" %1 on %2, %3:1")
                                       .arg(painted.ink.name(), painted.background.name())
                                       .arg(painted.contrast, 0, 'f', 2);
            QVERIFY2(painted.inkNear(information), qPrintable(what));
            QVERIFY2(painted.contrast >= 4.5, qPrintable(what));
        }
        screenshot(QStringLiteral("theme-") + theme.section(QLatin1Char(' '), 1) + QLatin1Char('-') + name,
                   profile()->conversationView);
    }

    // A theme switch reaches the rows of the conversation and of the room
    // that are open: their time rows, system lines and actions (the user's
    // own in the conversation, another client's in the room) take the new
    // theme's information colour at once, on the page shown at the switch
    // and on the other one, and again after switching back.
    void themeChangeReachesOpenRows(NyMucPeer& host)
    {
        const QString partner = QStringLiteral("walkbob@localhost");
        NyConversationController* conversations = NyConversationController::instance();
        NyConversation* conversation = conversations->findConversation(partner, account());
        QVERIFY(conversation && NyChatController::instance()->findChat(account(), walkRoom));
        NyConversationView* window = profile()->conversationView;
        window->showWindow();
        const std::function<NyViewWidget*()> talk = [conversation, window]() -> NyViewWidget* {
            NyConversationWidget* page = window->shownPage();
            return page && page->getConversation() == conversation ? conversation->getPage()->getMessageView() : nullptr;
        };
        const std::function<NyViewWidget*()> room = [window]() -> NyViewWidget* {
            auto* page = qobject_cast<NyChatWidget*>(window->shownWidget());
            return page && page->getChat()->getName() == walkRoom ? page->getMessageList()->getView() : nullptr;
        };
        const auto showTalk = [&] { conversations->ChangeConversation(account(), partner); };
        const auto showRoom = [&] { NyChatController::instance()->SelectChat(account(), walkRoom); };

        // The user's own action in the conversation, another client's in the room.
        showTalk();
        QVERIFY(window->shownPage() && window->shownPage()->getConversation() == conversation);
        QTest::keyClicks(window->shownPage()->inputEdit(), QStringLiteral("/me waves"));
        QTest::keyClick(window->shownPage()->inputEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(conversation->getPage()->getMessageView()->conversationModel()->lastMessageItem()
                                     && conversation->getPage()->getMessageView()->conversationModel()->lastMessageItem()->isAction(),
                                 timeout);
        checkReadable(talk, QStringLiteral("conversation"));
        showRoom();
        QVERIFY(room());
        QVERIFY(host.send({ QStringLiteral("say"), walkRoom, QStringLiteral("/me dances") }));
        checkReadable(room, QStringLiteral("room"));

        const QString first = NyStyle::instance()->currentTheme->name;
        QVERIFY(chooseTheme(QStringLiteral("Dark steam")));
        checkReadable(room, QStringLiteral("room"));
        showTalk();
        checkReadable(talk, QStringLiteral("conversation"));
        checkMarkedTexts(*conversation->getContact());
        QVERIFY(chooseTheme(first));
        checkMarkedTexts(*conversation->getContact());
        showTalk();
        checkReadable(talk, QStringLiteral("conversation"));
        showRoom();
        checkReadable(room, QStringLiteral("room"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "walkbob", "walkdave" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        previousHandler = qInstallMessageHandler(recordWarnings);
        startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        endProgram();
        serverWay.reset();
        qInstallMessageHandler(previousHandler);
    }

    void everyPage()
    {
        // Another person makes the walk's room and gives it a subject.
        QVERIFY(NyTest::registerUser(roomHost, roomHost + QStringLiteral("pw")));
        NyMucPeer host(roomHost + QStringLiteral("@localhost"), roomHost + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(host.has(QStringLiteral("READY")), timeout);
        host.command({ QStringLiteral("create"), walkRoom, QStringLiteral("host") });
        QTRY_VERIFY_WITH_TIMEOUT(host.has(QStringLiteral("JOINED\t") + walkRoom), timeout);
        host.command({ QStringLiteral("subject"), walkRoom, walkSubject });
        QTRY_VERIFY_WITH_TIMEOUT(host.has(QStringLiteral("SENT")), timeout);

        // A profile around an account of the fixture, made from the start page.
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        serverWay = std::make_unique<NyTcpRelay>(NyTest::xmppPort());
        QVERIFY(serverWay->open());
        NyBridgeTest::presetFixtureServer(login, serverWay->port());
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        NyEditUserList* creation = controller()->globalUsers.first()->editUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        NyTest::typeText(creation->addressEdit.data(), login);
        NyTest::typeText(creation->passEdit.data(), password);
        QTest::mouseClick(footerButton(*creation, QCoreApplication::translate("NyEditUserList", "Confirm")),
                          Qt::LeftButton);
        QVERIFY(controller()->isConnected());
        NyServiceInterpreter* account = profile()->mainMasterUser->accounts.first();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile()->masterUserList));

        // The program starts in French.
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        walkEveryPage(QStringLiteral("fr"));
        chooseLanguage(0);
        walkEveryPage(QStringLiteral("en"));
        chooseLanguage(1);
        QCOMPARE(profile()->masterUserList->reportItem->text->getText(), QStringLiteral("Signaler un bogue"));
        screenshot(QStringLiteral("fr-again-home"));
        themeChangeReachesOpenRows(host);
        if (QTest::currentTestFailed())
            return;

        view()->quitAction->trigger();
        QVERIFY(!controller()->isConnected());
        QVERIFY(!view()->isVisible());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
};

NY_TEST_MAIN(tst_NyEveryPageWalk)
#include "tst_NyEveryPageWalk.moc"
