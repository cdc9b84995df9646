#pragma once

#include "core/NyTypes.h"
#include "model/NyContactUser.h"
#include "shell/NyDynamicInterface.h"
#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyPictureComponent.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class NyButtonWidget;
class NyConfirmItemList;
class NyContactModel;
class NyContextualView;
class NyMasterUser;
class NyMenuList;
class NyUserPopUpWidget;

// One painted row of a contact list: the contact's picture, nick, login and
// status in a small (one line), medium (two lines) or large (three lines)
// layout. The nick turns green for five seconds after each change of the
// contact; the list's flash clock ends the flash. While hovered the row shows a "+" button that opens the contact
// menu; resting on the picture asks the list's hover host for the user
// pop-up; "Delete user" opens a confirmation over the row. Only widgets that
// are needed right now exist, and they go with deferred deletes; the row is
// bound to the hover host once the pointer has entered it.
class NyContactItem : public NyBaseItem
{
    Q_OBJECT
public:
    NyContactItem(NyContactUser* contact, NyContactModel* model, bool quiet);
    ~NyContactItem() override;

    // The override when set, else the identity's setting.
    int displayMode() const;
    QSize pictureSize() const;
    void applyPictureSize();
    void setPictureSize(const QSize& size);
    void setDisplayMode(int mode);
    void setDynamicInterface(NyDynamicInterface* host);

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    void onDoubleClick() override;
    void onRelease() override;
    void onEnter() override;
    void onLeave() override;
    void onMouseMove(const QPoint& point) override;
    void clear() override;
    int heightForWidth(int width) override;

    // The part of the row, in row coordinates, where resting the pointer
    // shows the user pop-up.
    QRect pictureZone() const;

    NyContactUser* getContact() const { return contact.data(); }
    NyContactModel* getModel() const { return contactModel; }
    bool isFlashing() const { return flashColor != QColor(0, 0, 0, 0); }
    QColor getFlashColor() const { return flashColor; }
    // When the running flash ends, on the list's flash clock; -1 without one.
    qint64 flashEndsAt() const { return flashEnd; }
    bool isOverPicture() const { return overPicture; }
    NyButtonWidget* getMoreButton() const;
    NyUserPopUpWidget* getUserPopUp() const;
    NyContextualView* getContextualView() const;
    // The contact menu the views hand the row (NyViewServices), while it is open.
    NyMenuList* getUserMenu() const;
    NyConfirmItemList* getConfirmDelete() const;
    NyDynamicInterface* getDynamicInterface() const { return dynamicInterface.data(); }

    // Set by the lists that show people who are not the user's contacts
    // (the invitation picker, the About page) right after the row is added.
    bool noMoreButton = false;
    bool noConversation = false;

    static constexpr int flashTime = 5000;

Q_SIGNALS:
    void updateDynamicWidget(QObject& source, dynamicInterfaceOption option);
    void contactClicked(NyContactUser& contact);
    void contactDoubleClicked(NyContactUser& contact);

public Q_SLOTS:
    void onStatusUpdate(Status status);
    void onPictureUpdate(const QString& path);
    void onUpdate();
    void onContactDeleted();
    void onContactBlocked();
    void onConversation();
    void onColorTimeout();
    void onShowUserDetail(QObject& source, NyDynamicInterface& host);
    void onHideUserDetail(QObject& source, NyDynamicInterface& host);
    void onMoreClicked();
    void onViewHidden(NyContextualView& view);
    void onDeleteClicked();
    void onConfirmDeleteClicked(uint answer);

private:
    void bindHover();
    void unbindHover();
    void createMoreButton();
    void dropMoreButton();
    void paintLarge(QPainter* painter, const QRect& rect, const QColor& nickColour, const QColor& softColour,
                    int reserve);
    void paintMedium(QPainter* painter, const QRect& rect, const QColor& nickColour, const QColor& softColour,
                     int reserve);
    void paintSmall(QPainter* painter, const QRect& rect, const QColor& nickColour, int reserve);
    void paintStatusMark(QPainter* painter, const QRect& box);
    int statusMarkWidth(int mode) const;

    NyContactModel* contactModel;
    // The identity of the contact's account, whose settings rows without an
    // override follow; it outlives the contact and so the row.
    NyMasterUser* owner;
    // The contact belongs to its account and may go first.
    QPointer<NyContactUser> contact;
    // Made at the row's first paint: rows out of sight hold no picture.
    std::unique_ptr<NyPictureComponent> picture;
    // The contact's picture is to be (re)loaded at the next paint, fading
    // in when it replaces an earlier one.
    bool pictureWanted = true;
    bool pictureFades = false;
    QColor flashColor = QColor(0, 0, 0, 0);
    qint64 flashEnd = -1;
    QPointer<NyButtonWidget> moreButton;
    QPointer<NyDynamicInterface> dynamicInterface;
    bool hoverBound = false;
    QPointer<NyUserPopUpWidget> userPopUp;
    bool overPicture = false;
    QPointer<NyContextualView> contextualView;
    QPointer<NyMenuList> userMenu;
    QPointer<NyConfirmItemList> confirmDelete;
    QSize pictureSizeOverride = QSize(-1, -1);
    int displayModeOverride = -1;
};
