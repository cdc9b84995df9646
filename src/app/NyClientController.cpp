/*
 * Keeps the list of saved profiles, tracks which profile and identity are current, and lends one
 * shared text browser to one holder at a time. create() picks the default identity, loads the
 * profiles named in nyData/nyUsers/userList.xml into globalUsers and builds the main view. The
 * default profile is made on first need by getDefaultMasterUser and stays outside that list;
 * logging out or deleting a profile falls back to it through setDefaultMasterUser(nullptr).
 * saveGlobalUserList writes only profiles whose loaded flag is set and drops the others from disk
 * and list, so a profile from addGlobalUser lasts only once keepGlobalUser sets that flag. The
 * browser loan is held in textBrowser and textBrowserHolder, and getTextBrowser, ClearTextBrowser
 * and onBrowserDestroyed all end it through endLoan.
 */
#include "app/NyClientController.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "core/NyConnect.h"
#include "core/NyFileStream.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "core/NySecretBox.h"
#include "app/NySingleApplication.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QFile>
#include <QStringList>

namespace {

// Looked up by name on the asker's meta-object, so a holder hears that its loan ended only if it
// declares a slot with exactly this signature.
const char* const holderSlot = "onTextBrowser_newParent()";
const QString userListPath = QStringLiteral("nyData/nyUsers/userList.xml");

}

NyClientController::~NyClientController()
{
    NyLog::instance()->trace("NyClientController - NyClientController dtor\n");
    NyContactController::kill();
    // The list is copied and emptied before the profiles are deleted, so anything reached while
    // they are destroyed finds globalUsers already empty.
    const QVector<NyGlobalUser*> profiles = globalUsers;
    globalUsers.clear();
    qDeleteAll(profiles);
    // The main window is already closing when the controller goes; let Qt
    // finish with it first.
    if (clientView) {
        // The view lives on until deleteLater runs, so its list's signals are cut here rather than
        // left to reach a controller that is being destroyed.
        disconnect(clientView->homeListWidget, nullptr, this, nullptr);
        clientView->deleteLater();
        clientView = nullptr;
    }
    // The default profile is never in globalUsers and is deleted separately; the current pointers
    // may point into it and are cleared right after.
    delete defaultGlobalUser;
    defaultGlobalUser = nullptr;
    currentGlobalUser = nullptr;
    currentMasterUser = nullptr;
    // Its destroyed signal still reaches onBrowserDestroyed, which tells
    // the holder and forgets the loan.
    delete textBrowser;
    disconnect();
}

void NyClientController::create()
{
    NyLog::instance()->trace("--- Creating the client controller ---\n");
    // The default identity is current before any profile loads; the call creates the default
    // profile if it does not exist yet.
    currentMasterUser = getDefaultMasterUser();
    // A password that cannot be sealed is not written; the user hears of it.
    connect(NySecretBox::instance(), &NySecretBox::passwordNotStored, this, &NyClientController::onPasswordNotStored,
            Qt::UniqueConnection);
    NyContactController::instance()->Creating();
    qRegisterMetaType<Status>("Status");
    qRegisterMetaType<contactType>("contactType");
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<QVector<QString>>("const QVector<QString>");
    loadGlobalUserList();
    currentGlobalUser = defaultGlobalUser;
    // The view is built only after the list has loaded and the default profile has been made
    // current, so its first display has both.
    clientView = new NyClientView;
    // A later start of the program hands its text over the single-instance
    // channel, which first asks for the main window to come back.
    if (auto* app = qobject_cast<NySingleApplication*>(QCoreApplication::instance()))
        connect(app, &NySingleApplication::mainWidgetActivationRequested, clientView, &NyClientView::Restore);
    NyLog::instance()->trace("--- Creating the client controller over ---\n");
}

// --- the profile list ---

