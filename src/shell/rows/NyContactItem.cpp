/*
 * Draws and drives one contact row of a model-based list. Its size comes from heightForWidth, its
 * painting from draw and three layout helpers, and the list forwards mouse events and contact
 * changes to the on-handlers. The "+" button, the hover pop-up, the contextual menu and the inline
 * delete confirmation are made only when needed, held through guarded pointers, and torn down by
 * clear. The display mode and picture size come from the row's overrides, or else from the owner
 * identity. Colour flashes start through the model's flash clock and end in onColorTimeout.
 */
#include "shell/rows/NyContactItem.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyViewServices.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "shell/rows/NyContactModel.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/listmodel/NyViewWidget.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QFont>
#include <QPainter>

namespace {

// Fully transparent: the colour onColorTimeout puts back when a flash ends.
const QColor noFlash(0, 0, 0, 0);
const QColor flashGreen(0, 200, 0, 255);
// Left-aligned, vertically centred, one line.
const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The identity's defaults for a row without an override, and for a contact
// that belongs to no identity.
const int defaultDisplayMode = 1;
const QSize defaultPictureSize(32, 32);

QFont rowFont(bool bold, bool italic)
{
    // A fixed 8-point Arial whatever the style; only the weight and slant vary.
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// From two corners, both inside, as the layouts are given.
QRect span(int left, int top, int right, int bottom)
{
    // Both corners are included, so span(2, 0, 33, 35) is 32 wide and 36 high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}

NyContactItem::NyContactItem(NyContactUser* shown, NyContactModel* list, bool quiet)
    : NyBaseItem(list)
    , contactModel(list)
    , owner(shown->getMasterUser())
    , contact(shown)
{
    NyLog::instance()->trace("NyContactItem - NyContactItem\n");
    acceptsButtons = true;
    acceptsMoves = true;
    // The list passes the contact's changes on to the row (onUpdate and
    // the others): a row holds no connection of its own.
    // Flashing from the start; nothing to repaint before the row is placed.
    if (!quiet) {
        flashColor = flashGreen;
        // Without a list there is no clock, and a flashEnd of -1 means no flash is pending.
        flashEnd = list ? list->startFlash(this) : -1;
    }
}

NyContactItem::~NyContactItem()
{
    NyLog::instance()->trace("NyContactItem - ~NyContactItem\n");
    // A row dropped without clear() (its model went first) still takes its
    // pop-up along.
    delete userPopUp.data();
}

int NyContactItem::displayMode() const
{
    // -1 means no override; an override of 0 wins over an identity detail of 2.
    if (displayModeOverride != -1)
        return displayModeOverride;
    return owner ? owner->contactDetail : defaultDisplayMode;
}

QSize NyContactItem::pictureSize() const
{
    // (-1, -1) is the override's unset value.
    if (pictureSizeOverride != QSize(-1, -1))
        return pictureSizeOverride;
    return owner ? QSize(owner->photoWidth, owner->photoHeight) : defaultPictureSize;
}

void NyContactItem::applyPictureSize()
{
    if (picture)
        picture->setSize(pictureSize());
}

void NyContactItem::setPictureSize(const QSize& size)
{
    pictureSizeOverride = size;
    applyPictureSize();
    // The view is refreshed so that heights and layout are measured again.
    if (contactModel)
        contactModel->refreshView();
}

void NyContactItem::setDisplayMode(int mode)
{
    displayModeOverride = mode;
    if (contactModel)
        contactModel->refreshView();
}

void NyContactItem::setDynamicInterface(NyDynamicInterface* host)
{
    if (host == dynamicInterface)
        return;
    // The old host's binding is dropped first. The new host is bound at the next enter or move.
    unbindHover();
    dynamicInterface = host;
}

// The row is bound to its hover host when the pointer first enters it: a
// list of thousands of rows holds bindings only for the rows that were
// pointed at.
void NyContactItem::bindHover()
{
    if (hoverBound || !dynamicInterface)
        return;
    hoverBound = true;
    // The host calls this row's slots to show and hide the pop-up, and the row's
    // updateDynamicWidget signal drives the host.
    dynamicInterface->addEventMatch(this, this, "1onShowUserDetail(QObject &, NyDynamicInterface &)",
                                    "1onHideUserDetail(QObject &, NyDynamicInterface &)",
                                    "2updateDynamicWidget(QObject &, dynamicInterfaceOption)");
}

void NyContactItem::unbindHover()
{
    if (!hoverBound)
        return;
    hoverBound = false;
    if (dynamicInterface)
        dynamicInterface->DeleteEventMatch(this);
}

// --- Size ----------------------------------------------------------------------------

int NyContactItem::heightForWidth(int)
{
    // Any new measure of the list closes an open confirmation as "x": the
    // rows under it are about to move.
    if (currentItemWidget())
        onConfirmDeleteClicked(1);
    // The height is the larger of the mode's base and the picture width plus 4. Mode 1 with a
    // 32-wide picture gives max(36, 36) = 36; mode 0 also gives 36, because the picture outweighs
    // 20.
    int base = 0;
    switch (displayMode()) {
    case 0:
        base = 20;
        break;
    case 1:
        base = 36;
        break;
    case 2:
        base = 42;
        break;
    // An unknown mode has a base of 0, so the picture alone sets the height.
    default:
        break;
    }
    itemHeight = qMax(base, pictureSize().width() + 4);
    return itemHeight;
}

QRect NyContactItem::pictureZone() const
{
    const int w = pictureSize().width();
    const int h = itemHeight;
    if (displayMode() == 0) {
        // In one-line mode the picture sits at the view's right edge. A 300-wide view and a
        // 32-wide picture give columns 266 to 297.
        const int viewWidth = view() ? view()->width() : 0;
        return span(viewWidth - w - 2, 0, viewWidth - 3, h - 1);
    }
    // In the other modes it sits at the left, columns 2 to w+1. Both zones span rows 0 to
    // itemHeight-1.
    return span(2, 0, w + 1, h - 1);
}

// --- Painting ------------------------------------------------------------------------

int NyContactItem::statusMarkWidth(int mode) const
{
    if (contact && contact->isInConversation() && contactModel)
        return contactModel->getChatIcon().width();
    // A contact in a conversation shows the model's chat icon, so the mark takes that icon's
    // width. Otherwise it is 10 in one line and 8 in the others.
    return mode == 0 ? 10 : 8;
}

void NyContactItem::paintStatusMark(QPainter* painter, const QRect& box)
{
    const QPixmap& mark = contact->isInConversation() && contactModel
                              ? contactModel->getChatIcon()
                              : NyStyle::instance()->getSmallStatusIcon(contact->getStatus());
    NyPainterController::instance()->paintPixmapCentered(*painter, mark, box, 1.0f);
}

void NyContactItem::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    const int mode = displayMode();
    // A lost contact or a mode outside 0 to 2 paints nothing.
    if (!contact || mode < 0 || mode > 2)
        return;
    const QRect rect = option.rect;
    NyStyle* style = NyStyle::instance();
    NyPainterController* look = NyPainterController::instance();
    // The picture is loaded when the row is first seen, and again when the
    // contact's picture changed: rows out of sight never load one.
    if (pictureWanted) {
        pictureWanted = false;
        if (!picture)
            picture = std::make_unique<NyPictureComponent>(this);
        // The component is made once and reused, and later changes only set its picture again. It
        // fades only after onPictureUpdate asked for that.
        picture->setPicture(contact->getPicture(), pictureSize(), pictureFades, false);
    }

    painter->save();
    // Nothing of a row is drawn over its neighbours, the large layout's
    // status line included when the row is lower than that line.
    painter->setClipRect(rect);

    QColor nickColour = style->foregroundColor;
    QColor softColour = style->softTextColor;
    const bool hover = isHovered();
    // Hover wins over a flash, since the flash colour applies only when the pointer is elsewhere.
    // A blocked contact's colour overrides both.
    if (hover) {
        look->paintGlossBar(*painter, QRectF(rect), isPressed() ? 1 : 0, false, style->getItemTopColor(),
                            style->getItemBottomColor());
        look->paintTopEdge(*painter, rect, QColor(100, 100, 100, 100));
        look->paintBottomEdge(*painter, rect, QColor(100, 100, 100, 150));
        nickColour = style->getItemTextColor();
        softColour = style->getItemTextColor();
    } else if (isFlashing()) {
        nickColour = flashColor;
    }
    if (contact->isBlocked())
        nickColour = style->getBlockedColor(style->rowGrounds(hover));
    // The text stops short of the "+" only while the row is hovered and the button exists.
    const int reserve = hover && moreButton ? moreButton->width() : 0;

    switch (mode) {
    case 0:
        paintSmall(painter, rect, nickColour, reserve);
        break;
    case 1:
        paintMedium(painter, rect, nickColour, softColour, reserve);
        break;
    default:
        paintLarge(painter, rect, nickColour, softColour, reserve);
        break;
    }
    painter->restore();
}

void NyContactItem::paintLarge(QPainter* painter, const QRect& rect, const QColor& nickColour,
                               const QColor& softColour, int reserve)
{
    NyPainterController* look = NyPainterController::instance();
    const int L = rect.left(), T = rect.top(), R = rect.right();
    const int H = rect.height();
    // The picture is a square of the row height less 4, so a 42-high row gets 38 by 38 at (L+2,
    // T+2).
    picture->draw(painter, QRect(L + 2, T + 2, H - 4, H - 4), 0.0f);

    // For a 42-high row the text starts at L+46, just right of the square.
    const int X = L + H + 4;
    const int E = R - 4 - reserve;
    const int m = statusMarkWidth(2);
    const QFont nickFont = rowFont(true, false);
    const QFont loginFont = rowFont(false, true);
    look->paintText(*painter, span(X, T + 2, E, T + 17), contact->getNick(), textFlags, nickColour, &nickFont, true);
    look->paintText(*painter, span(X, T + 18, E, T + 33), contact->getLogin(), textFlags, softColour, &loginFont,
                    true);
    // The three 16-high lines start at T+2, T+18 and T+34, so the last one shows whole only in a
    // row at least 50 high.
    paintStatusMark(painter, span(X, T + 34, X + m - 1, T + 49));
    look->paintText(*painter, span(X + m + 4, T + 34, E, T + 49), contact->getStatusString(false), textFlags,
                    softColour, nullptr, true);
}

void NyContactItem::paintMedium(QPainter* painter, const QRect& rect, const QColor& nickColour,
                                const QColor& softColour, int reserve)
{
    NyPainterController* look = NyPainterController::instance();
    const int L = rect.left(), T = rect.top(), R = rect.right();
    const int H = rect.height();
    picture->draw(painter, QRect(L + 2, T + 2, H - 4, H - 4), 0.0f);

    // Two lines here, with the text column only 2 pixels right of the picture square.
    const int X = L + H + 2;
    const int E = R - 4 - reserve;
    const int m = statusMarkWidth(1);
    const QFont nickFont = rowFont(true, false);
    look->paintText(*painter, span(X, T + 2, E, T + 17), contact->getNick(), textFlags, nickColour, &nickFont, true);
    paintStatusMark(painter, span(X, T + 18, X + m - 1, T + 33));
    look->paintText(*painter, span(X + m + 4, T + 18, E, T + 33), contact->getStatusString(false), textFlags,
                    softColour, nullptr, true);
}

void NyContactItem::paintSmall(QPainter* painter, const QRect& rect, const QColor& nickColour, int reserve)
{
    NyPainterController* look = NyPainterController::instance();
    const int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const int H = rect.height();
    const int m = statusMarkWidth(0);
    paintStatusMark(painter, span(L + 2, T + 2, L + m + 1, B - 2));
    // The square is H-4 wide and ends 2 pixels left of R, at the zone pictureZone uses for mode 0.
    picture->draw(painter, span(R - H + 3, T + 2, R - 2, B - 2), 0.0f);
    const QFont nickFont = rowFont(false, false);
    // The nick runs from just past the status mark to just before the picture, less the "+"
    // reserve.
    look->paintText(*painter, span(L + m + 6, T + 2, R - H - 4 - reserve, B - 2), contact->getNick(), textFlags,
                    nickColour, &nickFont, true);
}

// --- Mouse ---------------------------------------------------------------------------

void NyContactItem::onRelease()
{
    NyBaseItem::onRelease();
    if (contact)
        Q_EMIT contactClicked(*contact);
}

void NyContactItem::onDoubleClick()
{
    NyBaseItem::onDoubleClick();
    if (!contact)
        return;
    // The row may go while the conversation opens; the contact stays.
    QPointer<NyContactItem> self(this);
    NyContactUser* shown = contact.data();
    // A row marked noConversation only reports the double click.
    if (!noConversation)
        shown->openConversation();
    // An open pop-up is hidden at once so that it does not cover the opening conversation.
    if (self && overPicture)
        Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE);
    if (self)
        Q_EMIT contactDoubleClicked(*shown);
}

void NyContactItem::onEnter()
{
    bindHover();
    NyBaseItem::onEnter();
    if (!moreButton && !noMoreButton)
        createMoreButton();
}

void NyContactItem::onLeave()
{
    NyLog::instance()->trace("NyContactItem - onLeave\n");
    NyBaseItem::onLeave();
    dropMoreButton();
    // Leaving always ends picture hover, even when no mouse move crossed the picture's edge.
    if (overPicture) {
        overPicture = false;
        Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_HIDE);
    }
}

