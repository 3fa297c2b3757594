/*
 * Draws the program's desktop icon as square PNG images at fixed sizes and as one SVG. Both take
 * their shapes from the same emblem geometry, laid into a tile that iconTile insets by a margin.
 * appIcon paints that geometry with a painter, while appIconSvg writes the same rectangles,
 * gradient and polyline out as SVG text. The SVG is therefore the same picture as the 256 px PNG.
 */
#include <QTextStream>

#include "Artwork.h"
#include "Paint.h"

namespace artgen {

namespace {

// Icons at 32 px and up keep a sixteenth of their side free around the tile, as icon themes do;
// the small ones need every pixel.
QRectF iconTile(double size) {
    // At 32 px and up the margin is a sixteenth of the side: 48 gives 3, so the tile is 42 wide at
    // (3, 3); 24 gives a tile of the full 24.
    const double margin = size >= 32 ? size / 16 : 0;
    return QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
}

// HexRgb writes "#rrggbb" and drops alpha, which is why the bars carry their opacity in a separate
// fill-opacity attribute.
QString colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// Up to six significant digits, so whole coordinates print without a decimal point and fractions
// stay short.
QString number(double v) {
    return QString::number(v, 'g', 6);
}

}  // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

// The picture is painted in premultiplied ARGB, then converted to straight ARGB32 for saving.
QImage appIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Brush p(&image);
    drawEmblem(p, iconTile(size));
    // The painter must finish before the image is converted; otherwise the copy could miss the
    // last strokes.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray appIconSvg() {
    constexpr int kSize = 256;
    // At 256 px the margin is 16, so the tile spans 16 to 240 and is 224 wide, the same as in
    // appIcon(256).
    const Emblem e = emblem(iconTile(kSize));
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSize << "\" height=\"" << kSize
        << "\" viewBox=\"0 0 " << kSize << ' ' << kSize << "\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" x1=\""
        << number(e.faceStart.x()) << "\" y1=\"" << number(e.faceStart.y()) << "\" x2=\""
        << number(e.faceEnd.x()) << "\" y2=\"" << number(e.faceEnd.y()) << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << colour(e.faceFrom) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << colour(e.faceTo) << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect x=\"" << number(e.tile.x()) << "\" y=\"" << number(e.tile.y()) << "\" width=\""
        << number(e.tile.width()) << "\" height=\"" << number(e.tile.height()) << "\" rx=\""
        << number(e.radius) << "\" fill=\"url(#face)\"/>\n";
    // A bar colour with alpha 48 is written as fill-opacity 0.188235 (48 / 255).
    for (const QRectF& bar : e.bars)
        out << "  <rect x=\"" << number(bar.x()) << "\" y=\"" << number(bar.y()) << "\" width=\""
            << number(bar.width()) << "\" height=\"" << number(bar.height()) << "\" fill=\""
            << colour(e.barColour) << "\" fill-opacity=\"" << number(e.barColour.alphaF())
            << "\"/>\n";
    out << "  <polyline points=\"";
    // Points are separated by spaces, with x and y joined by a comma, as the SVG points syntax
    // requires.
    for (int i = 0; i < e.line.size(); ++i)
        out << (i ? " " : "") << number(e.line[i].x()) << ',' << number(e.line[i].y());
    out << "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"" << number(e.lineWidth)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
        << "</svg>\n";
    // QTextStream buffers its output; flushing puts everything into svg before it is encoded.
    out.flush();
    return svg.toUtf8();
}

}  // namespace artgen
