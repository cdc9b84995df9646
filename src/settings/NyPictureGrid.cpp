/*
 * Builds the picture sections shared by the photo page and the picture menu, makes their rows, and
 * re-emits each row's signals as the grid's own. photoItems records every row made here, labelled
 * ones included, and release, removePhotoItem and deletablePath all go by it. The calls run in
 * this order: build, then fill and addLabelledItem, then release, which defers the deletion of
 * every row and section.
 */
#include "settings/NyPictureGrid.h"

#include "core/NyDirectoryManager.h"
#include "core/NyLog.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoImport.h"
#include "settings/NyPhotoItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

#include <QImage>

// The host is kept as a callable and called once per row, so a broker can appear after the grid is
// made.
NyPictureGrid::NyPictureGrid(HostSource host)
    : hoverHost(std::move(host))
{
}

NyPictureGrid::~NyPictureGrid() = default;

void NyPictureGrid::build(const QString& ownTitle, const QString& defaultTitle, const QString& addText)
{
    ownPictures = new NyExpandWidget(ownTitle, QString());
    defaultPictures = new NyExpandWidget(defaultTitle, QString());

    addRow = new NyStandardItemWidget(addText, QStringLiteral("nyData/nyIcon/iconAdd.png"), false);
    addRow->setArrowVisible(true);
    // Signal to signal: the add row's click becomes addClicked.
    connect(addRow, &NyItemWidget::itemClicked, this, &NyPictureGrid::addClicked);
    ownPictures->addWidget(addRow);
}

void NyPictureGrid::fill(NyMasterUser& identity, const QVector<QString>& avatars, const QString& listedApart)
{
    NyStyle* style = NyStyle::instance();
    // An identity with no picture folder gets no own rows.
    const QVector<QString> own =
        identity.pictureFolder ? style->getFileList(identity.pictureFolder->getPath()) : QVector<QString>();
    for (const QString& path : own) {
        if (path == listedApart)
            continue;
        if (NyPhotoItemWidget* item = addPhotoItem(path)) {
            ownPictures->addWidget(item);
            // Own pictures are unlocked so they offer "x"; the avatars and the status row stay
            // locked.
            item->setLocked(false);
        }
    }

    // Listed whatever listedApart is, and without the file check.
    statusItem = addLabelledItem(identity.getStatusPicture(), QStringLiteral("Default picture"));
    defaultPictures->addWidget(statusItem);
    for (const QString& path : avatars) {
        if (path == listedApart)
            continue;
        if (NyPhotoItemWidget* item = addPhotoItem(path))
            defaultPictures->addWidget(item);
    }
}

void NyPictureGrid::release()
{
    if (NyStandardItemWidget* item = addRow.data()) {
        // Disconnected first, so a row awaiting deletion sends nothing on to the pages.
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    addRow = nullptr;
    for (NyPhotoItemWidget* item : std::as_const(photoItems)) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    photoItems.clear();
    statusItem = nullptr;
    for (NyExpandWidget* section : { ownPictures.data(), defaultPictures.data() })
        if (section)
            section->deleteLater();
    ownPictures = nullptr;
    defaultPictures = nullptr;
}

NyPhotoItemWidget* NyPictureGrid::addPhotoItem(const QString& path)
{
    // Checked before it is decoded: anyone can drop a file into the folder.
    if (NyPictureCheck::check(path) != NyPictureCheck::Fine || QImage(path).isNull())
        return nullptr;
    return makeItem(path);
}

NyPhotoItemWidget* NyPictureGrid::addLabelledItem(const QString& path, const QString& label)
{
    // Unlike addPhotoItem, this path is neither checked nor decoded.
    NyPhotoItemWidget* item = makeItem(path);
    // The label replaces the file name that the row set in its constructor.
    item->setText(label);
    return item;
}

NyPhotoItemWidget* NyPictureGrid::makeItem(const QString& path)
{
    // Not placed here; the caller adds it to a section.
    auto* item = new NyPhotoItemWidget(path, nullptr, hoverHost ? hoverHost() : nullptr);
    connect(item, &NyPhotoItemWidget::photoItemEntered, this, &NyPictureGrid::pictureEntered);
    connect(item, &NyItemWidget::itemClicked, this, &NyPictureGrid::pictureClicked);
    connect(item, &NyPhotoItemWidget::photoItemDelete, this, &NyPictureGrid::pictureDeleteAsked);
    // Every row made is tracked, whether or not it is placed.
    photoItems.append(item);
    return item;
}

void NyPictureGrid::removePhotoItem(NyPhotoItemWidget* item)
{
    // A row the grid did not make, or one already removed, is left alone.
    if (!item || !photoItems.contains(item))
        return;
    if (ownPictures)
        ownPictures->removeWidget(item);
    disconnect(item, nullptr, this, nullptr);
    // Hidden now, because the deletion happens later.
    item->hide();
    item->deleteLater();
    photoItems.removeAll(item);
}

QString NyPictureGrid::deletablePath(const NyMasterUser& identity, NyPhotoItemWidget& item) const
{
    if (!photoItems.contains(&item))
        return QString();
    const QString path = item.rowPicturePath();
    // The status picture is never deletable, even when it sits in the own folder.
    if (path == identity.getStatusPicture())
        return QString();
    if (!isOwnPicture(identity, path)) {
        NyLog::instance()->trace("NyPictureGrid - not an own picture, kept: %s\n", qPrintable(path));
        return QString();
    }
    return path;
}

bool NyPictureGrid::isOwnPicture(const NyMasterUser& identity, const QString& path)
{
    // False when the identity has no picture folder.
    return identity.pictureFolder && NyPhotoImport::isInFolder(path, identity.pictureFolder->getPath());
}
