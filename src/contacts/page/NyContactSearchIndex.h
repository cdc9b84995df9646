#pragma once

#include "model/NyContactController.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

class NyContactUser;

// The registry's contacts as the search page looks through them: their
// logins and nicks in lower case, one after the other in one block of
// memory, so that a search of thousands of contacts reads one block rather
// than thousands of strings spread over the heap. It follows the registry
// and is made again after any change of a login, a nick or the registry's
// order: ahead of a search, in slices that leave the window free between
// them, or at the search itself. A field beyond ASCII, or a text beyond
// ASCII, is judged by Qt's own case folding.
class NyContactSearchIndex : public QObject
{
    Q_OBJECT
public:
    NyContactSearchIndex();
    ~NyContactSearchIndex() override;

    // The contacts whose login or nick holds the text, whatever its case, in
    // registry order.
    QVector<NyContactUser*> find(const QString& text);
    // Makes the index ahead of a search, a slice now and the rest at the
    // next turns of the event loop.
    void prepare();
    // Gives back the index's memory until the next search.
    void release();
    // Whether the index holds every contact as they are now.
    bool isReady() const { return !stale && built == contacts.size(); }

Q_SIGNALS:
    // A preparation made the index ready.
    void prepared();

private:
    void onContactChanged(NyContactUser& contact, NyContactController::Change change);
    void markStale();
    void build(qint64 budgetNs);

    static constexpr qint64 sliceNs = 2000000;

    bool stale = true;
    // The contacts read so far.
    int built = 0;
    qsizetype used = 0;
    QTimer sliceTimer;
    // Registry order when the index was made.
    QVector<NyContactUser*> contacts;
    // Lower-case "login\0nick\0" of every contact whose fields are ASCII,
    // in its first used bytes.
    QByteArray folded;
    // For each of those, where its text starts in folded and its place in contacts.
    QVector<int> starts;
    QVector<int> places;
    // The places of the other contacts.
    QVector<int> others;
};
