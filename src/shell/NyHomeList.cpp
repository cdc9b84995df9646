/*
 * Builds the start page, which lists the main identity of each loaded profile as a row and
 * previews the hovered profile in the header card. CreatePage turns the controller's default
 * identity into the "Who ?" placeholder, clears that default and adds one row per profile, wiring
 * hover, leave, click and delete to this page. DeletePage drops the rows and stops restoreTimer.
 * Entering a row shows its identity's wallpaper and theme. Leaving starts restoreTimer, whose
 * timeout puts the current identity's look back unless another row is entered first. Deleting a
 * profile goes through deleteConfirm, with the profile parked in the controller until the answer
 * comes.
 */
#include "shell/NyHomeList.h"

#include "app/NyClientController.h"
#include "core/NyConnect.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAccountList.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyFooterWidget.h"

// The confirm page gets its answer slot as a signature string; the leading "1" is the code Qt's
// SLOT macro puts before a slot name.
NyHomeList::NyHomeList()
    : accountList(new NyAccountList)
    , deleteConfirm(new NyConfirmList(this, QStringLiteral("1onConfirmDeleteClicked(unsigned int)"),
                                      tr("Are you sure"), QString()))
{
    // Single shot, so one leave gives at most one restore.
    restoreTimer.setSingleShot(true);
    // The pages shown over this one are never its forward pages.
    forwardBlocked = true;
    // Without a global controller the page never follows a language switch.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyHomeList::onLanguageChanged);
}

NyHomeList::~NyHomeList()
{
    // A page destroyed while still shown announces its deletion and runs DeletePage, so its rows
    // and timer are dropped before the owned pages are deleted.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete deleteConfirm;
    delete accountList;
}

void NyHomeList::AddAccount(bool noBack)
{
    NyLog::instance()->trace("NyHomeList - AddAccount\n");
    // Once switched off, back navigation stays off for the creation page.
    accountBackBlocked = accountBackBlocked || noBack;
    // For example, AddAccount(true) followed by AddAccount(false) still leaves backEnabled false.
    accountList->backEnabled = !accountBackBlocked;
    Q_EMIT setPage(*accountList);
}

void NyHomeList::onAddAccount()
{
    AddAccount(false);
}

