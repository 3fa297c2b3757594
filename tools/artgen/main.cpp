// vantorel-artgen: draws the program's bitmaps and design pictures into a folder, with the Qt
// resource list that packs them, and the program's desktop icons.
//   vantorel-artgen OUTDIR [--icons DIR] [--sheet FILE] [--mock FILE]
#include <QCommandLineParser>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "Artwork.h"
#include "Paint.h"
#include "Preview.h"
#include "app/Bitmaps.h"

namespace {

void complain(const QString& message) {
    std::fprintf(stderr, "vantorel-artgen: %s\n", qPrintable(message));
}

// Drawing without a CJK face would leave boxes in the buttons; say so loudly but still draw.
void checkFonts() {
    const QFont font = artgen::uiFont(13);
    const QString family = QFontInfo(font).family();
    if (!family.contains(QStringLiteral("CJK")))
        complain(QStringLiteral("Noto Sans CJK SC is missing, drawing with %1").arg(family));
    const QFontMetrics metrics(font);
    for (QChar c : QStringLiteral("立即登录取消查询系统消息沪深在线分析正在"))
        if (!metrics.inFont(c))
            complain(QStringLiteral("no glyph for %1 in %2").arg(c).arg(family));
}

// PNG files keep their alpha; every other path is written as a 24-bit BMP.
bool save(const QImage& image, const QString& path) {
    const bool png = path.endsWith(QStringLiteral(".png"));
    // The program's bitmaps are 24-bit BMPs; opaque RGB888 is exactly that, whatever the writer's
    // defaults for other formats.
    const QImage out = png ? image : image.convertToFormat(QImage::Format_RGB888);
    if (out.save(path, png ? "PNG" : "BMP")) return true;
    complain(QStringLiteral("cannot write %1").arg(path));
    return false;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a short write or
// a failed commit leaves any old file as it was.
bool saveText(const QByteArray& text, const QString& path) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    complain(QStringLiteral("cannot write %1").arg(path));
    return false;
}

// The resource list for rcc, beside the files it names. The program loads the numbered bitmaps
// as :/bitmaps/<id>.bmp and the design pictures as :/design/<file>.
QByteArray resourceList(const std::vector<std::pair<QString, QString>>& aliasAndFile) {
    // With the prefix "/", alias "bitmaps/12.bmp" for file "12.bmp" is loaded as :/bitmaps/12.bmp.
    QByteArray qrc = "<RCC>\n<qresource prefix=\"/\">\n";
    for (const auto& [alias, file] : aliasAndFile)
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(alias, file).toUtf8();
    return qrc + "</qresource>\n</RCC>\n";
}

// The hicolor theme's layout: <dir>/hicolor/<n>x<n>/apps/vantorel.png and a scalable SVG.
bool saveIcons(const QDir& dir) {
    bool ok = true;
    for (int size : artgen::iconSizes()) {
        const QString sub = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        // The save comes before "&& ok", so every size is still tried after an earlier one failed;
        // the failure is kept in ok.
        ok = dir.mkpath(sub) && save(artgen::appIcon(size), dir.filePath(sub + "/vantorel.png")) &&
             ok;
    }
    const QString sub = QStringLiteral("hicolor/scalable/apps");
    return dir.mkpath(sub) && saveText(artgen::appIconSvg(), dir.filePath(sub + "/vantorel.svg")) &&
           ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display the offscreen platform still renders fonts; a platform the caller set
    // explicitly is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and QPainter text need a QGuiApplication to exist before any drawing.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws Vantorel's bitmaps."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("outdir"), QStringLiteral("Folder for the files."));
    const QCommandLineOption sheetOption(QStringLiteral("sheet"),
                                         QStringLiteral("Also write a contact sheet."),
                                         QStringLiteral("file"));
    const QCommandLineOption mockOption(QStringLiteral("mock"),
                                        QStringLiteral("Also write a mock of the windows."),
                                        QStringLiteral("file"));
    const QCommandLineOption iconsOption(QStringLiteral("icons"),
                                         QStringLiteral("Also draw the desktop icons into dir."),
                                         QStringLiteral("dir"));
    parser.addOption(sheetOption);
    parser.addOption(mockOption);
    parser.addOption(iconsOption);
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    // At most one output folder. Without one, at least one of --sheet, --mock or --icons must be
    // given, or help is shown and the program exits with status 2.
    if (positional.size() > 1 || (positional.isEmpty() && !parser.isSet(sheetOption) &&
                                  !parser.isSet(mockOption) && !parser.isSet(iconsOption))) {
        parser.showHelp(2);
    }

    // Only warns; drawing goes on with whatever font was found.
    checkFonts();

    const auto& bitmaps = artgen::bitmaps();
    // Every bitmap is drawn and checked before any file is written, so a mismatch here or below
    // leaves the output folder untouched.
    if (bitmaps.size() != vantorel::kBitmaps.size()) {
        complain(QStringLiteral("%1 bitmaps drawn, the program has %2")
                     .arg(bitmaps.size())
                     .arg(vantorel::kBitmaps.size()));
        return 1;
    }
    std::vector<std::pair<QString, QImage>> pictures;
    std::vector<std::pair<QString, QString>> resources;  // alias, file
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const vantorel::BitmapInfo& info = vantorel::kBitmaps[i];
        // The drawn list must follow kBitmaps index for index, not just contain the same ids.
        if (bitmaps[i].id != info.id) {
            complain(
                QStringLiteral("bitmap %1 drawn where %2 belongs").arg(bitmaps[i].id).arg(info.id));
            return 1;
        }
        QImage image = bitmaps[i].draw();
        // Each image must have exactly the width and height that kBitmaps records for it.
        if (image.size() != QSize(info.width, info.height)) {
            complain(QStringLiteral("bitmap %1 is %2×%3, must be %4×%5")
                         .arg(info.id)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(info.width)
                         .arg(info.height));
            return 1;
        }
        // Id 12 becomes "12.bmp", packed under the alias "bitmaps/12.bmp".
        const QString file = QString::number(info.id) + QStringLiteral(".bmp");
        resources.emplace_back(QStringLiteral("bitmaps/") + file, file);
        pictures.emplace_back(file, std::move(image));
    }
    for (const artgen::DesignPicture& picture : artgen::designPictures()) {
        QImage image = picture.draw();
        if (image.size() != QSize(picture.width, picture.height)) {
            complain(QStringLiteral("%1 has the wrong size").arg(picture.file));
            return 1;
        }
        // Design pictures keep their own file names, packed under "design/".
        resources.emplace_back(QStringLiteral("design/") + picture.file, picture.file);
        pictures.emplace_back(picture.file, std::move(image));
    }

