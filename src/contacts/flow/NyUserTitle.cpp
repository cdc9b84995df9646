/*
 * Builds the bar's row (chat icon, bold nick, status icon) and keeps it in step with one contact.
 * setUser drops the previous contact's connections, takes the new one and fills every part from
 * it. After that, the nick and status slots update only the piece that changed. Painting draws the
 * dark pill only while the held contact still exists.
 */
#include "contacts/flow/NyUserTitle.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

namespace {

// Both icons start as the chat picture at 16 x 16; showStatus later replaces the status icon's
// picture with the style's status pixmap.
const QSize iconSize(16, 16);
const char* const titleIcon = "nyData/nyIcon/iconChatBig.png";

}

NyUserTitle::NyUserTitle(QWidget* parent)
    : NySettableLineWidget(parent)
    , chatIcon(new NyPictureWidget(QString::fromLatin1(titleIcon), iconSize, this))
    , statusIcon(new NyPictureWidget(QString::fromLatin1(titleIcon), iconSize, this))
    , nick(new NyTextWidget(QString(), this, QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed),
                            Qt::AlignLeft | Qt::AlignVCenter))
{
    NyLog::instance()->trace("NyUserTitle - NyUserTitle\n");
    nick->setSize(11);
    nick->setBold(true);
    nick->setColor(NyTextWidget::lightPseudoColor);
    // Both stay hidden until setUser: then the status icon is shown for any contact, and the chat
    // icon only for a CONTACT_CHAT contact.
    chatIcon->hide();
    statusIcon->hide();

    box->setContentsMargins(1, 1, 1, 1);
    addSpacing(5);
    addWidget(chatIcon, 0, Qt::AlignCenter);
    addWidget(nick, 0, Qt::AlignCenter);
    addWidget(statusIcon, 0, Qt::AlignCenter);
    addSpacing(1);
}

NyUserTitle::~NyUserTitle()
{
    NyLog::instance()->trace("NyUserTitle - ~NyUserTitle\n");
}

NyContactUser* NyUserTitle::getUser() const
{
    return contact.data();
}

void NyUserTitle::setUser(NyContactUser* shown)
{
    // A null contact leaves the bar as it is, and the same contact again is not filled a second
    // time.
    if (!shown || shown == contact)
        return;
    NyLog::instance()->trace("NyUserTitle - setUser\n");
    // The pointer is null once the contact is gone, so a living one, in the
    // registry or not, stops reaching the bar.
    if (contact)
        disconnect(contact, nullptr, this, nullptr);
    contact = shown;
    // UniqueConnection adds no second connection to a contact that is already connected to this
    // bar.
    connect(shown, &NyUser::userNickUpdate, this, &NyUserTitle::onUserNickUpdate, Qt::UniqueConnection);
    connect(shown, &NyUser::userStatusUpdate, this, &NyUserTitle::onUserStatusUpdate, Qt::UniqueConnection);

    showStatus(shown->getStatus());
    nick->setText(shown->getNick());
    statusIcon->show();
    // Switching from a room member to another kind of contact hides the chat icon again.
    chatIcon->setVisible(shown->getContactType() == CONTACT_CHAT);
    // The bar's size hint comes from its box, so a new nick or icon set has to reach the layout.
    updateGeometry();
    update();
}

QSize NyUserTitle::sizeHint() const
{
    return box->sizeHint();
}

void NyUserTitle::onUserNickUpdate(const QString& text)
{
    NyLog::instance()->trace("NyUserTitle - onUserNickUpdate\n");
    nick->setText(text);
    // A nick of another length changes the width the box asks for.
    updateGeometry();
}

void NyUserTitle::onUserStatusUpdate(Status status)
{
    NyLog::instance()->trace("NyUserTitle - onUserStatusUpdate\n");
    showStatus(status);
}

void NyUserTitle::showStatus(Status status)
{
    const QPixmap& dot = NyStyle::instance()->getStatusIcon(status);
    statusIcon->setPixmap(dot, dot.size(), false);
}

void NyUserTitle::paintEvent(QPaintEvent*)
{
    // With no contact, or once it is gone, nothing is painted behind the children.
    if (!contact)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Black at alpha 150 of 255 lets the flow show through the pill.
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawPath(NyPainterController::instance()->pillPath(QRectF(rect())));
}
