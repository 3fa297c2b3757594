/*
 * Checks the functions that turn Qt key, button and modifier values into the program's own codes,
 * using tables of inputs and expected outputs. Keys without a mapping give 0, and buttons or
 * modifiers with no counterpart drop out of the combined masks.
 */
#include "app/Input.h"

#include <gtest/gtest.h>

using namespace vantorel;

TEST(Input, KeysBecomeTheCodesTheHandlersKnow) {
    // Return and Enter share one code, and Backtab maps to tab. Letters and digits become their
    // ASCII characters. F12 at kKeyF1 + 11 relies on function-key codes being consecutive.
    const std::pair<int, int> cases[] = {
        {Qt::Key_Up, kKeyUp},
        {Qt::Key_Down, kKeyDown},
        {Qt::Key_Left, kKeyLeft},
        {Qt::Key_Right, kKeyRight},
        {Qt::Key_Return, kKeyReturn},
        {Qt::Key_Enter, kKeyReturn},
        {Qt::Key_Backspace, kKeyBack},
        {Qt::Key_Delete, kKeyDelete},
        {Qt::Key_Home, kKeyHome},
        {Qt::Key_End, kKeyEnd},
        {Qt::Key_Shift, kKeyShift},
        {Qt::Key_Backtab, kKeyTab},
        {Qt::Key_A, 'A'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_F1, kKeyF1},
        {Qt::Key_F12, kKeyF1 + 11},
        {Qt::Key_Insert, kKeyInsert},
        {Qt::Key_Menu, 0},
        {Qt::Key_unknown, 0},
        {Qt::Key_Exclam, 0},
    };
    for (auto [qt, code] : cases) EXPECT_EQ(keyCode(qt), code) << "Qt key " << qt;
}

TEST(Input, TypedCharactersAreWhatAnEditBoxSees) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text, typed;
    };
    // Control characters from Qt pass through. Ctrl+C with empty text still yields 0x03, taken
    // from the key. Ctrl with Alt, Tab, Delete and arrows yield nothing. With key 0, the text is
    // filtered: 0x01 and 0x7f are dropped and Chinese characters are kept.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\r"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {Qt::Key_V, Qt::ControlModifier, "\x16", "\x16"},
        {Qt::Key_C, Qt::ControlModifier, "", "\x03"},
        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "", ""},
        {Qt::Key_Tab, Qt::NoModifier, "\t", ""},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", ""},
        {Qt::Key_Up, Qt::NoModifier, "", ""},
        {Qt::Key_A, Qt::ShiftModifier, "A", "A"},
        {0, Qt::NoModifier, "中文", "中文"},
        {0, Qt::NoModifier,
         "a\x01"
         "b\x7f",
         "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedText(c.key, c.modifiers, c.text), c.typed) << "Qt key " << c.key;
}

TEST(Input, ButtonsAndShiftStates) {
    EXPECT_EQ(buttonCode(Qt::LeftButton), kLeftButton);
    EXPECT_EQ(buttonCode(Qt::RightButton), kRightButton);
    EXPECT_EQ(buttonCode(Qt::MiddleButton), kMiddleButton);
    EXPECT_EQ(buttonCode(Qt::BackButton), 0);
    // The back button and Meta drop out of the masks, while the other bits combine.
    EXPECT_EQ(buttonsCode(Qt::LeftButton | Qt::RightButton | Qt::BackButton),
              kLeftButton | kRightButton);
    EXPECT_EQ(shiftCode(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier),
              kShiftKey | kAltKey);
    EXPECT_EQ(shiftCode(Qt::ControlModifier), kCtrlKey);
}
