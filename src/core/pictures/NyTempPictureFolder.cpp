/*
 * Keeps the index of the folder's files and removes files to hold its limits. files orders entries
 * by a rising counter, so its first entry is the oldest. byOwner maps each owner to its key,
 * groupCounts counts the files of each non-empty group, and removeEntry shrinks all three together
 * with total. admit first releases the owner's earlier file, adds the new one, then evicts the
 * oldest of the group and then the oldest overall.
 */
#include "core/pictures/NyTempPictureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

NyTempPictureFolder::NyTempPictureFolder(const QString& path, qint64 capBytes, int perGroup, bool keepFiles)
    : folder(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'))
    , cap(capBytes)
    , groupLimit(perGroup)
{
    // Without keepFiles every plain or hidden file is deleted; symbolic links are neither listed
    // nor removed.
    QDir().mkpath(folder);
    QFileInfoList found = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    if (!keepFiles) {
        for (const QFileInfo& file : std::as_const(found))
            QFile::remove(file.filePath());
        return;
    }
    // Kept from an earlier run: each is its own owner, in no group, and
    // goes first, oldest first.
    std::sort(found.begin(), found.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& file : std::as_const(found)) {
        const QString name = folder + file.fileName();
        // Each kept file is its own owner, keyed by its full path; no list of evicted owners is
        // kept, as nobody follows these files yet.
        admit(name, file.size(), QString(), name, nullptr);
    }
}

QString NyTempPictureFolder::fileOf(const QString& owner) const
{
    const auto at = byOwner.constFind(owner);
    return at == byOwner.cend() ? QString() : files.value(*at).name;
}

void NyTempPictureFolder::removeEntry(QMap<quint64, Entry>::iterator at)
{
    QFile::remove(at->name);
    total -= at->size;
    byOwner.remove(at->owner);
    // A group's count is dropped at zero, so groupCounts holds only groups that have files.
    if (!at->group.isEmpty() && --groupCounts[at->group] <= 0)
        groupCounts.remove(at->group);
    files.erase(at);
}

QMap<quint64, NyTempPictureFolder::Entry>::iterator NyTempPictureFolder::oldestOf(const QString& group)
{
    // The map iterates in key order, so the first match is the group's oldest file; the search
    // walks the whole folder.
    for (auto at = files.begin(); at != files.end(); ++at)
        if (at->group == group)
            return at;
    return files.end();
}

bool NyTempPictureFolder::admit(const QString& name, qint64 size, const QString& group, const QString& owner,
                                QStringList* evicted)
{
    // Runs even for a file refused below, so an owner's earlier copy goes whatever happens to the
    // new one.
    release(owner);
    if (size > cap) {
        QFile::remove(name);
        return false;
    }
    // Example: with perGroup 3 and a group holding keys 4, 7 and 9, a new file gets key 10; the
    // count reaches 4 and key 4 is evicted.
    const quint64 key = ++order;
    files.insert(key, Entry { name, size, group, owner });
    byOwner.insert(owner, key);
    total += size;
    if (!group.isEmpty())
        ++groupCounts[group];

    const auto evict = [&](QMap<quint64, Entry>::iterator at) {
        if (evicted)
            evicted->append(at->owner);
        removeEntry(at);
    };
    // The group is cut first, then the whole folder. The new entry is the newest in both orders
    // and fits the cap alone, so neither loop evicts it.
    while (groupLimit > 0 && !group.isEmpty() && groupCounts.value(group) > groupLimit)
        evict(oldestOf(group));
    while (total > cap)
        evict(files.begin());
    return true;
}

void NyTempPictureFolder::release(const QString& owner)
{
    const auto known = byOwner.constFind(owner);
    if (known == byOwner.cend())
        return;
    // An owner known without an entry only loses its byOwner slot.
    const auto at = files.find(*known);
    if (at != files.end())
        removeEntry(at);
    else
        byOwner.remove(owner);
}
