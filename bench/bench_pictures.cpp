// Crafted pictures from the network, as a hostile peer sends them: the
// fixture's external component speaks as 50 contacts and 100 room occupants.
//
// In this process, with the real library thread, account services, contact
// list and room: the account's 50 contacts announce their avatars (carried
// in the protocol), ten each of five pictures: a progressive 2048 x 2048
// JPEG of 10,686 scans, a 2048 x 2048 PNG and GIF of one colour, a GIF of
// 40 such frames and a 2048 x 2048 JPEG of coloured blocks (about 200 KB,
// many megabytes once decoded). The contacts are shown in a contact list,
// then one contact of each picture is hovered (its photo card at 96, its
// picture at 192 and 48 pixels). Then 100 occupants of a room, twenty with
// each picture as their vCard photo, are the account's room members.
// Printed for each step: the longest stall of the GUI thread (the largest
// gap between beats of a 1 ms timer), the longest round trip of a request
// from the GUI thread through the library thread and back (one every
// 100 ms), the longest XMPP round trip (a ping from the component through
// the server, answered by the library; the server's own time with the
// pictures' stanzas is in it), and the largest size of the temporary
// folder nyData/nyTemp.
// Targets: no GUI stall over 100 ms, no library round trip over 200 ms,
// and the temporary folder under 50 MB.
//
// Run as it is, it starts itself again inside a network namespace with
// loopback only, starts the fixture there and stops it at the end. Quick
// mode has one contact and one room member for each picture.
#include "NyBenchMode.h"
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyPictureTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "conversations/NyConversationController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "shell/cards/NyBigPhotoWidget.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyPictureWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Quick mode (NyBenchMode.h): one contact and one room member for each
// picture, and 2 s for the pictures to settle instead of 5 s.
const int contactCount = NyBench::quick() ? 5 : 50;
const int memberCount = NyBench::quick() ? 5 : 100;
const int settleMs = NyBench::quick() ? 2000 : 5000;
const int firstContact = 2000;
const int firstMember = 3000;
const double stallTargetMs = 100;
const double roundTripTargetMs = 200;
const double folderTargetMb = 50;

const QString login = QStringLiteral("pictured@localhost");
const QString password = QStringLiteral("picturedpw");
const QString room = QStringLiteral("gallery@conference.localhost");

QString sender(int i)
{
    return NyComponentPeer::address(i);
}

// A 2048 x 2048 picture of coloured 8 x 8 blocks, as a JPEG of the lowest
// quality: small to send, a picture of high entropy once decoded.
QString writeBlocks(const QString& path)
{
    QImage image(2048, 2048, QImage::Format_RGB32);
    QRandomGenerator random(48);
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8) {
            const QRgb colour = qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
            for (int dy = 0; dy < 8; ++dy)
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y + dy)) + x, 8, colour);
        }
    image.save(path, "JPEG", 1);
    return path;
}

qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

struct Step
{
    double stallMs = 0;
    double roundTripMs = 0;
    double pingMs = 0;
    double folderMb = 0;
    double seconds = -1;
    int pictures = 0;
};

class Bench
{
public:
    ~Bench() { stop(); }

    bool start()
    {
        if (!NyTest::registerUser(QStringLiteral("pictured"), password))
            return false;
        NyBridgeTest::registerMetaTypes();
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());

