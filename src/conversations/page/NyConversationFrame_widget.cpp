/*
 * Shows a conversation's two pictures in a column: the partner's at the top and the user's own at
 * the bottom. Each is fitted within pictureLimit and opens its own menu when clicked: the contact
 * menu from the view services for the partner, the photo menu for the user. A picture update from
 * either user refits the matching widget through fitPicture, which reads only the image header for
 * its size and caps it with fittedSize.
 */
#include "conversations/page/NyConversationFrame_widget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhoto_menuList.h"
#include "shell/NyViewServices.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPainter>

NyConversationFrame_widget::NyConversationFrame_widget(NyConversation* shown, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , conversation(shown)
{
    NyLog::instance()->trace("NyConversationFrame_widget - NyConversationFrame_widget\n");
    box->setSpacing(0);
    NyContactUser* contact = shown ? shown->getContact() : nullptr;
    NyMasterUser* identity = shown ? shown->getIdentity() : nullptr;

    const QString contactPicture = contact ? contact->getPicture() : QString();
    userPicture = new NyPictureWidget(contactPicture, QSize(0, 0), this);
    fitPicture(contactPicture, userPicture);
    const QString ownPicture = identity ? identity->getPicture() : QString();
    myPicture = new NyPictureWidget(ownPicture, QSize(0, 0), this);
    fitPicture(ownPicture, myPicture);

    addWidget(userPicture, 0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop);
    addWidget(myPicture, 0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);

    // The conversation's column offers no way to delete its partner.
    userMenu = NyViewServices::contactMenu(contact, this);
    photoMenu = new NyPhoto_menuList(identity);

    userPicture->setContextualPage(userMenu);
    userPicture->clickable = true;
    myPicture->setContextualPage(photoMenu);
    myPicture->clickable = true;
    myPicture->placement = 3;

    if (contact)
        connect(contact, &NyUser::userPictureUpdate, this, &NyConversationFrame_widget::onUserPictureUpdate);
    if (identity)
        connect(identity, &NyUser::userPictureUpdate, this, &NyConversationFrame_widget::onMyPictureUpdate);
}

NyConversationFrame_widget::~NyConversationFrame_widget()
{
    NyLog::instance()->trace("NyConversationFrame_widget - ~NyConversationFrame_widget\n");
    disconnect();
    // Both menus are deleted here explicitly.
    delete userMenu;
    delete photoMenu;
}

QSize NyConversationFrame_widget::fittedSize(const QSize& size, int limit)
{
    // Negative sides count as 0.
    int w = qMax(size.width(), 0);
    int h = qMax(size.height(), 0);
    // Scales in hundredths with integer division: a 300 by 150 picture with a limit of 192 gives
    // 19200 / 300 = 64, so a height of 150 * 64 / 100 = 96 and a width of 192. A size already
    // within the limit is returned unchanged.
    const int scale = limit * 100;
    if (h > limit || w > limit) {
        // The longer side becomes the limit; on a tie the else branch runs, giving a square of the
        // limit.
        if (h > w) {
            w = (w * (scale / h)) / 100;
            h = limit;
        } else {
            h = (h * (scale / w)) / 100;
            w = limit;
        }
    }
    return QSize(w, h);
}

void NyConversationFrame_widget::fitPicture(const QString& path, NyPictureWidget* picture)
{
    if (!picture)
        return;
    // The header tells the size; the picture widget reads the picture itself.
    QSize size(0, 0);
    // An empty path or a picture whose header fails the check gets a 0 by 0 size.
    if (path.isEmpty() || NyPictureCheck::check(path, &size) != NyPictureCheck::Fine)
        size = QSize(0, 0);
    picture->setPixmap(path, fittedSize(size, pictureLimit), true);
}

void NyConversationFrame_widget::onUserPictureUpdate(const QString& path)
{
    fitPicture(path, userPicture);
}

void NyConversationFrame_widget::onMyPictureUpdate(const QString& path)
{
    fitPicture(path, myPicture);
}

void NyConversationFrame_widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole widget with the theme's background colour.
    NyPainterController::instance()->paintRect(painter, QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)),
                                               NyStyle::instance()->getBackgroundColor(), false);
}
