// Filling a contact list: 1,000, 5,000 and 20,000 registered contacts of one
// account are added at once, in no particular order and not quietly (as an
// account's list is filled at log-in), to one contact list view shown in a
// scrolling page. Printed for each size: the time until the last row is
// placed, the longest stall of the GUI thread meanwhile (the largest gap
// between beats of a 1 ms timer), and the resident memory of the process
// with its growth over the empty list. Then, at 5,000 rows, 1,000 status
// changes: the time each takes to re-sort its contact (the old row out, the
// new one in at its place), with the median and the slowest, and the time
// until the window has laid out and painted the change.
// Each size is filled several times and the median run is printed with the
// worst stall of all runs. The re-sort is measured in the GUI thread's
// processor time as well as on the wall clock: on a busy machine the wall
// clock of a sub-millisecond step mostly measures waits for a processor.
// Targets: 5,000 rows placed in under 1 s with no stall over 50 ms, a median
// re-sort under 0.5 ms, and a filling time growing no faster than n log n.
//   bench_contact_view [runs]    (default: 3 fills of each size)
// Quick mode: one fill of 1,000 rows, 100 status changes there.
#include "NyBenchMode.h"
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include <time.h>
#include <vector>

namespace {

const int sizes[] = { 1000, 5000, 20000 };
const int resortRows = 5000;
// Quick mode re-sorts 100 times: each change waits for the list's queue.
const int statusChanges = NyBench::quick() ? 100 : 1000;
const double placeTargetS = 1.0;
const double stallTargetMs = 50.0;
const double resortTargetMs = 0.5;

long residentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(status);
    return kb;
}

// Processor time of the calling thread, in nanoseconds: on a busy machine
// the wall clock of a sub-millisecond step mostly measures the waits for a
// processor, not the step.
qint64 threadNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A status as a roster has them: most contacts offline, some online, a few away or busy.
Status someStatus(QRandomGenerator& random)
{
    const int roll = int(random.bounded(100));
    if (roll < 55)
        return Offline;
    if (roll < 85)
        return Online;
    if (roll < 95)
        return Away;
    return Busy;
}

QString someNick(QRandomGenerator& random, int index)
{
    static const char* const first[] = { "anna", "Bob", "carla", "Dev", "emil", "Fay", "gus", "Hana", "ivo", "June" };
    static const char* const last[] = { "Martin", "ng", "Okafor", "petit", "Quinn", "rossi", "Sato", "Uhl" };
    return QString::fromLatin1(first[random.bounded(10)]) + QLatin1Char(' ') +
           QString::fromLatin1(last[random.bounded(8)]) + QLatin1Char(' ') + QString::number(index);
}

// Registered contacts of the account, with nick, login and status set
// before they enter the registry, in random order.
std::vector<NyContactUser*> makeContacts(NyServiceInterpreter* account, int count, QRandomGenerator& random)
{
    std::vector<NyContactUser*> contacts;
    contacts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* contact = new NyContactUser(account, CONTACT_STORED);
        contact->setNick(someNick(random, i));
        contact->setLogin(QStringLiteral("contact%1@localhost").arg(i));
        contact->setStatus(someStatus(random));
        contact->setContactType(CONTACT_ACCOUNT);
        contacts.push_back(contact);
    }
    return contacts;
}

struct Fill
{
    double seconds = -1;
    double stallMs = -1;
    long rssKb = -1;
    long growthKb = -1;
    // At the size that measures re-sorts; -1 elsewhere.
    double resortMedianMs = -1;
};

// The page the list sits in, as the contacts page shows it.
struct Page
{
    QScrollArea area;
    QWidget column;
    NyContactView_widget* view;

    Page()
    {
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new NyContactView_widget(&column);
        layout->addWidget(view);
        layout->addStretch(1);
        area.setWidget(&column);
        area.setWidgetResizable(true);
        area.resize(300, 600);
        area.show();
    }
};

