// Start-up of the program beside a bare Qt window: the time from exec to the
// main window mapped on the X screen, and the resident memory 3 s later.
//
// The program starts twice per round: with a data folder of no profile (the
// creation page) and with one profile whose identity has one enabled XMPP
// account, which logs in at start and connects to a prosody on loopback that
// the benchmark starts itself with the test fixture's script.
//
// Run as it is, it starts itself again under Xvfb inside a network namespace
// with loopback only (so the messaging library reaches nothing else) and a
// mount namespace of its own, where the fixture's TLS host name resolves to
// loopback without touching the machine's hosts file.
//   bench_start [runs] [program]    (defaults: 5 runs, the built program;
//                                    quick mode: one run, no warm-up start,
//                                    the memory read 1 s after the window)
#include "NyBenchMode.h"
#include "NyServiceTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// The resident memory is read this long after the window showed (1 s in
// quick mode).
const double memoryDelayS = NyBench::quick() ? 1.0 : 3.0;
const double mapTimeoutS = 20.0;
// The targets: within 1.5 times the bare window's time, and within 1.2
// times its resident memory plus 30 MB.
const double timeRatioTarget = 1.5;
const double memoryRatioTarget = 1.2;
const double memoryExtraMb = 30.0;

// The fixture's host with a certificate: the program's default account
// settings ask for TLS, which the plain host does not offer.
const char* const xmppLogin = "alice@secure.localhost";
const char* const xmppPassword = "alicepw";
const char* const xmppHost = "secure.localhost";
const char* const mainWindowTitle = "Nyvora BETA";

double now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool shell(const std::string& command)
{
    return system(command.c_str()) == 0;
}

// Resident memory of a process in MB, or -1.
double residentMb(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    double kb = -1;
    while (fgets(line, sizeof line, file))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = atof(line + 6);
    fclose(file);
    return kb < 0 ? -1 : kb / 1024.0;
}

// Counts the lines of a file that contain a text.
int countLines(const std::string& path, const char* text)
{
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return 0;
    char line[4096];
    int count = 0;
    while (fgets(line, sizeof line, file))
        if (strstr(line, text))
            ++count;
    fclose(file);
    return count;
}

struct Run
{
    double windowS = -1;
    double memoryMb = -1;
};

// A program to start: its executable and, for the program itself, the
// title its main window carries (empty: the first window counts).
struct Starter
{
    std::string name;
    std::string executable;
    std::string title;
};

std::string titleOf(xcb_connection_t* x, xcb_window_t window)
{
    static xcb_atom_t netWmName = XCB_ATOM_NONE;
    if (netWmName == XCB_ATOM_NONE) {
        const char* name = "_NET_WM_NAME";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, uint16_t(strlen(name)), name), nullptr);
        if (atom) {
            netWmName = atom->atom;
            free(atom);
        }
    }
    for (xcb_atom_t property : { netWmName, xcb_atom_t(XCB_ATOM_WM_NAME) }) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (!reply)
            continue;
        const std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                                size_t(xcb_get_property_value_length(reply)));
        free(reply);
        if (!value.empty())
            return value;
    }
    return std::string();
}

// Waits for a top-level window mapped with the wanted title (any window when
// the title is empty); returns the time it was seen mapped, or -1.
double waitForMap(xcb_connection_t* x, const std::string& title, double deadline)
{
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const double at = now();
            xcb_window_t window = XCB_NONE;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            free(event);
            if (window == XCB_NONE)
                continue;
            if (title.empty() || titleOf(x, window).rfind(title, 0) == 0)
                return at;
        }
        const double left = deadline - now();
        if (left <= 0 || xcb_connection_has_error(x))
            return -1;
        pollfd p { fd, POLLIN, 0 };
        poll(&p, 1, int(left * 1000) + 1);
    }
}

void drain(xcb_connection_t* x)
{
    xcb_flush(x);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        free(event);
}

Run startOnce(xcb_connection_t* x, const Starter& starter)
{
    Run run;
    drain(x);
    // The child must not inherit text still waiting in this process's buffer.
    fflush(stdout);
    fflush(stderr);
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folderOf(starter.executable).c_str()) != 0)
            _exit(127);
        // The programs' own output is not part of the figures.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(starter.executable.c_str(), starter.executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return run;
    const double mapped = waitForMap(x, starter.title, start + mapTimeoutS);
    if (mapped > 0) {
        run.windowS = mapped - start;
        const double until = now() + memoryDelayS;
        while (now() < until)
            usleep(20000);
        run.memoryMb = residentMb(pid);
    }
    kill(pid, SIGTERM);
    const double deadline = now() + 10;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    return run;
}

