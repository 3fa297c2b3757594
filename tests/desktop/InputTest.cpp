// Input from a real desktop: focus that moves between programs, the wheel over what can scroll,
// and dragging the title bar while the window manager moves the window in its own time.

#include "DesktopFixture.h"

namespace vantorel::test {
namespace {

class Input : public DesktopTest {
  protected:
    static constexpr int kAwayMs = 1000;
};

// Coming back to the window is no click into the search box: the text and its rows stay.
TEST_F(Input, SwitchingToAnotherProgramAndBackKeepsTheSearch) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("600")));  // row 1 selected
    const QRect laterRows{42, 230, 170, 236};                // rows 3 to 10
    const QImage later = x().grab(area(laterRows));

    const XWindow other = x().createWindow({100, 100, 200, 150}, QStringLiteral("another"));
    x().activate(other);
    ASSERT_TRUE(x().waitUntil([&] { return x().activeWindow() == other; }, kReactMs));
    // The user stays in the other program a moment. This is part of the scenario, not a wait
    // for an outcome: Qt takes focus that comes back within 400 ms as never lost, and nothing
    // outside the client shows when it has let go.
    x().waitUntil([] { return false; }, kAwayMs);
    x().activate(main);
    ASSERT_TRUE(x().waitUntil([&] { return x().activeWindow() == main; }, kReactMs));

    // The keyboard is back in the search box: Down picks the second row, if rows are left.
    x().key("Down");
    ASSERT_TRUE(x().waitUntil([&] { return rowSelected(2) && !rowSelected(1); }, kReactMs))
        << "the results were wiped";
    EXPECT_TRUE(x().grab(area(laterRows)) == later);
    x().destroyWindow(other);
}

// Over the rest of the window the wheel steps the table. (Over the rows themselves the hover
// highlight would change the picture as well.)
TEST_F(Input, WheelOverTheWindowScrollsTheTable) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("600")));  // 20 rows, more than the box shows
    const QImage before = x().grab(area(spot::kTableRows));
    x().moveTo(at({20, 400}));  // the tool strip's background, below its buttons
    x().wheel(3);
    EXPECT_TRUE(
        x().waitUntil([&] { return x().grab(area(spot::kTableRows)) != before; }, kReactMs));
}

// Over a text that can scroll, the wheel scrolls that text.
TEST_F(Input, WheelOverTheAdviceScrollsIt) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(openResult(QStringLiteral("600")));  // its advice overflows its box
    const QImage before = x().grab(area(spot::kAdvice));
    x().moveTo(at(spot::kAdvice.center()));
    x().wheel(3);
    EXPECT_TRUE(x().waitUntil([&] { return x().grab(area(spot::kAdvice)) != before; }, kReactMs))
        << "the advice did not scroll";
}

class Dragging : public DesktopTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startDesktop());
        ClientOptions options;
        options.savedTwips = QPoint(4500, 3000);  // 300, 200: room on every side
        ASSERT_NO_FATAL_FAILURE(startClient(options));
        ASSERT_TRUE(
            x().waitUntil([&] { return window().topLeft() == QPoint(300, 200); }, kReactMs));
    }
    // Moves the cursor in small steps without waiting for the window: the window manager moves
    // it in its own time, as on any desktop.
    void moveInSteps(QPoint from, QPoint by, int steps) {
        for (int i = 1; i <= steps; ++i) {
            x().moveTo(from + by * i / steps);
            x().sync();
        }
    }
};

TEST_F(Dragging, TheTitleBarMovesTheWindowWithTheCursor) {
    const QPoint grip = at(spot::kTitle);
    x().moveTo(grip);
    x().press();
    moveInSteps(grip, {-160, -120}, 20);
    x().release();
    EXPECT_TRUE(x().waitUntil([&] { return window().topLeft() == QPoint(140, 80); }, kReactMs))
        << "at " << window().x() << "," << window().y();
}

// The window manager takes the window away in the middle of a drag (here: minimises it), the
// pointer grab goes with it and the release lands elsewhere. Back on the screen, the window must
// not follow a cursor that has no button down.
TEST_F(Dragging, ALostReleaseEndsTheDrag) {
    const QPoint grip = at(spot::kTitle);
    x().moveTo(grip);
    x().press();
    moveInSteps(grip, {-40, 20}, 4);
    ASSERT_TRUE(x().waitUntil([&] { return window().topLeft() == QPoint(260, 220); }, kReactMs))
        << "the drag did not start";
    x().iconify(main);
    ASSERT_TRUE(x().waitUntil([&] { return !x().viewable(main); }, kReactMs));
    x().release();
    x().activate(main);
    ASSERT_TRUE(x().waitUntil([&] { return x().viewable(main); }, kReactMs));
    const QPoint rest = window().topLeft();

    moveInSteps(at(spot::kTitle), {50, 30}, 5);
    // Once a letter typed afterwards shows, the client has handled the moves; once the window
    // manager answers, it has handled any move they asked for.
    ASSERT_NO_FATAL_FAILURE(click(spot::kUserName));
    const QRect box = area({40, 226, 150, 16});
    const QImage empty = x().grab(box);
    x().type(QStringLiteral("x"));
    ASSERT_TRUE(x().waitUntil([&] { return x().grab(box) != empty; }, kReactMs));
    ASSERT_TRUE(x().syncWithWindowManager());
    EXPECT_EQ(window().topLeft(), rest) << "the window followed a cursor without a button to "
                                        << window().x() << "," << window().y();
}

}  // namespace
}  // namespace vantorel::test
