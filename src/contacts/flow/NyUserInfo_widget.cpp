/*
 * Shows one contact in a panel: the picture on the left, a column with nick, status and login, and
 * a column of send, add and block buttons, all over a veil that fills the panel. Changes to the
 * contact or its account start a single-shot timer, so a burst of signals ends in one updateInfo,
 * which reads the contact only while the controller still registers it. The buttons and the
 * picture's context menu act on that registered contact through its account, and offersUnblock
 * keeps the block action the button currently shows.
 */
#include "contacts/flow/NyUserInfo_widget.h"

#include "contacts/menus/NyUser_menuList.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyDisableWidget.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/cards/NyUserCover_widget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"


namespace {

const char* const defaultOfflinePicture = "nyData/nyPictures/defaultOfflinePicture.png";
const char* const sendPicture = "nyData/nyIcon/iconChat.png";
const char* const addPicture = "nyData/nyIcon/iconAdd.png";
const char* const blockPicture = "nyData/nyIcon/iconBlock.png";
const char* const unblockPicture = "nyData/nyIcon/iconUnblock.png";
const QSize chatIconSize(16, 16);
const QSize serviceIconSize(14, 14);
const QSize buttonIconSize(16, 16);

// Gives all four buttons tighter 2-pixel margins and bold labels.
void styleButton(NyButtonWidget* button)
{
    button->boxLayout()->setContentsMargins(2, 2, 2, 2);
    if (button->textWidget)
        button->textWidget->setBold(true);
}

}

NyUserInfo_widget::NyUserInfo_widget(NyContactUser* shown, QWidget* parent)
    : NySettableLineWidget(parent)
    , veil(new NyDisableWidget(this))
    , nickLine(new NySettableLineWidget(this))
    , statusLine(new NySettableLineWidget(this))
    , loginLine(new NySettableLineWidget(this))
    , infoColumn(new NySettableColumnWidget(this))
    , buttonColumn(new NySettableColumnWidget(this))
    , picture(new NyPictureWidget(QString::fromLatin1(defaultOfflinePicture), QSize(0, 0), this))
    , chatIcon(new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconChatBig.png"), chatIconSize, nickLine))
    , statusIcon(new NyPictureWidget(QString::fromLatin1(defaultOfflinePicture), QSize(0, 0), statusLine))
    , serviceIcon(new NyPictureWidget(QString::fromLatin1(defaultOfflinePicture), QSize(0, 0), loginLine))
    , nick(new NyTextWidget(QString(), nickLine, QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed),
                            Qt::AlignLeft | Qt::AlignVCenter))
    , statusText(new NyParagraphWidget(NySafeHtml(), statusLine))
    , loginText(new NyParagraphWidget(NySafeHtml(), loginLine))
    , sendButton(new NyButtonWidget(tr("Send a message"), buttonColumn, QString::fromLatin1(sendPicture)))
    , addButton(new NyButtonWidget(tr("Add contact"), buttonColumn, QString::fromLatin1(addPicture)))
    , blockButton(new NyButtonWidget(tr("Block contact"), buttonColumn, QString::fromLatin1(blockPicture)))
    , closeButton(new NyButtonWidget(tr("Close"), this))
{
    NyLog::instance()->trace("NyUserInfo_widget - NyUserInfo_widget\n");
    // Single shot: each start restarts the wait, so a burst of changes ends in one refresh.
    refreshTimer.setSingleShot(true);

    nick->setSize(11);
    nick->setBold(true);
    nick->setColor(Qt::white);
    statusText->setFontSize(8);
    statusText->setTextColor(Qt::white);
    loginText->setFontSize(8);
    loginText->setTextColor(Qt::white);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    chatIcon->hide();

    for (NyButtonWidget* button : { sendButton, addButton, blockButton, closeButton })
        styleButton(button);
    blockButton->guardTime = blockGuard;
    closeButton->hide();

    nickLine->boxLayout()->setSpacing(4);
    nickLine->addWidget(nick, 0, Qt::Alignment());
    nickLine->addWidget(chatIcon, 10, Qt::AlignLeft);
    statusLine->boxLayout()->setSpacing(1);
    statusLine->addWidget(statusIcon, 0, Qt::Alignment());
    statusLine->addWidget(statusText, 0, Qt::Alignment());
    loginLine->boxLayout()->setSpacing(1);
    loginLine->addWidget(serviceIcon, 0, Qt::Alignment());
    loginLine->addWidget(loginText, 0, Qt::Alignment());

    infoColumn->boxLayout()->setSpacing(2);
    infoColumn->addWidget(nickLine, 0, Qt::Alignment());
    infoColumn->addWidget(statusLine, 0, Qt::Alignment());
    infoColumn->addWidget(loginLine, 0, Qt::Alignment());
    infoColumn->addStretch(10);
    infoColumn->setMinimumWidth(50);

    for (NyButtonWidget* button : { sendButton, addButton, blockButton })
        buttonColumn->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
    buttonColumn->addStretch(10);

    // box is the layout of the panel's own line, which places the picture, the info column and the
    // button column side by side.
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(10);
    addWidget(picture, 0, Qt::AlignTop);
    addWidget(infoColumn, 10, Qt::AlignTop);
    addWidget(buttonColumn, 0, Qt::AlignRight);

    connect(sendButton, &NyButtonWidget::buttonClicked, this, &NyUserInfo_widget::onSendMessage);
    connect(addButton, &NyButtonWidget::buttonClicked, this, &NyUserInfo_widget::onAddContact);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyUserInfo_widget::onClose);
    connect(blockButton, &NyButtonWidget::buttonClicked, this, &NyUserInfo_widget::onBlockContact);
    connect(&refreshTimer, &QTimer::timeout, this, &NyUserInfo_widget::onRefresh);
    // The veil's shade follows the theme's background.
    connect(NyStyle::instance(), &NyStyle::themeApplied, this, &NyUserInfo_widget::colourNick);

    // setContactUser only arms the refresh timer; onRefresh stops it and fills the panel at once,
    // without a fade. A null contact leaves the panel empty.
    veil->show();
    setContactUser(shown);
    onRefresh();
}

