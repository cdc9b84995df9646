/*
 * Drives the search page from the main window's search field. Each change of the text either
 * empties the page and goes back to the current identity's tab, or shows the search tab and
 * restarts a single-shot timer whose timeout refreshes the results. A refresh reads the field,
 * asks the page's contact index for the matches and hands them to the result list's model. The
 * result list, and the account and registry connections, exist only between CreatePage and
 * DeletePage, so outside that span a refresh does nothing. A page shown before the index is ready
 * waits for the index's prepared signal before its first results.
 */
#include "contacts/page/NySearchList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "shell/NyClientView.h"
#include "shell/NyQuickViewController.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"

// The search field is looked up once, here. Without a client view, search box or line edit, the
// page never hears of typing, and searchText stays empty.
NySearchList::NySearchList(NyGlobalUser* profile)
    : owner(profile)
{
    refreshTimer.setSingleShot(true);
    connect(&refreshTimer, &QTimer::timeout, this, &NySearchList::onSearchUpdate);
    // prepared comes only from preparation slices. onIndexPrepared acts on it only when CreatePage
    // put off its first refresh.
    connect(&index, &NyContactSearchIndex::prepared, this, &NySearchList::onIndexPrepared);
    NyClientView* view = NyClientController::instance()->getClientView();
    if (view && view->searchBox && view->searchBox->lineEdit) {
        searchField = view->searchBox->lineEdit;
        connect(searchField.data(), &QLineEdit::textChanged, this, &NySearchList::onTextChanged);
    }
}

// If the page is still shown, its hosts hear pageDelete before DeletePage takes the result list
// down.
NySearchList::~NySearchList()
{
    refreshTimer.stop();
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

QString NySearchList::searchText() const
{
    // The field is held by QPointer: once the line edit is destroyed, the text reads as empty, and
    // refresh treats that as nothing to search.
    return searchField ? searchField->text() : QString();
}

void NySearchList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Search"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NySearchList - CreatePage\n");
    resultView = new NyContactView_widget(nullptr);
    resultView->model.dynamicInterface = NyQuickViewController::instance()->getDynamicInterface();
    Q_EMIT addWidget(*resultView, 0, Qt::Alignment());
    // With an empty text, refresh returns at once. With a ready index, it runs now. Otherwise the
    // index is built in slices of about 2 ms per event-loop turn, and the first results arrive
    // through onIndexPrepared.
    if (searchText().isEmpty() || index.isReady()) {
        refresh();
    } else {
        refreshWhenPrepared = true;
        index.prepare();
    }
    // Accounts and contacts are followed only while the page is shown. DeletePage drops these
    // connections by disconnecting each controller from this page.
    NyServiceController* accounts = NyServiceController::instance();
    connect(accounts, &NyServiceController::serviceConnected, this, &NySearchList::onServiceConnected);
    connect(accounts, &NyServiceController::serviceDisconnected, this, &NySearchList::onServiceDisconnected);
    connect(accounts, &NyServiceController::serviceUnregistered, this, &NySearchList::onServiceDisconnected);
    NyContactController* registry = NyContactController::instance();
    connect(registry, &NyContactController::contactRegistered, this, &NySearchList::onContactRegistered);
    connect(registry, &NyContactController::contactUnregistered, this, &NySearchList::onContactUnregistered);
    // The lambda's connection is removed in DeletePage, which disconnects everything from the
    // global controller to this page.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                [this] { setTitle(tr("Search")); });
}

void NySearchList::DeletePage(NyPageList* next)
{
    NyTitle_pageList::DeletePage(next);
    NyLog::instance()->trace("NySearchList - DeletePage\n");
    // disconnect(this) on a controller drops every connection from that controller to this page,
    // including those made in CreatePage.
    NyServiceController::instance()->disconnect(this);
    NyContactController::instance()->disconnect(this);
    if (NyGlobalController::exists())
        disconnect(NyGlobalController::instance(), nullptr, this, nullptr);
    // The view is hidden now and deleted at the next turn of the event loop. Resetting the pointer
    // at once makes every later refresh return early.
    if (resultView) {
        resultView->hide();
        resultView->deleteLater();
    }
    resultView = nullptr;
}

void NySearchList::onTextChanged(const QString& text)
{
    // An empty text also cancels a pending refresh and frees the index. Release marks the index
    // stale, so the next text rebuilds it from the start.
    if (text.isEmpty()) {
        refreshTimer.stop();
        clearResults();
        index.release();
        NyGlobalUser* profile = owner;
        if (profile && profile->searchTab)
            profile->searchTab->hide();
        NyMasterUser* identity = NyClientController::instance()->getCurrentMasterUser();
        NyClientView* view = NyClientController::instance()->getClientView();
        if (identity && identity->tab && view && view->tabWidget)
            view->tabWidget->SelectTab(identity->tab);
        return;
    }
    if (owner && owner->searchTab)
        owner->searchTab->show();
    Q_EMIT searchTextChanged(*this);
    // Each change restarts the timer. For example, "abc" typed 50 ms per key gives one refresh,
    // 100 ms after the "c".
    refreshTimer.start(refreshDelayMs);
    // While the typing goes on, the index of the contacts is made ready: the
    // refresh then only looks through it.
    if (shown)
        QTimer::singleShot(0, this, [this] { index.prepare(); });
}

void NySearchList::onIndexPrepared()
{
    if (!refreshWhenPrepared)
        return;
    refreshWhenPrepared = false;
    refresh();
}

// Stopping the timer after the refresh also cancels any restart that came in while the refresh
// ran.
void NySearchList::onSearchUpdate()
{
    refresh();
    refreshTimer.stop();
}

// A connect or disconnect refreshes at once, not through the timer.
void NySearchList::onServiceConnected(NyServiceInterpreter&)
{
    NyLog::instance()->trace("NySearchList - onServiceConnected\n");
    refresh();
}

void NySearchList::onServiceDisconnected(NyServiceInterpreter&)
{
    NyLog::instance()->trace("NySearchList - onServiceDisconnected\n");
    refresh();
}

void NySearchList::onContactRegistered(NyContactUser&)
{
    NyLog::instance()->trace("NySearchList - onContactRegistered\n");
    // A contact is registered as it is made, before its account gives it a
    // login and a nick: the results are refreshed once the account is done,
    // at most 100 ms later, once for a whole roster that arrives.
    if (!searchText().isEmpty() && !refreshTimer.isActive())
        refreshTimer.start(refreshDelayMs);
}

void NySearchList::onContactUnregistered(NyContactUser& contact, uint)
{
    // A contact that leaves the registry leaves the results at once, not at
    // the next refresh.
    if (resultView)
        resultView->model.DeleteContact(&contact);
}

void NySearchList::clearResults()
{
    if (resultView)
        resultView->model.Clear();
}

// Rows are measured again only while the page is shown.
void NySearchList::refreshLayout()
{
    if (shown && resultView)
        resultView->model.refreshView();
}

// The results change only where they differ from the new ones: rows that
// no longer match go, new matches join the list's queue, rows that still
// match stay.
void NySearchList::refresh()
{
    const QString text = searchText();
    if (text.isEmpty() || !resultView)
        return;
    // The flag is cleared so that a later prepared signal does not refresh a second time. find
    // stops the index's slice timer and builds whatever is left, so once it has run, no prepared
    // signal follows anyway, and the results are complete even if preparation was unfinished.
    refreshWhenPrepared = false;
    // Only refreshes that reach the model are counted. One with an empty text, or with no result
    // list, returns before this line.
    ++refreshCount;
    resultView->model.Refill(index.find(text));
}