void NyHomeList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Welcome"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyHomeList - CreatePage\n");
    NyClientController* client = NyClientController::instance();
    NyClientView* view = client->getClientView();
    // The header card stays inert on the start page; the profile's home page makes it interactive
    // again.
    if (view)
        view->headerCard->setInteractive(false);

    if (footer) {
        NyButtonWidget* account = footer->addLeftButton(tr("Account"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
        connect(account, &NyButtonWidget::buttonClicked, this, &NyHomeList::onAddAccount);
        NyButtonWidget* quit = footer->addRightButton(tr("Quit"));
        if (view)
            connect(quit, &NyButtonWidget::buttonClicked, view, &NyClientView::slotClose);
    }

    NyMasterUser* placeholder = client->getDefaultMasterUser();
    // The placeholder is named while it is still the controller's default; the default is then
    // cleared.
    namePlaceholder(placeholder);
    placeholder->setStatus(Status(6));
    client->setDefaultMasterUser(nullptr);

    for (NyGlobalUser* profile : std::as_const(client->globalUsers)) {
        // Profiles not yet loaded, or without a main identity, get no row. The rows are handed to
        // the host through addWidget and kept in masterUserRows so that clearMasterUserList can
        // remove them.
        if (!profile->loaded || !profile->mainMasterUser)
            continue;
        auto* row = new NyContactMasterWidget(profile->mainMasterUser);
        row->setPhotoSize(32, 32);
        row->noEdit = true;
        connect(row, &NyContactMasterWidget::contactMasterEntered, this, &NyHomeList::onContactMasterEntered);
        connect(row, &NyUserWidget::userLeft, this, &NyHomeList::onUserLeft);
        connect(row, &NyContactMasterWidget::contactMasterClicked, this, &NyHomeList::onContactMasterClicked);
        connect(row, &NyContactMasterWidget::contactDeleteClicked, this, &NyHomeList::onContactDeleteClicked);
        masterUserRows.append(row);
        Q_EMIT addWidget(*row, 0, Qt::Alignment());
    }
    // UniqueConnection keeps repeated CreatePage calls from stacking restores; DeletePage removes
    // the connection again.
    connect(&restoreTimer, &QTimer::timeout, this, &NyHomeList::onContactExited, Qt::UniqueConnection);
}

void NyHomeList::DeletePage(NyPageList* next)
{
    // Read before the base call, which may change it, so cleanup runs only for a page that was
    // shown.
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyHomeList - DeletePage\n");
    clearMasterUserList();
    restoreTimer.stop();
    restoreTimer.disconnect(this);
}

void NyHomeList::namePlaceholder(NyMasterUser* placeholder)
{
    if (!placeholder)
        return;
    // Lets onLanguageChanged rename the placeholder only once it has been named.
    placeholderNamed = true;
    placeholder->setNick(tr("Who ?"));
    placeholder->setEmote(tr("Pick an account"));
}

void NyHomeList::onLanguageChanged()
{
    // Pages shown over this one read its title for their back button; the
    // placeholder may be in the header card whatever page is shown.
    setTitle(tr("Welcome"));
    deleteConfirm->setTitle(tr("Are you sure"));
    // Renames whatever identity is the controller's default now; namePlaceholder skips a null one.
    if (placeholderNamed && NyClientController::exists())
        namePlaceholder(NyClientController::instance()->getDefaultMasterUser());
}

void NyHomeList::clearMasterUserList()
{
    for (NyContactMasterWidget* row : std::as_const(masterUserRows)) {
        // Disconnected first so that a dying row sends nothing here. deleteLater defers the
        // deletion to the event loop, since the row may be the one whose signal is running.
        row->disconnect(this);
        row->hide();
        row->deleteLater();
    }
    masterUserRows.clear();
}

void NyHomeList::onContactMasterEntered(NyContactMasterWidget& row)
{
    NyClientController* client = NyClientController::instance();
    if (NyClientView* view = client->getClientView())
        view->headerCard->setMasterUser(row.identity);
    // Leaving row A then entering row B within restoreDelay ms stops A's pending restore, which
    // would otherwise undo B's preview.
    restoreTimer.stop();
    if (client->getCurrentMasterUser())
        client->getCurrentMasterUser()->setWallpaper(row.identity->wallpaper);
    NyStyle::instance()->applyTheme(row.identity->theme, true);
    client->updateView();
}

void NyHomeList::onUserLeft(NyUserWidget&)
{
    // Each leave restarts the full restoreDelay countdown.
    restoreTimer.start(restoreDelay);
}

void NyHomeList::onContactExited()
{
    NyClientController* client = NyClientController::instance();
    client->setDefaultMasterUser(nullptr);
    restoreTimer.stop();
    if (client->getCurrentMasterUser()) {
        client->getCurrentMasterUser()->setWallpaper(QString());
        NyStyle::instance()->applyTheme(client->getCurrentMasterUser()->theme, true);
    }
    client->updateView();
}

void NyHomeList::onContactMasterClicked(NyContactMasterWidget& row)
{
    // A row whose identity has no profile emits nothing.
    if (NyGlobalUser* profile = row.identity->globalUser)
        Q_EMIT globalUserClicked(*profile);
}

void NyHomeList::onContactDeleteClicked(NyContactMasterWidget& row)
{
    NyGlobalUser* profile = row.identity->globalUser;
    if (!profile)
        return;
    // The confirm answer arrives as a bare number, so the profile is stored in the controller for
    // onConfirmDeleteClicked to read back.
    NyClientController::instance()->setGlobalUser(profile);
    deleteConfirm->askDeletion(tr("Delete account : ") + profile->login + tr(" ?"), row.identity->getPicture(),
                               tr("Delete"), tr("Cancel"));
    Q_EMIT setPage(*deleteConfirm);
}

void NyHomeList::onConfirmDeleteClicked(uint answer)
{
    NyClientController* client = NyClientController::instance();
    NyGlobalUser* profile = client->currentGlobalUser;
    // Only answer 0 deletes, and never the controller's defaultGlobalUser. Clearing loaded first
    // makes the next CreatePage skip the profile.
    if (answer == 0 && profile && profile != client->defaultGlobalUser) {
        profile->loaded = false;
        client->DeleteAccount(profile);
    }
    // The confirm page goes back whatever the answer was.
    deleteConfirm->GoBack(0);
}
