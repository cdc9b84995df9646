// Round trip of a request from the GUI thread through the library thread
// and back: an MSN account has no protocol plug-in here, so the library
// thread answers each connection request at once with a disconnection.
// Runs libpurple: start it inside a loopback-only namespace.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "core/NyLog.h"
#include "services/NyMsnManager.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class AnsweredAccount : public NyServiceInterpreter
{
public:
    explicit AnsweredAccount(NyServiceManager* manager)
        : NyServiceInterpreter(manager, nullptr)
    {
        setLogin(QStringLiteral("bench@example.com"));
        setPassword(QStringLiteral("bench"));
    }
    QString ServiceType() override { return QStringLiteral("bench"); }
    void OnAccountDisconnected() override
    {
        ++answers;
        waiting.quit();
    }

    int answers = 0;
    // The GUI thread waits as the program does: in an event loop.
    QEventLoop waiting;
};

double percentile(const std::vector<double>& sorted, double fraction)
{
    const size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;

    NyApiController::instance()->startThread();
    NyMsnManager* manager = NyMsnManager::instance();
    AnsweredAccount account(manager);
    manager->AddService(account);
    const uint id = account.getAccountId();

    const int requests = 1000;
    std::vector<double> times;
    times.reserve(requests);
    for (int i = 0; i < requests; ++i) {
        const int before = account.answers;
        QElapsedTimer clock;
        clock.start();
        manager->ConnectAccount(id);
        if (account.answers == before)
            account.waiting.exec();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    printf("bench_bridge_roundtrip: %d requests GUI -> library thread -> GUI\n", requests);
    printf("  median %.3f ms\n", percentile(times, 0.5));
    printf("  p99    %.3f ms\n", percentile(times, 0.99));
    printf("  max    %.3f ms\n", times.back());
    printf("  target: median < 5 ms\n");
    NyBench::printVerdict(percentile(times, 0.5) < 5.0);

    manager->RemoveService(account);
    NyApiController::kill();
    NyServiceController::kill();
    return 0;
}
