/*
 * Keeps one profile on disk and on screen: globalUser.xml in a folder under nyData/nyUsers, the
 * identities listed in it, and the tabs, module pages and conversation window that exist only
 * while logged in. Load has to run before the identities are trusted: on its first call it drops
 * the default identity made by the constructor and rebuilds the list from the file. Save writes
 * the file and lets each listed identity write its own. Connect builds the logged-in state and
 * Disconnect takes it down in reverse. The queries walk identities, then their accounts, and never
 * cache a result.
 */
#include "model/NyGlobalUser.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "chatrooms/NyChatServer_widget.h"
#include "contacts/NyContactFlow.h"
#include "contacts/page/NySearchList.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "core/NySecretBox.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "settings/NyEditUserList.h"
#include "settings/NyRegisterList.h"
#include "shell/NyClientView.h"
#include "shell/NyEventList.h"
#include "shell/NyMasterUserList.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/controls/NyWebLoader.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

#include <QDir>

#include <cstdio>

namespace {

// A relative path, so it resolves against the process's working directory; createFolder and Load
// both build on it.
const QString usersPath = QStringLiteral("nyData/nyUsers/");
const QString profileFile = QStringLiteral("globalUser.xml");

// Null while no client view exists; every caller then skips its tab work instead of failing.
NyTabWidget* mainTabs()
{
    NyClientView* view = NyClientController::instance()->clientView;
    return view ? view->tabWidget : nullptr;
}

}

// A profile has a main identity from the start, so callers never see an empty list before Load;
// the first Load deletes this one, because loaded is still false.
NyGlobalUser::NyGlobalUser()
{
    NyLog::instance()->trace("NyGlobalUser - ctor\n");
    mainMasterUser = new NyMasterUser(this);
    masterUsers.append(mainMasterUser);
    masterUserList = new NyMasterUserList(this);
    eventList = new NyEventList;
    editUserList = new NyEditUserList(this);
    identityEditUserList = new NyEditUserList(this);
    registerList = new NyRegisterList(this);
}

// These pages are parented to nothing here, so the profile must free them itself.
NyGlobalUser::~NyGlobalUser()
{
    NyLog::instance()->trace("NyGlobalUser - dtor\n");
    delete masterUserList;
    delete eventList;
    // A creation page removes its own profile while it is being left, so
    // it must outlive this call: it goes once control is back in the loop.
    for (QObject* page : { static_cast<QObject*>(editUserList), static_cast<QObject*>(identityEditUserList),
                           static_cast<QObject*>(registerList) })
        page->deleteLater();
    // ShowTab creates the search tab, page and list widget together, so searchTab alone tells
    // whether all three exist.
    if (searchTab) {
        delete searchTab;
        delete searchPage;
        delete searchListWidget;
        searchTab = nullptr;
        searchPage = nullptr;
        searchListWidget = nullptr;
    }
    delete folder;
    NyLog::instance()->trace("NyGlobalUser - dtor over\n");
}

// Rejects empty names, ".", anything containing "..", forward or back slashes, and NUL. For
// example "home" passes, "a..b" fails because it contains "..", and "x/y" fails; ".hidden" passes
// because only the exact name "." is refused.
bool NyGlobalUser::isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Empty until createFolder has run.
QString NyGlobalUser::getFolderName() const
{
    return folder ? folder->getFolderName() : QString();
}

// --- globalUser.xml and the profile's folder ---

void NyGlobalUser::createFolder(const QString& folderName)
{
    // Only the first call chooses the folder; a later call, even with a different name, keeps the
    // first one.
    if (folder)
        return;
    // Only a plain name may come from a file: the folder is deleted with
    // the profile, and nothing outside nyData/nyUsers may ever be.
    if (!QDir(usersPath).exists())
        NyFileStream::CreateDirectory(QStringLiteral("nyData/nyUsers"));
    // An empty or non-plain name gets a fresh name built from the "globalUser" prefix inside
    // nyData/nyUsers.
    const QString name = isPlainFolderName(folderName)
        ? folderName
        : NyFileStream::GenerateFolderName(usersPath, QStringLiteral("globalUser"));
    folder = new NyDirectoryManager(usersPath, name);
    folder->addFile(profileFile);
}

void NyGlobalUser::Save()
{
    NyLog::instance()->trace("NyGlobalUser - Save\n");
    writeProfileFile(true);
}

