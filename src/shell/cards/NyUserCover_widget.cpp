/*
 * Lays out the picture beside a column of nick, status line and login line. The constructor fills
 * them through showTexts, fitPicture and showIcons, then connects four user signals to
 * onUpdateUser. onUpdateUser repeats all three, with a fade-in for the picture. fittedSize shrinks
 * a picture's size into a square in whole-number steps. The user is held in a QPointer, so each
 * step copes with a vanished user: empty texts, the Offline dot and an empty picture path.
 */
#include "shell/cards/NyUserCover_widget.h"

#include "core/NyLog.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyUser.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"


namespace {

// The placeholder picture both icons start with, until showIcons replaces the status one.
const char* const defaultOfflinePicture = "nyData/nyPictures/defaultOfflinePicture.png";
// Service icons are drawn at this size whatever the account's icon size is.
const QSize serviceIconSize(14, 14);

}

NyUserCover_widget::NyUserCover_widget(NyUser* shown, QWidget* parent)
    : NySettableLineWidget(parent)
    , user(shown)
    , textColumn(new NySettableColumnWidget(this))
    , statusLine(new NySettableLineWidget(textColumn))
    , loginLine(new NySettableLineWidget(textColumn))
    , picture(new NyPictureWidget(shown ? shown->getPicture() : QString(), QSize(0, 0), this))
    , statusIcon(new NyPictureWidget(QString::fromLatin1(defaultOfflinePicture), QSize(0, 0), statusLine))
    , serviceIcon(new NyPictureWidget(QString::fromLatin1(defaultOfflinePicture), QSize(0, 0), loginLine))
    , nickText(new NyTextWidget(QString(), textColumn, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , statusText(new NyTextWidget(QString(), statusLine, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , loginText(new NyTextWidget(QString(), loginLine, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
{
    NyLog::instance()->trace("NyUserCover_widget - NyUserCover_widget\n");
    boxLayout()->setContentsMargins(10, 10, 10, 10);
    boxLayout()->setSpacing(10);
    textColumn->boxLayout()->setSpacing(2);
    statusLine->boxLayout()->setSpacing(4);
    loginLine->boxLayout()->setSpacing(4);

    nickText->setSize(11);
    nickText->setBold(true);
    statusText->setSize(8);
    statusText->setColor(NyTextWidget::softTextPseudoColor);
    loginText->setSize(8);
    loginText->setColor(NyTextWidget::softTextPseudoColor);

    statusLine->addWidget(statusIcon, 0, Qt::Alignment());
    statusLine->addWidget(statusText, 10, Qt::AlignLeft);
    loginLine->addWidget(serviceIcon, 0, Qt::Alignment());
    loginLine->addWidget(loginText, 10, Qt::AlignLeft);
    textColumn->addWidget(nickText, 0, Qt::Alignment());
    textColumn->addWidget(statusLine, 0, Qt::Alignment());
    textColumn->addWidget(loginLine, 0, Qt::Alignment());
    addWidget(picture, 0, Qt::AlignCenter);
    addWidget(textColumn, 10, Qt::AlignLeft | Qt::AlignVCenter);

    // The column already holds its three rows here, which fitPicture's item count relies on.
    showTexts();
    fitPicture(false);
    showIcons();
    // With no user nothing is connected, and the card stays as built.
    if (shown) {
        connect(shown, &NyUser::userPictureUpdate, this, &NyUserCover_widget::onUpdateUser);
        connect(shown, &NyUser::userNickUpdate, this, &NyUserCover_widget::onUpdateUser);
        connect(shown, &NyUser::userStatusUpdate, this, &NyUserCover_widget::onUpdateUser);
        connect(shown, &NyUser::userStatusStringUpdate, this, &NyUserCover_widget::onUpdateUser);
    }
}

NyUserCover_widget::~NyUserCover_widget() = default;

void NyUserCover_widget::showTexts()
{
    const QString status = user ? user->getStatusString(false) : QString();
    const QString login = user ? user->getLogin() : QString();
    nickText->setText(user ? user->getNick() : QString());
    statusText->setText(status);
    loginText->setText(login);
    // An empty status or login hides the whole line, its icon included.
    statusLine->setVisible(!status.isEmpty());
    loginLine->setVisible(!login.isEmpty());
}

void NyUserCover_widget::showIcons()
{
    const QPixmap& dot = NyStyle::instance()->getSmallStatusIcon(user ? user->getStatus() : Offline);
    statusIcon->setPixmap(dot, dot.size(), false);
    const auto* contact = qobject_cast<const NyContactUser*>(user.data());
    // Only contacts with an account get a service icon; any other user keeps the placeholder.
    if (contact && contact->getAccount())
        serviceIcon->setPixmap(contact->getAccount()->getIcon(), serviceIconSize, false);
}

void NyUserCover_widget::onUpdateUser()
{
    NyLog::instance()->trace("NyUserCover_widget - onUpdateUser\n");
    showTexts();
    showIcons();
    fitPicture(true);
}

QSize NyUserCover_widget::fittedSize(QSize size)
{
    return fittedSize(size, fitSide);
}

QSize NyUserCover_widget::fittedSize(QSize size, int side)
{
    // Negative sides count as 0, and 0 x 0 leaves the loop untouched.
    int w = qMax(size.width(), 0);
    int h = qMax(size.height(), 0);
    // Whole-number steps, the inner division first: 97 x 97 comes out 96 x 95
    // in a side of 96, 500 x 500 comes out 192 x 190 in a side of 192.
    while (h > side || w > side) {
        // Each pass sets the longer side to side and scales the other by a whole percent. Square
        // sizes take the else branch. Example: 300 x 150 into 96 gives 9600 / 300 = 32, then h =
        // 150 * 32 / 100 = 48, so the result is 96 x 48.
        if (h > w) {
            w = w * (side * 100 / h) / 100;
            h = side;
        } else {
            h = h * (side * 100 / w) / 100;
            w = side;
        }
    }
    return QSize(w, h);
}

void NyUserCover_widget::fitPicture(bool fadeIn)
{
    const QString path = user ? user->getPicture() : QString();
    const QSize fitted = fittedSize(NyPictureCheck::fileSize(path));
    // A sixth of the fitted height: 96 x 48 gives a shadow of 8, and the pixmap is set at 98 x 58.
    const int shadow = fitted.height() / 6;
    picture->setFramed(true);
    picture->setShadowHeight(shadow);
    picture->setPixmap(path, QSize(fitted.width() + 2, fitted.height() + shadow + 2), fadeIn);

    // Items 0 to 2 are nick, status and login; a fourth can only be the spacing from an earlier
    // call, removed so that updates do not stack spacers.
    if (textColumn->count() == 4)
        textColumn->removeItemAt(3);
    // The column ends with spacing equal to the picture's shadow height.
    textColumn->addSpacing(shadow);
}
