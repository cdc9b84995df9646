#include "settings/NyPhoto_menuList.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "look/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoImport.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <QImage>

NyPhoto_menuList::NyPhoto_menuList(NyMasterUser* user)
    : identity(user)
{
}

NyPhoto_menuList::~NyPhoto_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyPhoto_menuList::DeletePage(nullptr);
    }
}

void NyPhoto_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyPhoto_menuList - CreatePage\n");
    if (!identity)
        return;
    remembered = identity->getPicture();

    // The section titles and the two labels stay in English.
    ownPictures = new NyExpandWidget(QStringLiteral("Your pictures"), QString());
    ownPictures->setLocked(true);
    defaultPictures = new NyExpandWidget(QStringLiteral("Default pictures"), QString());
    defaultPictures->setLocked(true);

    panel = new NyQuickView(qobject_cast<QWidget*>(newHost));
    interface = new NyDynamicInterface(panel);

    addRow = new NyStandardItemWidget(tr("add"), QStringLiteral("nyData/nyIcon/iconAdd.png"), false);
    addRow->setArrowVisible(true);
    connect(addRow, &NyItemWidget::itemClicked, this, &NyPhoto_menuList::onBrowsePhoto);
    ownPictures->addWidget(addRow);

    NyStyle* style = NyStyle::instance();
    const QVector<QString> avatars = style->getFileList(style->avatarFolder);
    const QString statusPicture = identity->getStatusPicture();

    currentPicture = new NyPhotoItemWidget(remembered, nullptr, interface);
    currentPicture->setText(QStringLiteral("Current picture"));
    currentPicture->setSelected(true);
    // "x" only for a picture of the identity's own folder: never for its
    // status picture, an avatar or any file elsewhere.
    if (remembered != statusPicture && !avatars.contains(remembered) && isOwnPicture(remembered))
        currentPicture->setLocked(false);
    wire(currentPicture);
    photoItems.append(currentPicture);
    ownPictures->addWidget(currentPicture);

    if (identity->pictureFolder) {
        for (const QString& path : style->getFileList(identity->pictureFolder->getPath())) {
            if (NyPhotoItemWidget* item = addPhotoItem(path)) {
                ownPictures->addWidget(item);
                item->setLocked(false);
            }
        }
    }

    auto* defaultItem = new NyPhotoItemWidget(statusPicture, nullptr, interface);
    defaultItem->setText(QStringLiteral("Default picture"));
    wire(defaultItem);
    photoItems.append(defaultItem);
    defaultPictures->addWidget(defaultItem);
    for (const QString& path : avatars)
        if (NyPhotoItemWidget* item = addPhotoItem(path))
            defaultPictures->addWidget(item);

    Q_EMIT addWidget(*ownPictures, 0, Qt::Alignment());
    Q_EMIT addWidget(*defaultPictures, 0, Qt::Alignment());
}

void NyPhoto_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyPhoto_menuList - DeletePage\n");
    // What the pointer showed goes; the accounts never saw it.
    if (identity && identity->getPicture() != remembered)
        identity->setPicture(remembered);

    // Released later: the menu closes from inside a row's own click.
    if (NyStandardItemWidget* item = addRow.data()) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    addRow = nullptr;
    for (NyPhotoItemWidget* item : std::as_const(photoItems)) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    photoItems.clear();
    currentPicture = nullptr;
    for (QObject* object : { static_cast<QObject*>(ownPictures.data()), static_cast<QObject*>(defaultPictures.data()),
                             static_cast<QObject*>(interface.data()), static_cast<QObject*>(panel.data()) })
        if (object)
            object->deleteLater();
    if (panel)
        panel->hide();
    ownPictures = nullptr;
    defaultPictures = nullptr;
    interface = nullptr;
    panel = nullptr;
}

NyPhotoItemWidget* NyPhoto_menuList::addPhotoItem(const QString& path)
{
    if (path == remembered)
        return nullptr;
    // Checked before it is decoded: anyone can drop a file into the folder.
    if (NyPictureCheck::check(path) != NyPictureCheck::Fine || QImage(path).isNull())
        return nullptr;
    auto* item = new NyPhotoItemWidget(path, nullptr, interface);
    wire(item);
    photoItems.append(item);
    return item;
}

void NyPhoto_menuList::removePhotoItem(NyPhotoItemWidget* item)
{
    if (!item || !photoItems.contains(item))
        return;
    if (ownPictures)
        ownPictures->removeWidget(item);
    disconnect(item, nullptr, this, nullptr);
    item->hide();
    item->deleteLater();
    photoItems.removeAll(item);
}

void NyPhoto_menuList::wire(NyPhotoItemWidget* item)
{
    connect(item, &NyPhotoItemWidget::photoItemEntered, this, &NyPhoto_menuList::onPhotoItemEntered);
    connect(item, &NyItemWidget::itemClicked, this, &NyPhoto_menuList::onPhotoItemClicked);
    connect(item, &NyPhotoItemWidget::photoItemDelete, this, &NyPhoto_menuList::onPhotoItemDeleted);
}

bool NyPhoto_menuList::isOwnPicture(const QString& path) const
{
    return identity && identity->pictureFolder && NyPhotoImport::isInFolder(path, identity->pictureFolder->getPath());
}

void NyPhoto_menuList::onPhotoItemEntered(const QString& path)
{
    if (identity)
        identity->setPicture(path);
}

void NyPhoto_menuList::onPhotoItemClicked()
{
    if (!identity)
        return;
    identity->UpdateAllAccount();
    remembered = identity->getPicture();
    Q_EMIT closeMenu();
}

void NyPhoto_menuList::onBrowsePhoto()
{
    if (!identity)
        return;
    const QString path = NyPhotoImport::run(*identity);
    if (path.isEmpty() || !identity)
        return;
    identity->setPicture(path);
    if (identity->getPicture() != path)
        return;
    identity->UpdateAllAccount();
    remembered = path;
}

void NyPhoto_menuList::onPhotoItemDeleted(NyPhotoItemWidget& item)
{
    if (!identity || !photoItems.contains(&item))
        return;
    const QString path = item.rowPicturePath();
    if (path == identity->getStatusPicture())
        return;
    // Only the identity's own pictures are ever deleted, never a picture of
    // the installation, whatever row asks.
    if (!isOwnPicture(path)) {
        NyLog::instance()->trace("NyPhoto_menuList - not an own picture, kept: %s\n", qPrintable(path));
        return;
    }
    if (&item == currentPicture.data()) {
        identity->setPicture(NyStyle::instance()->defaultPicture);
        identity->UpdateAllAccount();
        remembered = identity->getPicture();
        currentPicture->setPhotoPath(remembered);
        currentPicture->setLocked(true);
    } else {
        removePhotoItem(&item);
        // The identity showed the file under the pointer: it shows the
        // remembered picture again, not a file that is gone.
        if (identity->getPicture() == path)
            identity->setPicture(remembered);
    }
    NyFileStream::DeleteFile(path);
}
