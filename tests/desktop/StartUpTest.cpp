// Start-up on a desktop: one native window, mapped once, where it belongs, above the others, and
// never out of reach.

#include "DesktopFixture.h"

namespace vantorel::test {
namespace {

class StartUp : public DesktopTest {
  protected:
    // Every top-level window the client created that is the size of a main window: a window the
    // toolkit re-creates comes back as a second one.
    std::vector<TopLevelRecord> mainSizedWindows() {
        std::vector<TopLevelRecord> out;
        for (const auto& [id, r] : x().topLevels())
            if (x().clientBase(id) == x().clientBase(main) && !r.overrideRedirect &&
                r.createdSize.width() >= 100 * scale && r.createdSize.height() >= 100 * scale)
                out.push_back(r);
        return out;
    }
};

// The web views arrive after the first frame; they must not make the toolkit replace the window
// (unmap, destroy, map a new one), neither at start-up nor when the pages that show them appear.
TEST_F(StartUp, OneNativeWindowMappedOnce) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    const XWindow first = main;
    const auto expectOneWindow = [&](const char* when) {
        x().sync();
        const auto windows = mainSizedWindows();
        ASSERT_EQ(windows.size(), 1u) << "the main window was re-created " << when;
        EXPECT_EQ(windows.front().id, first);
        EXPECT_EQ(windows.front().maps, 1) << when;
        EXPECT_EQ(windows.front().unmaps, 0) << when;
        EXPECT_FALSE(windows.front().destroyed);
        EXPECT_EQ(findMain(), first);
    };
    // The banner's page has loaded in its view once the engine asks for the page's icon.
    ASSERT_TRUE(x().waitUntil([&] { return service->log().contains("/favicon.ico"); }, kStartMs));
    ASSERT_NO_FATAL_FAILURE(expectOneWindow("at start-up"));

    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_TRUE(x().waitUntil([&] { return isBannerBlue(pixel(spot::kBanner)); }, kReactMs))
        << "the banner did not show";
    ASSERT_NO_FATAL_FAILURE(click(spot::kQuestionTool));
    ASSERT_TRUE(x().waitUntil([&] { return darkPixels(spot::kQuestionPage) > 300; }, kStartMs))
        << "the embedded page did not show";
    expectOneWindow("when the pages with web views showed");
}

struct PlacementCase {
    const char* name;
    QSize screen;
    double scale;
    std::optional<QPoint> savedTwips;
    QRect expected;  // on the screen, in device pixels
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class Placement : public StartUp, public ::testing::WithParamInterface<PlacementCase> {};

// The window stands where the settings put it (or at the default place, 30 px from the top
// right corner), at its size, with no frame of the window manager's, above other windows, in
// logical pixels at any scale.
TEST_P(Placement, WhereSavedFramelessAndAbove) {
    const PlacementCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSaved(c.screen, c.scale, c.savedTwips));

    ASSERT_TRUE(x().waitUntil([&] { return window() == c.expected; }, kReactMs))
        << "at " << window().x() << "," << window().y() << " " << window().width() << "x"
        << window().height();
    EXPECT_EQ(x().geometry(x().topLevelAncestor(main)), c.expected) << "a frame around it";
    EXPECT_TRUE(x().netWmState(main).contains(QStringLiteral("ABOVE")))
        << x().netWmState(main).join(u' ').toStdString();
    EXPECT_EQ(x().wmState(main), WmState::Normal);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Placement,
    ::testing::Values(
        PlacementCase{"Default", {1024, 768}, 1, std::nullopt, {754, 30, 240, 570}},
        PlacementCase{"Saved", {1024, 768}, 1, QPoint(450, 450), {30, 30, 240, 570}},
        PlacementCase{"DefaultAtScale2", {2048, 1536}, 2, std::nullopt, {1508, 60, 480, 1140}},
        PlacementCase{"SavedAtScale2", {2048, 1536}, 2, QPoint(450, 900), {60, 120, 480, 1140}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffScreenCase {
    const char* name;
    QPoint savedTwips;
    QPoint expected;
    friend void PrintTo(const OffScreenCase& c, std::ostream* os) { *os << c.name; }
};

class OffScreen : public StartUp, public ::testing::WithParamInterface<OffScreenCase> {};

// A position saved on a larger or a second screen, or while slid out, must not leave the window
// where no edge, tray click or drag can reach it: with less than 40 px of its title bar on the
// work area it comes back to the default place. A window that can still be grabbed stays put.
TEST_P(OffScreen, AWindowOutOfReachComesBack) {
    const OffScreenCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSaved(DesktopOptions{}.screen, 1, c.savedTwips));
    // What the user sees of it: a window partly off the screen may be shown as its part on it.
    const QRect seen =
        QRect(c.expected, QSize(240, 570)).intersected(QRect(QPoint(0, 0), x().screenSize()));
    ASSERT_TRUE(x().waitUntil(
        [&] { return window().intersected(QRect(QPoint(0, 0), x().screenSize())) == seen; },
        kReactMs))
        << "at " << window().x() << "," << window().y() << " " << window().width() << "x"
        << window().height();
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, OffScreen,
    ::testing::Values(
        // Work area 1024 × 738 (the panel takes the bottom 30 px); the window is 240 × 570.
        OffScreenCase{"FarLeft", {-30000, 450}, {754, 30}},
        OffScreenCase{"FarRight", {30000, 450}, {754, 30}},
        OffScreenCase{"AboveTheScreen", {6000, -6000}, {754, 30}},
        OffScreenCase{"BelowTheWorkArea", {6000, 11250}, {754, 30}},
        // Title bar 90 px on the work area: reachable.
        OffScreenCase{"PartlyLeft", {-2250, 1200}, {-150, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorel::test