void NyGlobalUser::writeProfileFile(bool saveIdentities)
{
    createFolder(QString());
    // Save and the pass rewrite both call createFolder with an empty name, so a profile that was
    // never loaded gets a generated folder here.
    NyXmlWriter writer(folder->filePath(profileFile), QStringLiteral("global_user"));
    writer.writeValue(QStringLiteral("login"), login);
    // The previous stored text goes in with the pass, so the sealed value can be kept when the
    // pass cannot be sealed anew.
    storedPass = NySecretBox::instance()->protect(pass, storedPass);
    writer.writeValue(QStringLiteral("pass"), storedPass);
    writer.writeValue(QStringLiteral("is_attached"), isAttached ? QStringLiteral("1") : QStringLiteral("0"));
    writer.writeValue(QStringLiteral("language_index"), QString::number(languageIndex));
    // The count comes before the entries because Load reads exactly this many master_user
    // elements; only identities flagged saved are counted and written.
    int count = 0;
    for (NyMasterUser* identity : std::as_const(masterUsers))
        if (identity->saved)
            ++count;
    writer.writeValue(QStringLiteral("master_user_number"), QString::number(count));
    for (NyMasterUser* identity : std::as_const(masterUsers)) {
        if (identity->saved) {
            writer.openElement(QStringLiteral("master_user"));
            // The identity writes its own file first, which also creates its folder on its first
            // save, so the folder name read next exists.
            if (saveIdentities)
                identity->save();
            writer.writeValue(QStringLiteral("directory_name"), identity->folder->getFolderName());
            writer.closeElement();
        } else if (saveIdentities) {
            identity->deleteFolders();
        }
    }
}

void NyGlobalUser::Load(const QString& folderName)
{
    NyLog::instance()->trace("NyGlobalUser - Load\n");
    // The loaded flag makes only the first Load, or the first after deleteFolders, throw away the
    // identities already held.
    if (!loaded) {
        deleteMasterUsers();
        loaded = true;
    }
    createFolder(folderName);
    // Files and folders an older run left open to others are closed before
    // anything is read, so that no stop, clean or not, leaves them so.
    NyFileStream::ProtectTree(folder->getPath());
    NyXmlReader reader(folder->filePath(profileFile));
    login = reader.getValue(QStringLiteral("login"));
    storedPass = reader.getValue(QStringLiteral("pass"));
    pass = NySecretBox::instance()->reveal(storedPass);
    isAttached = reader.getValue(QStringLiteral("is_attached")).toInt() != 0;
    languageIndex = reader.getValue(QStringLiteral("language_index")).toInt();
    const int count = reader.getValue(QStringLiteral("master_user_number")).toInt();
    // Each pass reads the next directory_name. If the file holds fewer entries than the count
    // says, an empty value at the end of the stream stops the loop early.
    for (int i = 0; i < count; ++i) {
        const QString directory = reader.getValue(QStringLiteral("directory_name"));
        if (directory.isEmpty() && reader.streamReader.atEnd())
            break;
        // A skipped entry still counts toward the loop, so a file listing 3 names with one bad one
        // yields 2 identities.
        if (!isPlainFolderName(directory)) {
            NyLog::instance()->trace("NyGlobalUser - Load: an identity folder name is not a plain name; it is skipped\n");
            continue;
        }
        auto* identity = new NyMasterUser(this);
        identity->load(directory);
        masterUsers.append(identity);
        // The first identity that loads becomes the main one, the one DeleteUser refuses to
        // remove.
        if (!mainMasterUser)
            mainMasterUser = identity;
    }
    reader.close();
    // Every listed name may have been skipped or missing, and the program cannot run with no
    // identity, so it exits here.
    if (masterUsers.isEmpty()) {
        fprintf(stdout, "The profile in %s lists no identity: Nyvora cannot start.\n",
                folder->getPath().toLocal8Bit().constData());
        NyGlobalController::fatalExit();
    }
    // An older file holds its pass in the clear: it is sealed now, not at
    // the next save, so that no crash leaves it so on the disk. The
    // identities keep their own files as they are.
    if (!storedPass.isEmpty() && !NySecretBox::isToken(storedPass))
        writeProfileFile(false);
}

// Clearing loaded means the next Load discards the identities still in the list, whose folders are
// now gone.
void NyGlobalUser::deleteFolders()
{
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->deleteFolders();
    if (folder) {
        folder->deleteDirectory();
        delete folder;
        folder = nullptr;
    }
    loaded = false;
}

void NyGlobalUser::deleteMasterUsers()
{
    // The list is copied and cleared, and the main pointer is reset, before any identity is
    // destroyed, so code run during their deletion finds none of them in the profile.
    const QVector<NyMasterUser*> identities = masterUsers;
    masterUsers.clear();
    mainMasterUser = nullptr;
    qDeleteAll(identities);
}

// --- identities ---

NyMasterUser* NyGlobalUser::addMasterUser()
{
    // save gives the new identity its folder and masterUser.xml straight away; it then takes the
    // main identity's bubble color when there is one.
    auto* identity = new NyMasterUser(this);
    identity->setNick(tr("Me again"));
    identity->save();
    if (mainMasterUser)
        identity->setColor(mainMasterUser->getColor());
    masterUsers.append(identity);
    return identity;
}

