/*
 * Drives the form's docking and dragging with a fake clock and cursor. cursorAt sets a cursor
 * pixel and advances time so the 10 ms poll can react. The tests then check left, top and height
 * in twips (15 per pixel on a 1024 by 768 screen), the dock side in shared.TempWindowPosition, the
 * slid-out flag in TempWindowCtrl, and which timers run. As the assertions show, Timer3 is the
 * poll, Timer1 slides out and Timer2 slides back in.
 */
#include "Fakes.h"

using namespace vantorel;
using vantorel::test::App;

namespace {

// Puts the cursor on a screen pixel and lets the 10 ms timers run for `ms`.
void cursorAt(App& app, int px, int py, int ms = 10) {
    app.cursor.x = px;
    app.cursor.y = py;
    // Advancing the fake clock is what fires the timers; the default 10 ms gives the poll one
    // tick.
    app.clock.advance(ms);
}

// A shown window at the left edge whose poll has seen the cursor over it: docked left.
FormLogin& dockedLeft(App& app) {
    FormLogin& f = app.load();
    f.visible = true;
    f.left = 0;
    f.top = 900;
    // Pixel (10,100) lies inside a window at left 0 that is 3600 twips (240 pixels) wide, so the
    // poll docks it left.
    cursorAt(app, 10, 100);
    return f;
}

}  // namespace

TEST(Docking, EdgeRulesDockOnlyWithTheCursorInsideAndInOrder) {
    // Screen width in twips: 1024 pixels at 15 twips each.
    const double sw = 1024 * 15;
    struct Case {
        const char* name;
        double left, top;
        int px, py;  // cursor
        const char* dock;
    };
    // The right-border pair shows that the edge is inclusive: pixel 240 is 3600 twips, the
    // window's right edge, and still docks, while 241 does not. Left 15 is one pixel away from the
    // edge and stays "中". Corners dock to the side before the top.
    const Case cases[] = {
        {"left edge", 0, 900, 10, 100, "左"},
        {"right edge", sw - 3600, 900, 1000, 100, "右"},
        {"top edge", 3000, 0, 210, 10, "上"},
        {"top-left corner docks left", 0, 0, 10, 10, "左"},
        {"top-right corner docks right", sw - 3600, 0, 1000, 10, "右"},
        {"cursor elsewhere", 0, 900, 600, 600, "中"},
        {"cursor on the right border", 0, 900, 240, 100, "左"},
        {"one pixel further", 0, 900, 241, 100, "中"},
        {"not at an edge", 15, 900, 10, 100, "中"},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        f.visible = true;
        f.left = c.left;
        f.top = c.top;
        cursorAt(app, c.px, c.py);
        EXPECT_EQ(f.shared.TempWindowPosition, QString::fromUtf8(c.dock)) << c.name;
    }
}

TEST(Docking, SlidesOutLeavingAStripAndBackWhenTheStripIsTouched) {
    App app;
    FormLogin& f = dockedLeft(app);
    // Pixel 600 is outside the window, so the poll starts Timer1 and stops itself.
    cursorAt(app, 600, 100);  // leaves: the poll starts the slide-out
    EXPECT_TRUE(app.on("Timer1"));
    EXPECT_FALSE(app.on("Timer3"));
    app.clock.advance(100);  // ten steps of 360
    EXPECT_EQ(f.left, -3600);
    EXPECT_EQ(f.shared.TempWindowCtrl, "否");
    app.clock.advance(10);  // the final tick
    // The final tick sets left to -3525, which leaves 75 twips (5 pixels) on screen. It then sets
    // the flag to "是" and hands back to the poll.
    EXPECT_EQ(f.left, -3525);
    EXPECT_EQ(f.shared.TempWindowCtrl, "是");
    EXPECT_TRUE(app.on("Timer3"));
    EXPECT_FALSE(app.on("Timer1"));

    // Pixel 5 lies within the visible strip, which runs from 0 to 75 twips.
    cursorAt(app, 5, 400);  // the 5-pixel strip
    EXPECT_TRUE(app.on("Timer2"));
    // 110 ms covers the eleven ticks of the slide-in.
    app.clock.advance(110);
    EXPECT_EQ(f.left, 0) << "the slide-in undoes the slide-out";
    EXPECT_EQ(f.shared.TempWindowCtrl, "否");
    EXPECT_TRUE(app.on("Timer3"));
}

