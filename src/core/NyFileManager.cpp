/*
 * Keeps a folder path and a file name; deleteFile joins them as they are, so the folder needs its
 * trailing slash.
 */
#include "core/NyFileManager.h"

#include "core/NyFileStream.h"

NyFileManager::NyFileManager(const QString& folder, const QString& name)
    : folderPath(folder)
    , fileName(name)
{
}

void NyFileManager::deleteFile()
{
    NyFileStream::DeleteFile(folderPath + fileName);
}
