/*
 * Exercises the choice of the application folder against a temporary tree. SetUp gives each test
 * an "exe" folder holding a shipped QsDate.db, and points XDG_DATA_HOME inside the same temporary
 * folder. Each test then calls resolveAppDir with the program folder, an override path, an error
 * out-parameter and, optionally, a writability probe. It checks which folder is returned, that the
 * database is copied there only when absent, that the copy is readable and writable by the owner
 * alone, and that an installed prefix is never written. Environment variables are saved in SetUp
 * and restored in TearDown because qputenv changes them for the whole test process.
 */
#include "platform/qt/AppDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vantorel::qt::installedDataDir;
using vantorel::qt::isDirWritable;
using vantorel::qt::resolveAppDir;
using vantorel::qt::shippedDatabase;

namespace {

class AppDirTest : public ::testing::Test {
  protected:
    // HOME is saved as well, although only XDG_DATA_HOME is set here, because
    // UserFolderDefaultsUnderHome overwrites it.
    void SetUp() override {
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        savedHome_ = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath("xdg")));
        QDir(root_.path()).mkpath("exe");
        write(exeDir() + "/QsDate.db", "shipped");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", savedXdg_);
        restore("HOME", savedHome_);
    }
    static void restore(const char* name, const QByteArray& value) {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // "", so isNull keeps those two states apart when the variable is put back.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // An ASSERT inside a void helper returns only from write, not from the calling test, which
        // then carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // "<missing>" makes a failed comparison show that the file was absent rather than empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QFile::Permissions mode(const QString& path) {
        // Qt adds the "user" bits, which repeat the owner's for the owner.
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
    // Every file and folder under `dir`, for "nothing changed here".
    static QStringList tree(const QString& dir) {
        QStringList entries;
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries << it.next();
        entries.sort();
        return entries;
    }
    QString exeDir() const { return root_.filePath("exe"); }
    QString xdgAppDir() const { return root_.filePath("xdg/vantorel"); }

    // Passed as resolveAppDir's writability probe, it answers no for every folder, so the program
    // folder counts as read-only whatever its real permission bits are, even for root; tests that
    // omit it leave the check to resolveAppDir's default.
    static bool readOnly(const QString&) { return false; }

    static constexpr QFile::Permissions kOwnerRw = QFile::ReadOwner | QFile::WriteOwner;

    QTemporaryDir root_;
    QByteArray savedXdg_, savedHome_;
};

TEST_F(AppDirTest, OverrideIsCreatedAndSeededButNeverOverwritten) {
    // None of a, b or c exists yet, so resolveAppDir has to create all three levels before it
    // copies the database in.
    const QString fresh = root_.filePath("a/b/c");
    QString error;
    EXPECT_EQ(resolveAppDir(exeDir(), fresh, &error), fresh);
    EXPECT_EQ(read(fresh + "/QsDate.db"), "shipped");
    EXPECT_TRUE(error.isEmpty());

    write(fresh + "/QsDate.db", "saved login");
    EXPECT_EQ(resolveAppDir(exeDir(), fresh, &error), fresh);
    EXPECT_EQ(read(fresh + "/QsDate.db"), "saved login");

    // The override wins even over a writable program folder, and it is the user's choice, so
    // failing to create it is an error rather than a silent fallback.
    write(root_.filePath("file"), "x");
    // "file" is a regular file, so "file/sub" cannot be created: the result is an empty path with
    // an error, not the program folder.
    EXPECT_EQ(resolveAppDir(exeDir(), root_.filePath("file/sub"), &error), "");
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AppDirTest, WritableProgramFolderIsUsedAsItIs) {
    QString error;
    // With no override and a writable program folder, nothing is created under XDG_DATA_HOME.
    EXPECT_EQ(resolveAppDir(exeDir(), "", &error), exeDir());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(xdgAppDir()));
}

TEST_F(AppDirTest, ReadOnlyProgramFolderMovesToSeededUserFolder) {
    // These bits only check that the user's copy does not inherit them; the folder itself counts
    // as read-only because of the readOnly probe.
    QFile::setPermissions(exeDir() + "/QsDate.db", QFile::ReadOwner | QFile::ReadGroup);
    QString error;
    EXPECT_EQ(resolveAppDir(exeDir(), "", &error, readOnly), xdgAppDir());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(read(xdgAppDir() + "/QsDate.db"), "shipped");
    EXPECT_EQ(mode(xdgAppDir() + "/QsDate.db"), kOwnerRw)
        << "the user's copy is writable even when the shipped one is not, and private";
    EXPECT_EQ(mode(xdgAppDir()), kOwnerRw | QFile::ExeOwner);

    write(xdgAppDir() + "/QsDate.db", "saved login");
    // The shipped file is made writable again only so that write can replace it; the second
    // resolve must still keep the user's saved copy.
    QFile::setPermissions(exeDir() + "/QsDate.db", QFile::ReadOwner | QFile::WriteOwner);
    write(exeDir() + "/QsDate.db", "newer shipped");
    EXPECT_EQ(resolveAppDir(exeDir(), "", &error, readOnly), xdgAppDir());
    EXPECT_EQ(read(xdgAppDir() + "/QsDate.db"), "saved login");
}

TEST_F(AppDirTest, UserFolderDefaultsUnderHome) {
    qputenv("HOME", QFile::encodeName(root_.filePath("home")));
    // Both an empty and a relative XDG_DATA_HOME are ignored, and the folder falls back to
    // $HOME/.local/share/vantorel.
    for (const char* xdg : {"", "relative/path"}) {
        qputenv("XDG_DATA_HOME", xdg);
        const QString want = root_.filePath("home/.local/share/vantorel");
        EXPECT_EQ(resolveAppDir(exeDir(), "", nullptr, readOnly), want) << xdg;
        EXPECT_EQ(read(want + "/QsDate.db"), "shipped");
    }
}

