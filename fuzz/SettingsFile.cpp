// The settings file: read at start-up for the window's position, rewritten key by key when the
// window closes. The input is the whole file.

#include "Fuzz.h"

#include "Fakes.h"
#include "app/IniFile.h"

#include <QFile>

#include <cmath>

namespace vantorel::fuzz {

namespace {

// Rewriting turns every "\n" into "\r\n"; a file that could grow past the reader's limit of
// 1 MiB is kept as it is instead, and the checks of what a rewrite stores do not apply.
constexpr qsizetype kRewritable = 400 * 1024;

const QString kSection = QStringLiteral("WindowMove");

void put(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file can be written");
    check(file.write(bytes.data(), bytes.size()) == bytes.size(), "the whole input is written");
}

}  // namespace

void settingsFile(QByteArrayView input) {
    // The reader on its own, for the keys the program uses and a key of another section.
    const QString path = scratchDir() + QStringLiteral("/settings.ini");
    put(path, input);
    const QString keys[] = {QStringLiteral("MainTop"), QStringLiteral("MainLeft"),
                            QStringLiteral("MainVisible")};
    QString before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = ReadIniValue(kSection, keys[i], path);
        check(toGbk(before[i]).size() <= 127, "a value is at most 127 bytes");
        check(!before[i].startsWith(u' ') && !before[i].startsWith(u'\t') &&
                  !before[i].endsWith(u' ') && !before[i].endsWith(u'\t'),
              "a value is read without the blanks around it");
    }
    if (input.size() <= kRewritable) {
        // Writing one key leaves the others as they read.
        const QString value = QStringLiteral("1207.5");
        WriteIniValue(kSection, keys[0], value, path);
        check(ReadIniValue(kSection, keys[0], path) == value, "a written value reads back");
        for (int i = 1; i < 3; ++i)
            check(ReadIniValue(kSection, keys[i], path) == before[i],
                  "writing one key keeps the others");
    }

    // Start-up and closing of the window with the input as its settings file.
    // Closing saves through a file replaced on disk: in the scratch folder that costs nothing.
    test::App app;
    app.platform.appDir = scratchDir();
    put(app.f().configPath(), input);
    FormLogin& f = app.load();
    check(std::isfinite(f.left) && std::isfinite(f.top) && std::abs(f.left) <= 1e7 &&
              std::abs(f.top) <= 1e7,
          "a restored position is a plain number");
    f.click(app.c("Bot_Close"));
    check(app.process.exits == 1, "closing ends the program");
    if (input.size() <= kRewritable) {
        check(ReadIniValue(kSection, keys[0], app.f().configPath()) == twipsText(f.top) &&
                  ReadIniValue(kSection, keys[1], app.f().configPath()) == twipsText(f.left),
              "closing saves the position it started at");
    }
}

}  // namespace vantorel::fuzz
