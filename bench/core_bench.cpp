// In-process figures: one keystroke of the search (the search box's model through the real SQLite
// adapter, over the shipped database and over one of 100,000 rows), the answer parsers and the
// answer that fills the result page, the layout pass, one idle tick of the 10 ms poll, and MD5.
//
//   bench_core [--benchmark_filter=REGEX] [--benchmark_min_time=SECONDS] [other Google Benchmark
//   flags]
//
// Every iteration is timed by itself (the steady clock around the measured call only; what puts
// the window back where the next iteration starts is not timed) into a histogram of 1 % wide
// buckets. Google Benchmark's Time column is the mean of those times; the table printed at the end
// gives the median and the 99th percentile (nearest rank, read from the histogram, so within 1 %).
// "+view" cases also bring the real widgets up to date (the shell's sync, offscreen); painting is
// not included.

#include "Fakes.h"

#include "platform/qt/FormView.h"
#include "platform/qt/QtTimerDriver.h"
#include "platform/qt/Shell.h"
#include "platform/qt/SqliteDatabase.h"
#include "query/Answers.h"
#include "service/Quotes.h"
#include "stocklist/StockList.h"
#include "wire/Gbk.h"
#include "wire/Md5.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vantorel;

namespace {

// Times in 1 % wide buckets from 1 ns to about 100 s: constant memory for any number of samples.
class Histogram {
  public:
    void add(double ns) {
        ++count_;
        max_ = std::max(max_, ns);
        const double b = ns < 1 ? 0 : std::log(ns) / std::log(kStep);
        ++buckets_[std::min(size_t(b), buckets_.size() - 1)];
    }
    // Nearest rank: the smallest time that at least `q` of the samples do not exceed; the
    // bucket's upper edge, so never below the true value.
    double quantile(double q) const {
        const auto rank = static_cast<long long>(std::ceil(q * double(count_)));
        long long seen = 0;
        for (size_t i = 0; i < buckets_.size(); ++i) {
            seen += buckets_[i];
            if (seen >= rank && seen > 0) return std::min(max_, std::pow(kStep, double(i + 1)));
        }
        return max_;
    }
    long long count() const { return count_; }
    double max() const { return max_; }

