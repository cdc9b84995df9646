#pragma once

#include <QObject>
#include <QString>

// One file registered in a data folder.
class NyFileManager : public QObject
{
    Q_OBJECT
public:
    NyFileManager(const QString& folderPath, const QString& fileName);

    void deleteFile();

    QString folderPath;
    QString fileName;
};
