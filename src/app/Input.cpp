/*
 * Translates Qt input into the integer codes and characters the forms' handlers take: mouse
 * buttons, modifiers, key codes and typed text. The functions keep no state and can be called in
 * any order; an unknown button or key maps to 0.
 */
#include "app/Input.h"

#include <array>
#include <utility>

namespace vantorel {

namespace {

// Keys with no arithmetic mapping to a code. Tab and Backtab share one code, as do Return and
// Enter. No Qt key appears twice, so the linear scan in keyCode finds at most one match.
constexpr std::array<std::pair<int, int>, 20> kNamedKeys{{
    {Qt::Key_Backspace, kKeyBack},   {Qt::Key_Tab, kKeyTab},           {Qt::Key_Backtab, kKeyTab},
    {Qt::Key_Return, kKeyReturn},    {Qt::Key_Enter, kKeyReturn},      {Qt::Key_Shift, kKeyShift},
    {Qt::Key_Control, kKeyControl},  {Qt::Key_Alt, kKeyMenu},          {Qt::Key_Pause, kKeyPause},
    {Qt::Key_CapsLock, kKeyCapital}, {Qt::Key_Escape, kKeyEscape},     {Qt::Key_Space, kKeySpace},
    {Qt::Key_PageUp, kKeyPageUp},    {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},        {Qt::Key_Left, kKeyLeft},         {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},      {Qt::Key_Down, kKeyDown},
}};

}  // namespace

int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kLeftButton;
        case Qt::RightButton:
            return kRightButton;
        case Qt::MiddleButton:
            return kMiddleButton;
        default:
            return 0;
    }
}

// Unlike buttonCode, this combines every held button: left and right held together give
// kLeftButton | kRightButton.
int buttonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? kLeftButton : 0) |
           (buttons & Qt::RightButton ? kRightButton : 0) |
           (buttons & Qt::MiddleButton ? kMiddleButton : 0);
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? kShiftKey : 0) |
           (modifiers & Qt::ControlModifier ? kCtrlKey : 0) |
           (modifiers & Qt::AltModifier ? kAltKey : 0);
}

int keyCode(int qtKey) {
    // Letters and digits have the same codes as their capital ASCII characters.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Qt numbers F1 to F24 consecutively, so F3 gives kKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Insert) return kKeyInsert;
    if (qtKey == Qt::Key_Delete) return kKeyDelete;
    for (const auto& [qt, code] : kNamedKeys)
        if (qt == qtKey) return code;
    return 0;
}

QString typedText(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QString(QChar(kCharReturn));
        case Qt::Key_Backspace:
            return QString(QChar(kCharBackspace));
        case Qt::Key_Escape:
            return QString(QChar(kCharEscape));
        // These keys type no character; handlers see them only through keyCode.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return {};
        default:
            break;
    }
    // Ctrl with a letter, without Alt, gives the matching control character: Ctrl+A gives 1 and
    // Ctrl+C gives 3.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && qtKey >= Qt::Key_A &&
        qtKey <= Qt::Key_Z)
        return QString(QChar(qtKey - Qt::Key_A + 1));
    QString t = text;
    // Drops any other control characters in Qt's text, so a key with no printable text yields "".
    t.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return t;
}

}  // namespace vantorel
