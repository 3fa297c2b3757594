#include "platform/qt/PaintedControl.h"

#include <QFontInfo>
#include <QPainter>

#include <cmath>

namespace vantorel::qt {

PaintedControl::PaintedControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // Decorations the mouse passes through to what lies below.
    if (kind == Kind::Shape || kind == Kind::Line) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    switch (kind_) {
        case Kind::Image:
            if (!pixmap.isNull()) p.drawPixmap(rect(), pixmap);
            break;
        case Kind::PictureBox:
            p.fillRect(rect(), back);
            if (!pixmap.isNull()) p.drawPixmap(0, 0, pixmap);
            break;
        case Kind::Frame:
            if (!transparent) p.fillRect(rect(), back);
            break;
        case Kind::Label:
            paintLabel(p);
            break;
        case Kind::Shape:
            p.setPen(fore);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 0, width() - 1, height() - 1));
            break;
        case Kind::Line:
            p.setPen(fore);
            p.drawLine(from, to);
            break;
        default:
            break;
    }
}

// Lines placed the way the design's fonts place them. The CJK stand-ins carry a much taller
// ascent than SimSun (1.16 em against 0.875), which would push the glyphs down and out of labels
// sized for SimSun: their baseline goes where SimSun's is, one em per line.
void PaintedControl::paintLabel(QPainter& p) {
    if (!transparent) p.fillRect(rect(), back);
    p.setFont(font());
    p.setPen(isEnabled() ? fore : QColor(128, 128, 128));
    const QFontMetrics fm(font());
    const int em = font().pixelSize();
    const bool cjk = QFontInfo(font()).family().contains(QLatin1String("CJK"));
    const int ascent = cjk ? static_cast<int>(std::lround(em * 0.88)) : fm.ascent();
    const int lineHeight = cjk ? em : fm.height();
    int y = ascent;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int w = fm.horizontalAdvance(line);
        int x = 0;
        if (align & Qt::AlignRight) x = width() - w;
        if (align & Qt::AlignHCenter) x = (width() - w) / 2;
        p.drawText(x, y, line);
        y += lineHeight;
        if (y - ascent >= height()) break;
    }
}

}  // namespace vantorel::qt