void NyClientController::loadGlobalUserList()
{
    if (!QFile::exists(userListPath))
        return;
    // An older run may have left the list and its folder open to others;
    // each profile closes its own folder as it loads.
    NyFileStream::CreateDirectory(QStringLiteral("nyData/nyUsers"));
    NyFileStream::ProtectFile(userListPath);
    NyXmlReader reader(userListPath);
    QStringList seen;
    // Each global_user entry gives at most one profile; an entry with no directory_name found is
    // skipped.
    while (reader.findElement(QStringLiteral("global_user"), QString())) {
        if (!reader.findElement(QStringLiteral("directory_name"), QString()))
            continue;
        const QString name = reader.streamReader.readElementText();
        // A listed name reaches the disk as a folder that deleting the
        // profile removes: it must stay one plain name inside nyData/nyUsers,
        // and two entries must not share one folder.
        if (!NyGlobalUser::isPlainFolderName(name) || seen.contains(name)) {
            NyLog::instance()->trace("NyClientController - a profile folder name of the profile list is not a plain, "
                                     "single name; it is skipped\n");
            continue;
        }
        seen.append(name);
        NyLog::instance()->trace("Loading [%s]\n", name.toLocal8Bit().constData());
        auto* profile = new NyGlobalUser;
        // The profile is owned through globalUsers from here on and is deleted by the destructor
        // or by DeleteAccount.
        profile->Load(name);
        globalUsers.append(profile);
    }
    reader.close();
}

void NyClientController::saveGlobalUserList()
{
    NyLog::instance()->trace("Saving global user list\n");
    NyFileStream::CreateDirectory(QStringLiteral("nyData/nyUsers"));
    NyXmlWriter writer(userListPath, QStringLiteral("user_list"));
    for (NyGlobalUser* profile : std::as_const(globalUsers)) {
        if (!profile->loaded)
            continue;
        // Each kept profile saves its own data before its folder name is listed.
        profile->Save();
        writer.openElement(QStringLiteral("global_user"));
        writer.writeValue(QStringLiteral("directory_name"), profile->getFolderName());
        writer.closeElement();
    }
    // Profiles whose creation was left open leave the disk and the list. The
    // current one may be such a profile: it stays alive for whoever shows it.
    // Another one goes, and the current identity must not stay in it.
    for (int i = 0; i < globalUsers.size(); ++i) {
        NyGlobalUser* profile = globalUsers.at(i);
        if (profile->loaded)
            continue;
        // The folder is removed before the pointer leaves the list, while the profile still knows
        // where its folders are.
        profile->deleteFolders();
        globalUsers.removeAt(i);
        if (profile != currentGlobalUser) {
            // Only when the current identity belongs to the profile being dropped does the
            // controller fall back to the default identity before the profile goes.
            if (profile->masterUsers.contains(currentMasterUser))
                setDefaultMasterUser(nullptr);
            profile->deleteLater();
        }
        // After a removal the scan restarts at index 0. With [A kept, B open, C open], B is
        // removed at index 1, A is passed over again, and C, now at index 1, is removed next.
        i = -1;
    }
    NyLog::instance()->trace("Saving global user list over\n");
    writer.close();
}

NyGlobalUser* NyClientController::addGlobalUser()
{
    NyLog::instance()->trace("Adding a global user\n");
    auto* profile = new NyGlobalUser;
    // The new profile and its main identity are written to disk at once, but the profile is not
    // made current. It stays in the list only until a save, unless keepGlobalUser marks it loaded
    // first.
    profile->Save();
    profile->mainMasterUser->save();
    globalUsers.append(profile);
    return profile;
}

NyGlobalUser* NyClientController::beginGlobalUser()
{
    NyGlobalUser* profile = addGlobalUser();
    // Only the identity becomes current; currentGlobalUser is left as it was.
    currentMasterUser = profile->mainMasterUser;
    return profile;
}

void NyClientController::DeleteAccount(NyGlobalUser* profile)
{
    if (!profile || !globalUsers.contains(profile))
        return;
    NyLog::instance()->trace("NyClientController - DeleteAccount %d\n", int(globalUsers.size()));
    // The fallback to the default identity happens whichever profile is deleted, so no current
    // pointer is left inside the deleted profile.
    setDefaultMasterUser(nullptr);
    profile->deleteFolders();
    delete profile;
    // removeAll compares only pointer values, so it still works after the delete.
    globalUsers.removeAll(profile);
    saveGlobalUserList();
    NyLog::instance()->trace("NyClientController - DeleteAccount over%d\n", int(globalUsers.size()));
}

void NyClientController::keepGlobalUser(NyGlobalUser* profile)
{
    if (!profile || !globalUsers.contains(profile))
        return;
    // These flags make saveGlobalUserList write the profile instead of dropping it.
    profile->loaded = true;
    if (profile->mainMasterUser)
        profile->mainMasterUser->saved = true;
    profile->isNew = true;
    profile->Save();
    // Rewriting the list is what makes the profile appear in userList.xml.
    saveGlobalUserList();
}

