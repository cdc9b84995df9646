/*
 * Paints a conversation partner's card with its nick plate, and repaints it when the partner's
 * blocked state changes. setContact moves the block connection from the old contact to the new one
 * and hands the contact to the base card. plateTextColor gives white unless the partner is
 * blocked.
 */
#include "conversations/page/NyContactUser_graphicWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "widgets/controls/NyPictureWidget.h"

#include <QPainter>

NyContactUser_graphicWidget::NyContactUser_graphicWidget(NyContactUser* shown, QWidget* parent)
    : NyUserGraphicWidget(shown, parent)
{
    setContact(shown);
}

NyContactUser_graphicWidget::~NyContactUser_graphicWidget()
{
    if (contact)
        disconnect(contact, nullptr, this, nullptr);
}

void NyContactUser_graphicWidget::setContact(NyContactUser* shown)
{
    NyLog::instance()->trace("NyContactUser_graphicWidget - setContact\n");
    // Only the block connection is removed here; the destructor cuts every connection from the
    // contact.
    if (contact)
        disconnect(contact, &NyContactUser::contactUserBlocked, this, &NyBaseContactWidget::onUpdateGraphic);
    contact = shown;
    setUser(shown);
    if (shown)
        connect(shown, &NyContactUser::contactUserBlocked, this, &NyBaseContactWidget::onUpdateGraphic);
}

QColor NyContactUser_graphicWidget::plateTextColor() const
{
    // A missing contact counts as not blocked, so its plate text is white.
    if (!contact || !contact->isBlocked())
        return QColor(Qt::white);
    // The plate is a bar in the theme's bar colours.
    const NyStyle* style = NyStyle::instance();
    // The blocked colour is chosen against the bar's top and bottom colours.
    return style->getBlockedColor({ style->getBarTopColor(), style->getBarBottomColor() });
}

void NyContactUser_graphicWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The nick is drawn as plain text: nothing in it is interpreted.
    NyPainterController::instance()->paintNamePlate(painter, QRect(0, 0, width() - 1, height() - 1),
                                                    contact ? contact->getNick() : QString(), photo->width(),
                                                    plateTextColor(), state);
}
