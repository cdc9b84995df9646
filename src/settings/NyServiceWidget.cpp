/*
 * Keeps one account's row in step with the account. Status and login signals redraw the dot, tick,
 * state text and title, and the check box enables and connects the account or disables and
 * disconnects it. Hovering adds a "+" button that leaving removes; its click borrows the account's
 * option menu in a new contextual view, linked by two stored connections. The menu's choice, or a
 * double click, comes out as this row's serviceModify or serviceDelete, and when the view hides it
 * is deleted and the links are released by a queued call.
 */
#include "settings/NyServiceWidget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyServiceOptionList.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>

// The account must not be null: its login and icon are read before anything else.
NyServiceWidget::NyServiceWidget(NyServiceInterpreter* service, QWidget* parent)
    : NyStandardItemWidget(service->getLogin(), service->getIcon(), true, parent)
    , account(service)
    , statusDot(new NyPictureWidget(QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png"), QSize(0, 0), this))
    , stateText(new NyTextWidget(tr("Reconnecting..."), this, QSizePolicy(), Qt::AlignRight | Qt::AlignVCenter))
{
    stateText->setObjectName(QStringLiteral("serviceStateText"));
    // In a narrow list the login gives way, so that the state reads whole.
    text->setSizePolicy(QSizePolicy::Preferred, text->sizePolicy().verticalPolicy());
    showStatus();
    addWidget(stateText, 0, Qt::AlignRight);
    addWidget(statusDot, 0, Qt::AlignRight);
    connect(checkBox, &QCheckBox::clicked, this, &NyServiceWidget::onStateClicked);
    connect(account, &NyServiceInterpreter::serviceStatusUpdated, this, &NyServiceWidget::onServiceStatusUpdated);
    connect(account, &NyServiceInterpreter::serviceLoginUpdated, this, &NyServiceWidget::onServiceLoginUpdated);
    connect(this, &NyItemWidget::itemDoubleClicked, this, &NyServiceWidget::onServiceClicked);
}

NyServiceWidget::~NyServiceWidget()
{
    // Every connection from this row goes first, then the two menu links, then any view still
    // open, which is deleted later.
    disconnect();
    QObject::disconnect(modifyLink);
    QObject::disconnect(deleteLink);
    if (popUpView) {
        popUpView->disconnect(this);
        popUpView->deleteLater();
    }
}

NyButtonWidget* NyServiceWidget::getMoreButton() const
{
    return moreButton.data();
}

NyContextualView* NyServiceWidget::getPopUpView() const
{
    return popUpView.data();
}

void NyServiceWidget::showStatus()
{
    const serviceStatus state = account->getStatus();
    // Connected shows Online, connecting shows Away, and every other state shows Offline.
    dotStatus = state == SERVICE_CONNECTED ? Online : (state == SERVICE_CONNECTING ? Away : Offline);
    const QPixmap& dot = NyStyle::instance()->getStatusIcon(dotStatus);
    statusDot->setPixmap(dot, dot.size(), false);
    checkBox->setChecked(state == SERVICE_CONNECTED || state == SERVICE_CONNECTING);
    // A lost connection being brought back keeps its tick and says so.
    stateText->setVisible(state == SERVICE_CONNECTING && account->isReconnecting());
}

void NyServiceWidget::onServiceStatusUpdated(serviceStatus)
{
    showStatus();
    update();
}

void NyServiceWidget::onServiceLoginUpdated(const QString&)
{
    setText(account->getLogin());
}

void NyServiceWidget::onStateClicked(bool)
{
    NyLog::instance()->trace("NyServiceWidget - onStateClicked\n");
    // The box's state after the click decides; the enabled flag is set before connecting or
    // disconnecting.
    if (checkBox->isChecked()) {
        account->setEnabled(true);
        account->Connect();
    } else {
        account->setEnabled(false);
        account->Disconnect();
    }
}

void NyServiceWidget::enterEvent(QEnterEvent* event)
{
    NyStandardItemWidget::enterEvent(event);
    // One button per hover; a second enter event finds it and stops.
    if (moreButton)
        return;
    moreButton = new NyButtonWidget(tr("+"));
    if (moreButton->textWidget)
        moreButton->textWidget->setBold(true);
    connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyServiceWidget::onMoreClicked);
    // Placed before the last two widgets, the state text and the dot: with five widgets it goes at
    // index 3, and qMax keeps the index at 0 when there are fewer than two.
    NyItemWidget::insertWidget(uint(qMax(0, count() - 2)), moreButton, 0, Qt::AlignLeft);
}

void NyServiceWidget::leaveEvent(QEvent* event)
{
    NyStandardItemWidget::leaveEvent(event);
    if (!moreButton)
        return;
    // Taken first: hiding a button under the pointer sends this row a
    // leave event at once, which must find no button left to drop.
    NyButtonWidget* button = moreButton;
    moreButton = nullptr;
    removeWidget(button);
    button->disconnect(this);
    button->hide();
    // It may be the button whose click is still being delivered.
    button->deleteLater();
}

void NyServiceWidget::onMoreClicked()
{
    // One pop-up at a time per row.
    if (popUpView)
        return;
    auto* menu = qobject_cast<NyServiceOptionList*>(account->getOptionMenu());
    if (!menu)
        return;
    NyLog::instance()->trace("NyServiceWidget - onMoreClicked\n");
    menu->setTitle(account->getLogin());
    // The old links go first, so the menu never holds two pairs to this row.
    QObject::disconnect(modifyLink);
    QObject::disconnect(deleteLink);
    modifyLink = connect(menu, &NyServiceOptionList::modifyService, this, &NyServiceWidget::onModifyService);
    deleteLink = connect(menu, &NyServiceOptionList::deleteService, this, &NyServiceWidget::onDeleteService);
    // Parented to the row, so it also goes if the row does.
    popUpView = new NyContextualView(this);
    popUpView->setPage(menu);
    // The menu is the account's, shared by every list: each showing says
    // whether this row's list lets the account be deleted.
    for (QWidget* entry : { static_cast<QWidget*>(menu->deleteItem.data()), static_cast<QWidget*>(menu->separator.data()) })
        if (entry)
            entry->setVisible(deletionOffered);
    // Without a button, as after the pointer has left, the row itself anchors the view.
    QWidget* anchor = moreButton ? static_cast<QWidget*>(moreButton.data()) : static_cast<QWidget*>(this);
    popUpView->showAt(*anchor, 0, 0);
}

void NyServiceWidget::onViewHidden(NyContextualView& view)
{
    view.disconnect(this);
    view.deleteLater();
    // Cleared only when it is this row's current view.
    if (&view == popUpView.data())
        popUpView = nullptr;
    // The menu closes its pop-up before it announces the choice: the row
    // keeps listening until that announcement is over.
    QMetaObject::invokeMethod(this, &NyServiceWidget::releaseMenu, Qt::QueuedConnection);
}

void NyServiceWidget::releaseMenu()
{
    if (popUpView)
        return;
    QObject::disconnect(modifyLink);
    QObject::disconnect(deleteLink);
}

void NyServiceWidget::onServiceClicked()
{
    Q_EMIT serviceModify(*this);
}

void NyServiceWidget::onModifyService()
{
    Q_EMIT serviceModify(*this);
}

void NyServiceWidget::onDeleteService()
{
    Q_EMIT serviceDelete(*this);
}