TEST_F(AppDirTest, UncreatableUserFolderFallsBackToProgramFolder) {
    // A regular file at "xdg" makes xdg/vantorel impossible to create, so the program folder is
    // used, and the error is still reported.
    write(root_.filePath("xdg"), "a file where the folder should be");
    QString error;
    EXPECT_EQ(resolveAppDir(exeDir(), "", &error, readOnly), exeDir());
    EXPECT_FALSE(error.isEmpty());
}

// <prefix>/bin/vantorel with <prefix>/share/vantorel/QsDate.db. The bin folder is writable here,
// as /usr/bin is for root: only the layout tells that the program is installed.
TEST_F(AppDirTest, InstalledProgramNeverWritesUnderItsPrefix) {
    const QString prefix = root_.filePath("prefix");
    QDir().mkpath(prefix + "/bin");
    QDir().mkpath(prefix + "/share/vantorel");
    write(prefix + "/share/vantorel/QsDate.db", "installed");
    // Kept so the end of the test can check that the shipped file's mode was not tightened.
    const auto shippedMode = kOwnerRw | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(prefix + "/share/vantorel/QsDate.db", shippedMode);
    const QStringList before = tree(prefix);
    const QString bin = prefix + "/bin";

    // A bin folder whose sibling share/vantorel holds the database counts as installed; the exe
    // folder gives "" because its database sits beside the program.
    EXPECT_EQ(installedDataDir(bin), prefix + "/share/vantorel");
    EXPECT_EQ(installedDataDir(exeDir()), "") << "a program folder with its own database";
    EXPECT_EQ(shippedDatabase(bin), prefix + "/share/vantorel/QsDate.db");
    EXPECT_EQ(shippedDatabase(exeDir()), exeDir() + "/QsDate.db");

    QString error;
    // No probe is passed and bin really is writable, yet the per-user folder is chosen: the layout
    // alone decides.
    EXPECT_EQ(resolveAppDir(bin, "", &error), xdgAppDir());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read(xdgAppDir() + "/QsDate.db"), "installed");

    const QString chosen = root_.filePath("chosen");
    EXPECT_EQ(resolveAppDir(bin, chosen, &error), chosen);
    EXPECT_EQ(read(chosen + "/QsDate.db"), "installed");
    // The copy is owner-only even though its source is rw-r--r--.
    EXPECT_EQ(mode(chosen + "/QsDate.db"), kOwnerRw);

    // Without a per-user folder there is nowhere to write: no fallback into the installation.
    QDir(root_.filePath("xdg")).removeRecursively();
    write(root_.filePath("xdg"), "a file where the folder should be");
    // Unlike UncreatableUserFolderFallsBackToProgramFolder, an installed layout gives an empty
    // path rather than the bin folder.
    EXPECT_EQ(resolveAppDir(bin, "", &error), "");
    EXPECT_FALSE(error.isEmpty());

    // tree compares names only, so the shipped file's mode is checked separately below.
    EXPECT_EQ(tree(prefix), before);
    EXPECT_EQ(mode(prefix + "/share/vantorel/QsDate.db"), shippedMode)
        << "the shipped file itself is left alone";
}

// A database that others can read (an older copy, a folder made by hand) is made private wherever
// the program keeps it; in portable use that is the database beside the program.
TEST_F(AppDirTest, DatabaseInTheChosenFolderIsMadePrivate) {
    const auto openToAll = kOwnerRw | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(exeDir() + "/QsDate.db", openToAll);
    QDir().mkpath(xdgAppDir());
    write(xdgAppDir() + "/QsDate.db", "older copy");
    QFile::setPermissions(xdgAppDir() + "/QsDate.db", openToAll | QFile::WriteOther);
    const QString chosen = root_.filePath("chosen");

    struct Case {
        const char* what;
        QString appDir;
        QString expected;
        // The first case's readOnly probe keeps the program folder from being chosen, so the
        // existing per-user copy is used; the other cases probe for real.
        std::function<bool(const QString&)> writable;
    } cases[] = {
        {"existing per-user copy", "", xdgAppDir(), readOnly},
        {"fresh copy in a chosen folder", chosen, chosen, isDirWritable},
        {"portable folder", "", exeDir(), isDirWritable},
    };
    for (const Case& c : cases) {
        // In every case the database ends at owner read and write, including the per-user copy
        // that started out writable by others.
        EXPECT_EQ(resolveAppDir(exeDir(), c.appDir, nullptr, c.writable), c.expected) << c.what;
        EXPECT_EQ(mode(c.expected + "/QsDate.db"), kOwnerRw) << c.what;
    }
    // Making the copy private changes only its permissions; the shipped database is not copied
    // over it.
    EXPECT_EQ(read(xdgAppDir() + "/QsDate.db"), "older copy");
}

TEST(AppDirProbe, ChecksByCreatingAFile) {
    QTemporaryDir dir;
    EXPECT_TRUE(isDirWritable(dir.path()));
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "the probe must not stay behind";
    EXPECT_FALSE(isDirWritable(dir.filePath("missing")));
    // An empty path is never writable.
    EXPECT_FALSE(isDirWritable(""));
    // Permission bits would say yes to root here; only a real attempt tells.
    EXPECT_FALSE(isDirWritable("/proc"));
}

}  // namespace