NyGlobalUser* NyClientController::findGlobalUser(const QString& login) const
{
    // The first match is returned, ignoring case: "Ann" finds a profile whose login is "ann",
    // while hasGlobalUser("Ann") does not.
    for (NyGlobalUser* profile : globalUsers)
        if (profile->login.compare(login, Qt::CaseInsensitive) == 0)
            return profile;
    return nullptr;
}

bool NyClientController::hasGlobalUser(const QString& login) const
{
    for (NyGlobalUser* profile : globalUsers)
        if (profile->login == login)
            return true;
    return false;
}

// --- current profile and identity ---

void NyClientController::setGlobalUser(NyGlobalUser* profile)
{
    currentGlobalUser = profile;
    // profile must not be null; it is dereferenced here.
    setDefaultMasterUser(profile->mainMasterUser);
}

void NyClientController::setDefaultMasterUser(NyMasterUser* identity)
{
    const bool toDefault = identity == nullptr;
    if (toDefault) {
        // Asking for the default identity first creates defaultGlobalUser if needed before
        // setGlobalUser reads it. That call comes back here with a non-null identity, so the
        // recursion stops after one level; the rest of this method then runs a second time with
        // the same identity.
        identity = getDefaultMasterUser();
        setGlobalUser(defaultGlobalUser);
    }
    if (clientView)
        clientView->headerCard->setMasterUser(identity);
    currentMasterUser = identity;
    // identity is dereferenced here, so only a null argument is replaced; any other pointer must
    // be valid.
    NyStyle::instance()->applyTheme(identity->theme, true);
    updateView();
    // The default profile's card offers no log-out.
    if (toDefault && clientView)
        clientView->headerCard->setCloseButtonDisabled(true);
}

NyMasterUser* NyClientController::getDefaultMasterUser()
{
    if (!defaultGlobalUser)
        defaultGlobalUser = new NyGlobalUser;
    return defaultGlobalUser->mainMasterUser;
}

NyMasterUser* NyClientController::getDefaultIdentity()
{
    return getDefaultMasterUser();
}

void NyClientController::updateView()
{
    if (clientView)
        clientView->update();
}

// --- log-in and log-out ---

void NyClientController::onPasswordNotStored()
{
    NyEventManager::instance()->AddWordedEvent(
        [why = NySecretBox::instance()->failureWording()] {
            return NyEventWidget::Wording {
                tr("Password not stored"),
                NyHtmlSanitizer::escape(
                    tr("A password could not be stored: %1. It is kept only until the program ends.").arg(why()))
            };
        },
        QString(), currentMasterUser);
}

void NyClientController::onGlobalUserClicked(NyGlobalUser& profile)
{
    connectGlobalUser(&profile);
}

void NyClientController::connectGlobalUser(NyGlobalUser* profile)
{
    NyLog::instance()->trace("NyClientController - connectGlobalUser\n");
    setGlobalUser(profile);
    // clientView must already exist; create() has to run before any log-in.
    clientView->headerCard->setCloseButtonDisabled(false);
    clientView->searchBox->setVisible(true);
    // The profile's language first: the welcome toast and its record are
    // worded in it, and both follow a later switch.
    NyLog::instance()->trace("setLanguageIndex\n");
    NyGlobalController::instance()->setLanguageIndex(profile->languageIndex);
    NyEventManager::instance()->AddWordedEvent(
        [] { return NyEventWidget::Wording { tr("Welcome"), NyHtmlSanitizer::escape(tr("Welcome to Nyvora")) }; },
        profile->mainMasterUser->getPicture(), currentMasterUser);
    clientView->homeListWidget->setPage(profile->masterUserList);
    profile->Connect();
    updateView();
    // The flag is set only after the profile's Connect call returns.
    connected = true;
    if (auto* window = qobject_cast<NyConversationView*>(NyConversationController::instance()->getConversationWindow()))
        window->showByPreference();
}

void NyClientController::DisconnectAccount()
{
    NyLog::instance()->trace("NyClientController - DisconnectAccount\n");
    // Emitted before anything is torn down, so listeners still see the profile connected.
    Q_EMIT clientDisconnecting();
    // Logging out always ends on the start page: unsaved edits go.
    clientView->showHome(true);
    clientView->searchBox->setVisible(false);
    // What this profile searched for is not the next one's search.
    if (clientView->searchBox->lineEdit)
        clientView->searchBox->lineEdit->clear();
    NyLog::instance()->trace("NyClientController - DisconnectAccount1\n");
    NyEventManager::instance()->Clear();
    NyLog::instance()->trace("NyClientController - DisconnectAccount2\n");
    // currentGlobalUser is dereferenced here and must not be null.
    currentGlobalUser->Disconnect();
    NyLog::instance()->trace("NyClientController - DisconnectAccount3\n");
    connected = false;
    NyLog::instance()->trace("NyClientController - DisconnectAccount over\n");
}