NyUserInfo_widget::~NyUserInfo_widget()
{
    NyLog::instance()->trace("NyUserInfo_widget - ~NyUserInfo_widget\n");
    refreshTimer.stop();
    // The menu is made in updateInfo and deleted here.
    delete menu;
    menu = nullptr;
}

NyContactUser* NyUserInfo_widget::getContact() const
{
    // Null once the contact object is destroyed; a contact that is still alive may no longer be
    // registered.
    return contact.data();
}

QSize NyUserInfo_widget::fittedSize(QSize size)
{
    // Whole-percent steps, as the cover card fits: 500 x 500 comes out
    // 192 x 190, not 192 x 192.
    return NyUserCover_widget::fittedSize(size, fitSide);
}

void NyUserInfo_widget::onLanguageChanged()
{
    sendButton->setText(tr("Send a message"));
    addButton->setText(tr("Add contact"));
    // Keeps the action the contact's state offered at the last refresh and only translates it.
    blockButton->setText(offersUnblock ? tr("Unblock contact") : tr("Block contact"));
    closeButton->setText(tr("Close"));
    // The contact's status line may be a word of the program's.
    updateInfo(false);
}

void NyUserInfo_widget::setContactUser(NyContactUser* shown)
{
    // A null contact, or the one already shown, changes nothing, not even a pending refresh.
    if (!shown || shown == contact)
        return;
    NyLog::instance()->trace("NyUserInfo_widget - setContactUser\n");
    // The pointer is null once a contact is gone: a living one, in the
    // registry or not, stops reaching the panel.
    if (contact)
        disconnect(contact, nullptr, this, nullptr);
    // Every signal from the previous contact into the panel has been cut, while connections to its
    // account stay.
    contact = shown;
    // UniqueConnection turns a repeated connect into a no-op, so returning to an earlier contact
    // does not double its updates.
    connect(shown, &NyUser::userPictureUpdate, this, &NyUserInfo_widget::onUpdateUser, Qt::UniqueConnection);
    connect(shown, &NyUser::userNickUpdate, this, &NyUserInfo_widget::onUpdateUser, Qt::UniqueConnection);
    connect(shown, &NyUser::userStatusUpdate, this, &NyUserInfo_widget::onUpdateUser, Qt::UniqueConnection);
    connect(shown, &NyUser::userStatusStringUpdate, this, &NyUserInfo_widget::onUpdateUser, Qt::UniqueConnection);
    connect(shown, &NyContactUser::contactUserBlocked, this, &NyUserInfo_widget::onUpdateUser, Qt::UniqueConnection);
    // Contacts of one account share it: one connection serves them all.
    if (NyServiceInterpreter* account = shown->getAccount()) {
        connect(account, &NyServiceInterpreter::serviceContactAdded, this, &NyUserInfo_widget::onUpdateUser,
                Qt::UniqueConnection);
        connect(account, &NyServiceInterpreter::serviceContactRemoved, this, &NyUserInfo_widget::onUpdateUser,
                Qt::UniqueConnection);
    }
    // A contact switch refreshes after moveDelay without a fade; an update signal that arrives
    // before then turns it into a faded refresh after updateDelay.
    fadeNext = false;
    refreshTimer.start(moveDelay);
}

