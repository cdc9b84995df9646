/*
 * Lets the user pick a theme and a wallpaper with a live preview. CreatePage fills two expanding
 * sections from the style's themes and the wallpaper folder, marks the identity's current choices
 * and copies them into themeChosen and wallpaperChosen. Pointing at a row shows its theme or
 * wallpaper at once, leaving the row shows the chosen one again, and a click changes the chosen
 * one. GoBack writes the chosen pair to the identity and applies it.
 */
#include "settings/NyThemeList.h"

#include "core/NyLog.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyMasterUser.h"
#include "settings/NyColorItemWidget.h"
#include "settings/NyPhotoItemWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyFooterWidget.h"

#include <QImage>

NyThemeList::NyThemeList(NyMasterUser* identity)
    : user(identity)
{
}

NyThemeList::~NyThemeList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyThemeList::DeletePage(nullptr);
    }
}

void NyThemeList::setIdentity(NyMasterUser* identity)
{
    user = identity;
}

void NyThemeList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Themes"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyThemeList - CreatePage\n");
    if (footer) {
        NyButtonWidget* confirm = footer->addRightButton(tr("Confirm"));
        connect(confirm, &NyButtonWidget::buttonClicked, this, &NyThemeList::onConfirm);
    }
    NyMasterUser* identity = user.data();
    // Without an identity the page shows only its title and footer, and the chosen values stay as
    // they were.
    if (!identity)
        return;

    themes = new NyExpandWidget(tr("Themes"), QString());
    wallpapers = new NyExpandWidget(tr("Wallpapers"), QString());
    Q_EMIT addWidget(*themes, 0, Qt::Alignment());
    Q_EMIT addWidget(*wallpapers, 0, Qt::Alignment());

    NyStyle* style = NyStyle::instance();
    for (const NyTheme* theme : std::as_const(style->themes)) {
        // A glossy theme's row shows its bar bottom colour; any other theme's row shows its bar
        // top colour.
        const QColor ball = theme->isGloss() ? theme->getBarBottomColor() : theme->getBarTopColor();
        auto* item = new NyColorItemWidget(ball, theme->name, nullptr);
        item->setArrowVisible(false);
        connect(item, &NyColorItemWidget::colorItemEntered, this, &NyThemeList::onColorItemEntered);
        connect(item, &NyColorItemWidget::colorItemLeft, this, &NyThemeList::onColorItemLeft);
        connect(item, &NyItemWidget::itemClicked, this, &NyThemeList::onColorItemClicked);
        themeRows.append(item);
        // The identity's current theme starts selected.
        if (theme->name == identity->theme)
            item->setSelected(true);
        themes->addWidget(item);
    }

    noWallRow = new NyStandardItemWidget(tr("No wallpaper"), QString(), false);
    // An empty wallpaper path means none, so this row starts selected.
    if (identity->wallpaper.isEmpty())
        noWallRow->setSelected(true);
    connect(noWallRow, &NyItemWidget::entered, this, &NyThemeList::onNoWallEntered);
    connect(noWallRow, &NyItemWidget::left, this, &NyThemeList::onNoWallLeft);
    connect(noWallRow, &NyItemWidget::itemClicked, this, &NyThemeList::onNoWallClicked);
    wallpapers->addWidget(noWallRow);

    for (const QString& path : style->getFileList(style->wallpaperFolder)) {
        // Files that fail the picture check or do not load as images get no row.
        if (NyPhotoItemWidget* item = addPhotoItem(path)) {
            wallpapers->addWidget(item);
            if (path == identity->wallpaper)
                item->setSelected(true);
        }
    }

    // Taken after the rows are built. Previews change the identity itself, and these values are
    // what leaving a row returns to.
    themeChosen = identity->theme;
    wallpaperChosen = identity->wallpaper;
}

void NyThemeList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyThemeList - DeletePage\n");
    for (NyColorItemWidget* item : std::as_const(themeRows))
        disconnect(item, nullptr, this, nullptr);
    themeRows.clear();
    if (noWallRow)
        disconnect(noWallRow, nullptr, this, nullptr);
    noWallRow = nullptr;
    for (NyPhotoItemWidget* item : std::as_const(wallpaperRows))
        disconnect(item, nullptr, this, nullptr);
    wallpaperRows.clear();
    // The rows are children of their section and go with it.
    for (NyExpandWidget* section : { themes.data(), wallpapers.data() })
        if (section)
            section->deleteLater();
    themes = nullptr;
    wallpapers = nullptr;
}

