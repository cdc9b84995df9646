/*
 * Shows one conversation as a list entry: a picture, an optional chat icon, a status ball, the
 * title, and a one-line bubble with the latest message while the entry is not selected. It follows
 * its conversation's picture, title, message and status signals and its contact's blocked state.
 * Hovering adds "+" and "x" buttons to the title line and leaving removes them; "+" opens a
 * contextual popup holding the action menu, and "x" emits conversationClosed. The title colour is
 * always recomputed by titleColor from the selected, highlighted and blocked state.
 */
#include "conversations/actions/NyConversationItemWidget.h"

#include "conversations/menus/NyConvAction_menuList.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyConversation.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

namespace {

// The picture is 16 px in the compact form and 34 px while a message bubble is shown.
const QSize compactPicture(16, 16);
const QSize messagePicture(34, 34);
// Transparent black serves as the "no override" value for textColor.
const QColor noOverride(0, 0, 0, 0);

// Draws a 10 by 10 ball in the style's colour for that status.
QPixmap statusBallFor(Status status)
{
    return NyPainterController::instance()->statusBallPixmap(QRectF(0, 0, 10.0, 10.0),
                                                             NyStyle::instance()->getStatusColor(status));
}

}

NyConversationItemWidget::NyConversationItemWidget(NyConversation* shown, QWidget* parent)
    : NyItemWidget(parent)
    , conversation(shown)
{
    NyLog::instance()->trace("NyConversationItemWidget - NyConversationItemWidget\n");
    title = new NyTextWidget(shown->getTitle(), this);
    picture = new NyPictureWidget(shown->getPicture(), compactPicture, this);
    bubble = new NyBubbleWidget(NySafeHtml(), shown->getMasterUserColor(), false, 2, this);
    statusBall = new NyPictureWidget(QString(), QSize(0, 0), this);
    titleLine = new NySettableLineWidget(this);
    column = new NySettableColumnWidget(this);
    // The menu has no parent widget; the destructor deletes it.
    menu = new NyConvAction_menuList(shown);

    mainLine()->boxLayout()->setSpacing(3);
    column->boxLayout()->setSpacing(1);
    titleLine->boxLayout()->setSpacing(2);

    // Fills the status ball at once rather than waiting for the first status change.
    onConvStatusUpdated(shown->getStatus());

    addWidget(picture, 0, Qt::AlignLeft | Qt::AlignBottom);
    NyContactUser* contact = shown->getContact();
    if (contact && contact->getContactType() == CONTACT_CHAT) {
        chatIcon = new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconChatBig.png"), compactPicture, this);
        titleLine->addWidget(chatIcon);
    }
    titleLine->addWidget(statusBall);
    titleLine->addWidget(title, 10, Qt::AlignLeft);

    column->addWidget(titleLine, 0, Qt::AlignTop);
    column->addWidget(bubble, 0, Qt::AlignBottom);
    bubble->hide();
    addWidget(column);

    resizePicture(compactPicture);
    // Keeps the bubble text on a single line.
    bubble->paragraph->paragraph->setNoWrap(true);
    applyTitleColor();

    connect(shown, &NyConversation::convPictureUpdated, this, &NyConversationItemWidget::onConvPictureUpdated);
    connect(shown, &NyConversation::convTitleUpdated, this, &NyConversationItemWidget::onConvTitleUpdated);
    connect(shown, &NyConversation::convMessageAdded, this, &NyConversationItemWidget::onConvMessageAdded);
    connect(shown, &NyConversation::convStatusUpdated, this, &NyConversationItemWidget::onConvStatusUpdated);
    // The blocked colour is followed only when the conversation has a contact.
    if (contact)
        connect(contact, &NyContactUser::contactUserBlocked, this, &NyConversationItemWidget::onContactUserBlocked);
}

NyConversationItemWidget::~NyConversationItemWidget()
{
    NyLog::instance()->trace("NyConversationItemWidget - ~NyConversationItemWidget\n");
    // Cuts this entry's own signals first, then the connections from the conversation and its
    // contact, so none of them reaches this entry while it is being destroyed.
    disconnect();
    if (conversation)
        disconnect(conversation, nullptr, this, nullptr);
    if (NyContactUser* contact = conversation ? conversation->getContact() : nullptr)
        disconnect(contact, nullptr, this, nullptr);
    if (popup) {
        disconnect(popup, nullptr, this, nullptr);
        popup->hide();
        popup->deleteLater();
        popup = nullptr;
    }
    delete menu;
}

QColor NyConversationItemWidget::titleColor() const
{
    // The order is: blocked and lit gives the item red; any other override is used as is;
    // otherwise the title is white when selected or highlighted and black otherwise.
    const bool lit = selected || highlighted;
    // A blocked contact's title stays red on the highlight, in the red that
    // reads there.
    if (textColor == NyTextWidget::blockedPseudoColor && lit)
        return NyTextWidget::blockedItemPseudoColor;
    if (textColor != noOverride)
        return textColor;
    return lit ? QColor(Qt::white) : QColor(Qt::black);
}

void NyConversationItemWidget::applyTitleColor()
{
    title->setColor(titleColor());
}

