#pragma once

#include "platform/Ports.h"
#include "app/Rgb.h"

#include <QString>

#include <functional>

namespace vantorel {

// What a control is decides how the shell draws it; behaviour never depends on the widget.
enum class Kind {
    Image,       // windowless image, stretches its bitmap over its rectangle
    PictureBox,  // draws its bitmap unscaled; takes the bitmap's size when auto-sized
    Frame,       // container (a picture box without a bitmap, or a frame)
    Label,
    TextBox,
    CheckBox,
    ScrollBar,
    Shape,
    Line,
    WebBrowser,
    RichText,
};

// One control of a window model. Geometry is in twips relative to the container.
// Fields are plain; the properties that raise events or change the size in the design (Picture,
// Text, Value, the font of an auto-sized label) go through setters so the owning form can react
// synchronously.
class Control {
  public:
    QString name;
    int index = -1;  // -1: not an element of a control array
    Kind kind = Kind::Label;
    Control* container = nullptr;  // nullptr: child of the window
    int serial = 0;                // unique within the process; the shell keys its widgets on it

    double left = 0, top = 0, width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line only
    bool visible = true;
    bool enabled = true;
    Rgb backColor{255, 255, 255};
    Rgb foreColor{0, 0, 0};
    bool transparent = false;  // labels drawn over another control
    QChar passwordChar;        // TextBox: shown instead of each character when set
    int alignment = 0;         // Label and TextBox text: 0 left, 1 right, 2 centre
    QString designPicture;     // a picture stored with the window design, not a numbered bitmap
    int min = 0, max = 0;
    bool mouseCaptured = false;  // SetCapture on this control
    WebView* web = nullptr;      // WebBrowser controls: the view behind them

    int picture() const { return picture_; }
    const QString& text() const { return text_; }
    int value() const { return value_; }
    const FontSpec& font() const { return font_; }
    bool autoSize() const { return autoSize_; }

    // Assigning a bitmap reloads it and, for auto-sized picture boxes, resizes the control.
    void setPicture(int bitmap);
    // A text box raises its change event on every change, also when the program sets it.
    void setText(const QString& text);
    void setValue(int value);
    void setFont(const FontSpec& font);
    // Picture boxes take their bitmap's size. Labels grow to their text, never narrower than the
    // width they have when this is switched on: the design's widths were measured for fonts the
    // screen may not have, and a longer answer must not be cut off.
    void setAutoSize(bool on);

    void move(double newLeft, double newTop) {
        left = newLeft;
        top = newTop;
    }
    void setRect(double newLeft, double newTop, double newWidth, double newHeight) {
        move(newLeft, newTop);
        width = newWidth;
        height = newHeight;
    }

    QString key() const { return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index); }

    std::function<void(Control&)> onTextChanged;
    std::function<void(Control&)> onValueChanged;

    // Set by the owning form: how wide a text is on the screen.
    const TextMetrics* metrics = nullptr;

  private:
    void fitText();

    int picture_ = 0;
    QString text_;
    int value_ = 0;
    FontSpec font_;
    bool autoSize_ = false;
    double designWidth_ = 0;
};

}  // namespace vantorel
