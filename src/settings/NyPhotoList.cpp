#include "settings/NyPhotoList.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "look/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoImport.h"
#include "settings/NyPhotoItemWidget.h"
#include "shell/NyQuickViewController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

const QString addIcon = QStringLiteral("nyData/nyIcon/iconAdd.png");

NyDynamicInterface* mainHoverInterface()
{
    return NyQuickViewController::exists() ? NyQuickViewController::instance()->getDynamicInterface() : nullptr;
}

}

NyPhotoList::NyPhotoList(NyMasterUser* identity)
    : user(identity)
{
}

NyPhotoList::~NyPhotoList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyPhotoList::DeletePage(nullptr);
    }
}

void NyPhotoList::setIdentity(NyMasterUser* identity)
{
    user = identity;
}

void NyPhotoList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Photo"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyPhotoList - CreatePage\n");
    if (footer) {
        NyButtonWidget* confirm = footer->addRightButton(tr("Confirm"));
        connect(confirm, &NyButtonWidget::buttonClicked, this, &NyPhotoList::onConfirm);
    }
    NyMasterUser* identity = user.data();
    if (!identity)
        return;

    remembered = identity->getPicture();
    cycleChosen = identity->cyclePhoto;
    // The picture must not change under the user's eyes while they choose.
    if (cycleChosen)
        identity->cycleTimer.stop();

    ownPictures = new NyExpandWidget(tr("Your pictures"), QString());
    defaultPictures = new NyExpandWidget(tr("Default pictures"), QString());
    options = new NyExpandWidget(tr("Options"), QString());

    addRow = new NyStandardItemWidget(tr("add"), addIcon, false);
    addRow->setArrowVisible(true);
    connect(addRow, &NyItemWidget::itemClicked, this, &NyPhotoList::onBrowsePhoto);
    ownPictures->addWidget(addRow);

    NyStyle* style = NyStyle::instance();
    const QVector<QString> avatars = style->getFileList(style->avatarFolder);
    const QVector<QString> own = identity->pictureFolder ? style->getFileList(identity->pictureFolder->getPath())
                                                         : QVector<QString>();
    for (const QString& path : own) {
        if (NyPhotoItemWidget* item = addPhotoItem(path)) {
            ownPictures->addWidget(item);
            item->setLocked(false);
        }
    }

    defaultItem = new NyPhotoItemWidget(identity->getStatusPicture(), nullptr, mainHoverInterface());
    defaultItem->setText(QStringLiteral("Default picture"));
    wire(defaultItem);
    photoItems.append(defaultItem);
    defaultPictures->addWidget(defaultItem);
    for (const QString& path : avatars)
        if (NyPhotoItemWidget* item = addPhotoItem(path))
            defaultPictures->addWidget(item);

    ratioItem = new NyStandardItemWidget(tr("Keep photo ratio"), QString(), true);
    options->addWidget(ratioItem);
    connect(ratioItem->checkBox, &QCheckBox::clicked, this, &NyPhotoList::onRatioChanged);

    pictureCycle = new NyExpandWidget(tr("Picture cycle"), QString());
    pictureCycle->headerItem->setHighlighted(false);
    pictureCycle->headerItem->title->setColor(Qt::black);
    cycleItem = new NyStandardItemWidget(tr("Activate"), QString(), true);
    pictureCycle->addWidget(cycleItem);
    options->addWidget(pictureCycle);
    connect(cycleItem->checkBox, &QCheckBox::clicked, this, &NyPhotoList::onCycleActivateChanged);

    Q_EMIT addWidget(*ownPictures, 0, Qt::Alignment());
    Q_EMIT addWidget(*defaultPictures, 0, Qt::Alignment());
    Q_EMIT addWidget(*options, 0, Qt::Alignment());

    ratioItem->checkBox->setChecked(identity->pictureRatio);
    cycleItem->checkBox->setChecked(identity->cyclePhoto);

    for (NyPhotoItemWidget* item : std::as_const(photoItems)) {
        if (item->photoPath() == remembered) {
            item->setSelected(true);
            break;
        }
    }
}