        // The contact list, as the contacts page shows it.
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new NyContactView_widget(&column);
        layout->addWidget(view);
        layout->addStretch(1);
        area.setWidget(&column);
        area.setWidgetResizable(true);
        area.resize(300, 600);
        area.show();

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Pictured"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(login);
        account->setPassword(password);
        identity->accounts.append(account);
        QObject::connect(account, &NyServiceInterpreter::serviceContactAdded, view,
                         [this](NyContactUser& contact) { view->model.AddContact(&contact, false); });
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        if (!waitFor([this] { return account->isConnected(); }, 30000)) {
            std::fprintf(stderr, "bench_pictures: the account did not connect\n");
            return false;
        }
        NyBridgeTest::inLibrary([this](NyPurpleApi* api) {
            PurpleConnection* gc = purple_account_get_connection(api->libraryAccountOf(account->getAccountId()));
            fullAddress = QString::fromUtf8(purple_connection_get_display_name(gc));
        });
        return peer.start();
    }

    // Runs the GUI thread's loop until done holds, the beat measuring its
    // stalls, a ping going through the library every 100 ms, the folder
    // measured every 500 ms.
    bool measure(const std::function<bool()>& done, double seconds, Step& step)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 lastBeat = 0;
        qint64 longest = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastBeat);
            lastBeat = now;
        });
        beat.start();
        QString ping;
        qsizetype pingRead = peer.received().size();
        qint64 pingSent = 0;
        qint64 nextPing = 0;
        // The library thread's round trip: asked from the GUI thread,
        // answered there through the library thread's event queue.
        QObject* api = NyApiController::instance()->getApi();
        auto trip = std::make_shared<std::atomic<bool>>(true);
        qint64 tripSent = 0;
        qint64 nextTrip = 0;
        double libraryTrip = 0;
        qint64 nextFolder = 0;
        qint64 folderMax = 0;
        double roundTrip = 0;
        bool finished = false;
        for (;;) {
            const qint64 now = clock.nsecsElapsed();
            if (ping.isEmpty() && now >= nextPing) {
                ping = QStringLiteral("ping%1").arg(++pings);
                pingSent = now;
                peer.stanza(QStringLiteral("<iq type='get' id='%1' from='%2/r' to='%3'><ping xmlns='urn:xmpp:ping'/></iq>")
                                .arg(ping, sender(99999), fullAddress));
            }
            if (!ping.isEmpty()) {
                bool answered = false;
                const QStringList& stanzas = peer.received();
                for (; pingRead < stanzas.size(); ++pingRead)
                    answered = answered || stanzas.at(pingRead).contains(QStringLiteral("id=\"%1\"").arg(ping));
                const double waited = double(clock.nsecsElapsed() - pingSent) / 1e6;
                roundTrip = std::max(roundTrip, waited);
                if (answered) {
                    ping.clear();
                    nextPing = clock.nsecsElapsed() + 100000000;
                }
            }
            // The answer is taken before the next request goes, so that the
            // requests keep their 100 ms apart and the step can see none
            // waiting.
            if (tripSent > 0) {
                libraryTrip = std::max(libraryTrip, double(clock.nsecsElapsed() - tripSent) / 1e6);
                if (trip->load()) {
                    tripSent = 0;
                    nextTrip = clock.nsecsElapsed() + 100000000;
                }
            }
            if (tripSent == 0 && now >= nextTrip) {
                trip->store(false);
                tripSent = now;
                QMetaObject::invokeMethod(api, [trip, this] {
                    QMetaObject::invokeMethod(&tripAnswers, [trip] { trip->store(true); }, Qt::QueuedConnection);
                }, Qt::QueuedConnection);
            }
            if (now >= nextFolder) {
                folderMax = std::max(folderMax, folderBytes(QStringLiteral("nyData/nyTemp")));
                nextFolder = now + 500000000;
            }
            if (done() && ping.isEmpty() && trip->load()) {
                finished = true;
                break;
            }
            if (clock.elapsed() > seconds * 1000) {
                std::fprintf(stderr, "bench_pictures: a step did not end: done %d, ping %s, library %s\n", int(done()),
                             ping.isEmpty() ? "answered" : "waiting", trip->load() ? "answered" : "waiting");
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            usleep(500);
        }
        beat.stop();
        step.stallMs = std::max(step.stallMs, double(longest) / 1e6);
        step.roundTripMs = std::max(step.roundTripMs, libraryTrip);
        step.pingMs = std::max(step.pingMs, roundTrip);
        step.folderMb = std::max(step.folderMb, double(folderMax) / (1024 * 1024));
        step.seconds = finished ? double(clock.elapsed()) / 1000 : -1;
        return finished;
    }

    static bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            usleep(500);
        }
        return true;
    }

    // The account's contacts, on its list before anything is measured.
    bool addContacts()
    {
        for (int i = 0; i < contactCount; ++i)
            account->RegisterContact(sender(firstContact + i));
        return waitFor(
            [this] {
                for (int i = 0; i < contactCount; ++i)
                    if (!account->findContact(sender(firstContact + i)))
                        return false;
                return true;
            },
            60000);
    }

    int contactsWithPictures() const
    {
        int count = 0;
        for (int i = 0; i < contactCount; ++i)
            if (NyContactUser* contact = account->findContact(sender(firstContact + i)))
                count += contact->isDefaultPicture() ? 0 : 1;
        return count;
    }

    // How many of the senders first .. first + count - 1 were asked for kind
    // (a namespace) so far; the stanzas are read once each.
    int requestsFor(const QString& kind, int first, int count)
    {
        Asked& asked = askedFor[kind];
        const QStringList& stanzas = peer.received();
        for (; asked.read < stanzas.size(); ++asked.read) {
            const QString& stanza = stanzas.at(asked.read);
            if (!stanza.contains(kind))
                continue;
            const qsizetype at = stanza.indexOf(QStringLiteral("to=\"u"));
            if (at >= 0)
                asked.senders.insert(stanza.mid(at + 5, 5).toInt());
        }
        int found = 0;
        for (int i = first; i < first + count; ++i)
            found += asked.senders.contains(i) ? 1 : 0;
        return found;
    }

    Step contacts(const QStringList& files)
    {
        Step step;
        const int each = contactCount / int(files.size());
        for (int k = 0; k < files.size(); ++k)
            peer.command({ QStringLiteral("avatar"), QString::number(each), login, files.at(k),
                           QString::number(firstContact + k * each) });
        // Every avatar asked for and sent; then until the pictures settle.
        QElapsedTimer settled;
        int shown = -1;
        measure(
            [&] {
                if (requestsFor(QStringLiteral("urn:xmpp:avatar:data"), firstContact, contactCount) < contactCount)
                    return false;
                const int now = contactsWithPictures();
                if (now != shown) {
                    shown = now;
                    settled.start();
                }
                return settled.elapsed() > settleMs;
            },
            300, step);
        step.pictures = contactsWithPictures();
        return step;
    }

    // One contact of each picture hovered: its photo card and its picture
    // at two more sizes, as the hover panel and the conversation show it.
    Step hover(int kinds)
    {
        Step step;
        int done = 0;
        const int each = contactCount / kinds;
        measure(
            [&] {
                if (done == kinds)
                    return true;
                NyContactUser* contact = account->findContact(sender(firstContact + done * each));
                ++done;
                if (!contact)
                    return false;
                QWidget panel;
                auto* layout = new QVBoxLayout(&panel);
                layout->addWidget(new NyBigPhotoWidget(contact, &panel, QSize(96, 96)));
                layout->addWidget(new NyPictureWidget(contact->getPicture(), QSize(192, 192), &panel));
                layout->addWidget(new NyPictureWidget(contact->getPicture(), QSize(48, 48), &panel));
                panel.show();
                QCoreApplication::processEvents();
                return false;
            },
            600, step);
        return step;
    }

    Step members(const QStringList& files)
    {
        Step step;
        const int each = memberCount / int(files.size());
        for (int k = 0; k < files.size(); ++k)
            peer.command({ QStringLiteral("photo"), QString::number(each), files.at(k),
                           QString::number(firstMember + k * each) });
        account->OpenChat(room, QString());
        if (!waitFor([this] { return NyChatController::instance()->findChat(account, room) != nullptr; }, 30000)) {
            std::fprintf(stderr, "bench_pictures: the room did not open\n");
            return step;
        }
        peer.command({ QStringLiteral("join"), QString::number(memberCount), room, QString::number(firstMember) });
        // Every member's details asked for (one each half second), then a
        // little longer for the last pictures.
        QElapsedTimer settled;
        measure(
            [&] {
                if (requestsFor(QStringLiteral("vcard-temp"), firstMember, memberCount) < memberCount)
                    return false;
                if (!settled.isValid())
                    settled.start();
                return settled.elapsed() > settleMs;
            },
            600, step);
        if (NyChat* chat = NyChatController::instance()->findChat(account, room))
            for (NyContactUser* member : chat->getUsers())
                step.pictures += member->isDefaultPicture() ? 0 : 1;
        return step;
    }

    void stop()
    {
        peer.stop();
        if (!account)
            return;
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
        account = nullptr;
    }