double median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A runnable tree of the program with an empty data folder: the executable
// copied (the program works in its executable's folder), the translations,
// plug-ins and read-only pictures linked.
bool makeTree(const std::string& program, const std::string& to)
{
    const std::string from = folderOf(program);
    std::string command = "set -e; mkdir -p " + quoted(to + "/nyData/nyUsers") + "; cp " + quoted(program) + " "
                          + quoted(to + "/nyvora") + "; for f in " + quoted(from) + "/*.qm " + quoted(from)
                          + "/plugins; do [ -e \"$f\" ] && ln -s \"$f\" " + quoted(to) + "/; done; for d in "
                          + quoted(from + "/nyData") + "/*; do case \"$(basename \"$d\")\" in nyUsers|nyTemp|nyPurple|"
                          + "nyLog.txt|nySecretKey) ;; *) ln -s \"$d\" " + quoted(to + "/nyData") + "/;; esac; done";
    return shell(command);
}

// Writes one profile with one identity and one enabled XMPP account into a
// runnable tree, with the program's own model code in a process of its own.
bool makeProfile(const std::string& self, const std::string& tree)
{
    const std::string command = "QT_QPA_PLATFORM=offscreen " + quoted(self) + " --make-profile " + quoted(tree)
                                + " >" + quoted(tree + "/../profile.log") + " 2>&1";
    return shell(command);
}

int makeProfileHere(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[2])))
        return 1;
    NyStyle::instance()->init();
    NyGlobalController::instance();
    NyApiController::instance()->startThread();
    NyServiceController::instance()->Create();
    NyClientController* client = NyClientController::instance();
    client->create();
    NyServiceTest::addProfileWithAccount(QStringLiteral("bench"), QStringLiteral("Bench"),
                                         QString::fromLatin1(xmppLogin), QString::fromLatin1(xmppPassword));
    NyApiController::kill();
    NyServiceController::kill();
    NyClientController::kill();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool written = QFile::exists(QStringLiteral("nyData/nyUsers/userList.xml"));
    fflush(stdout);
    // The singletons left hold nothing to save.
    _exit(written ? 0 : 1);
}

struct Figures
{
    double time = -1;
    double memory = -1;
};

// False when the program never showed its window; met tells the targets.
bool report(const char* name, const Figures& bare, const Figures& program, bool& met)
{
    met = false;
    if (program.time <= 0) {
        printf("%s: never showed its main window\n", name);
        return false;
    }
    const double ratio = program.time / bare.time;
    const double memoryLimit = memoryRatioTarget * bare.memory + memoryExtraMb;
    const bool timeMet = ratio <= timeRatioTarget;
    const bool memoryMet = program.memory >= 0 && program.memory <= memoryLimit;
    printf("%s: %.3f s = %.2f x the bare window's time (target %.1f x): %s; %.1f MB (target %.1f MB = %.1f x "
           "%.1f + %.0f): %s\n",
           name, program.time, ratio, timeRatioTarget, timeMet ? "met" : "not met", program.memory, memoryLimit,
           memoryRatioTarget, bare.memory, memoryExtraMb, memoryMet ? "met" : "not met");
    met = timeMet && memoryMet;
    return true;
}

