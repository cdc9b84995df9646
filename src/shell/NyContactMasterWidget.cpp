/*
 * An identity's row owns one menu page for its whole life. On the "+" click it shows that menu in
 * a contextual view, titled with the identity's nick, with the delete and edit items shown
 * according to noDelete and noEdit. The menu's modify and delete signals come back as
 * contactButtonClicked and contactDeleteClicked.
 */
#include "shell/NyContactMasterWidget.h"

#include "model/NyMasterUser.h"
#include "settings/NyMaster_menuList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"

NyContactMasterWidget::NyContactMasterWidget(NyMasterUser* shownIdentity, QWidget* parent)
    : NyUserWidget(shownIdentity, parent)
    , identity(shownIdentity)
    , identityMenu(new NyMaster_menuList)
{
    connect(identityMenu, &NyMaster_menuList::modifyIdentity, this, &NyContactMasterWidget::onModifyIdentity);
    connect(identityMenu, &NyMaster_menuList::deleteIdentity, this, &NyContactMasterWidget::onDeleteIdentity);
}

NyContactMasterWidget::~NyContactMasterWidget()
{
    disconnect();
    // The menu goes before the view that may still show it.
    if (menuView) {
        // The view is cut from this row before it hides, so its viewHidden does not call back into
        // a row being destroyed.
        menuView->disconnect(this);
        menuView->hide();
        menuView->deleteLater();
        menuView = nullptr;
    }
    delete identityMenu;
}

void NyContactMasterWidget::setNoDelete(bool on)
{
    NyUserWidget::setNoDelete(on);
}

void NyContactMasterWidget::onMoreClicked()
{
    // While a view exists a second click does nothing; the code below needs the base call to have
    // set menuView.
    if (menuView)
        return;
    NyUserWidget::onMoreClicked();
    identityMenu->setTitle(identity->getNick());
    menuView->setPage(identityMenu);
    if (identityMenu->deleteItem)
        identityMenu->deleteItem->setVisible(!noDelete);
    if (identityMenu->editItem)
        identityMenu->editItem->setVisible(!noEdit);
    // Without a "+" button the view is anchored to the row itself.
    QWidget* anchor = moreButton ? static_cast<QWidget*>(moreButton) : this;
    menuView->showAt(*anchor, 0, 0);
}

void NyContactMasterWidget::onModifyIdentity()
{
    Q_EMIT contactButtonClicked(*this);
}

void NyContactMasterWidget::onDeleteIdentity()
{
    Q_EMIT contactDeleteClicked(*this);
}

void NyContactMasterWidget::onClicked()
{
    Q_EMIT contactMasterClicked(*this);
}

void NyContactMasterWidget::enterEvent(QEnterEvent* event)
{
    NyUserWidget::enterEvent(event);
    Q_EMIT contactMasterEntered(*this);
}