void NyGlobalUser::DeleteUser(NyMasterUser* identity)
{
    NyLog::instance()->trace("NyGlobalUser - DeleteUser\n");
    // The main identity can never be deleted, and a null one is ignored.
    if (!identity || identity == mainMasterUser)
        return;
    NyClientController* controller = NyClientController::instance();
    // The current identity is switched to the main one before the membership check, so the
    // controller never keeps an identity about to go.
    if (controller->getCurrentMasterUser() == identity)
        controller->setDefaultMasterUser(mainMasterUser);
    if (!masterUsers.contains(identity))
        return;
    // A logged-in profile shows the identity in a tab of its own, and its
    // accounts are connected: they end their connections, conversations
    // and rooms while their identity is still there.
    identity->HideTab();
    identity->CloseAllAccount();
    identity->deleteFolders();
    masterUsers.removeAll(identity);
    delete identity;
    // The profile file is rewritten at once so it no longer lists the deleted identity.
    Save();
}

NyMasterUser* NyGlobalUser::getMasterUser(const QString& nick) const
{
    // Compares case-sensitively; with duplicate nicks the first in list order wins, and no match
    // gives null.
    for (NyMasterUser* identity : masterUsers)
        if (identity->getNick() == nick)
            return identity;
    return nullptr;
}

void NyGlobalUser::setPhotoSize(int width, int height)
{
    for (NyMasterUser* identity : std::as_const(masterUsers)) {
        identity->setPhotoSize(width, height);
        // Each identity refreshes its contact list, which does nothing when its tab is not shown.
        identity->updateContactList();
    }
}

// --- log-in and log-out ---

void NyGlobalUser::Connect()
{
    NyLog::instance()->trace("NyGlobalUser - Connect\n");
    // Only accounts marked enabled are asked to connect.
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->ConnectAllAccount();
    // UniqueConnection keeps a second Connect from making onEventUpdate run twice per event.
    connect(eventList, &NyEventList::eventUpdate, this, &NyGlobalUser::onEventUpdate, Qt::UniqueConnection);
    // The identity tabs are created inside ShowTab, so they must exist before the loop below
    // selects one of them.
    ShowTab();
    conversationView = new NyConversationView;
    NyConversationController::instance()->setConversationWindow(conversationView);
    conversationView->getUserList()->selectApp(0);
    if (NyTabWidget* tabs = mainTabs()) {
        // The first identity, in list order, that has at least one enabled account gets its tab
        // selected.
        for (NyMasterUser* identity : std::as_const(masterUsers)) {
            if (identity->isEnabled()) {
                tabs->SelectTab(identity->tab);
                break;
            }
        }
    }
    // The force flag restarts each identity's photo timer even though its flag is unchanged;
    // Disconnect stops the timer but leaves the flag set.
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->setCyclePhoto(identity->cyclePhoto, true);
}

void NyGlobalUser::Disconnect()
{
    NyLog::instance()->trace("NyGlobalUser - Disconnect\n");
    // The tabs go first, while the accounts are still open; the accounts are closed only after the
    // module pages are forgotten.
    HideTab();
    clearAppPages();
    CloseAllAccount();
    NyConversationController::instance()->setConversationWindow(nullptr);
    if (conversationView) {
        conversationView->HideAll();
        // deleteLater because the window may still be in use by events already queued.
        conversationView->deleteLater();
        conversationView = nullptr;
    }
    setOffline();
    // Undoes the connection made in Connect, so events no longer touch the home tab after log-out.
    disconnect(eventList, nullptr, this, nullptr);
    for (NyMasterUser* identity : std::as_const(masterUsers))
        if (identity->cyclePhoto)
            identity->stopCyclePhoto();
}

