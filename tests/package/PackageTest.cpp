// The Debian package that tools/package.sh built in this build folder, read with dpkg-deb: its
// control fields and dependencies, and its contents file by file.

#include "../install/Layout.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Returns the full path of the only package in the build folder that matches this version, or an
// empty string when none or several match, so SetUp fails rather than picking one of them.
QString package() {
    const QStringList debs =
        QDir(QStringLiteral(VANTOREL_BUILD_DIR))
            .entryList({QStringLiteral("vantorel_" VANTOREL_VERSION "_*.deb")});
    return debs.size() == 1 ? QStringLiteral(VANTOREL_BUILD_DIR "/") + debs.first() : QString();
}

// Waits up to 60 seconds. A timeout or a nonzero exit gives an empty string, so callers see no
// fields or no rows instead of partial output.
QString dpkgDeb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("dpkg-deb"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The control file's fields; continuation lines are joined to their field.
std::map<QString, QString> controlFields(const QString& deb) {
    // A field's name is the text before the first colon, and its value is everything after that
    // colon, trimmed, so colons inside a value survive. A line starting with a space is appended
    // to the last field after a newline, without that space. For example, " Vantorel shows…"
    // extends "Description".
    std::map<QString, QString> fields;
    QString last;
    for (const QString& line : dpkgDeb({"--field", deb}).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u' ')) {
            fields[last] += u'\n' + line.mid(1);
        } else {
            last = line.section(u':', 0, 0);
            fields[last] = line.section(u':', 1).trimmed();
        }
    }
    return fields;
}

// Every test needs the built package, so SetUp stops any test whose package can't be found before
// its body runs.
class PackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        deb_ = package();
        ASSERT_FALSE(deb_.isEmpty()) << "no single vantorel_" VANTOREL_VERSION "_*.deb in "
                                     << VANTOREL_BUILD_DIR << ": run tools/package.sh";
    }
    QString deb_;
};

TEST_F(PackageTest, ControlFieldsAndDependencies) {
    auto fields = controlFields(deb_);
    // operator[] inserts an empty value for a missing field, so a missing field fails as a
    // comparison with "" instead of throwing.
    const auto field = [&](const char* name) { return fields[name].toStdString(); };
    EXPECT_EQ(field("Package"), "vantorel");
    EXPECT_EQ(field("Version"), VANTOREL_VERSION);
    EXPECT_EQ(field("Architecture"), "amd64");
    EXPECT_EQ(field("Section"), "misc");
    EXPECT_EQ(field("Priority"), "optional");
    EXPECT_FALSE(fields["Maintainer"].isEmpty());
    EXPECT_GT(fields["Installed-Size"].toInt(), 0);
    EXPECT_TRUE(fields["Description"].startsWith(
        "desktop client of an online stock-analysis service\nVantorel shows"))
        << fields["Description"].toStdString();

    // Each dependency by package name; alternatives stay together.
    std::map<QString, QString> depends;
    // Each entry is keyed by its first word. "libc6 (>= X)" is stored under "libc6", and an
    // alternative "a | b" is kept whole under "a".
    for (const QString& entry : fields["Depends"].split(u',')) {
        const QString e = entry.trimmed();
        depends[e.section(u' ', 0, 0)] = e;
    }
    // Taken from the binaries by dpkg-shlibdeps, so with versions.
    for (const char* library : {"libc6", "libstdc++6", "libsqlite3-0", "libqt6core6", "libqt6gui6",
                                "libqt6widgets6", "libqt6network6", "libqt6webenginewidgets6"}) {
        // ASSERT rather than EXPECT, because the next line indexes the entry and would otherwise
        // test an empty inserted value.
        ASSERT_TRUE(depends.count(library)) << library << " in " << fields["Depends"].toStdString();
        EXPECT_TRUE(depends[library].contains("(>= ")) << depends[library].toStdString();
    }
    // Loaded at run time, invisible to dpkg-shlibdeps.
    for (const char* loaded : {"libqt6webenginecore6-bin", "fonts-noto-cjk", "fonts-liberation2"})
        EXPECT_TRUE(depends.count(loaded)) << loaded;

    const QString info = dpkgDeb({"--info", deb_});
    // The md5sums line in the --info listing shows that the archive carries checksums for its
    // files.
    EXPECT_TRUE(info.contains(QRegularExpression(" \\d+ bytes, +\\d+ lines +md5sums")))
        << info.toStdString();
    // Any mention of postinst in the info output fails the test.
    EXPECT_FALSE(info.contains("postinst")) << "nothing runs at install time";
}

TEST_F(PackageTest, ContentsFileByFile) {
    // "-rwxr-xr-x root/root  123 2026-12-11 16:00 ./usr/bin/vantorel"
    static const QRegularExpression line(QStringLiteral(
        "^([-dl][rwxsStT-]{9}) (\\S+) +\\d+ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d \\./(\\S*)$"));
    // Files map each path without its leading "./" to its mode string. Directories are kept as
    // dpkg-deb prints them, with a trailing slash, and the archive root "./" becomes the empty
    // string.
    std::map<std::string, std::string> files;
    std::set<QString> dirs;
    for (const QString& row : dpkgDeb({"--contents", deb_}).split(u'\n', Qt::SkipEmptyParts)) {
        const auto m = line.match(row);
        // Every row must fit the pattern, so an unexpected listing format fails loudly instead of
        // being skipped.
        ASSERT_TRUE(m.hasMatch()) << row.toStdString();
        EXPECT_EQ(m.captured(2), "root/root") << row.toStdString();
        // Every directory must be mode 755, and it is collected so that each file's parents can be
        // checked.
        if (m.captured(1).startsWith(u'd')) {
            EXPECT_EQ(m.captured(1), "drwxr-xr-x") << row.toStdString();
            dirs.insert(m.captured(3));
        } else {
            files[m.captured(3).toStdString()] = m.captured(1).toStdString();
        }
    }
    // Expected paths come from the install layout with "usr/" prefixed. Executables get 755 and
    // all other files 644.
    std::map<std::string, std::string> expected;
    for (const auto& file : vantorel::test::installedFiles())
        expected["usr/" + file.path.toStdString()] = file.executable ? "-rwxr-xr-x" : "-rw-r--r--";
    // Comparing the whole maps catches extra files, missing files and wrong modes in one check.
    // The walk below trims one segment per step, for example usr/bin/vantorel, then usr/bin, then
    // usr, then empty, and looks up "usr/bin/" and "usr/" in dirs.
    EXPECT_EQ(files, expected);
    // Every folder on the way is in the archive, and none outside /usr.
    for (const auto& [path, mode] : files)
        for (QString dir = QString::fromStdString(path).section(u'/', 0, -2); !dir.isEmpty();
             dir = dir.section(u'/', 0, -2))
            EXPECT_TRUE(dirs.count(dir + u'/')) << dir.toStdString();
    // The empty entry is the archive root.
    for (const QString& dir : dirs)
        EXPECT_TRUE(dir.isEmpty() || dir.startsWith("usr/")) << dir.toStdString();
}

}  // namespace