int measure(int runs, const std::string& self, const std::string& program, const std::string& bare)
{
    char pattern[] = "/tmp/nybench-start-XXXXXX";
    if (!mkdtemp(pattern)) {
        fprintf(stderr, "bench_start: no temporary folder\n");
        return 1;
    }
    const std::string work = pattern;
    const std::string fixture = work + "/xmpp";
    const std::string zero = work + "/zero";
    const std::string one = work + "/one";
    const std::string runtime = work + "/runtime";
    mkdir(runtime.c_str(), 0700);
    // Every program here finds no other instance, no session bus and no
    // keyring: the password key goes to the data folder's key file.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", runtime.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nybench-bus", 1);

    int status = 1;
    bool serverUp = false;
    do {
        if (!makeTree(program, zero) || !makeTree(program, one) || !makeProfile(self, one)) {
            fprintf(stderr, "bench_start: cannot prepare the data folders in %s\n", work.c_str());
            break;
        }
        if (!shell("bash " + quoted(NY_TEST_SOURCE_DIR "/fixture/prosody-start.sh") + " " + quoted(fixture) + " >"
                   + quoted(work + "/prosody-start.log") + " 2>&1")) {
            fprintf(stderr, "bench_start: the XMPP server did not start (see %s/prosody-start.log)\n", work.c_str());
            break;
        }
        serverUp = true;
        // The server's certificate, trusted beforehand as a user would after
        // accepting it once.
        const std::string peers = one + "/nyData/nyPurple/user/certificates/x509/tls_peers";
        if (!shell("mkdir -p " + quoted(peers) + " && cp " + quoted(fixture + "/certs/secure.crt") + " "
                   + quoted(peers + "/" + xmppHost))) {
            fprintf(stderr, "bench_start: cannot place the server's certificate\n");
            break;
        }

        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x)) {
            fprintf(stderr, "bench_start: no X display\n");
            break;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x);

        const std::vector<Starter> starters = {
            { "bare", bare, std::string() },
            { "0 profile", zero + "/nyvora", mainWindowTitle },
            { "1 profile", one + "/nyvora", mainWindowTitle },
        };
        const std::string serverLog = fixture + "/prosody.log";
        const char* loggedIn = "Authenticated as alice@secure.localhost";

        // One start of each first, unmeasured, so all find the same warm
        // caches (not in quick mode).
        if (!NyBench::quick())
            for (const Starter& starter : starters)
                startOnce(x, starter);

        std::vector<std::vector<double>> times(starters.size()), memory(starters.size());
        int logins = 0, profileRuns = 0;
        printf("%-10s %12s %12s\n", "start", "window (s)", "memory (MB)");
        for (int i = 0; i < runs; ++i) {
            for (size_t s = 0; s < starters.size(); ++s) {
                const int before = countLines(serverLog, loggedIn);
                const Run r = startOnce(x, starters[s]);
                const bool oneProfile = s == 2;
                if (oneProfile) {
                    ++profileRuns;
                    if (countLines(serverLog, loggedIn) > before)
                        ++logins;
                }
                printf("%-10s %12.3f %12.1f\n", starters[s].name.c_str(), r.windowS, r.memoryMb);
                fflush(stdout);
                times[s].push_back(r.windowS);
                memory[s].push_back(r.memoryMb);
            }
        }
        xcb_disconnect(x);

        std::vector<Figures> medians(starters.size());
        for (size_t s = 0; s < starters.size(); ++s) {
            medians[s] = { median(times[s]), median(memory[s]) };
            printf("median %-10s %.3f s %.1f MB\n", starters[s].name.c_str(), medians[s].time, medians[s].memory);
        }
        printf("1 profile: the account logged in to the server in %d of %d runs\n", logins, profileRuns);
        if (medians[0].time <= 0) {
            printf("the bare window never showed\n");
            break;
        }
        bool zeroMet = false;
        bool oneMet = false;
        const bool shown = report("nyvora, 0 profile", medians[0], medians[1], zeroMet)
                           & report("nyvora, 1 profile", medians[0], medians[2], oneMet);
        status = shown ? 0 : 1;
        if (shown)
            NyBench::printVerdict(zeroMet && oneMet);
    } while (false);

    if (serverUp)
        shell("bash " + quoted(NY_TEST_SOURCE_DIR "/fixture/prosody-stop.sh") + " " + quoted(fixture)
              + " >/dev/null 2>&1");
    shell("rm -rf " + quoted(work));
    return status;
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--make-profile") == 0)
        return makeProfileHere(argc, argv);

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : NyBench::runsOr(5);
    const std::string program = argc > 2 ? argv[2] : NY_RUN_DIR "/nyvora";
    const std::string bare = NY_BARE_WINDOW;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        fprintf(stderr, "bench_start: cannot find its own executable\n");
        return 1;
    }
    self[length] = 0;

    if (!getenv("NY_BENCH_START_INSIDE")) {
        // Start again inside the namespaces and under Xvfb; fail rather than
        // run on the open network. The fixture's TLS host resolves to
        // loopback through a hosts file seen only inside the namespace.
        const std::string inner
            = "ip link set lo up || exit 3; hosts=$(mktemp) && cat /etc/hosts > \"$hosts\" && "
              "echo '127.0.0.1 secure.localhost' >> \"$hosts\" && mount --bind \"$hosts\" /etc/hosts && rm -f \"$hosts\" || "
              "echo 'bench_start: secure.localhost does not resolve here: the profile cannot log in' >&2; "
              "NY_BENCH_START_INSIDE=1 exec xvfb-run -a -s '-screen 0 1280x800x24' "
              + quoted(self) + " " + std::to_string(runs) + " " + quoted(program);
        execlp("unshare", "unshare", "-n", "-m", "bash", "-c", inner.c_str(), static_cast<char*>(nullptr));
        fprintf(stderr, "bench_start: cannot make a loopback-only namespace: %s\n", strerror(errno));
        return 1;
    }
    return measure(runs, self, program, bare);
}
