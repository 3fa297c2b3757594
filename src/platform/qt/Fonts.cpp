/*
 * Maps the design's font specs to Qt fonts and measures text with them. controlFont picks fallback
 * families, sizes in pixels at 96 dpi and sets bold; labelText normalises line breaks.
 * QtTextMetrics uses both, so measured widths match what labels draw.
 */
#include "platform/qt/Fonts.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vantorel::qt {

QFont controlFont(const FontSpec& font) {
    const QString cjkSans = QStringLiteral("Noto Sans CJK SC");
    QStringList families;
    // An empty name gets the CJK sans face alone; every other case keeps it as the last fallback.
    if (font.name.isEmpty())
        families = {cjkSans};
    else if (font.name == QStringLiteral("宋体") ||
             font.name.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0)
        families = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK TC"),
                    QStringLiteral("Noto Serif CJK JP"), cjkSans};
    else if (font.name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        families = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjkSans};
    else
        families = {font.name, cjkSans};
    QFont f;
    f.setFamilies(families);
    // Points to pixels at 96 per 72: 9 points give 12 pixels, 7.5 give 10, and the size never
    // drops below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * 96.0 / 72.0))));
    f.setBold(font.bold);
    return f;
}

QString labelText(const QString& text) {
    QString t = text;
    // "\r\n" goes first so it becomes one break rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int QtTextMetrics::widthPixels(const QString& text, const FontSpec& font) const {
    const QFontMetrics fm(controlFont(font));
    int widest = 0;
    // The widest line wins; an empty text splits into one empty line and measures 0.
    for (const QString& line : labelText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

}  // namespace vantorel::qt