private:
    NyComponentPeer peer;
    std::unique_ptr<NyvoraWindow> window;
    QScrollArea area;
    QWidget column;
    NyContactView_widget* view = nullptr;
    std::unique_ptr<NyMasterUser> identity;
    NyServiceInterpreter* account = nullptr;
    QString fullAddress;
    int pings = 0;
    // Where the library thread's answers come back; it outlives the steps,
    // so an answer still on its way when a step gives up lands safely.
    QObject tripAnswers;
    struct Asked {
        qsizetype read = 0;
        QSet<int> senders;
    };
    QHash<QString, Asked> askedFor;
};

bool report(const char* name, const Step& step)
{
    const bool met = step.seconds >= 0 && step.stallMs <= stallTargetMs && step.roundTripMs <= roundTripTargetMs
        && step.folderMb < folderTargetMb;
    std::printf("%-26s %6.1f s, %3d pictures shown, longest GUI stall %7.1f ms (target %.0f), library round trip "
                "%7.1f ms (target %.0f), temporary folder at most %6.1f MB (target < %.0f): %s; XMPP round trip %.1f ms\n",
                name, step.seconds, step.pictures, step.stallMs, stallTargetMs, step.roundTripMs, roundTripTargetMs,
                step.folderMb, folderTargetMb, met ? "met" : "not met", step.pingMs);
    std::fflush(stdout);
    return met;
}

