/*
 * Holds one identity of a profile: its look, its status, its accounts, its contacts tab and a
 * folder of photos that a timer can cycle through. Its files live in a sub-folder of the profile's
 * folder: masterUser.xml plus service, picture and wallpaper folders, which are all created
 * together the first time save, load or addPhoto needs them, and only when a profile exists. load
 * reads the settings, then the accounts, then signals every value so that views already connected
 * catch up. ShowTab and HideTab build and drop the contacts tab for each log-in, and
 * setCyclePhoto, pauseCyclePhoto, resumeCyclePhoto and stopCyclePhoto all drive the same timer.
 */
#include "model/NyMasterUser.h"

#include "app/NyClientController.h"
#include "contacts/page/NyContactList.h"
#include "contacts/page/NySearchList.h"
#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "settings/NyIdentityList.h"
#include "settings/NyServiceIndexList.h"
#include "shell/NyClientView.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/hosts/NySplitList_widget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// The side, in pixels, of the square that addPhoto scales every photo into.
const int photoSide = 96;
// The most files the picture folder may hold before addPhoto refuses a new one.
const int maxPhotos = 100;

// A missing or non-numeric value reads as 0, because QString::toInt returns 0 on failure.
int readInt(NyXmlReader& reader, const char* name)
{
    return reader.getValue(QString::fromLatin1(name)).toInt();
}

}

NyMasterUser::NyMasterUser(NyGlobalUser* profile)
    : globalUser(profile)
    , theme(QStringLiteral("Default apple"))
{
    // With a profile as parent, Qt deletes the identity along with the profile; a null profile
    // leaves it without a parent.
    setParent(profile);
    // A full period to the millisecond after the photo page went: a step
    // every half minute costs nothing kept exact.
    cycleTimer.setTimerType(Qt::PreciseTimer);
}

NyMasterUser::~NyMasterUser()
{
    // The timer is stopped and disconnected first so onCyclePhoto cannot fire on a half-destroyed
    // identity.
    cycleTimer.stop();
    cycleTimer.disconnect(this);
    // The four folder managers are created together in createUserFolder, so folder alone tells
    // whether the other three exist.
    if (folder) {
        delete folder;
        delete serviceFolder;
        delete pictureFolder;
        delete wallpaperFolder;
    }
    // The contacts page leaves its host before the host goes.
    delete tab;
    delete contactList;
    delete pageArea;
    delete serviceIndexList;
    delete identityList;
}

Status NyMasterUser::getStatus() const
{
    // An identity with no connected account reports Offline, whatever status it stores.
    return isConnected() ? status : Offline;
}

bool NyMasterUser::isConnected() const
{
    // Each of these three answers true as soon as one account matches; with no accounts the answer
    // is false.
    for (NyServiceInterpreter* account : accounts)
        if (account->isConnected())
            return true;
    return false;
}

bool NyMasterUser::isConnecting() const
{
    for (NyServiceInterpreter* account : accounts)
        if (account->isConnecting())
            return true;
    return false;
}

bool NyMasterUser::isEnabled() const
{
    for (NyServiceInterpreter* account : accounts)
        if (account->isEnabled())
            return true;
    return false;
}

void NyMasterUser::setDefaultStatus(Status value)
{
    // Signals only on a real change, so setting the same value twice emits once.
    if (value == defaultStatus)
        return;
    defaultStatus = value;
    Q_EMIT masterUser_defautStatusUpdate(value);
}

void NyMasterUser::setTextColor(const QColor& value)
{
    if (value == textColor)
        return;
    textColor = value;
    Q_EMIT masterUser_textUpdate(value);
}

void NyMasterUser::setWallpaper(const QString& path)
{
    wallpaper = path;
}

void NyMasterUser::setPhotoSize(int width, int height)
{
    // Leaving early when nothing changes keeps a contactDetail that was set by other means.
    if (width == photoWidth && height == photoHeight)
        return;
    photoWidth = width;
    photoHeight = height;
    // The detail level follows the width: 48 and above gives 2, 32 to 47 gives 1, below 32 gives
    // 0. For example, a width of 40 gives 1.
    contactDetail = width >= 48 ? 2 : (width >= 32 ? 1 : 0);
}

