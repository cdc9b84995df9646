/*
 * Keeps one data folder and the file entries registered in it. The folder is made on construction.
 * getPath rebuilds fullPath on each call. setBasePath and rename push the new path into every
 * entry, so each entry's deleteFile targets the current folder. The entries are owned: clearFiles
 * and the destructor delete them.
 */
#include "core/NyDirectoryManager.h"

#include "core/NyFileManager.h"
#include "core/NyFileStream.h"

#include <QDir>
#include <QFileInfo>

NyDirectoryManager::NyDirectoryManager(const QString& base, const QString& folder)
    : folderName(folder)
{
    setBasePath(base);
    NyFileStream::CreateDirectory(basePath + folderName);
}

NyDirectoryManager::~NyDirectoryManager()
{
    clearFiles();
}

NyFileManager* NyDirectoryManager::addFile(const QString& fileName)
{
    // Duplicates are not checked; findFile returns the first match.
    auto* entry = new NyFileManager(getPath(), fileName);
    files.append(entry);
    return entry;
}

QString NyDirectoryManager::filePath(const QString& fileName) const
{
    // Empty for a name that is not registered, even if such a file exists on disk.
    return findFile(fileName) ? basePath + folderName + QLatin1Char('/') + fileName : QString();
}

NyFileManager* NyDirectoryManager::findFile(const QString& fileName) const
{
    for (NyFileManager* entry : files)
        if (entry->fileName == fileName)
            return entry;
    return nullptr;
}

QString NyDirectoryManager::getPath()
{
    fullPath = basePath + folderName + QLatin1Char('/');
    return fullPath;
}

void NyDirectoryManager::setBasePath(const QString& base)
{
    basePath = base;
    const QString path = getPath();
    // The entries' paths end in a slash, which NyFileManager::deleteFile relies on when it joins
    // them to a name.
    for (NyFileManager* entry : files)
        entry->folderPath = path;
}

void NyDirectoryManager::deleteFiles()
{
    const QString path = getPath();
    // Only plain files, hidden and system ones included; subfolders stay.
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Links and unreadable files are left alone.
        if (entry.isSymLink() || !entry.isReadable())
            continue;
        NyFileStream::DeleteFile(path + entry.fileName());
    }
}

void NyDirectoryManager::deleteDirectory()
{
    deleteFiles();
    // rmdir removes only an empty folder, so a folder still holding subfolders stays and the
    // failure is only logged.
    NyFileStream::DeleteFolder(basePath + folderName);
}

void NyDirectoryManager::rename(const QString& newFolderName)
{
    // The folder is renamed on disk first; setBasePath then re-points every entry at the new name.
    NyFileStream::Rename(basePath + folderName, basePath + newFolderName);
    folderName = newFolderName;
    setBasePath(basePath);
}

void NyDirectoryManager::clearFiles()
{
    qDeleteAll(files);
    files.clear();
}
