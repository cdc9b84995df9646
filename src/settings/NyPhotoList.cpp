/*
 * Runs the identity's "Photo" settings page on top of a shared picture grid. The constructor wires
 * the grid's signals, CreatePage builds and fills the sections and options and pauses picture
 * cycling, and DeletePage restarts or changes the cycle and releases every widget. Hovering a row
 * shows its picture on the identity, and a click steps back keeping it. Going back or Confirm puts
 * back the picture remembered at CreatePage. Keep-ratio is written to the identity at each click,
 * while the cycle choice is held in cycleChosen until DeletePage applies it.
 */
#include "settings/NyPhotoList.h"

#include "core/NyFileStream.h"
#include "core/NyLog.h"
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

namespace {

NyDynamicInterface* mainHoverInterface()
{
    // Looked up again for each new row, so rows made while no quick view controller exists get no
    // preview.
    return NyQuickViewController::exists() ? NyQuickViewController::instance()->getDynamicInterface() : nullptr;
}

}

NyPhotoList::NyPhotoList(NyMasterUser* identity)
    : grid(mainHoverInterface)
    , user(identity)
{
    connect(&grid, &NyPictureGrid::addClicked, this, &NyPhotoList::onBrowsePhoto);
    connect(&grid, &NyPictureGrid::pictureEntered, this, &NyPhotoList::onPhotoItemEntered);
    connect(&grid, &NyPictureGrid::pictureClicked, this, &NyPhotoList::onPhotoItemClicked);
    connect(&grid, &NyPictureGrid::pictureDeleteAsked, this, &NyPhotoList::onPhotoItemDeleted);
}

NyPhotoList::~NyPhotoList()
{
    // Only a shown page has rows and a paused cycle to undo; the qualified call runs this class's
    // cleanup.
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
    // Without an identity the page has only its title and footer.
    if (!identity)
        return;

    remembered = identity->getPicture();
    cycleChosen = identity->cyclePhoto;
    // The picture must not change under the user's eyes while they choose.
    if (cycleChosen)
        identity->pauseCyclePhoto();

    grid.build(tr("Your pictures"), tr("Default pictures"), tr("add"));
    options = new NyExpandWidget(tr("Options"), QString());
    NyStyle* style = NyStyle::instance();
    // build must come first, because fill adds rows to the two sections that build creates.
    grid.fill(*identity, style->getFileList(style->avatarFolder));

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

    Q_EMIT addWidget(*grid.ownSection(), 0, Qt::Alignment());
    Q_EMIT addWidget(*grid.defaultSection(), 0, Qt::Alignment());
    Q_EMIT addWidget(*options, 0, Qt::Alignment());

    // Set after the connections without firing them, because QCheckBox::clicked is not emitted by
    // setChecked.
    ratioItem->checkBox->setChecked(identity->pictureRatio);
    cycleItem->checkBox->setChecked(identity->cyclePhoto);

    // Selects the first row that shows the remembered picture; when none does, no row is selected.
    for (NyPhotoItemWidget* item : grid.items()) {
        if (item->photoPath() == remembered) {
            item->setSelected(true);
            break;
        }
    }
}

void NyPhotoList::DeletePage(NyPageList* next)
{
    // Read before the base call; the cleanup below runs only when the page was shown as the call
    // began.
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyPhotoList - DeletePage\n");

    if (NyMasterUser* identity = user.data()) {
        // A changed Activate box is applied through setCyclePhoto; otherwise the paused cycle
        // resumes.
        if (cycleChosen != identity->cyclePhoto)
            identity->setCyclePhoto(cycleChosen, false);
        else
            identity->resumeCyclePhoto();
    }

    // Released later, not at once: the page can be left from inside the
    // click of one of its rows (or while the add row's dialog is open).
    for (NyStandardItemWidget* item : { ratioItem.data(), cycleItem.data() }) {
        if (!item)
            continue;
        // Disconnected first, so no late signal from a checkbox awaiting deletion reaches the
        // page.
        disconnect(item, nullptr, this, nullptr);
        if (item->checkBox)
            disconnect(item->checkBox, nullptr, this, nullptr);
    }
    for (NyExpandWidget* section : { grid.ownSection(), grid.defaultSection(), options.data(), pictureCycle.data() })
        if (section)
            section->clear();
    for (NyStandardItemWidget* item : { ratioItem.data(), cycleItem.data() })
        if (item)
            item->deleteLater();
    ratioItem = nullptr;
    cycleItem = nullptr;

    // Defers the deletion of the add row, every picture row and the two picture sections; the
    // options sections follow below.
    grid.release();
    for (NyExpandWidget* section : { options.data(), pictureCycle.data() })
        if (section)
            section->deleteLater();
    options = nullptr;
    pictureCycle = nullptr;
}