void NyMasterUser::updateContactList()
{
    // No contact list exists while logged out, so there is nothing to refresh.
    if (!contactList)
        return;
    NyLog::instance()->trace("NyMasterUser - updateContactList\n");
    contactList->refreshViews();
    if (globalUser && globalUser->searchPage)
        globalUser->searchPage->refreshLayout();
}

QString NyMasterUser::formatMessage(const QString& text) const
{
    // The font family, bubble color and text color are handed to NyMessageMarkup::write along with
    // the text.
    return NyMessageMarkup::write(font.family(), color, textColor, text);
}

NyServiceInterpreter* NyMasterUser::addAccount(const QString& serviceType)
{
    // An unknown service type yields null, which is returned and not added to the list.
    NyServiceInterpreter* account = NyServiceController::instance()->CreateService(serviceType, this);
    if (account)
        accounts.append(account);
    return account;
}

NyServiceInterpreter* NyMasterUser::getAccount(const QString& login) const
{
    // Logins match case-insensitively; the first match wins.
    for (NyServiceInterpreter* account : accounts)
        if (account->getLogin().compare(login, Qt::CaseInsensitive) == 0)
            return account;
    return nullptr;
}

void NyMasterUser::deleteAccount(NyServiceInterpreter* account)
{
    if (!account || !accounts.contains(account))
        return;
    // The account is removed from disk and from the list, and its conversations are closed, before
    // it is freed later; save then rewrites the file without it.
    account->deleteFolder();
    accounts.removeAll(account);
    account->CloseAllConversation();
    account->deleteLater();
    save();
}

void NyMasterUser::deleteAllAccounts()
{
    // Unlike deleteAccount, this neither closes conversations nor saves; the folder deletion in
    // deleteFolders is its caller.
    for (NyServiceInterpreter* account : accounts) {
        account->deleteFolder();
        account->deleteLater();
    }
    accounts.clear();
}

void NyMasterUser::ConnectAllAccount()
{
    NyLog::instance()->trace("NyMasterUser - ConnectAllAccount\n");
    // Disabled accounts are skipped, the same rule isEnabled and the profile's Connect use.
    for (NyServiceInterpreter* account : accounts)
        if (account->isEnabled())
            account->Connect();
}

void NyMasterUser::UpdateAllAccount()
{
    for (NyServiceInterpreter* account : accounts)
        account->UpdateAccount();
}

void NyMasterUser::CloseAllAccount()
{
    for (NyServiceInterpreter* account : accounts)
        account->Close();
}

void NyMasterUser::CloseAllConversation()
{
    for (NyServiceInterpreter* account : accounts)
        account->CloseAllConversation();
}

void NyMasterUser::UnregisterAllAccount()
{
    for (NyServiceInterpreter* account : accounts)
        account->UnregisterOnServer();
}

QVector<NyServiceInterpreter*> NyMasterUser::getConnectedAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    for (NyServiceInterpreter* account : accounts)
        if (account->isConnected())
            result.append(account);
    return result;
}

QVector<NyServiceInterpreter*> NyMasterUser::getConnectedOwnAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    for (NyServiceInterpreter* account : accounts)
        if (account->isConnected() && account->ServiceType() == OrvaneInterpreter::typeName())
            result.append(account);
    return result;
}

NyIdentityList* NyMasterUser::getIdentityList()
{
    // Made on the first request and kept until the identity is destroyed.
    if (!identityList)
        identityList = new NyIdentityList(this);
    return identityList;
}

NyServiceIndexList* NyMasterUser::getServiceIndexList()
{
    if (!serviceIndexList) {
        serviceIndexList = new NyServiceIndexList(this);
        // Set only when the page is first made.
        serviceIndexList->backBlocked = true;
    }
    return serviceIndexList;
}

