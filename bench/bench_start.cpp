// Start-up of the program beside a bare Qt window: the time from exec to the
// first window mapped on the X screen, and the resident memory 3 s later.
//
// Run as it is, it starts itself again under Xvfb inside a network namespace
// with loopback only (so the messaging library reaches nothing), then starts
// each program several times in turn and prints every run and the medians.
//   bench_start [runs] [program]    (defaults: 5 runs, the built program)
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
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

const double memoryDelayS = 3.0;
const double mapTimeoutS = 20.0;
// The targets: within twice the bare window's time, under 60 MB resident.
const double timeRatioTarget = 2.0;
const double memoryTargetMb = 60.0;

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

struct Run
{
    double windowS = -1;
    double memoryMb = -1;
};

// Waits for the first top-level window mapped by anyone on the screen.
bool waitForMap(xcb_connection_t* x, double deadline)
{
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            free(event);
            if (mapped)
                return true;
        }
        const double left = deadline - now();
        if (left <= 0 || xcb_connection_has_error(x))
            return false;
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

Run startOnce(xcb_connection_t* x, const std::string& program)
{
    Run run;
    drain(x);
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folderOf(program).c_str()) != 0)
            _exit(127);
        // The programs' own output is not part of the figures.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return run;
    if (waitForMap(x, start + mapTimeoutS)) {
        run.windowS = now() - start;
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

int measure(int runs, const std::string& program, const std::string& bare)
{
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "bench_start: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // One start of each first, unmeasured, so both find the same warm caches.
    startOnce(x, bare);
    startOnce(x, program);

    std::vector<double> bareTimes, bareMemory, programTimes, programMemory;
    printf("%-10s %12s %12s\n", "start", "window (s)", "memory (MB)");
    for (int i = 0; i < runs; ++i) {
        const Run b = startOnce(x, bare);
        printf("%-10s %12.3f %12.1f\n", "bare", b.windowS, b.memoryMb);
        const Run p = startOnce(x, program);
        printf("%-10s %12.3f %12.1f\n", "nyvora", p.windowS, p.memoryMb);
        fflush(stdout);
        bareTimes.push_back(b.windowS);
        bareMemory.push_back(b.memoryMb);
        programTimes.push_back(p.windowS);
        programMemory.push_back(p.memoryMb);
    }
    xcb_disconnect(x);

    const double bt = median(bareTimes), bm = median(bareMemory);
    const double pt = median(programTimes), pm = median(programMemory);
    printf("median     bare %.3f s %.1f MB, nyvora %.3f s %.1f MB\n", bt, bm, pt, pm);
    if (bt <= 0 || pt <= 0) {
        printf("a program never showed a window\n");
        return 1;
    }
    printf("nyvora: %.2f x the bare window's time (target %.0f x), %.1f MB (target under %.0f MB): %s\n", pt / bt,
           timeRatioTarget, pm, memoryTargetMb,
           pt / bt <= timeRatioTarget && pm < memoryTargetMb ? "met" : "not met");
    return 0;
}

}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const std::string program = argc > 2 ? argv[2] : NY_RUN_DIR "/nyvora";
    const std::string bare = NY_BARE_WINDOW;

    if (!getenv("NY_BENCH_START_INSIDE")) {
        // Start again inside the namespace and under Xvfb; fail rather than
        // run on the open network.
        const std::string self = argv[0];
        const std::string inner = "ip link set lo up || exit 3; NY_BENCH_START_INSIDE=1 exec xvfb-run -a -s '-screen 0 "
                                  "1280x800x24' '"
                                  + self + "' " + std::to_string(runs) + " '" + program + "'";
        execlp("unshare", "unshare", "-n", "bash", "-c", inner.c_str(), static_cast<char*>(nullptr));
        fprintf(stderr, "bench_start: cannot make a loopback-only namespace: %s\n", strerror(errno));
        return 1;
    }
    return measure(runs, program, bare);
}