void NyContactItem::onMouseMove(const QPoint& point)
{
    bindHover();
    NyBaseItem::onMouseMove(point);
    const bool inside = pictureZone().contains(point);
    // The signals fire only when the pointer crosses the zone's edge, not on every move inside it.
    if (inside && !overPicture) {
        overPicture = true;
        Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_SHOW);
    } else if (!inside && overPicture) {
        overPicture = false;
        Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_HIDE);
    }
}

void NyContactItem::createMoreButton()
{
    NyViewWidget* list = view();
    // Without a view or a model there is nowhere to place the button, so the row has no "+".
    if (!list || !contactModel)
        return;
    // The button is a child of the list view and lies over the row, so it is positioned by hand.
    moreButton = new NyButtonWidget(tr("+"), list, QString());
    if (moreButton->textWidget)
        moreButton->textWidget->setBold(true);
    moreButton->show();
    moreButton->resize(moreButton->sizeHint());
    const int buttonWidth = moreButton->width();
    const int buttonHeight = moreButton->height();
    // It is right-aligned 2 pixels from the view's edge, and in one-line mode moved left past the
    // picture. With a view of 300, a button of 20 and a picture of 32: x = 278 - 34 = 244.
    int x = list->width() - buttonWidth - 2;
    if (displayMode() == 0)
        x -= pictureSize().width() + 2;
    // The button is centred on the row as the model places it, one pixel higher.
    const int y = contactModel->itemTop(this) + height() / 2 - buttonHeight / 2 - 1;
    moreButton->move(x, y);
    connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyContactItem::onMoreClicked);
    // The repaint makes the text leave room for the button.
    update();
}

