#pragma once

// Mouse buttons, shift states and key codes as the window's event handlers receive them, and the
// one table that turns the toolkit's input into them.

#include <QString>
#include <QtCore/qnamespace.h>

namespace vantorel {

// Buttons, alone (the button that went down or up) or or-ed (the buttons held during a move).
enum MouseButton { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
// Shift states, or-ed.
enum ShiftState { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// Key codes of key-down events, numbered as Windows numbers its virtual keys.
enum KeyCode {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyMenu = 18,
    kKeyPause = 19,
    kKeyCapital = 20,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyF1 = 112,
};

// Characters that key-press handlers see for keys that do not print.
inline constexpr char16_t kCharReturn = u'\r';
inline constexpr char16_t kCharBackspace = u'\b';
inline constexpr char16_t kCharEscape = 0x1b;
inline constexpr char16_t kCharUndo = 0x1a;  // Ctrl+Z

int buttonCode(Qt::MouseButton button);
int buttonsCode(Qt::MouseButtons buttons);
int shiftCode(Qt::KeyboardModifiers modifiers);
// 0 for keys the program never looks at.
int keyCode(int qtKey);
// The characters a key types, as an edit box's key-press handler sees them: Enter is "\r",
// Backspace "\b", Escape "\x1b", Ctrl+letter its control code (Ctrl+V = 0x16); Tab and Delete
// type nothing; `text` is what the toolkit says the key typed.
QString typedText(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace vantorel
