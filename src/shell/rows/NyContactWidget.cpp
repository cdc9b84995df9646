/*
 * Shows one contact as a widget row and keeps it current. The constructor builds the menu, lays
 * the row out and hooks the contact's signals, and updateLayout rebuilds the row from the display
 * mode and photo size on each call. The contact's signals then change the status text, the dot's
 * icon and the nick's colour in place. Hover events from the host create and drop the detail
 * pop-up and the big photo. Handlers that read the contact check it first, since it belongs to its
 * account and can be deleted before the row.
 */
#include "shell/rows/NyContactWidget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyQuickViewController.h"
#include "shell/NyViewServices.h"
#include "shell/cards/NyBigPhotoWidget.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QBoxLayout>

namespace {
// The override colour that onContactUserBlocked sets when a contact is unblocked.
const QColor noColor(0, 0, 0, 0);
// NyTextWidget paints this value in the style's secondary text colour.
const QColor secondaryColor(2, 2, 2, 0);
// The colour and length of the flash that a status text change starts.
const QColor changeColor(0, 200, 0, 255);
const int changeFlashMs = 10000;
const char* const chatIcon = "nyData/nyIcon/iconChat.png";
// Used when the contact has no identity: detail mode 1 and a 32-pixel photo.
const int defaultDetail = 1;
const int defaultPhotoSize = 32;
}

// The menu's delete entry calls back into onDeleteClicked, so a delete from the menu also goes
// through the confirmation inside the row.
NyContactWidget::NyContactWidget(NyContactUser* shownContact, QWidget* parent, bool noPopUp,
                                 NyDynamicInterface* hoverHost)
    : NyUserWidget(shownContact, parent)
    , userMenu(NyViewServices::contactMenu(shownContact, this, [this] { onDeleteClicked(); }))
    , contact(shownContact)
    , dynamicInterface(hoverHost)
{
    NyLog::instance()->trace("NyContactWidget - ctor\n");
    // Lays the row out at once at the identity's photo size, since no fixed size is set yet.
    updateLayout(0);
    // The photo's hover reaches the detail slots only when pop-ups are allowed and a host was
    // given; the 1 and 2 prefixes mark slots and a signal the way Qt's SLOT and SIGNAL macros
    // encode them.
    if (!noPopUp && dynamicInterface)
        dynamicInterface->addEventMatch(photo, this, "1onShowUserDetail(QObject&,NyDynamicInterface&)",
                                        "1onHideUserDetail(QObject&,NyDynamicInterface&)",
                                        "2updateDynamicWidget(QObject&,dynamicInterfaceOption)");
    // The row listens to its own contact for status text, conversation and block changes.
    connect(contact, &NyUser::userStatusStringUpdate, this, &NyContactWidget::onUserStatusStringUpdate);
    connect(contact, &NyContactUser::contact_notIn_conversation, this, &NyContactWidget::onContact_notIn_conversation);
    connect(contact, &NyContactUser::contact_in_conversation, this, &NyContactWidget::onContact_in_conversation);
    connect(contact, &NyContactUser::contactUserBlocked, this, &NyContactWidget::onContactUserBlocked);
}

// The QPointers are null for anything already gone, and the photo is unregistered only while the
// hover host still exists.
NyContactWidget::~NyContactWidget()
{
    NyLog::instance()->trace("NyContactWidget - dtor\n");
    delete userMenu.data();
    if (dynamicInterface)
        dynamicInterface->DeleteEventMatch(photo);
    delete userPopUp.data();
    delete bigPhoto.data();
}

NyContactUser* NyContactWidget::getContact() const
{
    return contact.data();
}

NyMenuList* NyContactWidget::getUserMenu() const
{
    return userMenu.data();
}

NyUserPopUpWidget* NyContactWidget::getUserPopUp() const
{
    return userPopUp.data();
}

// From now on, layouts ignore their size argument and the identity's photo size.
void NyContactWidget::setFixedPhotoSize(QSize size)
{
    setPhotoSize(size.width(), size.height());
    fixedPhotoSize = true;
}

void NyContactWidget::setDisplayMode(int mode)
{
    displayMode = mode;
}