void NyContactItem::dropMoreButton()
{
    if (!moreButton)
        return;
    // Taken first: hiding a button under the pointer sends this row a
    // leave event at once, which must find no button left to drop.
    NyButtonWidget* button = moreButton;
    moreButton = nullptr;
    disconnect(button, nullptr, this, nullptr);
    button->hide();
    button->deleteLater();
}

// --- Pop-up --------------------------------------------------------------------------

void NyContactItem::onShowUserDetail(QObject& source, NyDynamicInterface& host)
{
    NyLog::instance()->trace("NyContactItem - onShowUserDetail %s\n",
                             contact ? qPrintable(contact->getLogin()) : "");
    // Only this row's hover counts, and only one pop-up exists at a time.
    if (&source != this || userPopUp || !contact)
        return;
    // The pop-up has no parent. The host shows it, and the row deletes it on hide or in its
    // destructor.
    userPopUp = new NyUserPopUpWidget(contact, nullptr);
    host.addWidget(userPopUp);
}

void NyContactItem::onHideUserDetail(QObject& source, NyDynamicInterface&)
{
    NyLog::instance()->trace("NyContactItem - onHideUserDetail\n");
    if (&source != this)
        return;
    delete userPopUp.data();
    userPopUp = nullptr;
}

// --- Contact menu --------------------------------------------------------------------