TEST(Docking, TopAndRightSlidesAndTheWideWindow) {
    struct Case {
        const char* dock;
        double width;
        double left, top;  // when slid out
    };
    const double sw = 1024 * 15;
    // Top: -8475 is the 8550-twip height less 75. Right: sw - 75 leaves 75 twips on screen. At
    // width 6750 the window still moves only 3525, so 3225 twips stay visible.
    const Case cases[] = {
        {"上", 3600, 3000, -8475},
        {"右", 3600, sw - 75, 0},
        {"右", 6750, sw - 6750 + 3525, 0},  // only 3525 twips move, whatever the width
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        f.visible = true;
        f.setWidth(c.width);
        // A top dock keeps left at 3000; a right dock sits flush with the right edge.
        f.left = QString::fromUtf8(c.dock) == "上" ? 3000 : sw - c.width;
        f.top = 0;
        // Docked by assignment rather than by the poll, with the cursor at pixel (300,700), which
        // is outside the window in both placements.
        f.shared.TempWindowPosition = QString::fromUtf8(c.dock);
        // 10 ms for the poll to start the slide, then 110 ms for it to finish.
        cursorAt(app, 300, 700, 10 + 110);
        EXPECT_EQ(f.left, c.left) << c.dock << c.width;
        EXPECT_EQ(f.top, c.top) << c.dock << c.width;
        EXPECT_EQ(f.shared.TempWindowCtrl, "是");
    }
}

TEST(Docking, AHiddenWindowNeitherDocksNorSlidesButHoverGoesOn) {
    App app;
    FormLogin& f = app.load();
    f.visible = false;
    f.left = 0;
    f.top = 0;
    const Control& close = app.c("Bot_Close");
    // The pixel 10 twips inside Bot_Close after the 45-twip shift the hover checks use; 50 ms lets
    // five polls run.
    cursorAt(app, int((close.left + 45 + 10) / 15), int((close.top + 10) / 15), 50);
    EXPECT_EQ(f.shared.TempWindowPosition, "中");
    // The hover picture changes even though the hidden window stays "中": 111 under the cursor and
    // 110 after it leaves.
    EXPECT_EQ(close.picture(), 111);
    cursorAt(app, 600, 600);
    EXPECT_EQ(close.picture(), 110);
}

TEST(Docking, HoverColoursAndPicturesFollowTheCursor) {
    App app;
    FormLogin& f = app.load();
    f.visible = true;
    f.left = 1500;
    f.top = 1500;
    struct Case {
        const char* control;
        int picture;  // 0: a colour control
        Rgb colour;
    };
    // A picture of 0 marks a colour check: the foreground for a label, the background for any
    // other control.
    const Case over[] = {{"UserName_border", 0, {255, 255, 255}},
                         {"Jion_Label", 0, {255, 255, 0}},
                         {"Web_Label", 0, {255, 125, 0}},
                         {"Login_Bot", 122, {}},
                         {"Bot_Min", 109, {}},
                         {"LoginClose_Bot", 126, {}}};
    for (const Case& c : over) {
        const Control& ctl = app.c(c.control);
        // Inside the rectangle shifted 45 twips to the right.
        cursorAt(app, int((f.left + ctl.left + 45 + ctl.width) / 15),
                 int((f.top + ctl.top + ctl.height / 2) / 15));
        if (c.picture) {
            EXPECT_EQ(ctl.picture(), c.picture) << c.control;
        } else if (ctl.kind == Kind::Label) {
            EXPECT_EQ(ctl.foreColor, c.colour) << c.control;
        } else {
            EXPECT_EQ(ctl.backColor, c.colour) << c.control;
        }
    }
    // Moving the cursor away brings back each control's resting look, such as picture 121 for
    // Login_Bot.
    cursorAt(app, 0, 0);
    EXPECT_EQ(app.c("UserName_border").backColor, (Rgb{38, 38, 38}));
    EXPECT_EQ(app.c("Web_Label").foreColor, (Rgb{255, 255, 0}));
    EXPECT_EQ(app.c("Login_Bot").picture(), 121);
}

TEST(Docking, TrayRestoreDuringASlideLetsThePollGoOn) {
    App app;
    FormLogin& f = dockedLeft(app);
    // 30 ms covers the poll tick that starts the slide and two slide steps.
    cursorAt(app, 600, 100, 30);  // sliding out
    f.IconLogo_MouseMove(kLeftButton);
    // Restoring from the tray puts the window back at the edge at once.
    EXPECT_EQ(f.left, 0);
    app.clock.advance(20);
    EXPECT_FALSE(app.on("Timer1"));
    EXPECT_TRUE(app.on("Timer3"));
    EXPECT_EQ(f.left, 0);
    cursorAt(app, 10, 100);
    EXPECT_EQ(f.shared.TempWindowPosition, "左") << "docking works again";
}

