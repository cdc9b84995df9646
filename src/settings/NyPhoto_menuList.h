#pragma once

#include "settings/NyPhotoItemWidget.h"
#include "settings/NyPictureGrid.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QString>
#include <QVector>

class NyMasterUser;

// The picture menu of an identity, opened from its picture on the identity
// card: "add", the current picture and the identity's own pictures, then the
// default picture of its status and the avatars. The identity shows the
// picture under the pointer; a click publishes that picture to every
// account and closes the menu, and closing without a click puts back the
// picture it had. An import becomes the picture at once. "x" deletes an
// own picture; it is never offered for a file outside the identity's
// picture folder. Previews show in a hover panel of the menu's own.
class NyPhoto_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyPhoto_menuList(NyMasterUser* identity);
    ~NyPhoto_menuList() override;

    // A row for the picture, wired to the menu, or null when it is the
    // remembered picture or does not load; the caller places it.
    NyPhotoItemWidget* addPhotoItem(const QString& path);
    void removePhotoItem(NyPhotoItemWidget* item);

    // What the menu shows while it is shown.
    const QVector<NyPhotoItemWidget*>& pictureItems() const { return grid.items(); }
    NyStandardItemWidget* addItem() const { return grid.addItem(); }
    NyPhotoItemWidget* currentItem() const { return currentPicture.data(); }
    NyExpandWidget* ownSection() const { return grid.ownSection(); }
    NyExpandWidget* defaultSection() const { return grid.defaultSection(); }
    NyQuickView* hoverPanel() const { return panel.data(); }
    NyDynamicInterface* hoverInterface() const { return interface.data(); }
    const QString& rememberedPicture() const { return remembered; }

    // Not owned; the identity card replaces it while the menu is not shown.
    NyMasterUser* identity;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onPhotoItemEntered(const QString& path);
    void onPhotoItemClicked();
    void onBrowsePhoto();
    void onPhotoItemDeleted(NyPhotoItemWidget& item);

private:
    // "add", the current and own pictures, the default picture and the avatars.
    NyPictureGrid grid;
    QString remembered;
    QPointer<NyQuickView> panel;
    QPointer<NyDynamicInterface> interface;
    QPointer<NyPhotoItemWidget> currentPicture;
};
