#include "shell/NyStatus_menuList.h"

#include "app/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyMasterUserList.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The rows that carry the message after their name; "Disconnect" does not.
const int messageRows = 4;
const int messageLimit = 200;

}

NyStatus_menuList::NyStatus_menuList(NyMasterUser* user)
    : identity(user)
{
    readIdentity();
}

NyStatus_menuList::~NyStatus_menuList()
{
    NyLog::instance()->trace("NyStatus_menuList - dtor\n");
    // Going away while shown applies nothing: the identity may be going too.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyMenuList::DeletePage(nullptr);
        releaseWidgets();
    }
}

void NyStatus_menuList::readIdentity()
{
    if (!identity)
        return;
    startStatus = identity->getStatus();
    chosenStatus = startStatus;
    startMessage = identity->getStatusString(false);
}

void NyStatus_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyStatus_menuList - CreatePage\n");
    readIdentity();

    messageEditor = new QLineEdit;
    messageEditor->setMaxLength(messageLimit);
    detailItem = new NyStandardItemWidget(tr("Detail :"), QString(), false);
    detailItem->addWidget(messageEditor, 10);
    messageEditor->setMinimumWidth(100);
    Q_EMIT addWidget(*detailItem, 0, Qt::Alignment());
    connect(messageEditor, &QLineEdit::textChanged, this, &NyStatus_menuList::onStatusStringChanged);

    NyClientController* client = NyClientController::instance();
    statusItems = client->createStatusItems();
    const NyMasterUser* current = client->getCurrentMasterUser();
    const Status defaultStatus = current ? current->defaultStatus : Offline;
    for (int i = 0; i < statusItems.size(); ++i) {
        NyStandardItemWidget* row = statusItems.at(i);
        if (NyClientController::getStatusFromIndex(i) == defaultStatus && defaultStatus != Offline)
            row->setSelected(true);
        Q_EMIT addWidget(*row, 0, Qt::Alignment());
        connect(row, &NyItemWidget::itemClicked, this, &NyStatus_menuList::onItemClicked);
    }

    const QString message = identity ? identity->getStatusString(false) : QString();
    if (messageEditor->text() == message)
        onStatusStringChanged(message);
    else
        messageEditor->setText(message);
    messageEditor->setFocus();
    holdRowWidths();

    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    moreItem = new NyStandardItemWidget(tr("More..."), QString(), false);
    Q_EMIT addWidget(*moreItem, 0, Qt::Alignment());
    connect(moreItem, &NyItemWidget::itemClicked, this, &NyStatus_menuList::onMore);

    if (auto* list = qobject_cast<NyListWidget*>(host.data()))
        connect(list, &NyListWidget::keyPressed, this, &NyStatus_menuList::onKeyPressed);
}

void NyStatus_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    QObject* leftHost = host.data();
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyStatus_menuList - DeletePage\n");
    if (leftHost)
        disconnect(leftHost, nullptr, this, nullptr);
    apply();
    releaseWidgets();
}

// What the menu ends with: a new message and a chosen status are both
// applied, and pushed to the accounts once; "Disconnect" keeps the message
// and logs the profile out.
void NyStatus_menuList::apply()
{
    if (!identity || !messageEditor)
        return;
    const QString message = messageEditor->text();
    const bool messageChanged = message != startMessage;
    const bool statusChanged = chosenStatus != startStatus;
    if (messageChanged)
        identity->setStatusString(message);
    if (statusChanged && chosenStatus == Offline) {
        logOut();
        return;
    }
    if (statusChanged) {
        if (identity->isConnected())
            identity->setStatus(chosenStatus);
        identity->setDefaultStatus(chosenStatus);
    }
    if (messageChanged || statusChanged)
        identity->UpdateAllAccount();
}

// The rows read their status name, " - " and the message as it is typed.
// Each keeps the width it opened with and cuts a longer text with "...":
// a row that grew with the message would widen the pop-up, which stays
// aligned on its anchor's right edge, so the rows would move from under the
// pointer on the pop-up's next layout.
void NyStatus_menuList::holdRowWidths()
{
    for (NyStandardItemWidget* row : std::as_const(statusItems)) {
        row->text->setMinimumWidth(row->text->sizeHint().width());
        row->text->setSizePolicy(QSizePolicy::Ignored, row->text->sizePolicy().verticalPolicy());
    }
}

// Through the single log-out path, the home page of the identity's profile.
void NyStatus_menuList::logOut()
{
    NyGlobalUser* profile = identity->globalUser;
    if (!profile || !profile->masterUserList) {
        NyLog::instance()->trace("NyStatus_menuList - no profile home page to log out through\n");
        return;
    }
    profile->masterUserList->disconnectUser();
}

void NyStatus_menuList::releaseWidgets()
{
    for (NyStandardItemWidget* row : std::as_const(statusItems)) {
        disconnect(row, nullptr, this, nullptr);
        row->hide();
        row->deleteLater();
    }
    statusItems.clear();
    if (messageEditor) {
        disconnect(messageEditor, nullptr, this, nullptr);
        messageEditor->deleteLater();
    }
    messageEditor = nullptr;
    if (detailItem) {
        detailItem->hide();
        detailItem->deleteLater();
    }
    detailItem = nullptr;
    if (moreItem) {
        disconnect(moreItem, nullptr, this, nullptr);
        moreItem->hide();
        moreItem->deleteLater();
    }
    moreItem = nullptr;
    if (separator) {
        separator->hide();
        separator->deleteLater();
    }
    separator = nullptr;
}

void NyStatus_menuList::onItemClicked(NyItemWidget& item)
{
    NyLog::instance()->trace("NyStatus_menuList - onItemClicked\n");
    const int index = statusItems.indexOf(static_cast<NyStandardItemWidget*>(&item));
    if (index < 0)
        return;
    chosenStatus = NyClientController::getStatusFromIndex(index);
    // Choosing "Disconnect" while already Offline still counts as a choice.
    if (chosenStatus == Offline && startStatus == Offline)
        startStatus = Online;
    Q_EMIT closeMenu();
}

void NyStatus_menuList::onStatusStringChanged(const QString& text)
{
    const bool plain = text.isEmpty() || (identity && text == identity->getCurrentStatusName());
    for (int i = 0; i < statusItems.size() && i < messageRows; ++i) {
        const QString name = NyUser::getStatusName(NyClientController::getStatusFromIndex(i));
        statusItems.at(i)->setText(plain ? name : name + QStringLiteral(" - ") + text);
    }
}

void NyStatus_menuList::onMore()
{
    Q_EMIT moreClicked();
    Q_EMIT closeMenu();
}

void NyStatus_menuList::onKeyPressed(QKeyEvent* event)
{
    NyLog::instance()->trace("NyStatus_menuList - onKeyPressed\n");
    if (event && event->key() == Qt::Key_Return)
        Q_EMIT closeMenu();
}
