#pragma once

#include "settings/NyPhotoItemWidget.h"
#include "settings/NyPictureGrid.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QString>
#include <QVector>

class NyMasterUser;

// The "Photo" page of an identity: its own pictures (with "add" to import
// one and "x" to delete one), the default pictures, and the options
// keep-ratio and picture cycling. The identity shows the picture under the
// pointer; a click keeps it, going back or "Confirm" puts back the picture
// it had when the page opened. Its cycle timer rests while the page shows.
class NyPhotoList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyPhotoList(NyMasterUser* identity);
    ~NyPhotoList() override;

    // The identity the page edits from its next showing on.
    void setIdentity(NyMasterUser* identity);
    NyMasterUser* identity() const { return user.data(); }

    // A row for the picture, wired to the page, or null when the file does
    // not load; the caller places it.
    NyPhotoItemWidget* addPhotoItem(const QString& path);
    void removePhotoItem(NyPhotoItemWidget* item);

    // What the page shows while it is shown.
    const QVector<NyPhotoItemWidget*>& pictureItems() const { return grid.items(); }
    NyStandardItemWidget* addItem() const { return grid.addItem(); }
    NyPhotoItemWidget* defaultPictureItem() const { return grid.defaultItem(); }
    NyStandardItemWidget* keepRatioItem() const { return ratioItem.data(); }
    NyStandardItemWidget* activateItem() const { return cycleItem.data(); }
    NyExpandWidget* ownSection() const { return grid.ownSection(); }
    NyExpandWidget* defaultSection() const { return grid.defaultSection(); }
    NyExpandWidget* optionsSection() const { return options.data(); }
    const QString& rememberedPicture() const { return remembered; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void GoBack(int further) override;

    void onPhotoItemEntered(const QString& path);
    void onPhotoItemClicked();
    void onBrowsePhoto();
    void onPhotoItemDeleted(NyPhotoItemWidget& item);
    void onRatioChanged(bool checked);
    void onCycleActivateChanged(bool checked);
    void onConfirm();

private:
    // "add", the own pictures, the default picture and the avatars.
    NyPictureGrid grid;
    QPointer<NyExpandWidget> options;
    QPointer<NyExpandWidget> pictureCycle;
    QString remembered;
    QPointer<NyMasterUser> user;
    QPointer<NyStandardItemWidget> ratioItem;
    QPointer<NyStandardItemWidget> cycleItem;
    bool cycleChosen = false;
};
