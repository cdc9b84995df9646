/*
 * Collects file and folder helpers that work relative to the current directory. They open a text
 * stream on a file kept to its owner, rename, delete and create folders, narrow the permissions of
 * files and whole trees, and pick unused numbered names. Most failures are only traced. An empty
 * stream path, a failed rename and a failed folder creation are fatal.
 */
#include "core/NyFileStream.h"

#include "core/NyErrorManager.h"
#include "core/NyLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

// Lowest number from 0 upward that no key of the list carries after the prefix.
QString nextFreeName(const QStringList& keys, const QString& prefix, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    // Worked example: prefix "Profile" with keys "Profile", "Profile2" and "Other" gives numbers
    // {0, 2}. "Profile" has an empty rest, whose conversion fails and counts as 0. The loop stops
    // at 1, so the result is "Profile1".
    QVector<uint> numbers;
    for (const QString& key : keys) {
        if (prefix.isEmpty() || !key.startsWith(prefix, cs))
            continue;
        const QString rest = key.mid(prefix.size());
        bool ok = false;
        const uint number = rest.toUInt(&ok);
        numbers.append(ok ? number : 0);
    }
    uint candidate = 0;
    while (numbers.contains(candidate))
        ++candidate;
    // Number 0 is the bare prefix, without a digit.
    return candidate == 0 ? prefix : prefix + QString::number(candidate);
}

}

NyFileStream::NyFileStream(const QString& filePath, QIODevice::OpenMode mode)
{
    NyLog::instance()->trace("Creating NyFileStream %s\n", local(filePath).constData());
    // A stream with no path ends the program.
    if (filePath.isEmpty())
        NyErrorManager::instance()->fatalError("--- Error Creating stream ---\n");
    Open(filePath, mode);
}

NyFileStream::~NyFileStream()
{
    Close();
}

bool NyFileStream::Open(const QString& filePath, QIODevice::OpenMode mode)
{
    path = filePath;
    // Reopening closes the previous file first.
    if (file.isOpen())
        Close();
    file.setFileName(path);
    // A stored file is its owner's alone, whether made here or found older.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // The permissions passed here apply only when the file is created.
    if (!file.open(mode, owner)) {
        NyLog::instance()->trace("Cannot access file\n");
        return false;
    }
    // A file opened for writing that already existed is narrowed to its owner as well; read-only
    // opens leave its permissions as they are.
    if ((mode & QIODevice::WriteOnly) && !file.setPermissions(owner)) {
        NyLog::instance()->trace("Cannot protect file\n");
        file.close();
        return false;
    }
    // The stream is attached only after the checks pass, so a failed open leaves it without a
    // device.
    stream.setDevice(&file);
    opened = true;
    return true;
}

void NyFileStream::Close()
{
    if (file.isOpen())
        file.close();
    // Detached so that the stream never refers to a closed file.
    stream.setDevice(nullptr);
    opened = false;
}

void NyFileStream::Rename(const QString& oldPath, const QString& newPath)
{
    // Does nothing for an empty or unchanged target, or when the target already exists.
    if (newPath.isEmpty() || newPath == oldPath)
        return;
    QDir dir(QDir::currentPath());
    if (QFileInfo::exists(newPath))
        return;
    if (dir.rename(oldPath, newPath))
        NyLog::instance()->trace("NyFileStream - file %s renamed to %s\n", local(oldPath).constData(), local(newPath).constData());
    else
        NyErrorManager::instance()->fatalError("NyFileStream - Cannot rename %s to %s\n", local(oldPath).constData(), local(newPath).constData());
}

void NyFileStream::DeleteFile(const QString& filePath)
{
    QDir dir(QDir::currentPath());
    // A missing file is only noted; the removal is tried anyway and its outcome logged.
    if (!QFileInfo::exists(filePath))
        NyLog::instance()->trace("--- File doesn't exists %s ---\n", local(filePath).constData());
    if (dir.remove(filePath))
        NyLog::instance()->trace("NyFileStream - File deleted %s\n", local(filePath).constData());
    else
        NyLog::instance()->trace("--- Error Deleting file %s ---\n", local(filePath).constData());
}

void NyFileStream::DeleteFolder(const QString& folderPath)
{
    QDir dir(QDir::currentPath());
    // The result of rmdir is not used; success is judged by whether the folder is still there.
    dir.rmdir(folderPath);
    if (QFileInfo(folderPath).isDir())
        NyLog::instance()->trace("--- Error Deleting folder %s ---\n", local(folderPath).constData());
    else
        NyLog::instance()->trace("--- Folder %s deleted ---\n", local(folderPath).constData());
}

void NyFileStream::CreateDirectory(const QString& folderPath)
{
    NyLog::instance()->trace("NyFileStream - Creating Directory %s\n", local(folderPath).constData());
    QDir dir(QDir::currentPath());
    // Data folders hold profiles and accounts: open to their owner only,
    // also when an older run or another program made them wider.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFileInfo info(folderPath);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // An existing folder is kept, and its permissions are narrowed only when group or other bits
    // are set.
    if (info.isDir()) {
        NyLog::instance()->trace("--- Directory %s already exists ---\n", local(folderPath).constData());
        // A linked folder is not ours to change.
        if (!info.isSymLink() && (info.permissions() & others) && !QFile::setPermissions(folderPath, owner))
            NyLog::instance()->trace("--- Cannot protect directory %s ---\n", local(folderPath).constData());
        return;
    }
    NyLog::instance()->trace("--- Creating directory %s ---\n", local(folderPath).constData());
    // The folder is created with owner-only permissions from the start.
    if (dir.mkdir(folderPath, owner))
        NyLog::instance()->trace("--- Directory %s created ---\n", local(folderPath).constData());
    else
        NyErrorManager::instance()->fatalError("--- Error Creating directory %s ---\n", local(folderPath).constData());
}

void NyFileStream::ProtectFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    // Missing paths, links and folders are left unchanged.
    if (!info.exists() || info.isSymLink() || info.isDir())
        return;
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // Only bits beyond the owner's read and write trigger a change; e.g. 0644 has group and other
    // read set and becomes 0600.
    if ((info.permissions() & ~(owner | QFile::ReadUser | QFile::WriteUser)) && !QFile::setPermissions(filePath, owner))
        NyLog::instance()->trace("--- Cannot protect file %s ---\n", local(filePath).constData());
}

void NyFileStream::ProtectTree(const QString& path)
{
    // Without a trailing slash, which would make a linked folder look like
    // the folder it points to.
    const QString folderPath = QDir::cleanPath(path);
    const QFileInfo root(folderPath);
    if (!root.isDir() || root.isSymLink())
        return;
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions ownerBits = owner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const auto protectFolder = [&](const QString& path, const QFileInfo& info) {
        if ((info.permissions() & ~ownerBits) && !QFile::setPermissions(path, owner))
            NyLog::instance()->trace("--- Cannot protect directory %s ---\n", local(path).constData());
    };
    protectFolder(folderPath, root);
    QDirIterator entries(folderPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        // Links are neither changed nor entered; the iterator is not asked to follow them.
        if (info.isSymLink())
            continue;
        if (info.isDir())
            protectFolder(path, info);
        else
            ProtectFile(path);
    }
}

QString NyFileStream::GenerateFileName(const QString& folder, const QString& prefix, Qt::CaseSensitivity cs)
{
    QStringList keys;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        keys.append(entry.baseName());
    return nextFreeName(keys, prefix, cs);
}

QString NyFileStream::GenerateFolderName(const QString& folder, const QString& prefix)
{
    // Only folder names are considered, compared case-sensitively.
    return nextFreeName(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), prefix);
}
