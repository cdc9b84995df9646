#include "NyArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QVector>

#include <cstdio>
#include <utility>

namespace {

QVector<std::pair<const char*, NyArt::Painter>>& painters()
{
    static QVector<std::pair<const char*, NyArt::Painter>> list;
    return list;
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

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: nyart NYDATA_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(root);
    for (const auto& entry : painters())
        entry.second(root);
    return 0;
}
