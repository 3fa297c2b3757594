// Times queries of a logged-in client from the Enter key to the filled result page, driving the
// window through X input. Each run goes back to the search page, types the code, picks the row and
// presses Enter; then
//   loading — the client's trace (VANTOREL_TRACE) says its views show the query's loading page,
//             the program's answer to the key; the 100 ms answer poll started just before;
//   shown   — the trace says the views show the result page;
//   painted — the X server reports the first repaint of the window after that.
// All are measured from just before the Enter key goes to the X server, on the monotonic clock
// the client stamps its trace with.
//
//   bench_querywatch --window ID --trace FILE [--runs N] [--code CODE]
//
// Prints one line per run: run=… loading_ms=… shown_ms=… painted_ms=… (none when it did not come
// in 5 s). A
// first query is not counted: right after the login the answer poll is already running, so its
// first tick comes at any time rather than 100 ms after the Enter key.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void sleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// Places in the 240 × 570 window, in its pixels (as tests/desktop/DesktopFixture.h has them).
constexpr int kSearchToolX = 20, kSearchToolY = 146;  // tool button 1: the search page
constexpr int kSearchBoxX = 80, kSearchBoxY = 147;    // SearchForm_Text

class Driver {
  public:
    Driver(Display* d, Window w) : d_(d), w_(w) {}

    void click(int x, int y) {
        Window child = 0;
        int rx = 0, ry = 0;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d_, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XFlush(d_);
    }
    void key(KeySym sym) {
        press(sym);
        release(sym);
    }
    void press(KeySym sym) { keyEvent(sym, True); }
    void release(KeySym sym) { keyEvent(sym, False); }

  private:
    void keyEvent(KeySym sym, Bool down) {
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), down, CurrentTime);
        XFlush(d_);
    }
    Display* d_;
    Window w_;
};

// The lines the client appends to its trace file.
class Trace {
  public:
    explicit Trace(const char* path) : f_(std::fopen(path, "r")) {
        if (f_) std::fseek(f_, 0, SEEK_END);
    }
    ~Trace() {
        if (f_) std::fclose(f_);
    }
    explicit operator bool() const { return f_ != nullptr; }
    struct Line {
        std::string page;  // empty: no new line yet
        double ms = -1;    // the stamp
    };
    Line next() {
        char line[1024];
        while (std::fgets(line, sizeof line, f_)) {
            pending_ += line;
            if (pending_.back() != '\n') continue;  // the rest of the line is still being written
            char page[64];
            long long stamp = -1;
            const bool hit =
                std::sscanf(pending_.c_str(), "vantorel-trace: %63s %lld", page, &stamp) == 2;
            pending_.clear();
            if (hit) return {page, double(stamp) / 1000.0};
        }
        std::clearerr(f_);
        return {};
    }

  private:
    FILE* f_;
    std::string pending_;
};

}  // namespace

int main(int argc, char** argv) {
    Window window = 0;
    const char* tracePath = nullptr;
    int runs = 100;
    std::string code = "sh600519";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--window"))
            window = std::strtoul(argv[i + 1], nullptr, 0);
        else if (!std::strcmp(argv[i], "--trace"))
            tracePath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--code"))
            code = argv[i + 1];
    }
    if (!window || !tracePath) {
        std::fprintf(stderr, "usage: %s --window ID --trace FILE [--runs N] [--code CODE]\n",
                     argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0, xtest[4];
    if (!d || !XTestQueryExtension(d, &xtest[0], &xtest[1], &xtest[2], &xtest[3]) ||
        !XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "needs a display with the XTEST and DAMAGE extensions\n");
        return 2;
    }
    Trace trace(tracePath);
    if (!trace) {
        std::fprintf(stderr, "cannot read %s\n", tracePath);
        return 2;
    }
    XDamageCreate(d, window, XDamageReportRawRectangles);
    Driver input(d, window);
    // Woken by the X server's events and by writes to the trace, so the wait takes no processor
    // time from the client.
    const int notify = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(notify, tracePath, IN_MODIFY);
    pollfd wakers[2] = {{ConnectionNumber(d), POLLIN, 0}, {notify, POLLIN, 0}};

    // Every repaint of the window, by the time it reached us.
    std::vector<double> repaints;
    auto readEvents = [&] {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) repaints.push_back(nowMs());
        }
    };

    for (int run = 0; run <= runs; ++run) {
        input.click(kSearchToolX, kSearchToolY);
        sleepMs(300);
        input.click(kSearchBoxX, kSearchBoxY);  // focuses the box, which empties it
        sleepMs(150);
        for (char c : code) {
            const char name[2] = {c, 0};
            input.key(XStringToKeysym(name));
            sleepMs(30);
        }
        input.key(XK_Down);
        sleepMs(200);
        readEvents();
        while (!trace.next().page.empty()) {
        }
        repaints.clear();

        const double enter = nowMs();
        input.press(XK_Return);
        input.release(XK_Return);
        double loading = -1, shown = -1, painted = -1;
        while (nowMs() - enter < 5000 && painted < 0) {
            poll(wakers, 2, 50);
            char drained[4096];
            while (read(notify, drained, sizeof drained) > 0) {
            }
            readEvents();
            for (Trace::Line l = trace.next(); !l.page.empty(); l = trace.next()) {
                if (l.page == "loading-page" && loading < 0) loading = l.ms;
                if (l.page == "result-page" && shown < 0) shown = l.ms;
            }
            if (shown >= 0)
                for (double t : repaints)
                    if (t >= shown) {
                        painted = t;
                        break;
                    }
        }
        auto field = [&](double t) {
            return t < 0 ? std::string("none") : std::to_string(t - enter);
        };
        if (run > 0)
            std::printf("run=%d loading_ms=%s shown_ms=%s painted_ms=%s\n", run,
                        field(loading).c_str(), field(shown).c_str(), field(painted).c_str());
        std::fflush(stdout);
        sleepMs(200);
    }
    XCloseDisplay(d);
    return 0;
}
