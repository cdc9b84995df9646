// The contact flow page as log-in makes it: hidden in the conversation
// window while an account registers its roster. 1,000, 5,000 and 20,000
// contacts with their own status pictures are registered one after the
// other, first with no page (the registry alone), then with one hidden
// page, then with the page shown (the user may watch the flow fill).
// Each is done twice and the faster run is kept (the first run of all also
// pays for what loads once). Printed for each size: the time to register
// them all and the resident
// memory they add, both with and without the page, then the time the page
// takes afterwards until it is up to date (its first detail refresh) and
// the time to unregister them all. Times are the GUI thread's processor
// time, with the wall clock beside (on a busy machine it also counts the
// waits for a processor).
// Target: registering with the page, hidden or shown, costs at most 2x the
// registry alone in processor time, at each size. The catch-up (the page's first detail
// refresh, a fixed cost of making its panel) is printed beside it.
//   bench_contact_flow    (quick mode: 1,000 contacts, one fill of each kind)
#include "NyBenchMode.h"
#include "NyModelFixture.h"
#include "NyStallMeter.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "contacts/NyContactFlow.h"
#include "contacts/coverflow/NyCoverFlow.h"
#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int sizes[] = { 1000, 5000, 20000 };
const double pageTarget = 2.0;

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

struct Fill {
    double registerMs = 0;
    double registerCpuMs = 0;
    long addedKb = 0;
    double refreshMs = 0;
    double refreshCpuMs = 0;
    double unregisterMs = 0;
};

enum class Page { None, Hidden, Shown };

// Registers count contacts as an account's roster comes in: each enters the
// registry, then gets its nick and status.
Fill fill(int count, Page withPage)
{
    Fill result;
    NyTestAccount account;
    QRandomGenerator random(count);
    std::unique_ptr<NyContactFlow> page;
    if (withPage != Page::None)
        page = std::make_unique<NyContactFlow>(nullptr);
    if (withPage == Page::Shown) {
        page->resize(520, 600);
        page->show();
        QCoreApplication::processEvents();
    }
    const long before = residentKb();
    std::vector<NyContactUser*> contacts;
    contacts.reserve(size_t(count));
    QElapsedTimer clock;
    qint64 cpu = NyBench::threadCpuNs();
    clock.start();
    for (int i = 0; i < count; ++i) {
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        contact->setLogin(QStringLiteral("contact%1@localhost").arg(i));
        contact->setNick(QStringLiteral("Contact %1").arg(i));
        contact->setStatus(someStatus(random));
        contacts.push_back(contact);
    }
    result.registerMs = clock.nsecsElapsed() / 1e6;
    result.registerCpuMs = (NyBench::threadCpuNs() - cpu) / 1e6;
    result.addedKb = residentKb() - before;
    if (page) {
        cpu = NyBench::threadCpuNs();
        clock.restart();
        while (page->isRefreshPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        result.refreshMs = clock.nsecsElapsed() / 1e6;
        result.refreshCpuMs = (NyBench::threadCpuNs() - cpu) / 1e6;
    }
    clock.restart();
    for (NyContactUser* contact : contacts)
        delete contact;
    result.unregisterMs = clock.nsecsElapsed() / 1e6;
    return result;
}

// The faster of two fills, with the larger memory growth of the two (the
// second may reuse what the first gave back).
Fill bestFill(int count, Page withPage)
{
    const Fill first = fill(count, withPage);
    if (NyBench::quick())
        return first;
    const Fill second = fill(count, withPage);
    Fill best = second.registerCpuMs < first.registerCpuMs ? second : first;
    best.addedKb = std::max(first.addedKb, second.addedKb);
    return best;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyModelFixture::prepare();
    NyLog::instance()->enabled = false;
    std::printf("%8s  %22s %12s  %25s %14s  %20s %14s %8s\n", "contacts", "registry ms cpu (wall)", "registry MB",
                "hidden page ms cpu (wall)", "hidden page MB", "page catch-up ms", "unregister ms", "ratio");
    bool allMet = true;
    for (int count : sizes) {
        if (NyBench::quick() && count != sizes[0])
            break;
        const Fill alone = bestFill(count, Page::None);
        const Fill paged = bestFill(count, Page::Hidden);
        const Fill shown = bestFill(count, Page::Shown);
        const double ratio = alone.registerCpuMs > 0 ? paged.registerCpuMs / alone.registerCpuMs : 0.0;
        const double shownRatio = alone.registerCpuMs > 0 ? shown.registerCpuMs / alone.registerCpuMs : 0.0;
        const bool met = ratio > 0 && ratio <= pageTarget && shownRatio > 0 && shownRatio <= pageTarget;
        allMet = allMet && met;
        std::printf("%8d  %11.1f (%8.1f) %12.1f  %14.1f (%8.1f) %14.1f  %9.1f (%8.1f) %14.1f %7.2fx\n", count,
                    alone.registerCpuMs, alone.registerMs, alone.addedKb / 1024.0, paged.registerCpuMs,
                    paged.registerMs, paged.addedKb / 1024.0, paged.refreshCpuMs, paged.refreshMs,
                    paged.unregisterMs, ratio);
        std::printf("%8s  with the page shown: %.1f ms processor (%.1f ms wall), %.1f MB, %.2fx the registry alone: "
                    "%s\n",
                    "", shown.registerCpuMs, shown.registerMs, shown.addedKb / 1024.0, shownRatio,
                    met ? "met" : "not met");
        std::fflush(stdout);
    }
    std::printf("target: registering with the page, hidden or shown, at most %.0fx the registry alone in processor "
                "time: %s\n",
                pageTarget, allMet ? "met" : "not met");
    NyBench::printVerdict(allMet);
    return 0;
}
