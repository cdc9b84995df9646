// The search page over 5,000 and over 20,000 registered contacts: the main
// window's search field gets a series of texts (a few matches, hundreds,
// every contact, no match); for each, one refresh of the results is timed
// as the debounce timer runs it, then the page places its rows while a 1 ms
// timer beats. Printed per size: the median and slowest refresh, and the
// longest stall of the GUI thread (the largest gap between beats) over the
// whole run, each in the GUI thread's processor time and on the wall clock.
// Targets: median refresh under 5 ms, no stall over 16 ms, at both sizes,
// judged on processor time (on a busy machine the wall clock also counts
// the waits for a processor).
//   bench_search [rounds]    (default: 5 rounds of the texts; quick mode: one round over 5,000)
#include "NyBenchMode.h"
#include "NyModelFixture.h"
#include "NyStallMeter.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "contacts/page/NySearchList.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int sizes[] = { 5000, 20000 };
const double refreshTargetMs = 5.0;
const double stallTargetMs = 16.0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// One size: a profile with one account of that many contacts, searched;
// returns whether the targets are met.
bool searchOver(int contacts, int rounds)
{
    NyClientController* client = NyClientController::instance();
    auto* profile = new NyGlobalUser;
    NyMasterUser* identity = profile->mainMasterUser;
    auto* account = new NyTestAccount(identity);
    identity->accounts.append(account);
    static const Status statuses[] = { Online, Away, Busy, Offline };
    for (int index = 0; index < contacts; ++index) {
        NyContactUser* contact = account->addContact(QStringLiteral("user%1@host%2.example").arg(index).arg(index % 7));
        contact->setNick(QStringLiteral("Person %1").arg(index));
        contact->setStatus(statuses[index % 4]);
        contact->setInList(true);
    }
    client->setGlobalUser(profile);
    profile->ShowTab();
    client->getClientView()->show();
    NySearchList* page = profile->searchPage;
    QLineEdit* field = client->getClientView()->searchBox->lineEdit;

    std::vector<double> refreshes;
    std::vector<double> refreshesCpu;
    NyBench::StallMeter stalls;
    // The stalls of one text, from the field's change to the last row placed.
    NyBench::StallMeter phase;

    const QStringList texts { QStringLiteral("person 12"), QStringLiteral("host3"), QStringLiteral("@"),
                              QStringLiteral("zzz"), QStringLiteral("user49") };
    stalls.start();
    phase.start();
    for (int round = 0; round < rounds; ++round) {
        for (const QString& text : texts) {
            phase.reset();
            field->setText(text);
            // What the debounce timer runs when it fires, timed alone.
            QTest::qWait(20);
            page->refreshTimer.stop();
            QElapsedTimer refreshClock;
            const qint64 cpuStart = NyBench::threadCpuNs();
            refreshClock.start();
            page->onSearchUpdate();
            refreshes.push_back(refreshClock.nsecsElapsed() / 1e6);
            refreshesCpu.push_back((NyBench::threadCpuNs() - cpuStart) / 1e6);
            (void)QTest::qWaitFor([&] { return page->resultView && page->resultView->model.waitingCount() == 0; }, 60000);
            QTest::qWait(50);
            if (qEnvironmentVariableIsSet("NY_BENCH_VERBOSE"))
                printf("  %-10s refresh %7.2f ms processor, %7.2f ms wall; longest stall of the text %.1f ms "
                       "processor\n",
                       qPrintable(text), refreshesCpu.back(), refreshes.back(), phase.cpuMs());
        }
    }
    stalls.stop();
    phase.stop();

    const double medianCpu = median(refreshesCpu);
    const bool met = medianCpu < refreshTargetMs && stalls.cpuMs() < stallTargetMs;
    printf("search over %d contacts, %zu refreshes\n", contacts, refreshes.size());
    printf("  refresh median %.2f ms processor (%.2f ms wall), slowest %.2f ms processor (%.2f ms wall); "
           "target: median under %.0f ms\n",
           medianCpu, median(refreshes), *std::max_element(refreshesCpu.begin(), refreshesCpu.end()),
           *std::max_element(refreshes.begin(), refreshes.end()), refreshTargetMs);
    printf("  longest GUI stall %.1f ms processor (%.1f ms wall); target: under %.0f ms\n", stalls.cpuMs(),
           stalls.wallMs(), stallTargetMs);
    printf("  %d contacts: %s\n", contacts, met ? "met" : "not met");
    fflush(stdout);

    field->clear();
    profile->HideTab();
    client->setDefaultMasterUser(nullptr);
    identity->accounts.clear();
    delete account;
    delete profile;
    NyTest::flushDeletes();
    return met;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyModelFixture::prepare();
    QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : NyBench::runsOr(5);

    NyGlobalController::instance();
    // As the program runs: its start-up turns tracing off.
    NyLog::instance()->enabled = false;
    NyClientController* client = NyClientController::instance();
    client->create();
    bool met = true;
    for (const int contacts : sizes) {
        met = searchOver(contacts, rounds) && met;
        // Quick mode: the smaller size only.
        if (NyBench::quick())
            break;
    }
    NyBench::printVerdict(met);
    NyClientController::kill();
    NyTest::flushDeletes();
    return 0;
}
