/*
 * Turns each owner's picture into one small copy on disk, one job at a time. Requests go through
 * enqueue into the waiting list, which holds at most one job per owner and caps both the number of
 * jobs and their bytes. startNext takes the first job, names its target file and runs work on the
 * single-thread pool. The result comes back to this object's thread through a queued call to
 * finish, which hands the file to the folder, reports the outcome and starts the next job. busy,
 * current and currentReleased tie a release made during decoding to the job in flight.
 */
#include "core/pictures/NyPictureShrinker.h"

#include "core/pictures/NyNetworkPicture.h"
#include "core/pictures/NyPictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>

NyPictureShrinker::NyPictureShrinker(const QString& folder, int copySide, qint64 capBytes, int perGroup,
                                     bool keepFiles, QObject* parent)
    : QObject(parent)
    , files(folder, capBytes, perGroup, keepFiles)
    , side(copySide)
{
    // One thread, so jobs run one after another and busy covers the only one in flight.
    worker.setMaxThreadCount(1);
}

NyPictureShrinker::~NyPictureShrinker()
{
    // Waiting jobs are dropped first, so the destructor waits only for the job already on the
    // worker thread.
    waiting.clear();
    worker.clear();
    worker.waitForDone();
}

bool NyPictureShrinker::shrink(const QString& owner, const QString& group, const QByteArray& data)
{
    return enqueue(Job { owner, group, QString(), data, QString() });
}

bool NyPictureShrinker::shrinkFile(const QString& owner, const QString& group, const QString& path)
{
    return enqueue(Job { owner, group, path, QByteArray(), QString() });
}

bool NyPictureShrinker::enqueue(Job job)
{
    // An owner's older waiting request is taken out before the limits are checked. Example: with
    // 256 jobs waiting, one of them this owner's, the old one goes and the new one fits as the
    // 256th.
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (waiting.at(i).owner != job.owner)
            continue;
        waitingBytes -= waiting.at(i).data.size();
        waiting.removeAt(i);
        break;
    }
    // A file job carries no bytes, so only the count limits it; its bytes are read on the worker
    // thread.
    if (waiting.size() >= maxWaiting || waitingBytes + job.data.size() > maxWaitingBytes)
        return false;
    waitingBytes += job.data.size();
    waiting.append(std::move(job));
    startNext();
    return true;
}

void NyPictureShrinker::release(const QString& owner)
{
    // The job in flight cannot be stopped; the flag makes finish throw its file away instead.
    if (busy && owner == current)
        currentReleased = true;
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (waiting.at(i).owner != owner)
            continue;
        waitingBytes -= waiting.at(i).data.size();
        waiting.removeAt(i);
        break;
    }
    // The copy already admitted goes too, so copyOf then returns an empty path.
    files.release(owner);
}

void NyPictureShrinker::startNext()
{
    if (busy || waiting.isEmpty())
        return;
    // First in, first out; a replaced request takes its place at the end of the list.
    Job job = waiting.takeFirst();
    waitingBytes -= job.data.size();
    // A name of its own for every copy: a new picture of an owner is a new
    // file, so whoever shows the old one sees the change.
    do
        job.target = files.path() + QStringLiteral("p%1").arg(++counter);
    while (QFile::exists(job.target + QStringLiteral(".png")) || QFile::exists(job.target + QStringLiteral(".jpg")));
    // busy stays set until finish runs on this thread, so an enqueue in the meantime only leaves
    // its job waiting.
    busy = true;
    current = job.owner;
    currentReleased = false;
    // The side is copied and the job captured by value, so the worker thread reads no member of
    // this object.
    const int copySide = side;
    worker.start([this, job, copySide] {
        const QString written = work(job, copySide);
        QMetaObject::invokeMethod(this, [this, job, written] { finish(job, written); }, Qt::QueuedConnection);
    });
}

// Runs on the worker thread. Returns the written file's path, or an empty one when the file cannot
// be read, the picture is refused or saving fails.
QString NyPictureShrinker::work(const Job& job, int copySide)
{
    QByteArray data = job.data;
    if (!job.path.isEmpty()) {
        QFile file(job.path);
        if (!QFileInfo(job.path).isFile() || !file.open(QIODevice::ReadOnly))
            return QString();
        // One byte past the limit is read, so a longer file still reaches the decoder longer than
        // maxBytes instead of cut to exactly the limit.
        data = file.read(NyNetworkPicture::maxBytes + 1);
    }
    const QImage image = NyPictureDecoder::decode(data, copySide);
    if (image.isNull())
        return QString();
    // A photo is kept as a JPEG, a picture with transparency as a PNG.
    const bool opaque = !image.hasAlphaChannel();
    const QString name = job.target + (opaque ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    // Quality 90 for a JPEG, -1 for the PNG writer's default; a partly written file is removed.
    if (!image.save(name, opaque ? "JPEG" : "PNG", opaque ? 90 : -1)) {
        QFile::remove(name);
        return QString();
    }
    return name;
}

void NyPictureShrinker::finish(const Job& job, const QString& written)
{
    busy = false;
    if (currentReleased) {
        // Its owner let go meanwhile: nobody shows this copy.
        QFile::remove(written);
        startNext();
        return;
    }
    QString copy;
    QStringList evicted;
    // admit deletes a copy larger than the whole cap itself, and the owner then hears an empty
    // copy, as for a refused picture. Owners evicted to make room hear dropped before this owner
    // hears shrunk.
    if (!written.isEmpty() && files.admit(written, QFileInfo(written).size(), job.group, job.owner, &evicted))
        copy = written;
    for (const QString& owner : std::as_const(evicted))
        Q_EMIT dropped(owner);
    Q_EMIT shrunk(job.owner, copy);
    startNext();
}