NyContactUser* NyUserInfo_widget::registeredContact() const
{
    NyContactUser* shown = contact.data();
    // Null when the contact object is gone or the controller no longer registers it; every refresh
    // and every action goes through this.
    return shown && NyContactController::instance()->isRegistered(shown) ? shown : nullptr;
}

bool NyUserInfo_widget::isAccepted(const NyContactUser* shown) const
{
    // Expects a non-null contact. Accepted means that its account reports it as active and that it
    // is in the list.
    const NyServiceInterpreter* account = shown->getAccount();
    return account && account->isActiveContact(shown) && shown->isInList();
}

void NyUserInfo_widget::onUpdateUser()
{
    fadeNext = true;
    // Restarting the wait folds several signals, such as a nick change and a status change
    // together, into one faded refresh.
    refreshTimer.start(updateDelay);
}

void NyUserInfo_widget::onRefresh()
{
    // Stopped so that a direct call, as from the constructor, cancels the pending refresh.
    refreshTimer.stop();
    updateInfo(fadeNext);
}

void NyUserInfo_widget::updateInfo(bool fade)
{
    // A refresh that fires after the contact left the registry reads
    // nothing: the page moves the panel on or removes it.
    NyContactUser* shown = registeredContact();
    if (!shown)
        return;
    NyLog::instance()->trace("NyUserInfo_widget - updateInfo\n");
    // The menu is made on the first refresh that finds a registered contact and is afterwards only
    // retargeted with setContact; its deleteUser signal reaches onDeleteClicked.
    if (!menu) {
        menu = new NyUser_menuList(shown);
        menu->noDelete = true;
        picture->setContextualPage(menu);
        picture->clickable = true;
        picture->placement = 2;
        connect(menu, &NyUser_menuList::deleteUser, this, &NyUserInfo_widget::onDeleteClicked);
    }
    // An open context view is closed before the menu's contact may change.
    if (picture->view)
        picture->view->hideView();
    menu->setContact(shown);

    chatIcon->setVisible(shown->getContactType() == CONTACT_CHAT);
    // The program's own status dot, never a picture the contact sent.
    const QPixmap& dot = NyStyle::instance()->getSmallStatusIcon(shown->getStatus());
    statusIcon->setPixmap(dot, dot.size(), false);
    // Without an account, the service icon keeps whatever it showed before.
    if (const NyServiceInterpreter* account = shown->getAccount())
        serviceIcon->setPixmap(account->getIcon(), serviceIconSize, false);

    nick->setText(shown->getNick());
    colourNick();
    // Status and login come from the network and are kept plain: they show
    // as they are.
    statusText->setText(shown->getStatusHtml(), true);
    // Escaped so that markup characters in the login show as text.
    loginText->setText(NyHtmlSanitizer::escape(shown->getLogin()), true);

    updatePicture(fade);

    // The add button is offered only for an account contact that is not yet accepted; its label
    // and icon are reset on each refresh.
    if (isAccepted(shown) || shown->getContactType() != CONTACT_ACCOUNT) {
        addButton->hide();
    } else {
        addButton->setText(tr("Add contact"));
        addButton->pictureWidget->setPixmap(QString::fromLatin1(addPicture), buttonIconSize, false);
        addButton->show();
    }

    // Recorded so that onBlockContact and onLanguageChanged use the same state that the label
    // shows.
    offersUnblock = shown->isBlocked();
    blockButton->setText(offersUnblock ? tr("Unblock contact") : tr("Block contact"));
    blockButton->pictureWidget->setPixmap(QString::fromLatin1(offersUnblock ? unblockPicture : blockPicture),
                                          buttonIconSize, false);
}