void NyMasterUser::ShowTab()
{
    // A shown tab is left as it is; ShowTab and HideTab pair once per log-in.
    if (tab)
        return;
    NyLog::instance()->trace("NyMasterUser - ShowTab\n");
    // The page area outlives HideTab, which only clears it, so it is made just once.
    if (!pageArea)
        pageArea = new NySplitList_widget;
    tab = new NyStandardTabWidget(nick, picture);
    tab->label->hide();
    contactList = new NyContactList(this);
    contactList->backBlocked = true;
    // These connections keep the tab's text and picture in step with the nick and picture.
    connect(this, &NyUser::userNickUpdate, tab, &NyStandardTabWidget::onTextUpdated);
    connect(this, &NyUser::userPictureUpdate, tab, &NyStandardTabWidget::onPictureUpdated);
    connect(tab, &NyStandardTabWidget::tabSelected, this, &NyMasterUser::onTabSelected);
    if (pageArea->currentPage.data() != contactList) {
        pageArea->setPage(contactList);
        contactList->backBlocked = true;
    }
    NyClientView* view = NyClientController::instance()->clientView;
    if (view) {
        NyTabWidget* tabs = view->tabWidget;
        // Goes in before the last two tabs, which puts it ahead of the search tab the profile
        // inserts before the last one.
        tabs->InsertTab(tabs->tabBar()->count() - 2, tab, pageArea, 0, Qt::AlignLeft | Qt::AlignBottom);
    }
    tab->show();
}

void NyMasterUser::HideTab()
{
    if (!tab)
        return;
    NyLog::instance()->trace("NyMasterUser - HideTab\n");
    // The page area is cleared before the contact list it shows is deleted.
    if (pageArea)
        pageArea->clearList();
    NyClientView* view = NyClientController::instance()->clientView;
    if (view)
        view->tabWidget->RemoveTabButton(tab);
    tab->update();
    tab->hide();
    delete tab;
    tab = nullptr;
    delete contactList;
    contactList = nullptr;
}

void NyMasterUser::onTabSelected(NyStandardTabWidget& selected)
{
    // Only this identity's own tab makes it the default identity.
    if (&selected != tab)
        return;
    NyClientController::instance()->setDefaultMasterUser(this);
}