void NyConversationItemWidget::resizePicture(const QSize& size)
{
    // Stores the size so that later picture updates keep it.
    pictureSize = size;
    picture->setSize(pictureSize, false);
}

NyButtonWidget* NyConversationItemWidget::makeButton(const QString& text)
{
    auto* button = new NyButtonWidget(text, this);
    if (button->textWidget)
        button->textWidget->setBold(true);
    titleLine->addWidget(button, 0, Qt::AlignRight);
    // The button is shown explicitly because it is added to an entry that is already visible.
    button->show();
    return button;
}

// --- conversation changes ---

void NyConversationItemWidget::onConvPictureUpdated(const QString& path)
{
    picture->setPixmap(path, pictureSize, true);
}

void NyConversationItemWidget::onConvTitleUpdated(const QString& text)
{
    title->setText(text);
}

void NyConversationItemWidget::onConvMessageAdded(NyContactUser& author, const NySafeHtml& html, convMessageType)
{
    // A selected entry shows no bubble, so its new messages are ignored here.
    if (selected)
        return;
    NyLog::instance()->trace("NyConversationItemWidget - onConvMessageAdded\n");
    bubble->bubbleColor = author.getColor();
    // On one line.
    bubble->setText(html.withoutLineBreaks(), true);
    bubble->show();
    // The picture grows to 34 px to sit beside the bubble.
    resizePicture(messagePicture);
    update();
}

void NyConversationItemWidget::onConvStatusUpdated(Status status)
{
    statusBall->setPixmap(statusBallFor(status), QSize(10, 10), false);
}

void NyConversationItemWidget::onContactUserBlocked(bool blocked)
{
    // Unblocking returns to the default colours by way of the noOverride value.
    textColor = blocked ? NyTextWidget::blockedPseudoColor : noOverride;
    applyTitleColor();
}

// --- buttons and menu ---

void NyConversationItemWidget::onButtonClosed(NyButtonWidget&)
{
    NyLog::instance()->trace("NyConversationItemWidget - onButtonClosed\n");
    Q_EMIT conversationClosed(*this);
}

void NyConversationItemWidget::onMoreClick()
{
    // Only one popup at a time, and only while "+" is there to anchor it.
    if (popup || !moreButton)
        return;
    NyLog::instance()->trace("NyConversationItemWidget - onMoreClick\n");
    if (NyContactUser* contact = conversation ? conversation->getContact() : nullptr)
        menu->setTitle(contact->getNick());
    popup = new NyContextualView(this);
    // Caps the popup at 200 px, sets the menu's title to the contact's nick, and shows it at the
    // "+" button.
    popup->setMaximumWidth(200);
    popup->setPage(menu);
    popup->showAt(*moreButton, 0, 0);
}

void NyConversationItemWidget::onViewHidden(NyContextualView& view)
{
    // Hide notices from any view other than the current popup are ignored.
    if (&view != popup)
        return;
    popup->deleteLater();
    popup = nullptr;
}

// --- mouse and selection ---

void NyConversationItemWidget::mousePressEvent(QMouseEvent* event)
{
    NyItemWidget::mousePressEvent(event);
}

void NyConversationItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The guard skips the signal if the entry was destroyed during the base class's handling of
    // the release.
    QPointer<NyConversationItemWidget> self(this);
    NyItemWidget::mouseReleaseEvent(event);
    if (self)
        Q_EMIT conversationClicked(*this);
}

void NyConversationItemWidget::enterEvent(QEnterEvent* event)
{
    NyItemWidget::enterEvent(event);
    applyTitleColor();
    // The buttons are created once per hover and reused if the entry is entered again before a
    // leave.
    if (!moreButton) {
        moreButton = makeButton(QStringLiteral("+"));
        connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyConversationItemWidget::onMoreClick);
    }
    if (!closeButton) {
        closeButton = makeButton(QStringLiteral("x"));
        connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyConversationItemWidget::onButtonClosed);
    }
    Q_EMIT conversationEntered(*this);
    update();
}

void NyConversationItemWidget::leaveEvent(QEvent* event)
{
    NyItemWidget::leaveEvent(event);
    applyTitleColor();
    // Handles both buttons the same way through pointers to the members.
    for (NyButtonWidget** held : { &moreButton, &closeButton }) {
        if (!*held)
            continue;
        // Taken first: hiding a button under the pointer sends this entry a
        // leave event at once, which must find no button left to drop.
        NyButtonWidget* button = *held;
        *held = nullptr;
        titleLine->removeWidget(button);
        disconnect(button, nullptr, this, nullptr);
        button->hide();
        button->deleteLater();
    }
    Q_EMIT conversationLeft(*this);
    update();
}

void NyConversationItemWidget::setSelected(bool on)
{
    // Selecting or unselecting returns the entry to its compact form with no bubble; the title is
    // bold only while selected.
    selected = on;
    updateTextColors();
    update();
    resizePicture(compactPicture);
    bubble->hide();
    title->setBold(on);
    applyTitleColor();
}

void NyConversationItemWidget::setHighlight(bool on)
{
    // The base class updates the highlight state, then the title colour follows it.
    NyItemWidget::setHighlight(on);
    applyTitleColor();
}