void NyUserInfo_widget::updatePicture(bool fade)
{
    const QString path = contact ? contact->getPicture() : QString();
    QSize size = NyPictureCheck::fileSize(path);
    // A picture that cannot be read shows the offline picture, at its size.
    if (size.isEmpty())
        size = NyPictureCheck::fileSize(QString::fromLatin1(defaultOfflinePicture));
    // For a 500 x 500 picture, fitted is 192 x 190, the shadow 31 pixels and the requested size
    // 194 x 223: 2 pixels for the frame, plus the shadow below.
    const QSize fitted = fittedSize(size);
    const int shadow = fitted.height() / 6;
    picture->setFramed(true);
    picture->setShadowHeight(shadow);
    picture->setPixmap(path, QSize(fitted.width() + 2, fitted.height() + shadow + 2), fade);
}

void NyUserInfo_widget::onSendMessage()
{
    NyLog::instance()->trace("NyUserInfo_widget - onSendMessage\n");
    // Acts only on a contact that is still registered; a click after it has left does nothing.
    if (NyContactUser* shown = registeredContact())
        shown->openConversation();
}

void NyUserInfo_widget::onBlockContact()
{
    NyLog::instance()->trace("NyUserInfo_widget - onBlockContact\n");
    NyContactUser* shown = registeredContact();
    if (!shown || !shown->getAccount())
        return;
    // The account's request turns the flag over: it is sent only while the
    // contact is in the state the button offered to leave, so a label that
    // the contact's state has overtaken changes nothing.
    if (shown->isBlocked() != offersUnblock)
        return;
    shown->getAccount()->BlockContact(shown->getLogin());
}

void NyUserInfo_widget::onAddContact()
{
    NyLog::instance()->trace("NyUserInfo_widget - onAddContact\n");
    NyContactUser* shown = registeredContact();
    if (!shown || !shown->getAccount() || shown->getContactType() != CONTACT_ACCOUNT)
        return;
    // A contact accepted since the last redraw is left alone: a second click
    // on "Add contact" must never take it off the list.
    if (isAccepted(shown))
        return;
    // The type check matches updateInfo, which shows the add button only for account contacts.
    shown->getAccount()->RegisterContact(shown->getLogin());
}

void NyUserInfo_widget::onDeleteClicked()
{
    NyLog::instance()->trace("NyUserInfo_widget - onDeleteClicked\n");
    NyContactUser* shown = registeredContact();
    // Reached from the context menu's deleteUser signal; the account receives the contact itself,
    // while the other actions pass only its login.
    if (shown && shown->getAccount())
        shown->getAccount()->UnregisterContact(*shown);
}

void NyUserInfo_widget::onClose()
{
    NyLog::instance()->trace("NyUserInfo_widget - onClose\n");
    // The panel does not close itself; whoever listens to closeInfo does.
    Q_EMIT closeInfo();
}

void NyUserInfo_widget::resizeEvent(QResizeEvent* event)
{
    NySettableLineWidget::resizeEvent(event);
    // The veil covers the whole panel. Because the nick's colour is taken from the veil at the
    // nick's rows, it is chosen again after each resize.
    veil->move(0, 0);
    veil->resize(size());
    colourNick();
}

void NyUserInfo_widget::colourNick()
{
    // A contact gone keeps its last look until the page moves the panel on.
    const NyContactUser* shown = registeredContact();
    if (!shown)
        return;
    // The nick is the first line under the panel's top margin, on the veil.
    const int top = box->contentsMargins().top();
    nick->setColor(veil->nameColor(shown->isBlocked(), top, top + nick->sizeHint().height()));
}
