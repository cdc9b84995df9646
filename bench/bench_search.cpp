// The search page over 5,000 registered contacts: the main window's search
// field gets a series of texts (a few matches, hundreds, every contact, no
// match); for each, one refresh of the results is timed as the debounce
// timer runs it, then the page places its rows while a 1 ms timer beats.
// Printed: the median and slowest refresh, and the longest stall of the GUI
// thread (the largest gap between beats) over the whole run.
// Targets: median refresh under 5 ms, no stall over 16 ms.
//   bench_search [rounds]    (default: 5 rounds of the texts)
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "contacts/list/NyContactModel.h"
#include "contacts/list/NyContactView_widget.h"
#include "contacts/page/NySearchList.h"
#include "core/NyClientController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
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

const int contacts = 5000;
const double refreshTargetMs = 5.0;
const double stallTargetMs = 16.0;

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyModelFixture::prepare();
    QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    NyGlobalController::instance();
    NyClientController* client = NyClientController::instance();
    client->create();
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

    QElapsedTimer beatClock;
    double worstGap = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &app, [&] {
        if (beatClock.isValid())
            worstGap = std::max(worstGap, beatClock.nsecsElapsed() / 1e6);
        beatClock.start();
    });

    const QStringList texts { QStringLiteral("person 12"), QStringLiteral("host3"), QStringLiteral("@"),
                              QStringLiteral("zzz"), QStringLiteral("user49") };
    beat.start(1);
    for (int round = 0; round < rounds; ++round) {
        for (const QString& text : texts) {
            field->setText(text);
            // What the debounce timer runs when it fires, timed alone.
            QTest::qWait(20);
            page->refreshTimer.stop();
            QElapsedTimer refreshClock;
            refreshClock.start();
            page->onSearchUpdate();
            refreshes.push_back(refreshClock.nsecsElapsed() / 1e6);
            if (qEnvironmentVariableIsSet("NY_BENCH_VERBOSE"))
                printf("  %-10s %7.2f ms, stall so far %.1f ms\n", qPrintable(text), refreshes.back(), worstGap);
            QTest::qWaitFor([&] { return page->resultView && page->resultView->model.waitingCount() == 0; }, 60000);
            QTest::qWait(50);
        }
    }
    beat.stop();

    std::sort(refreshes.begin(), refreshes.end());
    const double median = refreshes[refreshes.size() / 2];
    printf("search over %d contacts, %zu refreshes\n", contacts, refreshes.size());
    printf("  refresh median %.2f ms (target < %.0f ms), slowest %.2f ms\n", median, refreshTargetMs,
           refreshes.back());
    printf("  longest GUI stall %.1f ms (target < %.0f ms)\n", worstGap, stallTargetMs);

    profile->HideTab();
    identity->accounts.clear();
    delete account;
    delete profile;
    NyClientController::kill();
    NyTest::flushDeletes();
    return 0;
}
