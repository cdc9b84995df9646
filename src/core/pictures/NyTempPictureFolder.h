#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// A folder of temporary pictures with limits: its files together stay under
// a size cap, each group (a room) keeps at most so many of them and each
// owner (a room member, a contact's picture) one. A file that breaks a
// limit makes room by removing the oldest ones first. Used by one thread.
class NyTempPictureFolder
{
public:
    // Makes the folder if needed. With keepFiles, the pictures already there
    // count as the oldest, else they are removed.
    NyTempPictureFolder(const QString& path, qint64 capBytes, int perGroup, bool keepFiles);

    QString path() const { return folder; }
    qint64 bytes() const { return total; }
    int count() const { return int(files.size()); }
    QString fileOf(const QString& owner) const;

    // Takes in a file just written into the folder for owner, in group. The
    // owner's earlier file goes, then the oldest files of the group and of
    // the folder until every limit holds. Returns the other owners whose
    // files went. A file larger than the cap alone is removed at once, and
    // false tells.
    bool admit(const QString& name, qint64 size, const QString& group, const QString& owner, QStringList* evicted);
    // The owner's file goes.
    void release(const QString& owner);

private:
    struct Entry {
        QString name;
        qint64 size = 0;
        QString group;
        QString owner;
    };
    void removeEntry(QMap<quint64, Entry>::iterator at);
    QMap<quint64, Entry>::iterator oldestOf(const QString& group);

    QString folder;
    qint64 cap;
    int groupLimit;
    qint64 total = 0;
    quint64 order = 0;
    // Every file by the order it came in, oldest first.
    QMap<quint64, Entry> files;
    QHash<QString, quint64> byOwner;
    QHash<QString, int> groupCounts;
};