void NyMasterUser::addPhoto(const QString& path)
{
    // An empty path, or the photo already shown, changes nothing.
    if (path.isEmpty() || path == picture)
        return;
    // The header is read before anything is decoded: a crafted file must
    // not cost what it claims.
    if (NyPictureCheck::check(path) != NyPictureCheck::Fine || QImage(path).isNull())
        return;
    // The folder is created on demand; without a profile there is none, and the photo is dropped.
    createUserFolder(QString());
    if (!pictureFolder)
        return;
    const QString folderPath = pictureFolder->getPath();
    // A folder holding 100 files or more takes no new photo.
    if (NyStyle::instance()->getFileList(folderPath).size() >= maxPhotos) {
        NyLog::instance()->trace("NyMasterUser - addPhoto: the picture folder is full\n");
        return;
    }
    // A name not yet used in the folder is chosen, and the source's suffix is kept for the raw
    // copy.
    const QString base = folderPath + NyFileStream::GenerateFileName(folderPath, QStringLiteral("photo"));
    const QString copy = base + QLatin1Char('.') + QFileInfo(path).suffix();
    if (!QFile::copy(path, copy))
        return;
    // The copy is checked and decoded again from its own bytes; if it fails, the copy is removed.
    QImage image = NyPictureCheck::check(copy) == NyPictureCheck::Fine ? QImage(copy) : QImage();
    if (image.isNull()) {
        QFile::remove(copy);
        return;
    }
    // With pictureRatio on, the photo fits inside the square, so 200×100 becomes 96×48. With it
    // off, the photo fills the square and is cropped at the centre: 200×100 becomes 192×96, then
    // cut from x=48.
    if (pictureRatio) {
        image = image.scaled(photoSide, photoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        image = image.scaled(photoSide, photoSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        image = image.copy((image.width() - photoSide) / 2, (image.height() - photoSide) / 2, photoSide, photoSide);
    }
    // Whatever the source's suffix, the photo is a PNG file named as such.
    const QString finalName = base + QStringLiteral(".png");
    // The scaled image is written as PNG over the copy; if that fails, the copy is removed.
    if (!image.save(copy, "PNG")) {
        QFile::remove(copy);
        return;
    }
    // A source that already ended in .png has copy equal to finalName, so no rename is needed.
    if (copy != finalName && !QFile::rename(copy, finalName)) {
        QFile::remove(copy);
        return;
    }
    if (QImage(finalName).isNull())
        return;
    // Accounts are told only after the picture is set, so they publish the new photo.
    setPicture(finalName);
    UpdateAllAccount();
}

void NyMasterUser::setCyclePhoto(bool on, bool force)
{
    // Without force, setting the flag it already holds does nothing; the profile's Connect uses
    // force to restart the timer.
    if (on == cyclePhoto && !force)
        return;
    cyclePhoto = on;
    if (on) {
        // UniqueConnection keeps repeated calls from stepping the photo twice per timeout.
        connect(&cycleTimer, &QTimer::timeout, this, &NyMasterUser::onCyclePhoto, Qt::UniqueConnection);
        cycleTimer.start(cyclePeriod);
    } else {
        cycleTimer.stop();
        disconnect(&cycleTimer, &QTimer::timeout, this, &NyMasterUser::onCyclePhoto);
    }
}

void NyMasterUser::pauseCyclePhoto()
{
    // Pausing keeps both the flag and the connection, so resumeCyclePhoto restarts the timer only
    // when cycling is on.
    cycleTimer.stop();
}

void NyMasterUser::resumeCyclePhoto()
{
    if (cyclePhoto)
        cycleTimer.start(cyclePeriod);
}

void NyMasterUser::stopCyclePhoto()
{
    // Stopping drops the connection but leaves the flag set, which lets the next forced
    // setCyclePhoto start again.
    cycleTimer.stop();
    disconnect(&cycleTimer, &QTimer::timeout, this, &NyMasterUser::onCyclePhoto);
}

void NyMasterUser::onCyclePhoto()
{
    if (!pictureFolder)
        return;
    const QVector<QString> files = NyStyle::instance()->getFileList(pictureFolder->getPath());
    // At least two files are needed for there to be another photo to show.
    if (files.size() < 2)
        return;
    // The next file after the shown one that passes the picture check:
    // anything can be dropped into the folder.
    const int index = int(files.indexOf(picture));
    QString next;
    for (int step = 1; step <= files.size() && next.isEmpty(); ++step) {
        // An index of -1, for a picture not in the folder, starts the search at file 0. With files
        // [a, b, c] and b shown, the order tried is c, then a; b itself is skipped.
        const QString& candidate = files.at((qMax(index, -1) + step) % files.size());
        if (candidate != picture && NyPictureCheck::check(candidate) == NyPictureCheck::Fine)
            next = candidate;
    }
    if (next.isEmpty())
        return;
    const QString before = picture;
    setPicture(next);
    // setPicture may keep the old picture, and the accounts are updated only on a real change.
    if (picture != before)
        UpdateAllAccount();
}

// --- masterUser.xml and the identity's folders ---

void NyMasterUser::createUserFolder(const QString& folderName)
{
    if (folder)
        return;
    // An identity outside any profile has no place on disk.
    if (!globalUser) {
        NyLog::instance()->trace("NyMasterUser - createUserFolder: no profile\n");
        return;
    }
    // The profile's folder is made first, since the identity's folder goes inside it.
    globalUser->createFolder(QString());
    const QString profilePath = globalUser->folder->getPath();
    // An empty name gets a fresh one from the "masterUser" prefix; a given name is used as it is.
    const QString name = folderName.isEmpty()
        ? NyFileStream::GenerateFolderName(profilePath, QStringLiteral("masterUser"))
        : folderName;
    folder = new NyDirectoryManager(profilePath, name);
    folder->addFile(QStringLiteral("masterUser.xml"));
    const QString path = folder->getPath();
    serviceFolder = new NyDirectoryManager(path, QStringLiteral("service"));
    pictureFolder = new NyDirectoryManager(path, QStringLiteral("picture"));
    wallpaperFolder = new NyDirectoryManager(path, QStringLiteral("wallpaper"));
}

void NyMasterUser::save()
{
    NyLog::instance()->trace("NyMasterUser - save\n");
    createUserFolder(QString());
    // With no profile there is no folder, and nothing is written.
    if (!folder)
        return;
    NyXmlWriter writer(folder->filePath(QStringLiteral("masterUser.xml")), QStringLiteral("master_user"));
    writer.writeValue(QStringLiteral("login"), login);
    writer.writeValue(QStringLiteral("nick"), nick);
    writer.writeValue(QStringLiteral("default_status"), QString::number(int(defaultStatus)));
    writer.writeValue(QStringLiteral("status_string"), statusString);
    writer.writeValue(QStringLiteral("emote"), emote);
    // Only the red, green and blue of each color are stored, so alpha is not kept.
    writer.writeValue(QStringLiteral("bubble_red"), QString::number(color.red()));
    writer.writeValue(QStringLiteral("bubble_green"), QString::number(color.green()));
    writer.writeValue(QStringLiteral("bubble_blue"), QString::number(color.blue()));
    writer.writeValue(QStringLiteral("text_red"), QString::number(textColor.red()));
    writer.writeValue(QStringLiteral("text_green"), QString::number(textColor.green()));
    writer.writeValue(QStringLiteral("text_blue"), QString::number(textColor.blue()));
    writer.writeValue(QStringLiteral("picture_path"), picture);
    writer.writeValue(QStringLiteral("picture_ratio"), pictureRatio ? QStringLiteral("1") : QStringLiteral("0"));
    writer.writeValue(QStringLiteral("theme"), theme);
    writer.writeValue(QStringLiteral("wallpaper"), wallpaper);
    writer.writeValue(QStringLiteral("font_family"), font.family());
    writer.writeValue(QStringLiteral("list_mode"), QString::number(listMode));
    writer.writeValue(QStringLiteral("contact_detail"), QString::number(contactDetail));
    // Only the width is written; load sets both width and height from it.
    writer.writeValue(QStringLiteral("photo_size"), QString::number(photoWidth));
    writer.writeValue(QStringLiteral("chat_contact_detail"), QString::number(chatContactDetail));
    writer.writeValue(QStringLiteral("cycle_photo"), cyclePhoto ? QStringLiteral("1") : QStringLiteral("0"));
    saveServices(writer);
}

void NyMasterUser::saveServices(NyXmlWriter& writer)
{
    // The count is written before the entries, and loadServices reads exactly that many.
    int count = 0;
    for (NyServiceInterpreter* account : accounts)
        if (account->isCreated())
            ++count;
    writer.writeValue(QStringLiteral("service_number"), QString::number(count));
    for (NyServiceInterpreter* account : accounts) {
        if (!account->isCreated())
            continue;
        writer.openElement(QStringLiteral("service"));
        // Each account saves its own files before its folder name is written; an account with no
        // folder gets an empty name.
        account->Save();
        writer.writeValue(QStringLiteral("service_type"), account->ServiceType());
        writer.writeValue(QStringLiteral("directory_name"), account->getFolder() ? account->getFolder()->getFolderName() : QString());
        writer.closeElement();
    }
}

void NyMasterUser::load(const QString& folderName)
{
    NyLog::instance()->trace("NyMasterUser - load\n");
    // The flag is set before anything can fail, so the profile's Save keeps listing this identity
    // even when its folder could not be made.
    saved = true;
    createUserFolder(folderName);
    if (!folder)
        return;
    NyXmlReader reader(folder->filePath(QStringLiteral("masterUser.xml")));
    login = reader.getValue(QStringLiteral("login"));
    nick = reader.getValue(QStringLiteral("nick"));
    // A damaged file's number that names no status reads as a missing one.
    const int storedStatus = readInt(reader, "default_status");
    // A stored number outside Online to NoStatus falls back to Online; for example, a missing
    // value reads as 0.
    defaultStatus = storedStatus >= Online && storedStatus <= NoStatus ? Status(storedStatus) : Online;
    statusString = reader.getValue(QStringLiteral("status_string"));
    emote = reader.getValue(QStringLiteral("emote"));
    color.setRed(readInt(reader, "bubble_red"));
    color.setGreen(readInt(reader, "bubble_green"));
    color.setBlue(readInt(reader, "bubble_blue"));
    textColor.setRed(readInt(reader, "text_red"));
    textColor.setGreen(readInt(reader, "text_green"));
    textColor.setBlue(readInt(reader, "text_blue"));
    setPicture(reader.getValue(QStringLiteral("picture_path")));
    pictureRatio = readInt(reader, "picture_ratio") != 0;
    theme = reader.getValue(QStringLiteral("theme"));
    wallpaper = reader.getValue(QStringLiteral("wallpaper"));
    font.setFamily(reader.getValue(QStringLiteral("font_family")));
    listMode = readInt(reader, "list_mode");
    contactDetail = readInt(reader, "contact_detail");
    photoWidth = photoHeight = readInt(reader, "photo_size");
    chatContactDetail = readInt(reader, "chat_contact_detail");
    cyclePhoto = readInt(reader, "cycle_photo") != 0;
    loadServices(reader);
    reader.close();

    // Signals go out only after the whole file is read, so views connected earlier pick up every
    // value at once.
    Q_EMIT userLoginUpdate(login);
    Q_EMIT userNickUpdate(nick);
    Q_EMIT userEmoteUpdate(emote);
    Q_EMIT userStatusStringUpdate(statusString);
    Q_EMIT userColorUpdate(color);
    Q_EMIT userPictureUpdate(picture);
    // A default picture is replaced by the default that matches the current status.
    if (isDefaultPicture())
        setPicture(getDefaultPicture(status));
}

void NyMasterUser::loadServices(NyXmlReader& reader)
{
    const int count = readInt(reader, "service_number");
    for (int i = 0; i < count; ++i) {
        const QString type = reader.getValue(QStringLiteral("service_type"));
        NyServiceInterpreter* account = NyServiceController::instance()->CreateService(type, this);
        // The folder name is read before the type is checked, so a skipped account still uses up
        // its pair of values and the next entry lines up.
        const QString directory = reader.getValue(QStringLiteral("directory_name"));
        if (!account)
            continue;
        if (!NyGlobalUser::isPlainFolderName(directory)) {
            NyLog::instance()->trace("NyMasterUser - loadServices: an account folder name is not a plain name; "
                                     "the account is skipped\n");
            // The account has no parent yet, so it must be deleted here.
            delete account;
            continue;
        }
        account->Load(directory);
        // The account gets its parent only after its files are loaded.
        account->setParent(this);
        accounts.append(account);
    }
}

void NyMasterUser::deleteFolders()
{
    // Accounts are deleted even when the identity never had a folder.
    deleteAllAccounts();
    if (!folder)
        return;
    // The sub-folders are removed before the identity's own folder, then all four managers are
    // freed and reset so createUserFolder can make new ones.
    serviceFolder->deleteDirectory();
    pictureFolder->deleteDirectory();
    wallpaperFolder->deleteDirectory();
    folder->deleteDirectory();
    delete serviceFolder;
    delete pictureFolder;
    delete wallpaperFolder;
    delete folder;
    serviceFolder = pictureFolder = wallpaperFolder = folder = nullptr;
}