void NyContactItem::onMoreClicked()
{
    NyLog::instance()->trace("NyContactItem - onMoreClicked\n");
    if (contextualView || !contact)
        return;
    // The menu's delete entry calls back into this row's inline confirmation. If no menu is made,
    // nothing opens.
    userMenu = NyViewServices::contactMenu(contact, this, [this] { onDeleteClicked(); });
    if (!userMenu)
        return;
    userMenu->setTitle(contact->getNick());
    contextualView = new NyContextualView(this);
    contextualView->setMaximumWidth(200);
    contextualView->setPage(userMenu);
    // The view is anchored to the "+" when it exists, and to the list view otherwise.
    QWidget* anchor = moreButton ? static_cast<QWidget*>(moreButton.data()) : static_cast<QWidget*>(view());
    if (anchor)
        contextualView->showAt(*anchor, 0, 0);
}

void NyContactItem::onViewHidden(NyContextualView& hidden)
{
    NyLog::instance()->trace("NyContactItem - onViewHidden\n");
    // Only this row's own view is cleared, and the menu goes along with it.
    if (!contextualView || &hidden != contextualView)
        return;
    contextualView->deleteLater();
    contextualView = nullptr;
    if (userMenu)
        userMenu->deleteLater();
    userMenu = nullptr;
}

