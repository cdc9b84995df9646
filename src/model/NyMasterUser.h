#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// An identity of a profile. For now only the part the look reads: its bubble
// colour, its theme name and its wallpaper.
class NyMasterUser : public QObject
{
    Q_OBJECT
public:
    explicit NyMasterUser(QObject* parent = nullptr);

    // Stores the path; the file is written when the identity is saved.
    void setWallpaper(const QString& path);

    QColor color;
    QString theme;
    QString wallpaper;
};