void NyThemeList::GoBack(int further)
{
    if (NyMasterUser* identity = user.data()) {
        // Writes the chosen values over whatever a preview left on the identity, and applies the
        // theme before storing it.
        identity->setWallpaper(wallpaperChosen);
        NyStyle::instance()->applyTheme(themeChosen, true);
        identity->theme = themeChosen;
    }
    NyTitleFooter_pageList::GoBack(further);
}

NyPhotoItemWidget* NyThemeList::addPhotoItem(const QString& path)
{
    if (NyPictureCheck::check(path) != NyPictureCheck::Fine || QImage(path).isNull())
        return nullptr;
    auto* item = new NyPhotoItemWidget(path, nullptr, nullptr);
    item->setArrowVisible(false);
    connect(item, &NyPhotoItemWidget::photoItemEntered, this, &NyThemeList::onPhotoItemEntered);
    connect(item, &NyPhotoItemWidget::photoItemLeft, this, &NyThemeList::onPhotoItemLeft);
    connect(item, &NyItemWidget::itemClicked, this, &NyThemeList::onPhotoItemClicked);
    wallpaperRows.append(item);
    return item;
}

void NyThemeList::onColorItemEntered(const NyColorItemWidget& item)
{
    // The preview also writes the identity's theme, so onColorItemLeft can tell whether to undo
    // it: with A chosen and B hovered, the identity holds B until the row is left.
    NyStyle::instance()->applyTheme(item.name(), true);
    if (user)
        user->theme = item.name();
}

void NyThemeList::onColorItemLeft(const NyColorItemWidget&)
{
    // Nothing to undo when the identity already holds the chosen theme, as after a click on the
    // hovered row.
    if (!user || themeChosen == user->theme)
        return;
    NyStyle::instance()->applyTheme(themeChosen, true);
    user->theme = themeChosen;
}

void NyThemeList::onColorItemClicked(NyItemWidget& clicked)
{
    for (NyColorItemWidget* item : std::as_const(themeRows))
        item->setSelected(false);
    clicked.setSelected(true);
    // The hovered theme is already applied, so a click only records it; leaving the row then
    // changes nothing.
    if (auto* item = qobject_cast<NyColorItemWidget*>(&clicked))
        themeChosen = item->name();
}

void NyThemeList::onConfirm()
{
    stepBack(0);
}

void NyThemeList::showWallpaper(const QString& path)
{
    if (!user)
        return;
    user->setWallpaper(path);
    // The chosen theme is applied again after the wallpaper changes, never a hovered one.
    NyStyle::instance()->applyTheme(themeChosen, true);
}

void NyThemeList::onPhotoItemEntered(const QString& path)
{
    showWallpaper(path);
}

void NyThemeList::onPhotoItemLeft(const QString&)
{
    showWallpaper(wallpaperChosen);
}

void NyThemeList::onPhotoItemClicked(NyItemWidget& clicked)
{
    auto* item = qobject_cast<NyPhotoItemWidget*>(&clicked);
    if (!item || !user)
        return;
    // A click applies the wallpaper at once and records it, so leaving the row shows the same
    // picture.
    wallpaperChosen = item->rowPicturePath();
    user->setWallpaper(wallpaperChosen);
    for (NyPhotoItemWidget* row : std::as_const(wallpaperRows))
        row->setSelected(false);
    if (noWallRow)
        noWallRow->setSelected(false);
    item->setSelected(true);
}

void NyThemeList::onNoWallClicked()
{
    // An empty path stands for no wallpaper, as in CreatePage.
    wallpaperChosen.clear();
    if (user)
        user->setWallpaper(QString());
    for (NyPhotoItemWidget* row : std::as_const(wallpaperRows))
        row->setSelected(false);
    if (noWallRow)
        noWallRow->setSelected(true);
}

void NyThemeList::onNoWallEntered()
{
    // Previews the page without a wallpaper; leaving the row goes back to the chosen one.
    showWallpaper(QString());
}

void NyThemeList::onNoWallLeft()
{
    showWallpaper(wallpaperChosen);
}
