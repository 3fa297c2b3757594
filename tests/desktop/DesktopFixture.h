#pragma once

// What every desktop test shares: its own desktop (Xvfb, openbox, tint2), the service, the real
// client, and the places of the window's controls in the window's own (logical) pixels.

#include "../support/ClientProcess.h"
#include "../support/DesktopSession.h"
#include "../support/ServiceProcess.h"
#include "../support/XConnection.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantorel::test {

// A test of a behaviour the client does not have yet is skipped unless
// VANTOREL_DESKTOP_PENDING=0; the line goes once the behaviour is there.
inline bool pendingSkipped() {
    return qEnvironmentVariable("VANTOREL_DESKTOP_PENDING", QStringLiteral("1")) != u"0";
}
#define DESKTOP_PENDING(why)                                                        \
    do {                                                                            \
        if (::vantorel::test::pendingSkipped()) GTEST_SKIP() << "pending: " << why; \
    } while (0)

// Deadlines are generous: the machine may be loaded, and a passing test never waits them out.
constexpr int kStartMs = 40000;  // exec to a mapped window, the web engine included
constexpr int kReactMs = 10000;  // one reaction of the client to input

// Places in the 240 × 570 window, in its logical pixels.
namespace spot {
constexpr QPoint kSkinLeft{6, 300};  // the skin's background on the login page
constexpr QPoint kSkinRight{230, 300};
constexpr QPoint kTitle{60, 12};                // the title image, away from the buttons
constexpr QPoint kMinimise{188, 14};            // Bot_Min
constexpr QPoint kUserName{100, 234};           // UserName_Txt
constexpr QPoint kPassword{100, 294};           // PassWord_Txt
constexpr QPoint kSearchBox{80, 147};           // SearchForm_Text
constexpr QPoint kSearchField{47, 140};         // its white field, left of the text
constexpr QRect kTableRows{42, 170, 170, 300};  // Frame_TableBox, rows of 30
constexpr QRect kAdvice{47, 296, 160, 150};     // SearchGp_Info, without its scroll bar
constexpr QPoint kResultTool{3, 183};     // left edge of tool button 2, framed on the result page
constexpr QPoint kQuestionTool{20, 220};  // tool button 3: the page with the embedded questions
constexpr QPoint kBanner{20, 485};        // WebAD, on the logged-in pages
constexpr QRect kQuestionPage{50, 140, 380, 200};  // the embedded page, window 450 wide
}  // namespace spot

// The banner page's dark blue, unlike the window's grey skin.
inline bool isBannerBlue(QRgb c) {
    return qBlue(c) > qRed(c) + 20 && qBlue(c) > 35;
}

class DesktopTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure() && desktop && desktop->ready()) {
            // What the screen and the client showed when it failed, for whoever reads the log.
            const QString dir = QStringLiteral(VANTOREL_BIN_DIR "/../desktop-failures");
            QDir().mkpath(dir);
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString name = QStringLiteral("%1.%2")
                                     .arg(info->test_suite_name(), info->name())
                                     .replace(u'/', u'_');
            x().grab(QRect(QPoint(0, 0), x().screenSize())).save(dir + u'/' + name + ".png");
            if (client) std::fprintf(stderr, "client output:\n%s\n", qPrintable(client->log()));
            std::fprintf(stderr, "screen saved in %s/%s.png\n", qPrintable(dir), qPrintable(name));
        }
        client.reset();
        service.reset();
        desktop.reset();
    }

    void startDesktop(const DesktopOptions& options = {}) {
        desktop = std::make_unique<DesktopSession>(options);
        ASSERT_TRUE(desktop->ready()) << desktop->error().toStdString();
        service = std::make_unique<ServiceProcess>();
        ASSERT_TRUE(service->ready());
    }

    // Starts the client and waits until its main window is on the screen.
    void startClient(const ClientOptions& options = {}) {
        scale = options.scale;
        client = std::make_unique<ClientProcess>(*desktop, *service, options);
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(x().waitUntil(
            [&] {
                main = findMain();
                return main != 0 && x().viewable(main);
            },
            kStartMs))
            << "no main window\n"
            << client->log().toStdString();
        ASSERT_TRUE(x().waitUntil([&] { return painted(); }, kStartMs))
            << "the window was not painted";
    }

    // A desktop of this screen size and the client on it, its window saved at `savedTwips` (or
    // nothing saved).
    void startSaved(QSize screen, double clientScale, std::optional<QPoint> savedTwips) {
        DesktopOptions desk;
        desk.screen = screen;
        ASSERT_NO_FATAL_FAILURE(startDesktop(desk));
        ClientOptions options;
        options.scale = clientScale;
        options.savedTwips = savedTwips;
        ASSERT_NO_FATAL_FAILURE(startClient(options));
    }

    // The client's window in the window manager's client list that is the main window (the
    // message window never shows in these tests; the tray icon is not managed).
    XWindow findMain() {
        for (XWindow w : x().clientList())
            if (x().pid(w) == client->pid()) {
                const QRect g = x().geometry(w);
                // Tall: a docked or partly hidden window may show only a strip of its width.
                if (g.height() >= 100 * scale) return w;
            }
        return 0;
    }

    // The client's icon docked in the panel's tray: a window of the client's inside one of the
    // panel's.
    XWindow trayIcon() {
        for (XWindow w : x().windowsOfPid(client->pid())) {
            if (!x().viewable(w)) continue;
            for (XWindow p = x().parent(w); p != 0 && p != x().root(); p = x().parent(p))
                if (x().pid(p) == desktop->panelPid()) return w;
        }
        return 0;
    }

    // The skin shows where the window is on the screen.
    bool painted() {
        const QRect screen(QPoint(0, 0), x().screenSize());
        for (QPoint p : {spot::kSkinLeft, spot::kSkinRight})
            if (screen.contains(at(p))) return pixel(p) == qRgb(38, 38, 38);
        return true;
    }

    XConnection& x() { return desktop->x(); }
    QRect window() { return x().geometry(main); }
    // Where the whole window's top left corner is. A window partly off the screen is shown as
    // its part on the screen: cut at the left or top edge, the rest of it lies beyond that edge.
    QPoint origin() {
        const QRect w = window();
        const QSize whole(qRound(240 * scale), qRound(570 * scale));
        return {w.x() == 0 && w.width() < whole.width() ? w.width() - whole.width() : w.x(),
                w.y() == 0 && w.height() < whole.height() ? w.height() - whole.height() : w.y()};
    }
    // A point or area given in the window's logical pixels, on the screen.
    QPoint at(QPoint logical) {
        return origin() + QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale));
    }
    QRect area(QRect logical) {
        return QRect(at(logical.topLeft()),
                     QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
    }
    QRgb pixel(QPoint logical) { return x().grab(QRect(at(logical), QSize(1, 1))).pixel(0, 0); }

    // A click the client has received before anything sent after it: openbox holds each press
    // until it has looked at it, while key strokes pass at once.
    void click(QPoint logical, int button = 1) {
        x().click(at(logical), button);
        ASSERT_TRUE(x().syncWithWindowManager());
    }

    // Logs in as demo through the window's own boxes and waits for the search page.
    void login() {
        ASSERT_NO_FATAL_FAILURE(click(spot::kUserName));
        x().type(QStringLiteral("demo"));
        ASSERT_NO_FATAL_FAILURE(click(spot::kPassword));
        x().type(QStringLiteral("demo123"));
        x().key("Return");
        // The search box is white on the search page; the login page is dark there.
        ASSERT_TRUE(x().waitUntil([&] { return qGray(pixel(spot::kSearchField)) > 240; }, kReactMs))
            << "the search page did not come";
    }

    // From the search page: queries the first row found for `text` and waits for the result page.
    void openResult(const QString& text) {
        ASSERT_NO_FATAL_FAILURE(search(text));
        x().key("Return");  // the selected row's code goes into the box
        x().key("Return");  // and is queried
        ASSERT_TRUE(x().waitUntil(
            [&] {
                const QRgb frame = pixel(spot::kResultTool);
                return qBlue(frame) > 200 && qRed(frame) < 100 && darkPixels(spot::kAdvice) > 200;
            },
            kReactMs))
            << "the result page did not come";
    }

    // Types into the search box, then Down: once the first row is selected the client has
    // handled every key before it.
    void search(const QString& text) {
        ASSERT_NO_FATAL_FAILURE(click(spot::kSearchBox));
        x().type(text);
        x().key("Down");
        ASSERT_TRUE(x().waitUntil([&] { return rowSelected(1); }, kReactMs))
            << "no rows for " << text.toStdString();
    }

    // The table's rows are 30 px high; a selected row is a dark band.
    static QPoint rowEnd(int row) { return {205, 168 + 30 * (row - 1) + 15}; }
    bool rowSelected(int row) { return qGray(pixel(rowEnd(row))) < 160; }

    // How many pixels of an area look like text on a light ground.
    int darkPixels(QRect logical) {
        const QImage image = x().grab(area(logical));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
        return n;
    }

    std::unique_ptr<DesktopSession> desktop;
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<ClientProcess> client;
    XWindow main = 0;
    double scale = 1;
};

}  // namespace vantorel::test