void NyContactWidget::updateLayout(int size)
{
    // A row whose contact has gone keeps its last look until its owner drops it.
    if (!contact)
        return;
    // The identity may be null; the photo size and detail mode then fall back to the defaults
    // above.
    NyMasterUser* identity = contact->getMasterUser();
    // Only ever sets the red override here; for an unblocked contact the override is left as it
    // was, and onContactUserBlocked clears it.
    if (contact->isBlocked())
        overrideColor = NyTextWidget::blockedPseudoColor;

    // Example: with no fixed size, a size of 0 and no identity, the side is 32; with a fixed 48x48
    // photo it is 48, whatever size was passed.
    int side = size;
    if (fixedPhotoSize)
        side = photoSize.width();
    else if (size == 0)
        side = identity ? identity->photoHeight : defaultPhotoSize;

    clear();
    // A detail layout from the last call is torn down first. The dot and nick leave the column and
    // the status line and rejoin the row, so the layouts deleted below no longer hold them, and
    // the second clear empties the row again. The status and login texts are deleted and rebuilt.
    if (detailColumn) {
        // The dot and the nick leave the old column before it goes.
        detailColumn->removeWidget(nickText);
        if (statusLine)
            statusLine->removeWidget(statusDot);
        addWidget(statusDot);
        addWidget(nickText);
        clear();
        delete statusText;
        statusText = nullptr;
        delete statusLine;
        statusLine = nullptr;
        delete loginText;
        loginText = nullptr;
        delete detailColumn;
        detailColumn = nullptr;
    }

    // Bold is set again below, but only in the detail modes.
    nickText->setBold(false);
    setPhotoSize(side, side);
    // Example: a displayMode of -1 with no identity gives mode 1, which shows the photo beside the
    // nick and the status line, without the login.
    effectiveMode = displayMode != -1 ? displayMode : (identity ? identity->contactDetail : defaultDetail);

    // One line: dot, then nick taking the stretch, then photo on the right. moreButtonIndex takes
    // the index of the last item, the photo, while the detail modes use one past the column.
    if (effectiveMode <= 0) {
        addWidget(statusDot, 0, Qt::Alignment());
        addWidget(nickText, 10, Qt::AlignLeft);
        addWidget(photo, 0, Qt::AlignRight);
        setConversationIcon(contact->isInConversation() ? 1 : 0);
        moreButtonIndex = count() - 1;
    } else {
        addWidget(photo, 0, Qt::Alignment());
        detailColumn = new QVBoxLayout;
        detailColumn->setSpacing(1);
        nickText->setBold(true);
        statusLine = new QHBoxLayout;
        statusLine->setSpacing(2);
        statusText = new NyTextWidget(contact->getStatusText(), this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
        statusText->setColor(secondaryColor);
        statusLine->addWidget(statusDot, 0, Qt::AlignLeft);
        statusLine->addWidget(statusText, 10, Qt::AlignLeft);
        setConversationIcon(contact->isInConversation() ? 1 : 0);
        detailColumn->addWidget(nickText, 0, Qt::AlignLeft);
        detailColumn->addLayout(statusLine, 10);
        detailColumn->addStretch(10);
        addLayout(detailColumn, 0);
        moreButtonIndex = count();
        // Mode 2 adds the italic login between the nick and the status line, at index 1 of the
        // column.
        if (effectiveMode >= 2) {
            detailColumn->setSpacing(2);
            loginText = new NyTextWidget(contact->getLogin(), this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
            loginText->setItalic(true);
            loginText->setColor(secondaryColor);
            detailColumn->insertWidget(1, loginText, 0, Qt::AlignLeft | Qt::AlignTop);
        }
    }
    statusDot->show();
    nickText->show();
    photo->show();
    updateTextColor();
    update();
}

void NyContactWidget::setConversationIcon(int state)
{
    // State 1 shows the chat bubble at 16x16 and state 0 shows the contact's status icon; any
    // other state leaves the dot as it is.
    if (state == 1)
        statusDot->setPixmap(QString::fromLatin1(chatIcon), QSize(16, 16), false);
    else if (state == 0 && contact)
        setStatusIcon(contact->getStatus());
}

void NyContactWidget::updateTextColor()
{
    NyUserWidget::updateTextColor();
    // The base sets the colours first. This method then adjusts the nick of a blocked contact and
    // the secondary texts, which take the item text colour on a highlighted or selected row and
    // the secondary colour otherwise.
    const bool lit = highlighted || selected;
    // A blocked contact's name stays red on the row's highlight, in the red
    // that reads there.
    if (lit && overrideColor == NyTextWidget::blockedPseudoColor)
        nickText->setColor(NyTextWidget::blockedItemPseudoColor);
    const QColor secondary = lit ? NyStyle::instance()->getItemTextColor() : secondaryColor;
    if (statusText)
        statusText->setColor(secondary);
    if (loginText)
        loginText->setColor(secondary);
}

void NyContactWidget::onUserStatusUpdate(Status status)
{
    NyUserWidget::onUserStatusUpdate(status);
    // Emitted only after the base handler has run.
    Q_EMIT contactStatusUpdated(*this);
}

// The flash runs in every mode, including mode 0, where no status text is shown.
void NyContactWidget::onUserStatusStringUpdate(const QString&)
{
    if (statusText && contact)
        statusText->setText(contact->getStatusText());
    flashTextColor(changeColor, changeFlashMs);
    update();
}

void NyContactWidget::onContactUserBlocked(bool blocked)
{
    // Lifting a block clears the override that updateLayout set.
    overrideColor = blocked ? NyTextWidget::blockedPseudoColor : noColor;
    updateTextColor();
    update();
}

void NyContactWidget::onMoreClicked()
{
    NyLog::instance()->trace("NyContactWidget - onMoreClicked\n");
    // The contact and the menu are checked before the base handler and again after it. The menu is
    // titled with the nick and anchored on the more button, or on the row when there is none.
    if (!contact || !userMenu)
        return;
    NyUserWidget::onMoreClicked();
    if (!menuView || !userMenu)
        return;
    userMenu->setTitle(contact->getNick());
    menuView->setPage(userMenu.data());
    QWidget* anchor = moreButton ? static_cast<QWidget*>(moreButton) : static_cast<QWidget*>(this);
    menuView->showAt(*anchor, 0, 0);
}

// Shows the confirmation page inside the row, asking about the contact's login; its text and
// buttons are set only where the page has them.
void NyContactWidget::onDeleteClicked()
{
    NyLog::instance()->trace("NyContactWidget - onDeleteClicked\n");
    if (!contact)
        return;
    confirmPage->question = contact->getLogin();
    setPage(*confirmPage);
    if (confirmPage->questionText)
        confirmPage->questionText->setText(contact->getLogin());
    if (confirmPage->yesButton)
        confirmPage->yesButton->setText(tr("Delete"));
    if (confirmPage->noButton)
        confirmPage->noButton->setText(tr("x"));
}

// The base handles the answer first. Answer 0 unregisters the contact from its account, when it
// has one; any other answer stops here.
void NyContactWidget::onConfirmDeleteClicked(uint answer)
{
    NyUserWidget::onConfirmDeleteClicked(answer);
    if (answer != 0 || !contact)
        return;
    if (NyServiceInterpreter* account = contact->getAccount())
        account->UnregisterContact(*contact);
}

// Only the photo's hover counts, and only one pop-up exists at a time; the hover host takes it in.
void NyContactWidget::onShowUserDetail(QObject& source, NyDynamicInterface& host)
{
    if (&source != photo || userPopUp || !contact)
        return;
    userPopUp = new NyUserPopUpWidget(contact.data(), this);
    host.addWidget(userPopUp.data());
}

void NyContactWidget::onHideUserDetail(QObject& source, NyDynamicInterface&)
{
    if (&source != photo)
        return;
    // Deleting through the QPointer does nothing when the pop-up is already gone, and it leaves
    // the pointer null, so the next hover can make a new pop-up.
    delete userPopUp.data();
}

// Follows the same rule as the detail pop-up, for a 96x96 photo.
void NyContactWidget::onShowUserPhoto(QObject& source, NyDynamicInterface& host)
{
    if (&source != photo || bigPhoto || !contact)
        return;
    bigPhoto = new NyBigPhotoWidget(contact.data(), this, QSize(96, 96));
    host.addWidget(bigPhoto.data());
}

void NyContactWidget::onHideUserPhoto(QObject& source, NyDynamicInterface&)
{
    if (&source != photo)
        return;
    delete bigPhoto.data();
}

void NyContactWidget::onContact_in_conversation()
{
    setConversationIcon(1);
}

void NyContactWidget::onContact_notIn_conversation()
{
    setConversationIcon(0);
}

void NyContactWidget::onClicked()
{
    NyUserWidget::onClicked();
    Q_EMIT contactSimpleClicked(*this);
}

// Besides the base handling, a double click reports the row as clicked and hides every quick view,
// with none excepted.
void NyContactWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    NyUserWidget::mouseDoubleClickEvent(event);
    Q_EMIT contactClicked(*this);
    NyQuickViewController::instance()->hideOtherQuickViews(nullptr);
}

void NyContactWidget::enterEvent(QEnterEvent* event)
{
    NyUserWidget::enterEvent(event);
}

void NyContactWidget::leaveEvent(QEvent* event)
{
    NyUserWidget::leaveEvent(event);
}
