/*
 * Shows the members of one room as contact rows. CreatePage builds the footer menus, a quick view
 * on the host, a contact view with its dynamic interface, fills the view from the room's users and
 * follows the room's add and remove signals. DeletePage cuts those connections and frees
 * everything it built, so each showing starts fresh. The row size mode is kept both here and on
 * the room's identity, and the header count follows each row added or removed.
 */
#include "chatrooms/NyChatUser_list.h"

#include "chatrooms/NyChatInvite_menuList.h"
#include "chatrooms/NyChatView_menuList.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyChat.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QWidget>

NyChatUser_list::NyChatUser_list(NyChat* room)
    : chat(room)
{
    NyLog::instance()->trace("NyChatUser_list - NyChatUser_list\n");
}

NyChatUser_list::~NyChatUser_list()
{
    NyLog::instance()->trace("NyChatUser_list - ~NyChatUser_list\n");
    // A page destroyed while shown first tells its host it is leaving, then tears down what its
    // showing built.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

NyContactView_widget* NyChatUser_list::getView() const
{
    return view.data();
}

int NyChatUser_list::pictureSide(int mode)
{
    // Mode 1 gives 32, mode 2 gives 48, and any other value, 0 included, gives 16.
    return mode == 1 ? 32 : mode == 2 ? 48 : 16;
}

int NyChatUser_list::hostWidth(int mode)
{
    // Mode 1 gives 100, mode 2 gives 150, and any other value gives 80.
    return mode == 1 ? 100 : mode == 2 ? 150 : 80;
}

void NyChatUser_list::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Participants"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatUser_list - CreatePage\n");
    NyMasterUser* identity = chat ? chat->getMasterUser() : nullptr;
    // The size saved on the identity wins over the page's own, which starts at 2; this runs after
    // the base call so the host is set and receives its minimum width.
    setContactSize(identity ? identity->chatContactDetail : sizeMode);

    inviteMenu = new NyChatInvite_menuList(chat);
    viewMenu = new NyChatView_menuList(this);
    // The buttons exist only when the base class gave a footer; the invite button shows an icon
    // and no text.
    if (footer) {
        inviteButton = footer->addLeftButton(QString(), QStringLiteral("nyData/nyIcon/iconAdd.png"));
        inviteButton->popupPage = inviteMenu;
        viewButton = footer->addLeftButton(tr("View"), QString());
        viewButton->popupPage = viewMenu;
    }

    // The quick view is parented on the host only when the host is a widget; otherwise it has no
    // parent.
    quickView = new NyQuickView(qobject_cast<QWidget*>(newHost));
    dynamicInterface = new NyDynamicInterface(quickView);
    view = new NyContactView_widget(nullptr);
    view->model.dynamicInterface = dynamicInterface;
    // Connected before addAllUsers so every initial member row is sized and counted through
    // onContactAdded.
    connect(&view->model, &NyContactModel::contactAdded, this, &NyChatUser_list::onContactAdded);
    Q_EMIT addWidget(*view, 0, Qt::Alignment());

    addAllUsers();
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyChatUser_list::onLanguageChanged, Qt::UniqueConnection);
    if (chat) {
        connect(chat, &NyChat::chatUserAdded, this, &NyChatUser_list::onChatUserAdded);
        connect(chat, &NyChat::chatUserRemoved, this, &NyChatUser_list::onChatUserRemoved);
    }
}

void NyChatUser_list::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyChatUser_list - DeletePage\n");
    if (chat)
        disconnect(chat, nullptr, this, nullptr);
    if (NyGlobalController::exists())
        disconnect(NyGlobalController::instance(), nullptr, this, nullptr);
    if (view) {
        disconnect(&view->model, nullptr, this, nullptr);
        // The model is emptied after its signal is cut and while the view still exists, before the
        // view is scheduled for deletion.
        view->model.Clear();
    }
    // The menus are built anew each showing, so they are deleted here and the button pointers
    // cleared.
    delete viewMenu;
    viewMenu = nullptr;
    delete inviteMenu;
    inviteMenu = nullptr;
    inviteButton = nullptr;
    viewButton = nullptr;
    if (view) {
        view->hide();
        view->deleteLater();
    }
    view = nullptr;
    if (dynamicInterface)
        dynamicInterface->deleteLater();
    dynamicInterface = nullptr;
    if (quickView) {
        quickView->hide();
        quickView->deleteLater();
    }
    quickView = nullptr;
}

void NyChatUser_list::setContactSize(int mode)
{
    // The host width is set only when the host is a widget; without one only the mode is stored.
    if (QWidget* widget = qobject_cast<QWidget*>(host.data()))
        widget->setMinimumWidth(hostWidth(mode));
    sizeMode = mode;
    // Writing the mode back to the identity makes it the size every room of that identity opens
    // with.
    if (chat && chat->getMasterUser())
        chat->getMasterUser()->chatContactDetail = mode;
}

void NyChatUser_list::applyContactSize()
{
    // No view exists outside a showing, so there is nothing to resize.
    if (!view)
        return;
    const int side = pictureSide(sizeMode);
    view->model.setPictureSize(QSize(side, side));
    view->model.setItemMode(sizeMode);
    // setContactSize only stores the mode; this pushes it into the model, so callers set and then
    // apply, as the View menu does.
    view->model.refreshView();
}

void NyChatUser_list::onLanguageChanged()
{
    if (!shown)
        return;
    setTitle(tr("Participants"));
    if (viewButton)
        viewButton->setText(tr("View"));
    updateTitle();
}

void NyChatUser_list::updateTitle()
{
    // Header and view are null outside a showing.
    if (!header || !view)
        return;
    const int n = view->model.count();
    // Exactly one member gives "1 participant"; zero and two or more take the plural, as "0
    // participants".
    const QString text = n == 1 ? QStringLiteral("1 ") + tr("participant")
                                : QString::number(n) + QLatin1Char(' ') + tr("participants");
    header->titleText->setText(text);
}

QString NyChatUser_list::headerText() const
{
    return header ? header->titleText->getText() : QString();
}

void NyChatUser_list::addAllUsers()
{
    if (!chat)
        return;
    for (NyContactUser* member : chat->getUsers())
        addMember(*member);
}

void NyChatUser_list::addMember(NyContactUser& member)
{
    // Without a view the member is dropped; the next CreatePage reads all members from the room
    // again.
    if (view)
        view->model.AddContact(&member, false);
}

void NyChatUser_list::onChatUserAdded(NyContactUser& member)
{
    addMember(member);
}

void NyChatUser_list::onChatUserRemoved(NyContactUser& member)
{
    if (view)
        view->model.DeleteContact(&member);
    // Removal updates the title here; additions update it through onContactAdded.
    updateTitle();
}

void NyChatUser_list::onContactAdded(NyContactItem& row)
{
    // Each new row gets the page's current size, so rows added later match those already shown.
    const int side = pictureSide(sizeMode);
    row.setPictureSize(QSize(side, side));
    row.setDisplayMode(sizeMode);
    updateTitle();
}
