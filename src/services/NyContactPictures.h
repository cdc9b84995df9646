#pragma once

#include "core/NySingleton.h"

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class NyContactUser;
class NyPictureShrinker;

// Contacts' pictures as the library reports them (a file its contact sent)
// are never decoded in the GUI thread: each file is decoded once, by a
// worker (NyPictureShrinker), into a copy at most contactSide pixels square,
// and the contact shows that copy once it is there. A picture refused
// (too large, too slow, no picture) leaves the contact as it was and is not
// tried again in this run. The copies stay between runs, in a folder of
// limited size, so the stored contacts keep showing their pictures.
class NyContactPictures : public QObject, public NySingleton<NyContactPictures>
{
    Q_OBJECT
public:
    // The largest size a contact's picture is shown at in the usual window:
    // the centre slide of the contact flow; the details panel shows 192.
    static constexpr int contactSide = 256;
    static constexpr qint64 folderCap = 32 * 1024 * 1024;
    static const char* const folder;

    NyContactPictures();
    ~NyContactPictures() override;

    // The contact shows the picture of that file: at once when its copy is
    // made, else once it is.
    void show(NyContactUser& contact, const QString& path);
    // The pictures waiting for their copy, the one being made included.
    int waitingCount() const;

private:
    struct Made {
        QString copy;
        QString path;
    };
    // The file with its size and time: a file written again is a new picture.
    static QString keyOf(const QString& path);
    void showCopy(NyContactUser& contact, const QString& copy);
    void onShrunk(const QString& key, const QString& copy);
    void onDropped(const QString& key);

    NyPictureShrinker* shrinker;
    // The copies by their picture's key, the contacts each copy was given
    // to, the keys refused and those asked for; the contacts waiting for a
    // copy with the key each waits for.
    QHash<QString, QString> copies;
    QMultiHash<QString, QPointer<NyContactUser>> shownBy;
    QSet<QString> refused;
    QSet<QString> asked;
    QHash<NyContactUser*, QString> wanted;
    QHash<NyContactUser*, QPointer<NyContactUser>> alive;
};
