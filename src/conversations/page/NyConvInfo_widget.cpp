/*
 * Builds a conversation's information panel: a veil under everything, the partner's picture, a
 * column of nick, status and login, and a column of add, block and close buttons. The constructor
 * lays these out, then connects the partner's and the account's signals and the theme's
 * themeApplied signal. It calls onUpdateUser once to fill everything in. onUpdateUser is the one
 * refresh path: it rewrites the texts, refits the picture and sets each button's text and icon
 * from the partner's state. The block button acts on what onUpdateUser last offered, and the add
 * button stays hidden once hidden.
 */
#include "conversations/page/NyConvInfo_widget.h"

#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/page/NyConversationFrame_widget.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyDisableWidget.h"
#include "look/NyStyle.h"
#include "core/pictures/NyPictureCheck.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"


namespace {

const char* const addIcon = "nyData/nyIcon/iconAdd.png";
const char* const blockIcon = "nyData/nyIcon/iconBlock.png";
const char* const unblockIcon = "nyData/nyIcon/iconUnblock.png";
// Largest icon side in pixels; setButton shrinks a larger icon to 16 by 16.
const int iconLimit = 16;

// The status string, or the status's name when the string is empty.
NySafeHtml statusOf(const NyContactUser* contact)
{
    // A null contact gives an empty text.
    return contact ? contact->getStatusHtml() : NySafeHtml();
}

}

NyConvInfo_widget::NyConvInfo_widget(NyConversation* shown, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
    , conversation(shown)
    , contact(shown ? shown->getContact() : nullptr)
    , account(shown ? shown->getAccount() : nullptr)
{
    NyLog::instance()->trace("NyConvInfo_widget - NyConvInfo_widget\n");
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(10);
    // Made first, so that it stays below every other child.
    veil = new NyDisableWidget(this);

    infoColumn = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    infoColumn->boxLayout()->setSpacing(2);
    picture = new NyPictureWidget(contact ? contact->getPicture() : QString(), QSize(0, 0), this);
    fitPicture();

    nickLine = new NyTextWidget(contact ? contact->getNick() : QString(), infoColumn,
                                QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred),
                                Qt::AlignLeft | Qt::AlignVCenter);
    // The font and the text widget's own size and bold settings are both set to 11 points, bold.
    QFont nickFont(QStringLiteral("Arial"), 11);
    nickFont.setBold(true);
    nickLine->setFont(nickFont);
    nickLine->setSize(11);
    nickLine->setBold(true);
    nickLine->setColor(Qt::white);
    statusParagraph = new NyParagraphWidget(statusOf(contact), infoColumn);
    statusParagraph->setFontSize(8);
    statusParagraph->setTextColor(Qt::white);
    // The login is escaped through shownText, while the status goes in as the contact's own HTML.
    loginParagraph = new NyParagraphWidget(shownText(contact ? contact->getLogin() : QString()), infoColumn);
    loginParagraph->setFontSize(8);
    loginParagraph->setTextColor(Qt::white);
    infoColumn->addWidget(nickLine, 0, Qt::Alignment());
    infoColumn->addWidget(statusParagraph, 0, Qt::Alignment());
    infoColumn->addWidget(loginParagraph, 0, Qt::Alignment());
    infoColumn->addStretch(10);
    infoColumn->setMinimumWidth(50);

    buttonColumn = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    addButton = new NyButtonWidget(tr("Contacts"), buttonColumn, QString::fromLatin1(addIcon));
    blockButton = new NyButtonWidget(tr("Block"), buttonColumn, QString::fromLatin1(blockIcon));
    closeButton = new NyButtonWidget(tr("Close"), buttonColumn);
    // A second press right after a click is taken for the same click: a
    // double click neither adds twice nor undoes a block.
    blockButton->guardTime = clickGuard;
    addButton->guardTime = clickGuard;
    for (NyButtonWidget* button : { addButton, blockButton, closeButton }) {
        button->boxLayout()->setContentsMargins(2, 2, 2, 2);
        if (button->textWidget)
            button->textWidget->setBold(true);
    }
    connect(addButton, &NyButtonWidget::buttonClicked, this, &NyConvInfo_widget::onAddContact);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyConvInfo_widget::onClose);
    connect(blockButton, &NyButtonWidget::buttonClicked, this, &NyConvInfo_widget::onBlockContact);

    // The menu is made without a parent, which is why the destructor deletes it.
    menu = new NyConvAction_menuList(shown);
    if (contact)
        menu->setTitle(contact->getNick());
    picture->setContextualPage(menu);
    picture->clickable = true;
    picture->placement = 2;

    buttonColumn->addWidget(addButton, 0, Qt::AlignRight | Qt::AlignTop);
    buttonColumn->addWidget(blockButton, 0, Qt::AlignRight | Qt::AlignTop);
    buttonColumn->addStretch(10);
    buttonColumn->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignBottom);

    addWidget(picture, 0, Qt::AlignTop);
    addWidget(infoColumn, 0, Qt::Alignment());
    addWidget(buttonColumn, 0, Qt::AlignRight);

    if (contact) {
        connect(contact, &NyUser::userPictureUpdate, this, &NyConvInfo_widget::onUpdateUser);
        connect(contact, &NyUser::userNickUpdate, this, &NyConvInfo_widget::onUpdateUser);
        connect(contact, &NyUser::userStatusUpdate, this, &NyConvInfo_widget::onUpdateUser);
        connect(contact, &NyUser::userStatusStringUpdate, this, &NyConvInfo_widget::onUpdateUser);
        connect(contact, &NyContactUser::contactUserBlocked, this, &NyConvInfo_widget::onUpdateUser);
    }
    if (account) {
        connect(account, &NyServiceInterpreter::serviceContactAdded, this, &NyConvInfo_widget::onAccountContactChanged);
        connect(account, &NyServiceInterpreter::serviceContactRemoved, this,
                &NyConvInfo_widget::onAccountContactChanged);
    }
    // The veil's shade follows the theme's background.
    connect(NyStyle::instance(), &NyStyle::themeApplied, this, &NyConvInfo_widget::colourNick);
    onUpdateUser();
}