  private:
    static constexpr double kStep = 1.01;
    std::array<long long, 2600> buckets_{};
    long long count_ = 0;
    double max_ = 0;
};

struct Figure {
    std::string name;
    Histogram times;  // wall clock
    Histogram cpu;    // the thread's processor time: what the machine's other load leaves alone
};

// The last run of each case (Google Benchmark runs a case a few times to choose its iterations).
std::vector<Figure>& figures() {
    static std::vector<Figure> all;
    return all;
}

// The case running now (this Google Benchmark's State does not know its name).
std::string& runningCase() {
    static std::string name;
    return name;
}

Figure& figure(const std::string& name) {
    for (Figure& f : figures())
        if (f.name == name) return f = Figure{name, {}, {}};
    figures().push_back({name, {}, {}});
    return figures().back();
}

double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Runs `step` once per iteration, timed alone; `reset` runs untimed before it.
void timed(benchmark::State& state, const std::function<void()>& reset,
           const std::function<void()>& step) {
    Figure& f = figure(runningCase());
    for (auto _ : state) {
        if (reset) reset();
        const double cpuStart = threadCpuNs();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = threadCpuNs();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        state.SetIterationTime(ns / 1e9);
        f.times.add(ns);
        f.cpu.add(cpuEnd - cpuStart);
    }
    state.counters["p50_s"] = f.times.quantile(0.50) / 1e9;
    state.counters["p99_s"] = f.times.quantile(0.99) / 1e9;
}

QString formatTime(double ns) {
    if (ns < 1e3) return QString::number(ns, 'f', 0) + QStringLiteral(" ns");
    if (ns < 1e6) return QString::number(ns / 1e3, 'f', ns < 1e4 ? 2 : 1) + QStringLiteral(" µs");
    return QString::number(ns / 1e6, 'f', ns < 1e7 ? 2 : 1) + QStringLiteral(" ms");
}

// ---- the main window on fakes, with the real database adapter --------------------------------

// The main window, counting the shell's passes over it (each ends in eventsDone).
class CountedForm : public FormLogin {
  public:
    using FormLogin::FormLogin;
    void eventsDone() override {
        ++shellPasses;
        FormLogin::eventsDone();
    }
    long long shellPasses = 0;
};

// A logged-in FormLogin on the search page: the fakes of the tests for every port but the
// database, which is the real adapter on a private copy of `database` (the adapter tightens the
// file's permissions, and the copy keeps the build's file as it is).
class Window {
  public:
    explicit Window(const QString& database = {}) {
        if (!database.isEmpty())
            QFile::copy(database, dir.filePath(QString::fromLatin1(qt::kDatabaseFileName)));
        form = std::make_unique<CountedForm>(platform);
        form->Form_Load();
        form->Link_DataArrival(toGbk(QStringLiteral("LoginOk")), true);
        form->visible = true;
        form->left = 0;
        form->top = 0;
        // The cursor rests on the screen away from the window.
        cursor.x = 800;
        cursor.y = 600;
        box = &form->ctl(QStringLiteral("SearchForm_Text"));
        form->gotFocus(*box);
    }
    ~Window() {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The real widgets, offscreen; `sync()` brings them up to date as the shell does after every
    // event.
    void withView() {
        shell = std::make_unique<qt::Shell>([this] { return form->forms(); });
        shell->syncAll();
    }
    void sync() {
        if (shell) shell->syncAll();
    }
    // What the event loop does between two events: paint, and delete what was left for later.
    // Untimed; without it the posted events pile up and every later sync pays for the pile.
    void idle() {
        if (!shell) return;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void type(const QString& text) { form->userEdited(*box, text); }

    QTemporaryDir dir;
    test::FakeScreen screen;
    test::FakeCursor cursor;
    test::FakeLink link;
    test::FakeWebViews webViews;
    qt::SqliteDatabase database;
    test::FakeOpener opener;
    test::FakeTray tray;
    test::FakeRandom random;
    test::FakeProcess process;
    test::FakeMetrics metrics;
    Platform platform{screen, cursor, link,    webViews, database,   opener,
                      tray,   random, process, metrics,  dir.path(), {}};
    std::unique_ptr<CountedForm> form;
    std::unique_ptr<qt::Shell> shell;
    Control* box = nullptr;
};

// ---- search --------------------------------------------------------------------------------

// The key that completes `text`: the box held all but its last character, and the table that
// text's rows.
void searchKeystroke(benchmark::State& state, const QString& database, const QString& text,
                     bool view) {
    Window w(database);
    if (view) w.withView();
    const QString before = text.chopped(1);
    auto reset = [&] {
        w.type(before);
        w.sync();
        w.idle();
    };
    auto step = [&] {
        w.type(text);
        w.sync();
    };
    reset();
    step();  // the first query of a statement prepares SQLite's caches
    state.counters["rows"] = w.form->table().rowCount();
    state.counters["found"] = w.form->shared.SearchNumAll;
    timed(state, reset, step);
}

// ---- the answer ----------------------------------------------------------------------------

const QString kWebBase = ServiceAddress{}.webBase;

// The address the hidden browser reports once the service has answered, as the service answers.
QString answerAddress(bool index) {
    service::Quotes quotes;
    const StockList list =
        readStockList(QByteArrayView("GpID,GpName\nsh600519,贵州茅台\nsh000001,上证指数\n"));
    quotes.addStocks(list, nullptr);
    const QDateTime now(QDate(2024, 6, 3), QTime(10, 30, 15));
    return index ? kWebBase + QStringLiteral("/SendD?") +
                       quotes.indexAnswer(QStringLiteral("s_sh000001"), now)
                 : kWebBase + QStringLiteral("/SendG?") +
                       quotes.stockAnswer(QStringLiteral("sh600519"), now);
}

void parseAnswer(benchmark::State& state, bool index) {
    const QString address = answerAddress(index);
    QueryAnswer a;
    timed(state, nullptr, [&] {
        const QString text = answerText(address);
        a = index ? parseIndexAnswer(text) : parseStockAnswer(text);
        benchmark::DoNotOptimize(a);
    });
    if (a.outcome != QueryAnswer::Outcome::Filled) state.SkipWithError("the answer did not fill");
}

// The tick of the 100 ms answer poll that finds the answer: parse, fill and show the result page.
void answerFillsPage(benchmark::State& state, bool view) {
    Window w;
    if (view) w.withView();
    const QString address = answerAddress(false);
    Timer& monitor = w.form->timer(QStringLiteral("SearchGpInfoMonitor"));
    Control& frame = w.form->ctl(QStringLiteral("Frame_results"));
    auto reset = [&] {
        w.form->SearchGpInfo(QStringLiteral("sh600519"));  // the loading page
        w.sync();
        w.idle();
        w.webViews.latest.at(QStringLiteral("WebBrowser1"))->document = address;
    };
    bool filled = true;
    timed(state, reset, [&] {
        filled = monitor.tick() && filled;
        w.sync();
    });
    if (!filled || !frame.visible) state.SkipWithError("the result page did not show");
}

// The Enter key in the search box holding a picked code: the query starts and the loading page
// shows (the request itself goes to a fake browser here).
void enterStartsQuery(benchmark::State& state, bool view) {
    Window w(QStringLiteral(VANTOREL_SHIPPED_DB));
    if (view) w.withView();
    const Control& loading = w.form->ctl(QStringLiteral("SearchClose_Bot"));
    auto reset = [&] {
        // Back on the search page, the box takes the focus again (which empties it), as after a
        // click on it.
        w.form->ShowPage(QStringLiteral("SearchMainPage"));
        w.form->requestFocus(*w.box);
        w.sync();
        w.idle();
        w.type(QString());
        w.type(QStringLiteral("sh600519"));
        w.form->keyDown(*w.box, kKeyDown);
        w.sync();
        w.idle();
    };
    timed(state, reset, [&] {
        w.form->keyPress(*w.box, QChar(kCharReturn));
        w.sync();
    });
    if (!loading.visible) state.SkipWithError("the loading page did not show");
}

// One raster paint of the whole window showing the filled result page, as the widgets draw it
// (QWidget::grab): the widgets' share of the repaint that follows the answer. The composition
// through the window system's OpenGL and the transfer to the screen are not in it.
void paintResultPage(benchmark::State& state) {
    Window w;
    w.withView();
    w.form->SearchGpInfo(QStringLiteral("sh600519"));
    w.webViews.latest.at(QStringLiteral("WebBrowser1"))->document = answerAddress(false);
    w.form->timer(QStringLiteral("SearchGpInfoMonitor")).tick();
    w.sync();
    QWidget* view = w.shell->view(*w.form);
    timed(state, nullptr, [&] { benchmark::DoNotOptimize(view->grab()); });
}

// ---- layout, idle poll, MD5 ----------------------------------------------------------------

// One layout pass: the window widens for the tool pages and narrows back, each a whole pass.
void layoutPass(benchmark::State& state) {
    Window w;
    const Control& frame = w.form->ctl(QStringLiteral("Frame_Search"));
    bool wide = false;
    double narrowWidth = frame.width, wideWidth = 0;
    timed(state, nullptr, [&] {
        wide = !wide;
        w.form->setWidth(wide ? 6750 : 3600);
    });
    w.form->setWidth(6750);
    wideWidth = frame.width;
    if (wideWidth == narrowWidth) state.SkipWithError("the layout pass did not run");
}

// The 10 ms poll with the cursor standing still away from the window: the model's tick, which
// must report that nothing changed.
void idleTickModel(benchmark::State& state) {
    Window w;
    Timer& poll = w.form->timer(QStringLiteral("Timer3"));
    bool changed = false;
    poll.tick();  // the hover colours settle
    timed(state, nullptr, [&] { changed = poll.tick() || changed; });
    if (changed) state.SkipWithError("an idle tick changed the window");
}

// Runs Qt's event loop for 2 s per iteration with nothing happening but `timers` and records the
// process's processor time per timeout of one of them, the event loop's wake-up included.
void cpuPerWakeUp(benchmark::State& state, const QList<QTimer*>& timers) {
    long long wakeUps = 0;
    for (QTimer* t : timers) QObject::connect(t, &QTimer::timeout, [&] { ++wakeUps; });
    Figure& f = figure(runningCase());
    double cpuMs = 0;
    for (auto _ : state) {
        const long long wakesBefore = wakeUps;
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        const double ns = double(b.tv_sec - a.tv_sec) * 1e9 + double(b.tv_nsec - a.tv_nsec);
        const long long n = std::max(1LL, wakeUps - wakesBefore);
        state.SetIterationTime(ns / 1e9 / double(n));
        f.times.add(ns / double(n));
        f.cpu.add(ns / double(n));
        cpuMs += ns / 1e6;
    }
    for (QTimer* t : timers) t->disconnect();
    state.counters["wake_ups"] = double(wakeUps);
    state.counters["cpu_ms"] = cpuMs;
}

// The shell side of idle ticks: the shell's real timers drive the poll (and the 100 ms answer
// poll) on Qt's event loop, the window shown offscreen, the cursor still. `paints` and `syncs`
// must stay 0: a tick that changed nothing leaves the view alone.
void idleTickShell(benchmark::State& state) {
    Window w;
    w.withView();
    struct Counter : QObject {
        long long paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest) ++paints;
            return false;
        }
    } counter;
    // The caret's blinking is not the poll's (the program stops it after a while without input).
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    QCoreApplication::processEvents();  // the first paint
    qApp->installEventFilter(&counter);
    const long long passesBefore = w.form->shellPasses;
    cpuPerWakeUp(state, w.shell->timers(*w.form)->findChildren<QTimer*>());
    qApp->removeEventFilter(&counter);
    QApplication::setCursorFlashTime(flashTime);
    state.counters["paints"] = double(counter.paints);
    state.counters["syncs"] = double(w.form->shellPasses - passesBefore);
}

// The floor under the figure above: a bare 10 ms timer with an empty handler on the same loop.
void idleBareTimer(benchmark::State& state) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    timer.start();
    cpuPerWakeUp(state, {&timer});
}

