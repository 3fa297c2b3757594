/*
 * Builds the running program: one real adapter per port, gathered into the Platform that the
 * FormLogin model uses, plus the Shell that shows the model's forms. Adapter events are routed
 * into the model: datagrams go to Link_DataArrival and tray clicks to IconLogo_MouseMove. The
 * link, tray and screen adapters also get the shell's after-event hook. Call start once after
 * construction; bringBack and quit forward to the model.
 */
#include "platform/qt/Application.h"

#include "platform/qt/CaretBlink.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtTray.h"
#include "platform/qt/Shell.h"
#include "platform/qt/SqliteDatabase.h"
#include "platform/qt/UdpLink.h"
#include "platform/qt/WebViews.h"

#include <time.h>

#include <array>
#include <cstdio>

namespace vantorel::qt {

// Members are built in declaration order, and platform_ comes after every adapter, so
// dereferencing them here is valid. A ProcessPort given in the options takes the place of exit_ in
// the platform.
Application::Application(const Options& options)
    : screen_(std::make_unique<QtScreen>()),
      cursor_(std::make_unique<QtCursor>()),
      link_(std::make_unique<UdpLink>()),
      webViews_(std::make_unique<QtWebViewFactory>()),
      database_(std::make_unique<SqliteDatabase>()),
      opener_(std::make_unique<DesktopOpener>()),
      tray_(std::make_unique<QtTray>()),
      random_(std::make_unique<ClockRandom>()),
      exit_(std::make_unique<ImmediateExit>()),
      metrics_(std::make_unique<QtTextMetrics>()),
      platform_{*screen_,   *cursor_,       *link_,
                *webViews_, *database_,     *opener_,
                *tray_,     *random_,       options.process ? *options.process : *exit_,
                *metrics_,  options.appDir, options.service},
      startPage_(options.startPage) {
    form_ = std::make_unique<FormLogin>(platform_);
    QtWebViewFactory* factory = webViews_.get();
    // The factory is captured as a raw pointer; it stays valid because shell_ is released before
    // webViews_.
    shell_ = std::make_unique<Shell>([this] { return form_->forms(); },
                                     [factory](const WebView* v) { return factory->visible(v); });

    link_->onDatagram = [this](const QByteArray& data, bool fromServer) {
        form_->Link_DataArrival(data, fromServer);
    };
    link_->afterEvent = shell_->afterEventHook();
    tray_->onActivated = [this](int button) { form_->IconLogo_MouseMove(button); };
    tray_->afterEvent = shell_->afterEventHook();
    screen_->afterEvent = shell_->afterEventHook();
    caret_ = std::make_unique<CaretBlink>();

    // VANTOREL_TRACE set: a line on standard error whenever the loading page of a query or the
    // result page comes into view, with the monotonic clock in microseconds (and the name shown
    // on the result page), so a query can be timed from outside the process (bench/query.sh).
    if (qEnvironmentVariableIsSet("VANTOREL_TRACE")) {
        // shown keeps each page's visibility from the previous sync, so a line is printed only
        // when a page goes from hidden to shown. A page that stays visible over three syncs prints
        // once. Time is tv_sec*1000000 + tv_nsec/1000: 2 s and 500000 ns gives 2000500.
        shell_->onSynced = [this, shown = std::array<bool, 2>{}]() mutable {
            const struct {
                const char* page;
                const Control* marker;
            } pages[] = {{"loading-page", form_->ui().loading.SearchClose_Bot},
                         {"result-page", form_->ui().result.Frame_results}};
            for (size_t i = 0; i < shown.size(); ++i) {
                const bool now = form_->visible && pages[i].marker->visible;
                if (now && !shown[i]) {
                    timespec t{};
                    clock_gettime(CLOCK_MONOTONIC, &t);
                    std::fprintf(
                        stderr, "vantorel-trace: %s %lld %s\n", pages[i].page,
                        static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000,
                        i == 1 ? qPrintable(form_->ui().result.SearchGp_Name->text()) : "");
                }
                shown[i] = now;
            }
        };
    }
}

Application::~Application() {
    // Views refer to the models: they go first.
    shell_.reset();
}

void Application::bringBack() {
    // kLeftButton replays the tray icon's left click. The shell is then synced at once, since this
    // call does not arrive through an adapter event.
    form_->IconLogo_MouseMove(kLeftButton);
    shell_->syncAll();
}

void Application::quit() {
    form_->ExitSoft();
}

void Application::setBeforeExit(std::function<void()> f) {
    exit_->beforeExit = std::move(f);
}

// Form_Load runs before the optional start page is shown. visible is set before syncAll, so the
// first sync puts the window on screen.
void Application::start() {
    form_->Form_Load();
    if (!startPage_.isEmpty()) form_->ShowPage(startPage_);
    form_->visible = true;
    shell_->syncAll();
}

}  // namespace vantorel::qt
