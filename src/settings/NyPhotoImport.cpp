/*
 * Turns a picture the user picks into the identity's photo, a PNG in the identity's picture
 * folder. The source is checked, copied, then checked again and decoded from the copy. The decoded
 * picture is reduced to the photo, written over the copy and renamed to .png. Every failure after
 * the copy removes it and returns an empty path. keepRatio chooses between fitting the whole
 * picture within photoSide and covering the square, then keeping its centre.
 */
#include "settings/NyPhotoImport.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString plainPrefix = QStringLiteral("photo");

// Past this share of the square's area, scaling the whole picture first
// would make a huge intermediate picture out of a long thin one.
const qint64 coverAreaLimit = qint64(NyPhotoImport::photoSide) * NyPhotoImport::photoSide * 64;

QSize photoSize(const QSize& size, bool keepRatio)
{
    const int side = NyPhotoImport::photoSide;
    // A 400 by 100 picture fits at side by side/4 when keeping the ratio, and covers at 4·side by
    // side otherwise. qMax keeps a very thin picture from scaling to zero.
    QSize target = size.scaled(side, side, keepRatio ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QSize(qMax(1, target.width()), qMax(1, target.height()));
}

void refuse(NyPictureCheck::Verdict verdict, const QString& source)
{
    const QString name = QFileInfo(source).fileName();
    const QString text = verdict == NyPictureCheck::TooLarge
        ? NyPhotoImport::tr("The picture %1 is too large: it may be at most %2 by %2 pixels.")
              .arg(name)
              .arg(NyPictureCheck::maxSide)
        : NyPhotoImport::tr("The file %1 is not a picture, or it is damaged.").arg(name);
    NyDialogs::instance()->showMessage(NyPhotoImport::tr("Open Image"), text);
}

// Decodes the copy after checking it again: it is the copy that is read, and
// it need not be what was checked before.
QImage decode(const QString& path, bool keepRatio, NyPictureCheck::Verdict& verdict)
{
    QSize size;
    verdict = NyPictureCheck::check(path, &size);
    if (verdict != NyPictureCheck::Fine)
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The reader refuses to allocate more than its limit; a reader that can
    // decode at a smaller size (JPEG) is asked for the photo's size directly.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (limit > 0 && bytes > limit) {
        if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
            verdict = NyPictureCheck::TooLarge;
            return QImage();
        }
        reader.setScaledSize(photoSize(size, keepRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        verdict = NyPictureCheck::NotAnImage;
    return image;
}

}

QString NyPhotoImport::run(NyMasterUser& identity)
{
    NyLog::instance()->trace("NyPhotoImport - run\n");
    const QString chosen = NyDialogs::instance()->getOpenFileName(tr("Open Image"), QDir::homePath(),
                                                                  tr("Image Files (*.png *.jpg *.bmp)"));
    if (chosen.isEmpty())
        return QString();
    // If there is still no picture folder after this call, the photo has nowhere to go and nothing
    // is imported.
    identity.createUserFolder(QString());
    if (!identity.pictureFolder)
        return QString();
    return importFile(chosen, identity.pictureFolder->getPath(), identity.pictureRatio);
}

QString NyPhotoImport::importFile(const QString& source, const QString& folder, bool keepRatio)
{
    const NyPictureCheck::Verdict verdict = NyPictureCheck::check(source);
    if (verdict != NyPictureCheck::Fine) {
        refuse(verdict, source);
        return QString();
    }
    // A folder that already holds maxFiles files takes no more. This returns empty without telling
    // the user, unlike a refused picture.
    if (NyStyle::instance()->getFileList(folder).size() >= maxFiles) {
        NyLog::instance()->trace("NyPhotoImport - the picture folder is full\n");
        return QString();
    }
    const QString base = folder + copyBaseName(folder, source);
    const QString copy = base + QLatin1Char('.') + QFileInfo(source).suffix();
    if (!QFile::copy(source, copy)) {
        NyLog::instance()->trace("NyPhotoImport - the copy failed\n");
        return QString();
    }
    NyPictureCheck::Verdict decoded = NyPictureCheck::Fine;
    QImage image = decode(copy, keepRatio, decoded);
    if (image.isNull()) {
        QFile::remove(copy);
        refuse(decoded, source);
        return QString();
    }
    image = toPhoto(image, keepRatio).convertToFormat(QImage::Format_ARGB32);
    // Whatever the chosen file's suffix, the photo is a PNG file named as such.
    const QString finalPath = base + QStringLiteral(".png");
    // The PNG is written over the copy and then renamed. A source that already ends in .png gives
    // equal names, so no rename happens. The rename fails if the .png name is taken.
    if (image.isNull() || !image.save(copy, "PNG") || (copy != finalPath && !QFile::rename(copy, finalPath))) {
        NyLog::instance()->trace("NyPhotoImport - the photo could not be written\n");
        QFile::remove(copy);
        return QString();
    }
    return finalPath;
}

QString NyPhotoImport::copyBaseName(const QString& folder, const QString& source)
{
    // The base is the file name up to its first dot: holiday.photo.jpg gives holiday, and .png
    // gives an empty base that takes the prefix.
    QString base = QFileInfo(source).fileName();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    if (base.isEmpty())
        base = plainPrefix;
    return NyFileStream::GenerateFileName(folder, base, Qt::CaseInsensitive);
}

QImage NyPhotoImport::toPhoto(const QImage& image, bool keepRatio)
{
    if (image.isNull())
        return QImage();
    const QSize target = photoSize(image.size(), keepRatio);
    if (keepRatio)
        return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage source = image;
    // A 1000 by 10 strip would cover at 100·side by side, a hundred times the square's area and
    // past the limit of 64. In that case its centre 10 by 10 square is cut out first.
    if (qint64(target.width()) * target.height() > coverAreaLimit) {
        // Only the centre square is kept anyway: cut it out before scaling.
        const int side = qMin(image.width(), image.height());
        source = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    }
    const QImage scaled = source.scaled(photoSize(source.size(), false), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    // Keeps the centre photoSide square, cutting the excess equally from both ends of the longer
    // side.
    return scaled.copy((scaled.width() - photoSide) / 2, (scaled.height() - photoSide) / 2, photoSide, photoSide);
}

bool NyPhotoImport::isInFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString canonicalFolder = QDir(folder).canonicalPath();
    const QFileInfo file(path);
    const QString where = file.exists() ? QFileInfo(file.canonicalFilePath()).absolutePath()
                                        : QDir(file.absolutePath()).canonicalPath();
    return !canonicalFolder.isEmpty() && where == canonicalFolder;
}
