// Contact registry: registering many contacts and following their status changes.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyUser.h"
#include "NyTestAccount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every contact is created up front and status changes draw their targets from all of them, so
// this count sets both the registration size and the pool for changes.
const int contactCount = 5000;
// With 10,000 sorted samples the printed median, p90 and p99 are the entries at indexes 5000, 9000
// and 9900.
const int changeCount = 10000;

// The status pictures come with the runnable tree; draw plain ones when the
// tree has none yet, so that status changes load real pictures.
void ensureStatusPictures()
{
    for (Status s : { Online, Away, Busy, Offline }) {
        const QString path = NyUser::getDefaultPicture(s);
        if (QFile::exists(path))
            continue;
        // QImage::save does not create folders, so the picture's folder is made first.
        QDir().mkpath(QFileInfo(path).path());
        QImage image(96, 96, QImage::Format_ARGB32);
        // The red component follows the status's number, so each status gets its own plain colour.
        image.fill(QColor(40 * int(s), 120, 200));
        image.save(path);
    }
}

QString randomNick(QRandomGenerator& random)
{
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZéÉèçà";
    // The literal holds 57 letters, one UTF-16 unit each, and sizeof counts its closing null as
    // well; subtracting one keeps bounded() from ever picking the terminator.
    const int letterCount = int(sizeof(letters) / sizeof(letters[0])) - 1;
    QString nick;
    // bounded(10) yields 0 to 9, so nicks are 3 to 12 letters long.
    const int length = 3 + random.bounded(10);
    for (int i = 0; i < length; ++i)
        nick.append(QChar(letters[random.bounded(letterCount)]));
    return nick;
}

Status randomStatus(QRandomGenerator& random)
{
    // Draws uniformly from 0 up to Offline's number inclusive, so any status numbered in between
    // is also picked.
    return Status(random.bounded(int(Offline) + 1));
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyStyle::instance()->init();
    ensureStatusPictures();

    // A fixed seed repeats the same nicks, statuses and change sequence on every run, so runs can
    // be compared.
    QRandomGenerator random(20240611);
    NyTestAccount account;
    NyContactController* registry = NyContactController::instance();

    // Stored contacts first, with their nicks and statuses, so that only the
    // registration itself is timed.
    std::vector<NyContactUser*> contacts;
    contacts.reserve(contactCount);
    for (int i = 0; i < contactCount; ++i) {
        NyContactUser* contact = new NyContactUser(&account, CONTACT_STORED);
        contact->setLogin(QStringLiteral("user%1@localhost").arg(i));
        contact->setNick(randomNick(random));
        contact->setStatus(randomStatus(random));
        contacts.push_back(contact);
    }

    QElapsedTimer clock;
    // Only the switch from stored to account contact is timed here; nicks, logins and statuses
    // were set beforehand.
    clock.start();
    for (NyContactUser* contact : contacts)
        contact->setContactType(CONTACT_ACCOUNT);
    const qint64 registerNs = clock.nsecsElapsed();

    std::vector<qint64> changes;
    changes.reserve(changeCount);
    for (int i = 0; i < changeCount; ++i) {
        NyContactUser* contact = contacts[size_t(random.bounded(contactCount))];
        Status next = randomStatus(random);
        // Redrawing until the status differs makes every timed call a real change; this stops as
        // long as at least two statuses can be drawn.
        while (next == contact->getStatus())
            next = randomStatus(random);
        // Restarting right before the call keeps the picking and redrawing out of the sample.
        clock.restart();
        contact->setStatus(next);
        changes.push_back(clock.nsecsElapsed());
    }
    std::sort(changes.begin(), changes.end());
    qint64 total = 0;
    for (qint64 ns : changes)
        total += ns;

    // The list must still be in order, or the figures mean nothing.
    for (int i = 1; i < registry->count(); ++i) {
        NyContactUser* a = registry->contactAt(i - 1);
        NyContactUser* b = registry->contactAt(i);
        // Expected order is by status number, then by nick ignoring case; a failure exits with 1
        // before any verdict line.
        if (a->getStatus() > b->getStatus() || (a->getStatus() == b->getStatus() && a->getNick().toLower() > b->getNick().toLower())) {
            fprintf(stderr, "bench_contacts: the registry is out of order at %d\n", i);
            return 1;
        }
    }

    printf("contact registry, %d contacts (random statuses 0-5, random nicks, status pictures)\n", contactCount);
    printf("  register %d contacts:   %8.2f ms total, %6.2f us each   "
           "[registerContact: O(n) each = O(1) duplicate check + O(log n) status boundary + O(k) nick scan of the k contacts "
           "of that status + O(n) vector insert; O(n^2) for all]\n",
           contactCount, registerNs / 1e6, registerNs / 1e3 / contactCount);
    printf("  %d status changes:     median %6.2f us, p90 %6.2f us, p99 %6.2f us, max %7.2f us, total %7.2f ms   "
           "[setStatus -> onContactStatusUpdate: O(n) = O(n) find + O(log n) status boundary + O(k) nick scan + O(n) vector move]\n",
           changeCount, changes[changes.size() / 2] / 1e3, changes[changes.size() * 9 / 10] / 1e3,
           changes[changes.size() * 99 / 100] / 1e3, changes.back() / 1e3, total / 1e6);

    // Contacts are deleted while the registry still exists; the registry singleton is destroyed
    // only afterwards.
    for (NyContactUser* contact : contacts)
        delete contact;
    NyContactController::kill();
    NyBench::printNoTarget();
    return 0;
}
