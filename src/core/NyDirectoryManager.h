#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class NyFileManager;

// One data folder (base path + folder name), created when the object is made,
// with the files registered in it.
class NyDirectoryManager : public QObject
{
    Q_OBJECT
public:
    NyDirectoryManager(const QString& basePath, const QString& folderName);
    ~NyDirectoryManager() override;

    NyFileManager* addFile(const QString& fileName);
    QString filePath(const QString& fileName) const;
    NyFileManager* findFile(const QString& fileName) const;
    QString getPath();
    void setBasePath(const QString& basePath);
    void deleteFiles();
    void deleteDirectory();
    void rename(const QString& newFolderName);
    void clearFiles();

    QString getFolderName() const { return folderName; }

private:
    QString basePath;
    QString fullPath;
    QString folderName;
    QVector<NyFileManager*> files;
};
