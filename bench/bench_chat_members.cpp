// The GUI side of a crowded room: the time to add 300 and 1,000 members to a
// joined room as the account's handler does for every member the library
// reports, and the longest single addition (a stall of the GUI thread).
// No network: the library's reports are replayed in order.
#include "NyBenchMode.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "shell/rooms/NyChatController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void run(int members)
{
    NyTestAccount account;
    const QString name = QStringLiteral("crowd%1@conference.localhost").arg(members);
    NyChat* room = NyChatController::instance()->addChat(&account, name);
    QElapsedTimer total;
    qint64 longest = 0;
    total.start();
    for (int i = 0; i < members; ++i) {
        QElapsedTimer one;
        one.start();
        room->AddUser(QStringLiteral("bot%1").arg(i), QStringLiteral("Bot %1").arg(i));
        longest = qMax(longest, one.nsecsElapsed());
    }
    const qint64 all = total.nsecsElapsed();
    std::printf("%5d members: %8.2f ms in all, %6.3f ms per member, longest addition %6.3f ms\n", members,
                all / 1e6, all / 1e6 / members, longest / 1e6);
    NyChatController::instance()->deleteChat(&account, name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyStyle::instance()->init();
    NyContactController::instance()->Creating();
    for (int members : { 300, 1000 }) {
        run(members);
        // Quick mode: the smaller room only.
        if (NyBench::quick())
            break;
    }
    NyChatController::kill();
    NyContactController::kill();
    NyBench::printNoTarget();
    return 0;
}
