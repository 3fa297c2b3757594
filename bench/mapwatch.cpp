// Runs a program and reports when its top-level window is first mapped, measured from just
// before exec, and how often top-level windows were mapped and unmapped until `--watch` ms after
// that first map (a blink shows as an unmap and a second map, often of a new window).
//
//   bench_mapwatch [--watch MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// Prints one line: first_map_ms=… cpu_ms=… windows=… maps=… unmaps=… (cpu_ms: the processor
// time the program had used by its first map, which a loaded machine disturbs less than the
// wall clock; windows: how many different top-level windows of at least 100 × 100 pixels were
// mapped).

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// User and system time of a process, in milliseconds.
double cpuMs(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[4096];
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    if (!rest) return -1;
    unsigned long utime = 0, stime = 0;
    // After the name: state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    if (std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                    &stime) != 2)
        return -1;
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    int watchMs = 3000, timeoutMs = 60000, first = 1;
    for (; first < argc; ++first) {
        if (!std::strcmp(argv[first], "--watch") && first + 1 < argc)
            watchMs = std::atoi(argv[++first]);
        else if (!std::strcmp(argv[first], "--timeout") && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else if (!std::strcmp(argv[first], "--")) {
            ++first;
            break;
        } else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--watch MS] [--timeout MS] -- PROGRAM [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        _exit(127);
    }

    std::set<Window> large;  // top-level windows big enough to be the main window
    std::set<Window> mappedOnce;
    int maps = 0, unmaps = 0;
    double firstMap = -1, cpuAtMap = -1;
    while (true) {
        const double now = nowMs();
        if (firstMap < 0 && now - start > timeoutMs) break;
        if (firstMap >= 0 && now - firstMap > watchMs) break;
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
                !e.xcreatewindow.override_redirect && e.xcreatewindow.width >= 100 &&
                e.xcreatewindow.height >= 100) {
                large.insert(e.xcreatewindow.window);
                // Under a window manager the map is reported to the frame, not the root.
                XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
            } else if (e.type == MapNotify && e.xmap.event == e.xmap.window &&
                       large.count(e.xmap.window)) {
                ++maps;
                mappedOnce.insert(e.xmap.window);
                if (firstMap < 0) {
                    firstMap = nowMs();
                    cpuAtMap = cpuMs(child);
                }
            } else if (e.type == UnmapNotify && e.xunmap.event == e.xunmap.window &&
                       large.count(e.xunmap.window)) {
                ++unmaps;
            }
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    if (firstMap < 0) {
        std::printf("first_map_ms=none cpu_ms=none windows=0 maps=0 unmaps=0\n");
        return 1;
    }
    std::printf("first_map_ms=%.1f cpu_ms=%.0f windows=%zu maps=%d unmaps=%d\n", firstMap - start,
                cpuAtMap, mappedOnce.size(), maps, unmaps);
    return 0;
}