void md5Password(benchmark::State& state) {
    const QString password = QStringLiteral("demo123");
    timed(state, nullptr, [&] { benchmark::DoNotOptimize(Md5Digest(password)); });
}

void md5Block(benchmark::State& state) {
    const QByteArray data(64 * 1024, 'x');
    timed(state, nullptr, [&] { benchmark::DoNotOptimize(md5(data)); });
    state.SetBytesProcessed(state.iterations() * data.size());
}

// What a timed step costs with nothing in it: the clock's own share of every figure.
void emptyStep(benchmark::State& state) {
    timed(state, nullptr, [] {});
}

void registerAll() {
    auto add = [](const std::string& name, std::function<void(benchmark::State&)> fn) {
        return benchmark::RegisterBenchmark(name.c_str(),
                                            [name, fn](benchmark::State& s) {
                                                runningCase() = name;
                                                fn(s);
                                            })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    };
    struct Database {
        const char* name;
        QString path;
    };
    const Database databases[] = {{"shipped", QStringLiteral(VANTOREL_SHIPPED_DB)},
                                  {"100k", QStringLiteral(VANTOREL_LARGE_DB)}};
    struct Text {
        const char* kind;
        QString text;
    };
    // A code and a name that match; pinyin initials (the name search finds nothing first); and
    // letters that match nothing, where both queries run.
    const Text texts[] = {{"code", QStringLiteral("600")},
                          {"name", QStringLiteral("银行")},
                          {"pinyin", QStringLiteral("pfyh")},
                          {"nothing", QStringLiteral("qxzj")}};
    for (const Database& db : databases) {
        if (!QFile::exists(db.path)) {
            std::fprintf(stderr, "bench_core: %s is missing: cmake --build build --target bench\n",
                         qPrintable(db.path));
            continue;
        }
        for (const Text& t : texts)
            for (bool view : {false, true}) {
                const std::string name = std::string("search/") + db.name + "/" + t.kind + ":" +
                                         t.text.toStdString() + (view ? "+view" : "");
                add(name, [path = db.path, text = t.text, view](benchmark::State& s) {
                    searchKeystroke(s, path, text, view);
                })->MinTime(std::string(db.name) == "100k" ? 5 : 2);
            }
    }
    add("answer/parse_stock", [](benchmark::State& s) { parseAnswer(s, false); });
    add("answer/parse_index", [](benchmark::State& s) { parseAnswer(s, true); });
    add("answer/fills_page", [](benchmark::State& s) { answerFillsPage(s, false); });
    add("answer/fills_page+view", [](benchmark::State& s) { answerFillsPage(s, true); });
    add("query/enter", [](benchmark::State& s) { enterStartsQuery(s, false); });
    add("query/enter+view", [](benchmark::State& s) { enterStartsQuery(s, true); });
    add("query/paint_result_page", paintResultPage);
    add("layout/pass", layoutPass);
    add("idle/tick", idleTickModel);
    add("idle/tick+shell", idleTickShell)->Iterations(3);
    add("idle/bare_qtimer", idleBareTimer)->Iterations(3);
    add("md5/password", md5Password);
    add("md5/64KiB", md5Block);
    add("clock/empty_step", emptyStep);
}

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says on every show that it cannot shape a window: not news here.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support setting window masks"))) return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv) {
    standardHandler = qInstallMessageHandler(quietOffscreen);
    // The widgets of the "+view" cases need no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-32s %9s %10s %10s %10s %10s %10s\n", "case", "samples", "p50", "p99", "max",
                "cpu p50", "cpu p99");
    for (const Figure& f : figures()) {
        if (f.times.count() == 0) continue;
        // QString pads by characters, printf by bytes: the names hold Chinese.
        std::printf("%s %9lld %10s %10s %10s %10s %10s\n",
                    qPrintable(QString::fromStdString(f.name).leftJustified(32)), f.times.count(),
                    qPrintable(formatTime(f.times.quantile(0.5))),
                    qPrintable(formatTime(f.times.quantile(0.99))),
                    qPrintable(formatTime(f.times.max())),
                    qPrintable(formatTime(f.cpu.quantile(0.5))),
                    qPrintable(formatTime(f.cpu.quantile(0.99))));
    }
    std::printf(
        "(p50, p99: nearest rank over every timed iteration of the last run, read from 1 %% wide"
        "\n buckets; cpu: the thread's processor time in the same iterations; idle/tick+shell:"
        "\n the process's processor time per timer wake-up, one sample per 2 s run)\n");
    return 0;
}