void NyPhotoList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyPhotoList - DeletePage\n");

    if (NyMasterUser* identity = user.data()) {
        if (cycleChosen != identity->cyclePhoto)
            identity->setCyclePhoto(cycleChosen, false);
        else if (identity->cyclePhoto)
            identity->cycleTimer.start(identity->cyclePeriod);
    }

    // Released later, not at once: the page can be left from inside the
    // click of one of its rows (or while the add row's dialog is open).
    for (NyStandardItemWidget* item : { addRow.data(), ratioItem.data(), cycleItem.data() }) {
        if (!item)
            continue;
        disconnect(item, nullptr, this, nullptr);
        if (item->checkBox)
            disconnect(item->checkBox, nullptr, this, nullptr);
    }
    for (NyExpandWidget* section : { ownPictures.data(), defaultPictures.data(), options.data(), pictureCycle.data() })
        if (section)
            section->clear();
    for (NyStandardItemWidget* item : { addRow.data(), ratioItem.data(), cycleItem.data() })
        if (item)
            item->deleteLater();
    addRow = nullptr;
    ratioItem = nullptr;
    cycleItem = nullptr;

    for (NyPhotoItemWidget* item : std::as_const(photoItems)) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    photoItems.clear();
    defaultItem = nullptr;
    for (NyExpandWidget* section : { ownPictures.data(), defaultPictures.data(), options.data(), pictureCycle.data() })
        if (section)
            section->deleteLater();
    ownPictures = nullptr;
    defaultPictures = nullptr;
    options = nullptr;
    pictureCycle = nullptr;
}

void NyPhotoList::GoBack(int further)
{
    if (NyMasterUser* identity = user.data())
        identity->setPicture(remembered);
    NyTitleFooter_pageList::GoBack(further);
}

NyPhotoItemWidget* NyPhotoList::addPhotoItem(const QString& path)
{
    // Checked before it is decoded: anyone can drop a file into the folder.
    if (NyPictureCheck::check(path) != NyPictureCheck::Fine || QImage(path).isNull())
        return nullptr;
    auto* item = new NyPhotoItemWidget(path, nullptr, mainHoverInterface());
    wire(item);
    photoItems.append(item);
    return item;
}

void NyPhotoList::removePhotoItem(NyPhotoItemWidget* item)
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

void NyPhotoList::wire(NyPhotoItemWidget* item)
{
    connect(item, &NyPhotoItemWidget::photoItemEntered, this, &NyPhotoList::onPhotoItemEntered);
    connect(item, &NyItemWidget::itemClicked, this, &NyPhotoList::onPhotoItemClicked);
    connect(item, &NyPhotoItemWidget::photoItemDelete, this, &NyPhotoList::onPhotoItemDeleted);
}

bool NyPhotoList::isOwnPicture(const QString& path) const
{
    const NyMasterUser* identity = user.data();
    if (!identity || !identity->pictureFolder || path.isEmpty())
        return false;
    const QString folder = QDir(identity->pictureFolder->getPath()).canonicalPath();
    const QFileInfo file(path);
    // A link is followed to what it names: only a file that really lies in
    // the folder is the identity's own.
    const QString where = file.exists() ? QFileInfo(file.canonicalFilePath()).absolutePath()
                                        : QDir(file.absolutePath()).canonicalPath();
    return !folder.isEmpty() && where == folder;
}

void NyPhotoList::onPhotoItemEntered(const QString& path)
{
    if (NyMasterUser* identity = user.data())
        identity->setPicture(path);
}

void NyPhotoList::onPhotoItemClicked()
{
    stepBack(0);
}

void NyPhotoList::onBrowsePhoto()
{
    NyMasterUser* identity = user.data();
    if (!identity)
        return;
    const QString path = NyPhotoImport::run(*identity);
    // The dialog runs its own loop: the page may have gone meanwhile.
    if (path.isEmpty() || !shown || !ownPictures)
        return;
    NyPhotoItemWidget* item = addPhotoItem(path);
    if (!item)
        return;
    item->setHighlight(true);
    // Second row of pictures, right after the first one listed.
    ownPictures->insertWidget(uint(qMin(2, ownPictures->content->count())), item);
    item->setLocked(false);
}

void NyPhotoList::onPhotoItemDeleted(NyPhotoItemWidget& item)
{
    NyMasterUser* identity = user.data();
    if (!identity || !photoItems.contains(&item))
        return;
    const QString path = item.rowPicturePath();
    if (path == identity->getStatusPicture())
        return;
    // Only the identity's own pictures are ever deleted, never a picture of
    // the installation, whatever row asks.
    if (!isOwnPicture(path)) {
        NyLog::instance()->trace("NyPhotoList - not an own picture, kept: %s\n", qPrintable(path));
        return;
    }
    if (item.isSelected()) {
        identity->setPicture(NyStyle::instance()->defaultPicture);
        remembered = identity->getPicture();
        identity->UpdateAllAccount();
        if (defaultItem)
            defaultItem->setSelected(true);
    }
    removePhotoItem(&item);
    NyFileStream::DeleteFile(path);
}

void NyPhotoList::onRatioChanged(bool)
{
    NyMasterUser* identity = user.data();
    if (identity && ratioItem && ratioItem->checkBox)
        identity->pictureRatio = ratioItem->checkBox->checkState() == Qt::Checked;
}

void NyPhotoList::onCycleActivateChanged(bool)
{
    if (cycleItem && cycleItem->checkBox)
        cycleChosen = cycleItem->checkBox->checkState() == Qt::Checked;
}

void NyPhotoList::onConfirm()
{
    GoBack(0);
}
