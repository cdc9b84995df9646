/*
 * Collects each drawing function that NY_ART registers during static initialization, then main
 * runs them all on the nyData root from the command line. Pictures that fail to save are gathered
 * and printed, and the exit status is 1 if any were.
 */
#include "NyArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <utility>

namespace {

// A function-local static is built on first use, so registrations from other files' static objects
// can append safely whatever their initialization order.
QVector<std::pair<const char*, NyArt::Painter>>& painters()
{
    static QVector<std::pair<const char*, NyArt::Painter>> list;
    return list;
}

QStringList& unsaved()
{
    static QStringList files;
    return files;
}

}

NyArt::Registration::Registration(const char* name, Painter painter)
{
    painters().append({ name, painter });
}

QString NyArt::folder(const QString& root, const QString& path)
{
    QDir().mkpath(root + QLatin1Char('/') + path);
    return root + QLatin1Char('/') + path;
}

void NyArt::written(bool saved, const QString& file)
{
    if (!saved)
        unsaved().append(file);
}

void NyArt::save(const QImage& image, const QString& file)
{
    written(image.save(file), file);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: nyart NYDATA_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(root);
    // Painters run in registration order, which C++ leaves unspecified across files.
    for (const auto& entry : painters())
        entry.second(root);
    for (const QString& file : std::as_const(unsaved()))
        fprintf(stderr, "nyart: cannot save %s\n", qPrintable(file));
    return unsaved().isEmpty() ? 0 : 1;
}
