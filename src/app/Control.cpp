/*
 * Keeps auto-sized controls matched to their content. A picture box takes its bitmap's pixel size,
 * converted to twips. A label grows to its measured text. Text and value setters store and notify
 * only on a real change, so setting the same text twice raises no event.
 */
#include "app/Control.h"

#include "app/Bitmaps.h"

#include <algorithm>

namespace vantorel {

void Control::setPicture(int bitmap) {
    picture_ = bitmap;
    if (!autoSize_ || kind != Kind::PictureBox) return;
    if (const BitmapInfo* b = findBitmap(bitmap)) {
        width = b->width * kTwipsPerPixel;
        height = b->height * kTwipsPerPixel;
    }
}

void Control::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    fitText();
    if (onTextChanged) onTextChanged(*this);
}

void Control::setValue(int value) {
    if (value == value_) return;
    value_ = value;
    if (onValueChanged) onValueChanged(*this);
}

void Control::setFont(const FontSpec& font) {
    if (font == font_) return;
    font_ = font;
    fitText();
}

void Control::setAutoSize(bool on) {
    autoSize_ = on;
    if (!on) return;
    designWidth_ = width;
    fitText();
    // Reapplying the current bitmap lets a picture box resize as soon as auto-size is switched on.
    setPicture(picture_);
}

// Measured once per change of text or font, never while drawing.
void Control::fitText() {
    if (!autoSize_ || kind != Kind::Label || !metrics) return;
    const int pixels = text_.isEmpty() ? 0 : metrics->widthPixels(text_, font_) + 1;
    // The width is the text's pixels plus one, but never below the design width. Empty text
    // measures 0, so the label keeps its design width.
    width = std::max(designWidth_, double(pixels) * kTwipsPerPixel);
}

}  // namespace vantorel
