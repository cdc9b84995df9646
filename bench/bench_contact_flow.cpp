// The contact flow page as log-in makes it: hidden in the conversation
// window while an account registers its roster. 1,000, 5,000 and 20,000
// contacts with their own status pictures are registered one after the
// other, first with no page (the registry alone), then with one page.
// Printed for each size: the time to register them all and the resident
// memory they add, both with and without the page, then the time of the
// page's first detail refresh and the time to unregister them all.
//   bench_contact_flow
#include "NyModelFixture.h"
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

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int sizes[] = { 1000, 5000, 20000 };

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
    long addedKb = 0;
    double refreshMs = 0;
    double unregisterMs = 0;
};

// Registers count contacts as an account's roster comes in: each enters the
// registry, then gets its nick and status.
Fill fill(int count, bool withPage)
{
    Fill result;
    NyTestAccount account;
    QRandomGenerator random(count);
    std::unique_ptr<NyContactFlow> page;
    if (withPage)
        page = std::make_unique<NyContactFlow>(nullptr);
    const long before = residentKb();
    std::vector<NyContactUser*> contacts;
    contacts.reserve(size_t(count));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
        contact->setLogin(QStringLiteral("contact%1@localhost").arg(i));
        contact->setNick(QStringLiteral("Contact %1").arg(i));
        contact->setStatus(someStatus(random));
        contacts.push_back(contact);
    }
    result.registerMs = clock.nsecsElapsed() / 1e6;
    result.addedKb = residentKb() - before;
    if (page) {
        clock.restart();
        while (page->isRefreshPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        result.refreshMs = clock.nsecsElapsed() / 1e6;
    }
    clock.restart();
    for (NyContactUser* contact : contacts)
        delete contact;
    result.unregisterMs = clock.nsecsElapsed() / 1e6;
    return result;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyModelFixture::prepare();
    NyLog::instance()->enabled = false;
    std::printf("%8s  %14s %12s  %14s %12s  %12s %14s\n", "contacts", "registry ms", "registry MB",
                "with page ms", "with page MB", "refresh ms", "unregister ms");
    for (int count : sizes) {
        const Fill alone = fill(count, false);
        const Fill paged = fill(count, true);
        std::printf("%8d  %14.1f %12.1f  %14.1f %12.1f  %12.1f %14.1f\n", count, alone.registerMs,
                    alone.addedKb / 1024.0, paged.registerMs, paged.addedKb / 1024.0, paged.refreshMs,
                    paged.unregisterMs);
        std::fflush(stdout);
    }
    return 0;
}
