#pragma once

#include <QImage>
#include <QString>

// The project's own picture generator: each drawing function writes its
// pictures under the nyData root it is given. Register one with NY_ART.
namespace NyArt {

using Painter = void (*)(const QString& root);

struct Registration {
    Registration(const char* name, Painter painter);
};

// Makes the folder (and its parents) and returns root + "/" + path.
QString folder(const QString& root, const QString& path);

// Records whether a picture was written: a picture that could not be saved
// makes the generator end with an error, so the build fails.
void written(bool saved, const QString& file);
// Saves the picture (its format from the file's suffix) and records it.
void save(const QImage& image, const QString& file);

}

#define NY_ART(name)                                                        \
    static void name(const QString& root);                                  \
    static const NyArt::Registration name##_registration(#name, &name);     \
    static void name(const QString& root)