NyConvInfo_widget::~NyConvInfo_widget()
{
    NyLog::instance()->trace("NyConvInfo_widget - ~NyConvInfo_widget\n");
    // Disconnects every signal of this widget first, then the contact's and the account's
    // connections to it.
    disconnect();
    if (contact)
        disconnect(contact, nullptr, this, nullptr);
    if (account)
        disconnect(account, nullptr, this, nullptr);
    delete menu;
}

bool NyConvInfo_widget::isAccepted(const NyContactUser* contact, const NyServiceInterpreter* account)
{
    // A null contact or account, or a contact off the list, is never accepted; otherwise the
    // account decides.
    if (!contact || !account || !contact->isInList())
        return false;
    return account->isActiveContact(contact);
}

NySafeHtml NyConvInfo_widget::shownText(const QString& plain)
{
    // The model keeps these texts plain: escaped, they show exactly as they are.
    return NyHtmlSanitizer::escape(plain);
}

void NyConvInfo_widget::fitPicture()
{
    const QString path = contact ? contact->getPicture() : QString();
    QSize natural(0, 0);
    // Falls back when there is no path, when the header check fails or when the size is empty.
    if (path.isEmpty() || NyPictureCheck::check(path, &natural) != NyPictureCheck::Fine || natural.isEmpty()) {
        // The picture widget then shows the offline picture: fit that one.
        if (NyPictureCheck::check(NyUser::getDefaultPicture(Offline), &natural) != NyPictureCheck::Fine)
            natural = QSize(0, 0);
    }
    // Example: a 400 by 200 picture with a limit of 192 fits to 192 by 96, so p is 96, the shadow
    // 16, and the widget is sized 194 by 114.
    const QSize fitted = NyConversationFrame_widget::fittedSize(natural, pictureLimit);
    const int p = fitted.isEmpty() ? 0 : natural.scaled(fitted, Qt::KeepAspectRatio).height();
    const int shadow = p / 6;
    picture->setFramed(true);
    picture->setShadowHeight(shadow);
    // Frame and shadow come on top of the picture's own size.
    picture->setPixmap(path, QSize(fitted.width() + 2, fitted.height() + shadow + 2), true);
}