// --- the status menu ---

QVector<NyStandardItemWidget*> NyClientController::createStatusItems() const
{
    // The order of these rows is the order of indexes that getStatusFromIndex reads back: 0 is
    // Online and 4 is Disconnect.
    const struct
    {
        const char* text;
        Status status;
    } rows[] = { { QT_TR_NOOP("Online"), Online },
                 { QT_TR_NOOP("Away"), Away },
                 { QT_TR_NOOP("Busy"), Busy },
                 { QT_TR_NOOP("Invisible"), Invisible },
                 { QT_TR_NOOP("Disconnect"), Offline } };
    QVector<NyStandardItemWidget*> items;
    for (const auto& row : rows) {
        // The items have no parent; the caller owns them.
        auto* item = new NyStandardItemWidget(tr(row.text), QString(), false, nullptr);
        item->setPixmap(NyPainterController::instance()->statusBallPixmap(QRectF(0, 0, 16, 16),
                                                                          NyStyle::instance()->getStatusColor(row.status)));
        items.append(item);
    }
    return items;
}

Status NyClientController::getStatusFromIndex(int index)
{
    switch (index) {
    case 0:
        return Online;
    case 1:
        return Away;
    case 2:
        return Busy;
    case 3:
        return Invisible;
    // Any index outside 0 to 3, such as 4, -1 or 7, gives Offline.
    default:
        return Offline;
    }
}

// --- the shared text browser ---

NyTextBrowser_widget* NyClientController::getTextBrowser(QObject* asker)
{
    NyLog::instance()->trace("NyClientController - getTextBrowser\n");
    // The same asker gets the same browser back. A null asker also matches when the stored holder
    // reads as null.
    if (textBrowser && asker == textBrowserHolder.data())
        return textBrowser;
    if (textBrowser)
        endLoan(true);

    textBrowser = new NyTextBrowser_widget;
    connect(textBrowser, &QObject::destroyed, this, &NyClientController::onBrowserDestroyed);
    textBrowserHolder = asker;
    if (asker) {
        if (asker->metaObject()->indexOfSlot(holderSlot) >= 0) {
            // QSLOT_CODE is the prefix Qt's SLOT macro adds, so this builds the same string that
            // SLOT(onTextBrowser_newParent()) would.
            const QByteArray member = QByteArray::number(QSLOT_CODE) + holderSlot;
            NyConnect::text(this, SIGNAL(textBrowser_newParent()), asker, member.constData());
        } else {
            NyLog::instance()->trace("NyClientController - the holder cannot be told when it loses the browser\n");
        }
    }
    return textBrowser;
}

void NyClientController::ClearTextBrowser(QObject* object)
{
    // Only the current holder can end its own loan; a call from any other object does nothing.
    if (!textBrowser || !object || object != textBrowserHolder.data())
        return;
    NyLog::instance()->trace("NyClientController - ClearTextBrowser\n");
    endLoan(true);
}

void NyClientController::onBrowserDestroyed()
{
    NyLog::instance()->trace("NyClientController - onBrowserDestroyed\n");
    if (!textBrowser)
        return;
    // The browser is already being destroyed, so the loan ends without deleting it again.
    endLoan(false);
}

bool NyClientController::textBrowserHasSelection() const
{
    return textBrowser && textBrowser->textCursor().hasSelection();
}

void NyClientController::endLoan(bool deleteBrowser)
{
    // Both are read before the signal is emitted, so the rest of this method acts on this loan's
    // browser and holder even if a slot run by the signal changes the fields.
    NyTextBrowser_widget* browser = textBrowser;
    QObject* holder = textBrowserHolder.data();
    // Only the holder is connected, so only it hears this.
    Q_EMIT textBrowser_newParent();
    if (holder)
        disconnect(this, &NyClientController::textBrowser_newParent, holder, nullptr);
    if (browser) {
        // This stops the destroyed signal from the later deleteLater from reaching
        // onBrowserDestroyed and ending the next loan.
        disconnect(browser, nullptr, this, nullptr);
        if (deleteBrowser)
            browser->deleteLater();
    }
    textBrowser = nullptr;
    textBrowserHolder = nullptr;
}