void NyGlobalUser::ShowTab()
{
    NyLog::instance()->trace("NyGlobalUser - ShowTab\n");
    // Runs once per log-in; a second call returns before creating anything.
    if (searchTab)
        return;
    searchTab = new NyStandardTabWidget(QString(), QStringLiteral("nyData/nyIcon/iconSearchResult.png"));
    searchPage = new NySearchList(this);
    searchListWidget = new NyListWidget;
    if (NyTabWidget* tabs = mainTabs())
        tabs->InsertTab(tabs->tabBar()->count() - 1, searchTab, searchListWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    // Created hidden; onSearchTextChanged selects it when the search text changes.
    searchTab->hide();
    connect(searchPage, &NySearchList::searchTextChanged, this, &NyGlobalUser::onSearchTextChanged);
    if (searchListWidget->currentPage.data() != searchPage)
        searchListWidget->setPage(searchPage);
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->ShowTab();
}

void NyGlobalUser::HideTab()
{
    NyLog::instance()->trace("NyGlobalUser - HideTab\n");
    if (!searchTab)
        return;
    // The tab's button is taken off the main bar before the widgets go.
    if (NyTabWidget* tabs = mainTabs())
        tabs->RemoveTabButton(searchTab);
    searchTab->setSelected(0);
    searchTab->hide();
    delete searchTab;
    delete searchPage;
    searchListWidget->deleteLater();
    searchTab = nullptr;
    searchPage = nullptr;
    searchListWidget = nullptr;
    // Each identity removes its own tab and contact list too.
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->HideTab();
}

void NyGlobalUser::clearAppPages()
{
    // Only the pointers are dropped; the page widgets are not deleted here.
    webPage = nullptr;
    chatPage = nullptr;
    flowPage = nullptr;
    appPages.clear();
}

void NyGlobalUser::CloseAllAccount()
{
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->CloseAllAccount();
}

void NyGlobalUser::setOffline()
{
    for (NyMasterUser* identity : std::as_const(masterUsers))
        identity->setStatus(Offline);
}

// --- modules ---

QStringList NyGlobalUser::appItemNames()
{
    // Translated on every call, so the names follow the current language; the order matches the
    // indices of getAppPage.
    return { tr("Web"), tr("Chat rooms"), tr("Contact flow") };
}

QVector<NyStandardItemWidget*> NyGlobalUser::getAppItems() const
{
    const QStringList names = appItemNames();
    // Returns new widgets on each call, with no parent set here.
    return { new NyStandardItemWidget(names.at(0), QStringLiteral("nyData/nyIcon/iconWeb.png")),
             new NyStandardItemWidget(names.at(1), QStringLiteral("nyData/nyIcon/iconChatBig.png")),
             new NyStandardItemWidget(names.at(2), QStringLiteral("nyData/nyIcon/iconContact.png")) };
}

QWidget* NyGlobalUser::getAppPage(int index)
{
    QWidget* page = nullptr;
    // Index 0 is the web page, 1 the chat rooms and 2 the contact flow; any other index returns
    // null and records nothing.
    switch (index) {
    case 0:
        page = webPage = NyWebLoader::createWebPage(nullptr);
        break;
    case 1:
        page = chatPage = new NyChatServer_widget(this, nullptr);
        break;
    case 2:
        page = flowPage = new NyContactFlow(this, nullptr);
        break;
    default:
        return nullptr;
    }
    // Each call makes a new page and overwrites its pointer, while earlier pages stay in appPages.
    appPages.append(page);
    return page;
}

// --- queries ---

QVector<NyServiceInterpreter*> NyGlobalUser::getAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    // Includes accounts of all states, in identity order, then account order.
    for (NyMasterUser* identity : masterUsers)
        result += identity->accounts;
    return result;
}

QVector<NyServiceInterpreter*> NyGlobalUser::getXmppAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    // Keeps only accounts whose service type equals the OrvaneInterpreter type name.
    for (NyServiceInterpreter* account : getAccounts())
        if (account->ServiceType() == OrvaneInterpreter::typeName())
            result.append(account);
    return result;
}

QVector<NyServiceInterpreter*> NyGlobalUser::getConnectedXmppAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    for (NyServiceInterpreter* account : getXmppAccounts())
        if (account->isConnected())
            result.append(account);
    return result;
}

QVector<NyContactUser*> NyGlobalUser::getContacts() const
{
    QVector<NyContactUser*> result;
    // Contacts and chats come only from connected accounts; a disconnected account adds nothing.
    for (NyServiceInterpreter* account : getAccounts())
        if (account->isConnected())
            result += account->getActiveContacts();
    return result;
}

QVector<NyChatContact*> NyGlobalUser::getChatContacts() const
{
    QVector<NyChatContact*> result;
    for (NyServiceInterpreter* account : getAccounts())
        if (account->isConnected())
            result += account->getChats();
    return result;
}

// --- slots ---

void NyGlobalUser::onSearchTextChanged()
{
    // Selects the search tab whenever its text changes, so results show without a click.
    if (NyTabWidget* tabs = mainTabs())
        tabs->SelectTab(searchTab);
}

void NyGlobalUser::onEventUpdate(NyEvent&)
{
    NyTabWidget* tabs = mainTabs();
    // Nothing is done while the first tab is current or no tab widget exists.
    if (!tabs || tabs->currentIndex() == 0)
        return;
    // The first tab is marked only if it is a standard tab widget; it gets selected state 2 and is
    // repainted.
    if (auto* home = qobject_cast<NyStandardTabWidget*>(tabs->tabAt(0))) {
        home->setSelected(2);
        home->update();
    }
}
