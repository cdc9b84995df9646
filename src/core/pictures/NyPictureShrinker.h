#pragma once

#include "core/pictures/NyTempPictureFolder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

// Makes the one small copy the program keeps of a picture from the network,
// in a worker thread of its own: the picture is decoded there once
// (NyPictureDecoder), fitted within side by side pixels and written into a
// folder of temporary pictures with limits (NyTempPictureFolder). The GUI
// and library threads only hand over the bytes or the file and hear the
// outcome in their own thread. Requests wait in a bounded queue, one per
// owner: a newer request of an owner replaces its older one.
class NyPictureShrinker : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxWaiting = 256;
    static constexpr qint64 maxWaitingBytes = 32 * 1024 * 1024;

    NyPictureShrinker(const QString& folder, int side, qint64 capBytes, int perGroup, bool keepFiles,
                      QObject* parent = nullptr);
    // Waits for the picture being decoded, at most its time limit.
    ~NyPictureShrinker() override;

    // Queues the picture of owner, in group, from its bytes or from its
    // file. False when the queue is full: nothing is queued, and the caller
    // may ask again later.
    bool shrink(const QString& owner, const QString& group, const QByteArray& data);
    bool shrinkFile(const QString& owner, const QString& group, const QString& path);
    // The owner's copy goes, and its waiting request; a copy being made for
    // it is thrown away when done, without a signal.
    void release(const QString& owner);
    QString copyOf(const QString& owner) const { return files.fileOf(owner); }
    const NyTempPictureFolder& folder() const { return files; }
    int waitingCount() const { return int(waiting.size()) + (busy ? 1 : 0); }

Q_SIGNALS:
    // The owner's copy is written at copy, or the picture was refused (an
    // empty copy): not a picture within the limits, damaged or too slow.
    void shrunk(QString owner, QString copy);
    // The owner's copy was removed to keep the folder within its limits.
    void dropped(QString owner);

private:
    struct Job {
        QString owner;
        QString group;
        QString path;
        QByteArray data;
        QString target;
    };
    bool enqueue(Job job);
    void startNext();
    void finish(const Job& job, const QString& written);
    static QString work(const Job& job, int side);

    NyTempPictureFolder files;
    int side;
    QThreadPool worker;
    QList<Job> waiting;
    qint64 waitingBytes = 0;
    bool busy = false;
    // The owner of the picture being decoded, and whether it let go since.
    QString current;
    bool currentReleased = false;
    quint64 counter = 0;
};