TEST(Dragging, TitleBarDragMovesSnapsAndStretches) {
    const double sw = 1024 * 15, sh = 768 * 15;
    struct Case {
        const char* name;
        const char* image;
        double startLeft, startTop;
        double dx, dy;  // cursor movement in twips after the press
        double left, top, height;
        const char* dock;
    };
    // 8550 is the free height. A side snap stretches the window to the screen height less 450 and
    // moves top to 0. "right edge exactly" ends flush at sw - 3600 and stays free, while moving
    // past the edge snaps.
    const Case cases[] = {
        {"free move", "FormTop_Left", 3000, 900, 300, 150, 3300, 1050, 8550, "中"},
        {"same by the middle image", "FormTop_Cennet", 3000, 900, 300, 150, 3300, 1050, 8550, "中"},
        {"left edge exactly", "FormTop_Right", 3000, 900, -3000, 150, 0, 0, sh - 450, "左"},
        {"past the right edge", "FormTop_Left", 3000, 900, 9000, 150, sw - 3600, 0, sh - 450, "右"},
        {"right edge exactly: free", "FormTop_Left", 3000, 900, sw - 3600 - 3000, 0, sw - 3600, 900,
         8550, "中"},
        {"top", "FormTop_Left", 3000, 900, 15, -900, 3015, 0, 8550, "上"},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        f.left = c.startLeft;
        f.top = c.startTop;
        Control& img = app.c(c.image);
        // Press and move positions are in twips on the image; only their difference moves the
        // window, as the free move shows: dx 300 gives 3300.
        f.mouseDown(img, kLeftButton, 0, 100, 100);
        f.mouseMove(img, kLeftButton, 0, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(f.left, c.left) << c.name;
        EXPECT_EQ(f.top, c.top) << c.name;
        EXPECT_EQ(f.height(), c.height) << c.name;
        EXPECT_EQ(f.shared.TempWindowPosition, QString::fromUtf8(c.dock)) << c.name;
    }
}

TEST(Dragging, OnlyTheLeftButtonDragsAndAFreeMoveRestoresTheHeight) {
    App app;
    FormLogin& f = app.load();
    f.left = 3000;
    f.top = 900;
    Control& img = app.c("FormTop_Left");
    f.mouseDown(img, kRightButton, 0, 100, 100);
    f.mouseMove(img, kRightButton, 0, 400, 100);
    EXPECT_EQ(f.left, 3000);

    f.mouseDown(img, kLeftButton, 0, 100, 100);
    // A dx of -5100 would put left at -2100, so the window snaps to 0.
    f.mouseMove(img, kLeftButton, 0, -5000, 100);  // snaps left, stretched
    EXPECT_EQ(f.height(), 768 * 15 - 450);
    // The tree stretches with the form and stays 3330 twips shorter.
    EXPECT_EQ(app.c("ToolsTree").height, 768 * 15 - 450 - 3330);
    f.mouseMove(img, kLeftButton, 0, 100, 100);  // dx = 0 keeps it snapped
    EXPECT_EQ(f.shared.TempWindowPosition, "左");
    // After the snap, movement counts from the snapped left of 0: dx 300 gives left 300.
    f.mouseMove(img, kLeftButton, 0, 400, 100);  // freed
    EXPECT_EQ(f.left, 300);
    EXPECT_EQ(f.height(), 8550);
    EXPECT_EQ(f.shared.TempWindowPosition, "上")
        << "a side snap left it at Top 0, so it stays at the top";
    f.mouseUp(img, kLeftButton, 0, 400, 100);
    // A move with no button pressed after the release does nothing.
    f.mouseMove(img, 0, 0, 900, 100);
    EXPECT_EQ(f.left, 300) << "released: no drag";
}

TEST(Dragging, ALostReleaseEndsTheDragAndFarCursorsSnapToTheirOwnSide) {
    App app;
    FormLogin& f = app.load();
    f.left = 3000;
    f.top = 900;
    Control& img = app.c("FormTop_Left");
    f.mouseDown(img, kLeftButton, 0, 100, 100);
    f.mouseMove(img, kLeftButton, 0, 400, 100);
    EXPECT_EQ(f.left, 3300);
    // A move without the button ends the drag even though no release arrived.
    f.mouseMove(img, 0, 0, 700, 100);  // the release went to another program
    EXPECT_EQ(f.left, 3300);
    f.mouseMove(img, kLeftButton, 0, 1000, 100);
    EXPECT_EQ(f.left, 3300) << "the drag is over until the next press";

    // 40,000 twips to the right is beyond 16 bits: it must not wrap round to a left snap.
    struct Case {
        double x;
        const char* dock;
    };
    // Each case uses a fresh App; 1e12 has to land on the right as well.
    for (const Case c : {Case{40000, "右"}, Case{-40000, "左"}, Case{1e12, "右"}}) {
        App far;
        FormLogin& g = far.load();
        g.left = 3000;
        g.top = 900;
        Control& title = far.c("FormTop_Cennet");
        g.mouseDown(title, kLeftButton, 0, 100, 100);
        g.mouseMove(title, kLeftButton, 0, c.x, 100);
        EXPECT_EQ(g.shared.TempWindowPosition, QString::fromUtf8(c.dock)) << c.x;
    }
}

TEST(Docking, AMoveByTheDesktopIsTheModelsAndUndocks) {
    App app;
    FormLogin& f = dockedLeft(app);
    ASSERT_EQ(f.shared.TempWindowPosition, "左");
    cursorAt(app, 600, 100, 30);  // sliding out
    // The desktop moves the window while the slide-out runs. The model takes that position and
    // undocks, and the 200 ms that follow show the slide does not resume.
    f.placedByDesktop(4500, 1500);
    EXPECT_EQ(f.left, 4500);
    EXPECT_EQ(f.top, 1500);
    EXPECT_EQ(f.shared.TempWindowPosition, "中");
    EXPECT_EQ(f.shared.TempWindowCtrl, "否");
    EXPECT_FALSE(app.on("Timer1")) << "the slide stops where the desktop put the window";
    EXPECT_TRUE(app.on("Timer3"));
    app.clock.advance(200);
    EXPECT_EQ(f.left, 4500);
}

TEST(Docking, TheIdlePollRestsOnlyWhenCursorMovesAreHeardAndWakesOnAMoveOrAnEvent) {
    App app;
    app.cursor.x = 600;
    app.cursor.y = 600;
    FormLogin& f = app.load();
    f.visible = true;
    Timer& poll = f.timer("Timer3");
    // With cursor.moves false, 2000 ms of idle ticks never let the poll rest.
    app.clock.advance(2000);
    EXPECT_FALSE(poll.resting()) << "a cursor that cannot report moves must be polled";

    app.cursor.moves = true;
    // eventsDone restarts the idle count, so the poll rests exactly kIdleTicksBeforeRest ticks of
    // 10 ms later, not one tick sooner.
    f.eventsDone();
    app.clock.advance(Docking::kIdleTicksBeforeRest * 10 - 10);
    EXPECT_FALSE(poll.resting());
    app.clock.advance(10);
    EXPECT_TRUE(poll.resting());
    EXPECT_TRUE(poll.enabled()) << "resting is not switched off";
    EXPECT_EQ(poll.currentInterval(), Docking::kRestIntervalMs);

    // A move wakes it at once: the next tick comes 10 ms later and sees the new place.
    const Control& close = app.c("Bot_Close");
    app.cursor.x = int((f.left + close.left + 45 + 10) / 15);
    app.cursor.y = int((f.top + close.top + 10) / 15);
    // onMoved wakes the poll without waiting out the rest interval.
    app.cursor.onMoved();
    EXPECT_FALSE(poll.resting());
    app.clock.advance(10);
    EXPECT_EQ(close.picture(), 111);

    app.clock.advance(Docking::kIdleTicksBeforeRest * 10);
    ASSERT_TRUE(poll.resting());
    f.eventsDone();  // any event: a page, a drag, a datagram may have changed what it looks at
    EXPECT_FALSE(poll.resting());

    // Resting never stops it: a missed wake costs at most the rest interval.
    app.clock.advance(Docking::kIdleTicksBeforeRest * 10);
    ASSERT_TRUE(poll.resting());
    f.left = 0;
    app.cursor.x = 10;
    app.cursor.y = 100;
    // One rest interval is enough for the resting poll's tick to see the cursor at the edge and
    // dock the window.
    app.clock.advance(Docking::kRestIntervalMs);
    EXPECT_EQ(f.shared.TempWindowPosition, "左");
}