    // Icons are written whether or not an output folder was given.
    bool ok = !parser.isSet(iconsOption) || saveIcons(QDir(parser.value(iconsOption)));
    if (!positional.isEmpty()) {
        const QDir dir(positional.first());
        // mkpath(".") creates the folder itself, along with any missing parents.
        if (!dir.mkpath(QStringLiteral("."))) {
            complain(QStringLiteral("cannot create %1").arg(dir.path()));
            return 1;
        }
        // Every picture is attempted; the first failure only clears ok.
        for (const auto& [file, image] : pictures) ok = save(image, dir.filePath(file)) && ok;
        // Last, so a fresh list means fresh pictures and icons to the build.
        if (ok) ok = saveText(resourceList(resources), dir.filePath("vantorel_art.qrc"));
    }
    if (parser.isSet(sheetOption))
        ok = save(artgen::contactSheet(pictures), parser.value(sheetOption)) && ok;
    if (parser.isSet(mockOption)) {
        artgen::ArtSet art;
        for (const auto& [file, image] : pictures)
            art[file.section(QLatin1Char('.'), 0, 0)] = image;
        ok = save(artgen::windowMock(art), parser.value(mockOption)) && ok;
    }
    // Exit status 1 if any file could not be written.
    return ok ? 0 : 1;
}