void NyConvInfo_widget::setButton(NyButtonWidget* button, const QString& text, const QString& icon)
{
    button->setText(text);
    // Only a changed icon is reloaded; path holds the one set last.
    if (button->pictureWidget && button->pictureWidget->path != icon) {
        button->pictureWidget->setPixmap(icon, QSize(0, 0), false);
        if (button->pictureWidget->width() > iconLimit || button->pictureWidget->height() > iconLimit)
            button->pictureWidget->setSize(QSize(iconLimit, iconLimit), false);
    }
}

void NyConvInfo_widget::onUpdateUser()
{
    NyLog::instance()->trace("NyConvInfo_widget - onUpdateUser\n");
    if (!contact)
        return;
    const bool blocked = contact->isBlocked();
    nickLine->setText(contact->getNick());
    colourNick();
    statusParagraph->setText(statusOf(contact), false);
    loginParagraph->setText(shownText(contact->getLogin()), false);
    fitPicture();

    // Once the partner is accepted, or is not an account contact, addHidden is set and never
    // cleared here, so the add button does not come back.
    if (isAccepted(contact, account) || contact->getContactType() != CONTACT_ACCOUNT)
        addHidden = true;
    if (addHidden)
        addButton->hide();
    else
        setButton(addButton, tr("Add contact"), QString::fromLatin1(addIcon));

    // Recorded together with the button text, so onBlockContact sends exactly what the button
    // reads.
    blockOffered = !blocked;
    if (blocked)
        setButton(blockButton, tr("Unblock contact"), QString::fromLatin1(unblockIcon));
    else
        setButton(blockButton, tr("Block contact"), QString::fromLatin1(blockIcon));
}

// A roster of thousands arriving or leaving must not lay the panel out (and
// read its picture file) once per contact of the account.
void NyConvInfo_widget::onAccountContactChanged(NyContactUser& changed)
{
    // Matches by pointer or by a case-insensitive login, so an entry with the same login counts as
    // this partner.
    if (contact && (&changed == contact || changed.getLogin().compare(contact->getLogin(), Qt::CaseInsensitive) == 0))
        onUpdateUser();
}

void NyConvInfo_widget::onBlockContact()
{
    NyLog::instance()->trace("NyConvInfo_widget - onBlockContact\n");
    // Blocking goes through the contact's own account, not the conversation's.
    if (!contact || !contact->getAccount())
        return;
    // What the button offered when it was clicked, not a blind toggle.
    contact->getAccount()->SetContactBlocked(*contact, blockOffered);
}

void NyConvInfo_widget::onAddContact()
{
    NyLog::instance()->trace("NyConvInfo_widget - onAddContact %s\n",
                             contact ? qPrintable(contact->getLogin()) : "");
    // Only account contacts can be added, the same rule under which the button is hidden.
    if (!contact || !account || contact->getContactType() != CONTACT_ACCOUNT)
        return;
    // An accepted contact stays: adding never removes anybody.
    if (isAccepted(contact, account))
        return;
    // Registers the contact by login; the panel changes only when the account reports the contact
    // added.
    account->RegisterContact(contact->getLogin());
}

void NyConvInfo_widget::onClose()
{
    Q_EMIT closeInfo();
}

void NyConvInfo_widget::resizeEvent(QResizeEvent* event)
{
    NySettableLineWidget::resizeEvent(event);
    // The veil covers the whole panel at every size, and the nick is recoloured because its place
    // on the veil may move.
    veil->move(0, 0);
    veil->resize(size());
    colourNick();
}

void NyConvInfo_widget::colourNick()
{
    // The nick is the first line under the panel's top margin, on the veil.
    const int top = box->contentsMargins().top();
    // The colour depends on the blocked state and on the vertical band the nick takes on the veil.
    nickLine->setColor(veil->nameColor(contact && contact->isBlocked(), top, top + nickLine->sizeHint().height()));
}