int run(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    const QString work = NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;

    const QString fixture = work + QStringLiteral("/xmpp-fixture");
    if (QProcess::execute(QStringLiteral("bash"), { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-start.sh"),
                                                    fixture })
        != 0) {
        std::fprintf(stderr, "bench_pictures: the XMPP fixture did not start\n");
        return 1;
    }
    qputenv("NY_XMPP_DIR", QFile::encodeName(fixture));

    const QStringList files = { NyPictureTest::craftedPath("scans-10686.jpg"), NyPictureTest::craftedPath("flat-2048.png"),
                                NyPictureTest::craftedPath("flat-2048.gif"), NyPictureTest::craftedPath("frames-2048.gif"),
                                writeBlocks(work + QStringLiteral("/blocks-2048.jpg")) };
    std::printf("pictures: 10,686 scans, flat PNG, flat GIF, 40 frames GIF, blocks JPEG (%lld bytes)\n",
                static_cast<long long>(QFileInfo(files.last()).size()));
    int status = 1;
    {
        Bench bench;
        if (bench.start() && bench.addContacts()) {
            const QByteArray contacts = QByteArray::number(contactCount) + " contacts' avatars";
            const QByteArray members = QByteArray::number(memberCount) + " room members' photos";
            bool met = report(contacts.constData(), bench.contacts(files));
            met = report("one hover of each picture", bench.hover(int(files.size()))) && met;
            met = report(members.constData(), bench.members(files)) && met;
            NyBench::printVerdict(met);
            status = 0;
        }
        bench.stop();
    }
    QProcess::execute(QStringLiteral("bash"), { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/prosody-stop.sh"), fixture });
    return status;
}

}

int main(int argc, char** argv)
{
    if (!getenv("NY_BENCH_PICTURES_INSIDE")) {
        // Start again inside the namespace; fail rather than run on the open
        // network.
        const std::string inner = "ip link set lo up || exit 3; NY_BENCH_PICTURES_INSIDE=1 exec \"$0\"";
        execlp("unshare", "unshare", "-n", "bash", "-c", inner.c_str(), argv[0], static_cast<char*>(nullptr));
        std::fprintf(stderr, "bench_pictures: cannot make a loopback-only namespace: %s\n", std::strerror(errno));
        return 1;
    }
    return run(argc, argv);
}
