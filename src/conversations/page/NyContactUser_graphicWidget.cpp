#include "conversations/page/NyContactUser_graphicWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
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
    if (contact)
        disconnect(contact, &NyContactUser::contactUserBlocked, this, &NyBaseContactWidget::onUpdateGraphic);
    contact = shown;
    setUser(shown);
    if (shown)
        connect(shown, &NyContactUser::contactUserBlocked, this, &NyBaseContactWidget::onUpdateGraphic);
}

QColor NyContactUser_graphicWidget::plateTextColor() const
{
    return contact && contact->isBlocked() ? QColor(Qt::red) : QColor(Qt::white);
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