// --- Inline delete confirmation ------------------------------------------------------

void NyContactItem::onDeleteClicked()
{
    // Only one confirmation at a time, and only for a row placed in a view.
    if (confirmDelete || !contact || !view())
        return;
    confirmDelete = new NyConfirmItemList(this, QStringLiteral("1onConfirmDeleteClicked(unsigned int)"), QString(),
                                          contact->getPicture());
    confirmDelete->pictureSize = pictureSize();
    // The confirmation lives in a widget laid over the row, which is filled, sized and then placed
    // at the row's position.
    NyItemWidget* cover = itemWidget(nullptr);
    cover->boxLayout()->setContentsMargins(2, 2, 2, 2);
    cover->pageLine()->boxLayout()->setContentsMargins(0, 0, 0, 0);
    cover->setPage(*confirmDelete);
    if (confirmDelete->questionText) {
        confirmDelete->questionText->setText(contact->getNick());
        confirmDelete->questionText->setBold(displayMode() != 0);
    }
    if (confirmDelete->yesButton)
        confirmDelete->yesButton->setText(tr("Delete"));
    if (confirmDelete->noButton)
        confirmDelete->noButton->setText(tr("x"));
    cover->setVisible(true);
    cover->adjustSize();
    placeItemWidget();
    // The model learns that a confirmation is open; onConfirmDeleteClicked and clear report its
    // end.
    if (contactModel)
        contactModel->confirmationShown(this, true);
}

void NyContactItem::onConfirmDeleteClicked(uint answer)
{
    if (!confirmDelete)
        return;
    if (contactModel)
        contactModel->confirmationShown(this, false);
    // The cover and the page go before the account call, so the row is already plain if the
    // removal then deletes it.
    deleteItemWidget();
    confirmDelete->deleteLater();
    confirmDelete = nullptr;
    update();
    // Any answer other than 0, such as the 1 that heightForWidth sends, only closes the
    // confirmation.
    if (answer != 0 || !contact)
        return;
    // The account removes the contact; its deletion then takes this row away.
    if (NyServiceInterpreter* account = contact->getAccount())
        account->UnregisterContact(*contact);
}

// --- Changes of the contact ----------------------------------------------------------

void NyContactItem::onUpdate()
{
    flashColor = flashGreen;
    // Each change starts a new flash. The clock's newer end replaces flashEnd, so an older pending
    // end no longer matches.
    flashEnd = contactModel ? contactModel->startFlash(this) : -1;
    update();
}

// The flash ends once; nothing repaints the row for it afterwards.
void NyContactItem::onColorTimeout()
{
    flashColor = noFlash;
    flashEnd = -1;
    update();
}

void NyContactItem::onStatusUpdate(Status)
{
    onUpdate();
}

void NyContactItem::onPictureUpdate(const QString&)
{
    // Shown with a fade-in at the next paint.
    pictureWanted = true;
    pictureFades = true;
    onUpdate();
}

void NyContactItem::onContactDeleted()
{
    // The model drops this row, using the contact as the key.
    if (contactModel)
        contactModel->DeleteContact(contact.data());
}

void NyContactItem::onContactBlocked()
{
    update();
}

void NyContactItem::onConversation()
{
    update();
}

void NyContactItem::clear()
{
    // Undoes everything made on demand: the hover binding, the button, the menu and the
    // confirmation, telling the model the confirmation ended, before the base clear runs.
    NyLog::instance()->trace("NyContactItem - clear\n");
    unbindHover();
    dropMoreButton();
    if (contextualView) {
        contextualView->deleteLater();
        contextualView = nullptr;
        if (userMenu)
            userMenu->deleteLater();
        userMenu = nullptr;
    }
    if (confirmDelete) {
        confirmDelete->deleteLater();
        confirmDelete = nullptr;
        if (contactModel)
            contactModel->confirmationShown(this, false);
    }
    NyBaseItem::clear();
}

NyButtonWidget* NyContactItem::getMoreButton() const
{
    return moreButton.data();
}

NyUserPopUpWidget* NyContactItem::getUserPopUp() const
{
    return userPopUp.data();
}

NyContextualView* NyContactItem::getContextualView() const
{
    return contextualView.data();
}

NyMenuList* NyContactItem::getUserMenu() const
{
    return userMenu.data();
}

NyConfirmItemList* NyContactItem::getConfirmDelete() const
{
    return confirmDelete.data();
}
