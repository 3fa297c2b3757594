// What the window model does with what the desktop does: minimising, the tray's way back, the
// wheel over a text that scrolls itself.

#include "Fakes.h"

using namespace vantorel;
using vantorel::test::App;

TEST(Desktop, MinimiseHidesWithATrayAndKeepsATaskBarEntryWithout) {
    // Each pass starts from a fresh App, so the two runs share no state.
    for (const bool tray : {true, false}) {
        App app;
        app.tray.available = tray;
        FormLogin& f = app.load();
        f.visible = true;
        f.click(app.c("Bot_Min"));
        EXPECT_FALSE(f.visible) << tray;
        EXPECT_EQ(f.minimised, !tray) << "without a tray the task bar is the way back";
    }
}

TEST(Desktop, TheTrayBringsBackAWindowTheDesktopMinimised) {
    App app;
    FormLogin& f = app.load();
    f.visible = true;
    // Stands for the desktop minimising the window, outside the form's own buttons.
    f.minimisedByDesktop(true);
    EXPECT_FALSE(f.visible) << "minimised counts as hidden: no docking, no slides";
    EXPECT_TRUE(f.minimised);
    // activationRequest counts raise-and-focus requests; a restore must add exactly one.
    const quint64 before = f.activationRequest;
    f.IconLogo_MouseMove(kLeftButton);
    EXPECT_TRUE(f.visible);
    EXPECT_FALSE(f.minimised);
    EXPECT_EQ(f.activationRequest, before + 1) << "raised and given the keyboard";

    f.minimisedByDesktop(true);
    f.minimisedByDesktop(false);  // the task bar brought it back
    EXPECT_TRUE(f.visible);
}

TEST(Desktop, TheWheelStepsTheTableExceptOverAnAdviceTextThatScrolls) {
    App app;
    FormLogin& f = app.load();
    const Control& bar = app.c("Frame_TableBar");
    struct Case {
        const char* over;
        bool scrollsItself;
        bool taken;
        int bar;
    };
    const Case cases[] = {
        {"GpBg", false, true, 1},          {"SearchForm_Text", true, true, 2},
        {"SearchGp_Info", false, true, 3}, {"SearchGp_Info", true, false, 3},
        {"Frame_results", false, true, 4},
    };
    for (const Case& c : cases) {
        // Only GpBg is looked up with index 0; the other controls pass -1.
        const int index = QString::fromLatin1(c.over) == "GpBg" ? 0 : -1;
        // Each case turns the wheel one notch (-120) on the same form, so the bar counts across
        // cases: 1, 2, 3, 3, 4. The case that is not taken leaves it at 3.
        EXPECT_EQ(f.wheelOver(app.c(c.over, index), -120, c.scrollsItself), c.taken) << c.over;
        EXPECT_EQ(bar.value(), c.bar) << c.over;
    }
}
