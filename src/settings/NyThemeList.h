#pragma once

#include "settings/NyPhotoItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QString>
#include <QVector>

class NyColorItemWidget;
class NyItemWidget;
class NyMasterUser;

// The page on which an identity chooses its colour theme and wallpaper.
// The entry under the pointer is shown at once in the program's windows;
// leaving it brings the selection back, a click selects it. Going back and
// "Confirm" both leave the selection applied.
class NyThemeList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyThemeList(NyMasterUser* identity);
    ~NyThemeList() override;

    // The identity the page edits from its next showing on.
    void setIdentity(NyMasterUser* identity);
    NyMasterUser* identity() const { return user.data(); }

    // The wallpaper row of one file, wired to the page, or null when the
    // file does not load as a picture; the caller places it.
    NyPhotoItemWidget* addPhotoItem(const QString& path);

    // What the page shows while it is shown.
    NyExpandWidget* themeSection() const { return themes.data(); }
    NyExpandWidget* wallpaperSection() const { return wallpapers.data(); }
    const QVector<NyColorItemWidget*>& themeItems() const { return themeRows; }
    NyStandardItemWidget* noWallpaperItem() const { return noWallRow.data(); }
    const QVector<NyPhotoItemWidget*>& wallpaperItems() const { return wallpaperRows; }
    const QString& selectedTheme() const { return themeChosen; }
    const QString& selectedWallpaper() const { return wallpaperChosen; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void GoBack(int further) override;

    void onColorItemEntered(const NyColorItemWidget& item);
    void onColorItemLeft(const NyColorItemWidget& item);
    void onColorItemClicked(NyItemWidget& item);
    void onConfirm();
    void onPhotoItemEntered(const QString& path);
    void onPhotoItemLeft(const QString& path);
    void onPhotoItemClicked(NyItemWidget& item);
    void onNoWallClicked();
    void onNoWallEntered();
    void onNoWallLeft();

private:
    void showWallpaper(const QString& path);

    QPointer<NyExpandWidget> themes;
    QPointer<NyExpandWidget> wallpapers;
    QVector<NyColorItemWidget*> themeRows;
    QPointer<NyStandardItemWidget> noWallRow;
    QVector<NyPhotoItemWidget*> wallpaperRows;
    QString themeChosen;
    QString wallpaperChosen;
    QPointer<NyMasterUser> user;
};
