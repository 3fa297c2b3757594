#pragma once

#include "platform/Ports.h"

#include <QFont>
#include <QString>

namespace vantorel::qt {

// The design's fonts are Windows fonts; these are the closest ones a Linux desktop carries. The
// size goes to pixels at 96 dpi so the windows look the same whatever the display reports.
QFont controlFont(const FontSpec& font);

// A label's text with its line breaks ("\r\n", "\r") as "\n".
QString labelText(const QString& text);

// Widths as the views draw them: the same fonts, the same line breaks.
class QtTextMetrics : public TextMetrics {
  public:
    int widthPixels(const QString& text, const FontSpec& font) const override;
};

}  // namespace vantorel::qt
