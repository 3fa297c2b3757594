// Docking at a screen edge under a window manager that keeps windows on the screen: the window
// slides out leaving its 5 px strip, and comes back when the cursor touches the strip.

#include "DesktopFixture.h"

namespace vantorel::test {
namespace {

struct DockCase {
    const char* name;
    QSize screen;
    double scale;
    QPoint savedTwips;
    // In logical pixels of the screen: where the window stands, a point far from it, the part
    // of it left on the screen once it slid out (the 5 px strip) and a point on that strip.
    QPoint shown, away;
    QRect strip;
    QPoint touch;
    friend void PrintTo(const DockCase& c, std::ostream* os) { *os << c.name; }
};

class Docking : public DesktopTest, public ::testing::WithParamInterface<DockCase> {
  protected:
    QPoint device(QPoint logical) const {
        return QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale));
    }
    QRect device(QRect logical) const {
        return QRect(device(logical.topLeft()),
                     QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
    }
    // What of the window the user still sees.
    QRect onScreen() { return window().intersected(QRect(QPoint(0, 0), x().screenSize())); }
};

TEST_P(Docking, SlidesOutLeavingTheStripAndComesBack) {
    const DockCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSaved(c.screen, c.scale, c.savedTwips));
    const auto position = [&] { return window().topLeft(); };
    ASSERT_TRUE(x().waitUntil([&] { return position() == device(c.shown); }, kReactMs));
    const auto unmapsBefore = x().topLevels().at(main).unmaps;

    // The cursor enters the window at the edge and it docks: the poll that docks also lights
    // the button under the cursor. Then the cursor leaves and the window slides out.
    const QRect button = area({174, 2, 29, 24});
    const QImage unlit = x().grab(button);
    x().moveTo(at(spot::kMinimise));
    ASSERT_TRUE(x().waitUntil([&] { return x().grab(button) != unlit; }, kReactMs));
    x().moveTo(device(c.away));
    // However it gets there (the window manager may refuse to move a window that far), what
    // stays on the screen is the strip.
    ASSERT_TRUE(x().waitUntil([&] { return x().viewable(main) && onScreen() == device(c.strip); },
                              kReactMs))
        << "slid out to " << window().x() << "," << window().y() << ", " << onScreen().width()
        << "x" << onScreen().height() << " on the screen";

    // Touching the strip brings it back where it stood, whole.
    const QSize whole(qRound(240 * scale), qRound(570 * scale));
    x().moveTo(device(c.touch));
    ASSERT_TRUE(x().waitUntil(
        [&] { return position() == device(c.shown) && window().size() == whole; }, kReactMs))
        << "came back to " << position().x() << "," << position().y() << " " << window().width()
        << "x" << window().height();

    // Sliding is moving: no unmap, no new window, and it still takes typing.
    EXPECT_EQ(x().topLevels().at(main).unmaps, unmapsBefore);
    EXPECT_EQ(findMain(), main);
    ASSERT_NO_FATAL_FAILURE(click(spot::kUserName));
    const QImage before = x().grab(area({40, 226, 150, 16}));
    x().type(QStringLiteral("abc"));
    EXPECT_TRUE(x().waitUntil(
        [&] {
            return x().grab(area({40, 226, 150, 16})) != before;
        },
        kReactMs))
        << "typing does not reach the window";
}

// A move the window manager makes (a pager, a keyboard move) is the model's too: the hover
// lights the button that is under the cursor now, and the close button saves the new place.
TEST_F(DesktopTest, AMoveByTheWindowManagerIsReadBackAndSaved) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    x().requestMove(main, {300, 200});
    ASSERT_TRUE(x().waitUntil([&] { return window().topLeft() == QPoint(300, 200); }, kReactMs))
        << "at " << window().x() << "," << window().y();
    const QRect button = area({174, 2, 29, 24});
    const QImage unlit = x().grab(button);
    x().moveTo(at(spot::kMinimise));
    ASSERT_TRUE(x().waitUntil([&] { return x().grab(button) != unlit; }, kReactMs))
        << "the hover does not know where the window is";
    x().click(at({212, 14}));  // Bot_Close
    ASSERT_TRUE(x().waitUntil([&] { return !client->running(); }, kReactMs));
    QFile ini(client->appDir() + QStringLiteral("/config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_TRUE(saved.contains("MainTop=3000\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("MainLeft=4500\r\n")) << saved.toStdString();
    EXPECT_FALSE(QFile::exists(client->appDir() + QStringLiteral("/vantorel.lock")))
        << "a program that ended keeps its folder claimed";
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Docking,
    ::testing::Values(
        // A 1024 × 768 screen with the panel at the bottom; the window is 240 × 570.
        DockCase{"Right",
                 {1024, 768},
                 1,
                 {11760, 450},
                 {784, 30},
                 {300, 300},
                 {1019, 30, 5, 570},
                 {1022, 300}},
        DockCase{"Left", {1024, 768}, 1, {0, 450}, {0, 30}, {700, 300}, {0, 30, 5, 570}, {2, 300}},
        DockCase{
            "Top", {1024, 768}, 1, {6000, 0}, {400, 0}, {500, 700}, {400, 0, 240, 5}, {500, 2}},
        // The same arithmetic in logical pixels on a screen twice as dense.
        DockCase{"RightAtScale2",
                 {2048, 1536},
                 2,
                 {11760, 450},
                 {784, 30},
                 {300, 300},
                 {1019, 30, 5, 570},
                 {1022, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorel::test
