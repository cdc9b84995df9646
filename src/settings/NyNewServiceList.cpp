/*
 * Shows one row per account kind the service registry lists, each with an iconSide picture and an
 * arrow. A click gives the identity a new account of that kind and moves to that account's
 * new-account page. Rows and kinds are filled together into two parallel lists, so a row's place
 * gives its kind. Both lists are emptied when the page goes.
 */
#include "settings/NyNewServiceList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyNewServiceList::NyNewServiceList(NyMasterUser* owner)
    : identity(owner)
{
}

NyNewServiceList::~NyNewServiceList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyNewServiceList::DeletePage(nullptr);
    }
}

void NyNewServiceList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("New"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyNewServiceList - CreatePage\n");
    NyServiceController* registry = NyServiceController::instance();
    for (const QString& type : registry->getServiceTypes()) {
        NyStandardItemWidget* row = registry->ServiceItem(type);
        row->setPictureSize(QSize(iconSide, iconSide));
        row->setArrowVisible(true);
        connect(row, &NyItemWidget::itemClicked, this, &NyNewServiceList::onItemClicked);
        rows.append(row);
        rowTypes.append(type);
        Q_EMIT addWidget(*row, 0, Qt::Alignment());
    }
}

void NyNewServiceList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyNewServiceList - DeletePage\n");
    // A row's click may be what leads here: the rows go once it is over.
    for (NyStandardItemWidget* row : std::as_const(rows)) {
        row->disconnect(this);
        row->hide();
        row->deleteLater();
    }
    rows.clear();
    rowTypes.clear();
}

void NyNewServiceList::onItemClicked(NyItemWidget& item)
{
    qsizetype index = 0;
    while (index < rows.size() && rows.at(index) != &item)
        ++index;
    // The row is found by address. A click from a row that is not in this showing, or a page with
    // no identity, does nothing.
    if (index == rows.size() || !identity)
        return;
    NyServiceInterpreter* account = identity->addAccount(rowTypes.at(index));
    // No page change happens if the account could not be made or offers no new-account page.
    if (!account || !account->getNewAccountPage())
        return;
    Q_EMIT setPage(*account->getNewAccountPage());
}