void NyPhotoList::GoBack(int further)
{
    // Undoes any picture the pointer left on the identity.
    if (NyMasterUser* identity = user.data())
        identity->setPicture(remembered);
    NyTitleFooter_pageList::GoBack(further);
}

NyPhotoItemWidget* NyPhotoList::addPhotoItem(const QString& path)
{
    return grid.addPhotoItem(path);
}

void NyPhotoList::removePhotoItem(NyPhotoItemWidget* item)
{
    grid.removePhotoItem(item);
}

void NyPhotoList::onPhotoItemEntered(const QString& path)
{
    if (NyMasterUser* identity = user.data())
        identity->setPicture(path);
}

void NyPhotoList::onPhotoItemClicked()
{
    // Steps back without GoBack, so the picture under the pointer stays.
    stepBack(0);
}

void NyPhotoList::onBrowsePhoto()
{
    NyMasterUser* identity = user.data();
    if (!identity)
        return;
    const QString path = NyPhotoImport::run(*identity);
    // The dialog runs its own loop: the page may have gone meanwhile.
    NyExpandWidget* ownPictures = grid.ownSection();
    if (path.isEmpty() || !shown || !ownPictures)
        return;
    NyPhotoItemWidget* item = addPhotoItem(path);
    if (!item)
        return;
    item->setHighlight(true);
    // Second row of pictures, right after the first one listed.
    ownPictures->insertWidget(uint(qMin(2, ownPictures->content->count())), item);
    // Unlocked only once placed, so its "x" can show on the next hover.
    item->setLocked(false);
}

void NyPhotoList::onPhotoItemDeleted(NyPhotoItemWidget& item)
{
    NyMasterUser* identity = user.data();
    const QString path = identity ? grid.deletablePath(*identity, item) : QString();
    // Empty for a row the grid did not make, for the status picture, or for a file outside the
    // identity's folder.
    if (path.isEmpty())
        return;
    if (item.isSelected()) {
        identity->setPicture(NyStyle::instance()->defaultPicture);
        // remembered follows the change, so GoBack does not restore the file that is about to be
        // deleted.
        remembered = identity->getPicture();
        // Publishes the default picture to every account.
        identity->UpdateAllAccount();
        if (NyPhotoItemWidget* defaultItem = grid.defaultItem())
            defaultItem->setSelected(true);
    }
    removePhotoItem(&item);
    NyFileStream::DeleteFile(path);
}

void NyPhotoList::onRatioChanged(bool)
{
    NyMasterUser* identity = user.data();
    // Uses the box's state, not the clicked argument; the flag changes at once, and going back
    // does not undo it.
    if (identity && ratioItem && ratioItem->checkBox)
        identity->pictureRatio = ratioItem->checkBox->checkState() == Qt::Checked;
}

void NyPhotoList::onCycleActivateChanged(bool)
{
    // Only held here; DeletePage applies it.
    if (cycleItem && cycleItem->checkBox)
        cycleChosen = cycleItem->checkBox->checkState() == Qt::Checked;
}

void NyPhotoList::onConfirm()
{
    // Same as going back: the identity shows the remembered picture again.
    GoBack(0);
}
