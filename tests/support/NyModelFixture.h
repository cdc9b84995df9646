#pragma once

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

// Small shared fixture of the model tests: the pictures they load, drawn in
// the test's own working folder, and a recorder of signals across objects.
namespace NyModelFixture {

inline QString drawPicture(const QString& path, const QColor& colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// The style's colours and the four status pictures, whether or not the
// runnable tree brings its own.
inline void prepare()
{
    NyLog::instance()->enabled = false;
    NyStyle::instance()->init();
    for (Status s : { Online, Away, Busy, Offline }) {
        const QString path = NyUser::getDefaultPicture(s);
        if (!QFile::exists(path))
            drawPicture(path, QColor(40 * int(s), 160, 90));
    }
}

// An own picture of a person, outside the status pictures.
inline QString ownPicture(const QString& name = QStringLiteral("photo"))
{
    const QString path = QStringLiteral("nyData/nyTest/") + name + QStringLiteral(".png");
    if (!QFile::exists(path))
        drawPicture(path, QColor(200, 30, 30));
    return path;
}

// A file that exists but holds no picture.
inline QString brokenPicture()
{
    const QString path = QStringLiteral("nyData/nyTest/broken.png");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("not a picture at all");
    return path;
}

// Signals of several objects written down in the order they arrive.
struct Recorder {
    QStringList events;
    void add(const QString& event) { events.append(event); }
};

}