Fill fill(NyServiceInterpreter* account, int count, QRandomGenerator& random, bool measureResort)
{
    Fill result;
    Page page;
    QCoreApplication::processEvents();
    std::vector<NyContactUser*> contacts = makeContacts(account, count, random);
    std::shuffle(contacts.begin(), contacts.end(), std::mt19937(42));
    const long withContacts = residentKb();

    NyContactModel& model = page.view->model;
    QElapsedTimer clock;
    QEventLoop idle;
    int placed = 0;
    qint64 doneAt = -1;
    QObject context;
    QObject::connect(&model, &NyContactModel::contactAdded, &context, [&](NyContactItem&) {
        if (++placed == count) {
            doneAt = clock.nsecsElapsed();
            QTimer::singleShot(0, &idle, &QEventLoop::quit);
        }
    });
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, &context, [&] {
        if (doneAt >= 0)
            return;
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });

    clock.start();
    beat.start();
    for (NyContactUser* contact : contacts)
        model.AddContact(contact, false);
    QTimer::singleShot(600000, &idle, &QEventLoop::quit);
    if (doneAt < 0)
        idle.exec();
    beat.stop();
    if (doneAt < 0) {
        std::fprintf(stderr, "bench_contact_view: %d of %d rows after 600 s\n", placed, count);
        return result;
    }
    longestGap = std::max(longestGap, doneAt - lastBeat);
    result.seconds = double(doneAt) / 1e9;
    result.stallMs = double(longestGap) / 1e6;
    QCoreApplication::processEvents();
    result.rssKb = residentKb();
    result.growthKb = result.rssKb - withContacts;

    if (measureResort) {
        // Re-sorts: each change alone, the list idle before it, as a
        // presence change comes.
        std::vector<double> resort;
        std::vector<double> resortCpu;
        std::vector<double> shown;
        for (int i = 0; i < statusChanges; ++i) {
            NyContactUser* contact = contacts[size_t(random.bounded(count))];
            Status next = someStatus(random);
            if (next == contact->getStatus())
                next = next == Online ? Offline : Online;
            QElapsedTimer one;
            const qint64 cpuStart = threadNs();
            one.start();
            contact->setStatus(next);
            const qint64 sorted = one.nsecsElapsed();
            resortCpu.push_back(double(threadNs() - cpuStart) / 1e6);
            if (!model.findItem(contact)) {
                std::fprintf(stderr, "bench_contact_view: a re-sorted contact has no row\n");
                return result;
            }
            QCoreApplication::processEvents();
            shown.push_back(double(one.nsecsElapsed()) / 1e6);
            resort.push_back(double(sorted) / 1e6);
            while (model.isQueueRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        std::printf("re-sort at %d rows, %d status changes: median %.3f ms processor time (%.3f ms wall), "
                    "slowest %.3f ms wall; laid out and painted: median %.3f ms wall "
                    "(target: median re-sort under %.1f ms)\n",
                    count, statusChanges, median(resortCpu), median(resort),
                    *std::max_element(resort.begin(), resort.end()), median(shown), resortTargetMs);
        std::fflush(stdout);
        result.resortMedianMs = median(resortCpu);
    }

    model.Clear();
    for (NyContactUser* contact : contacts)
        delete contact;
    NyTest::flushDeletes();
    return result;
}

}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : NyBench::runsOr(3);
    // Quick mode fills the smallest list only and re-sorts there.
    const bool quick = NyBench::quick();
    const int resortAt = quick ? sizes[0] : resortRows;
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyModelFixture::prepare();
    NyLog::instance()->enabled = false;

    NyMasterUser identity(nullptr);
    NyTestAccount account(&identity);
    QRandomGenerator random(7);

    std::printf("%-8s %4s %14s %14s %10s %12s\n", "contacts", "run", "last row (s)", "longest stall", "RSS (MB)",
                "growth (MB)");
    std::vector<double> medianSeconds;
    std::vector<double> worstStall;
    double resortMedian = -1;
    for (int count : sizes) {
        if (quick && count != sizes[0])
            break;
        std::vector<double> seconds;
        double worst = 0;
        for (int run = 0; run < runs; ++run) {
            const Fill f = fill(&account, count, random, count == resortAt && run == 0);
            if (f.seconds < 0)
                return 1;
            if (f.resortMedianMs >= 0)
                resortMedian = f.resortMedianMs;
            std::printf("%-8d %4d %14.3f %11.1f ms %10.1f %12.1f\n", count, run + 1, f.seconds, f.stallMs,
                        f.rssKb / 1024.0, f.growthKb / 1024.0);
            std::fflush(stdout);
            seconds.push_back(f.seconds);
            worst = std::max(worst, f.stallMs);
        }
        medianSeconds.push_back(median(seconds));
        worstStall.push_back(worst);
    }

    if (quick) {
        std::printf("%d rows: placed in %.3f s, longest stall %.1f ms; median re-sort %.3f ms processor time\n",
                    sizes[0], medianSeconds[0], worstStall[0], resortMedian);
        NyBench::printVerdict(medianSeconds[0] < placeTargetS && worstStall[0] <= stallTargetMs && resortMedian >= 0 &&
                              resortMedian < resortTargetMs);
        return 0;
    }
    const double small = sizes[0], large = sizes[2];
    const double ratio = medianSeconds[2] / medianSeconds[0];
    const double nLogN = (large * std::log(large)) / (small * std::log(small));
    std::printf("median time to the last row: %.3f s, %.3f s, %.3f s; longest stalls: %.1f ms, %.1f ms, %.1f ms\n",
                medianSeconds[0], medianSeconds[1], medianSeconds[2], worstStall[0], worstStall[1], worstStall[2]);
    std::printf("5,000 rows: placed in %.3f s (target under %.1f s), longest stall %.1f ms (target at most %.0f ms)\n",
                medianSeconds[1], placeTargetS, worstStall[1], stallTargetMs);
    std::printf("median re-sort at %d rows: %.3f ms processor time (target under %.1f ms)\n", resortRows,
                resortMedian, resortTargetMs);
    std::printf("growth %d/%d: %.2f, against n log n %.2f\n", sizes[2], sizes[0], ratio, nLogN);
    const bool met = medianSeconds[1] < placeTargetS && worstStall[1] <= stallTargetMs && ratio <= nLogN &&
                     resortMedian >= 0 && resortMedian < resortTargetMs;
    NyBench::printVerdict(met);
    return 0;
}
