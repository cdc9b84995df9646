#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class NyMasterUser;

// Copies a picture chosen anywhere on disk into an identity's picture folder
// as a PNG of at most 96 by 96 pixels: named after the chosen file, cut to
// the square or fitted whole as the identity's keep-ratio flag says. The
// chosen file is checked before it is decoded; a file that is no picture,
// is damaged or is too large is refused with a message and leaves nothing
// behind. The other failures end the import quietly.
class NyPhotoImport : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFiles = 100;
    static constexpr int photoSide = 96;

    // Asks for the file; returns the path of the new picture, or an empty
    // text when nothing was imported.
    static QString run(NyMasterUser& identity);
    // The same steps for a file already chosen; folder ends in "/".
    static QString importFile(const QString& source, const QString& folder, bool keepRatio);
    // The base name of the copy: the chosen file's name up to its first dot,
    // or a plain prefix when that is empty, made unique in the folder.
    static QString copyBaseName(const QString& folder, const QString& source);
    // The 96 by 96 centre of the picture scaled to cover the square, or the
    // picture scaled to fit in it when the ratio is kept.
    static QImage toPhoto(const QImage& image, bool keepRatio);
};
