/*
 * Runs the identity's picture menu on a shared picture grid, with a hover panel and broker of its
 * own that CreatePage makes and DeletePage releases. remembered holds the picture that closing
 * restores. A click, an import and the deletion of the current picture each set it to the picture
 * now published, so the restore in DeletePage leaves that picture in place. The current picture
 * gets a row of its own and is passed to fill, so it is not listed twice.
 */
#include "settings/NyPhoto_menuList.h"

#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoImport.h"

// The grid's callable returns the menu's own broker, which is null until CreatePage makes it; rows
// made before then get no preview.
NyPhoto_menuList::NyPhoto_menuList(NyMasterUser* user)
    : identity(user)
    , grid([this] { return interface.data(); })
{
    connect(&grid, &NyPictureGrid::addClicked, this, &NyPhoto_menuList::onBrowsePhoto);
    connect(&grid, &NyPictureGrid::pictureEntered, this, &NyPhoto_menuList::onPhotoItemEntered);
    connect(&grid, &NyPictureGrid::pictureClicked, this, &NyPhoto_menuList::onPhotoItemClicked);
    connect(&grid, &NyPictureGrid::pictureDeleteAsked, this, &NyPhoto_menuList::onPhotoItemDeleted);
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
    // Without an identity no sections are built.
    if (!identity)
        return;
    remembered = identity->getPicture();

    // The section titles and the two labels stay in English.
    grid.build(QStringLiteral("Your pictures"), QStringLiteral("Default pictures"), tr("add"));
    grid.ownSection()->setLocked(true);
    grid.defaultSection()->setLocked(true);

    // qobject_cast gives a null parent when the host is not a widget.
    panel = new NyQuickView(qobject_cast<QWidget*>(newHost));
    // Made before any picture row, so every row below registers with this broker.
    interface = new NyDynamicInterface(panel);

    NyStyle* style = NyStyle::instance();
    const QVector<QString> avatars = style->getFileList(style->avatarFolder);

    // The current picture comes first and is not listed again.
    currentPicture = grid.addLabelledItem(remembered, QStringLiteral("Current picture"));
    currentPicture->setSelected(true);
    // "x" only for a picture of the identity's own folder: never for its
    // status picture, an avatar or any file elsewhere.
    if (remembered != identity->getStatusPicture() && !avatars.contains(remembered)
        && NyPictureGrid::isOwnPicture(*identity, remembered))
        currentPicture->setLocked(false);
    grid.ownSection()->addWidget(currentPicture);
    // Passing remembered skips it among the own pictures and the avatars; the status picture is
    // still listed.
    grid.fill(*identity, avatars, remembered);

    Q_EMIT addWidget(*grid.ownSection(), 0, Qt::Alignment());
    Q_EMIT addWidget(*grid.defaultSection(), 0, Qt::Alignment());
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
    grid.release();
    currentPicture = nullptr;
    for (QObject* object : { static_cast<QObject*>(interface.data()), static_cast<QObject*>(panel.data()) })
        if (object)
            object->deleteLater();
    // deleteLater leaves the panel on screen until the event loop runs, so it is hidden now.
    if (panel)
        panel->hide();
    interface = nullptr;
    panel = nullptr;
}

NyPhotoItemWidget* NyPhoto_menuList::addPhotoItem(const QString& path)
{
    // Keeps the current picture, already listed first, from getting a second row.
    return path == remembered ? nullptr : grid.addPhotoItem(path);
}

void NyPhoto_menuList::removePhotoItem(NyPhotoItemWidget* item)
{
    grid.removePhotoItem(item);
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
    // Publishes the picture, then remembers it so that DeletePage leaves it in place.
    identity->UpdateAllAccount();
    remembered = identity->getPicture();
    Q_EMIT closeMenu();
}

void NyPhoto_menuList::onBrowsePhoto()
{
    if (!identity)
        return;
    const QString path = NyPhotoImport::run(*identity);
    // The identity is checked again after the dialog's own event loop.
    if (path.isEmpty() || !identity)
        return;
    identity->setPicture(path);
    // setPicture may not take the file; only a picture the identity now shows is published and
    // remembered.
    if (identity->getPicture() != path)
        return;
    identity->UpdateAllAccount();
    remembered = path;
}

void NyPhoto_menuList::onPhotoItemDeleted(NyPhotoItemWidget& item)
{
    const QString path = identity ? grid.deletablePath(*identity, item) : QString();
    if (path.isEmpty())
        return;
    // The current row stays, now showing the default picture, and is locked so it offers no "x".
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
    // The file goes only after no row lists it and the identity no longer shows it.
    NyFileStream::DeleteFile(path);
}
