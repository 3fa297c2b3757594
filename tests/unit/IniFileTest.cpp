/*
 * Checks the INI reader and writer against real files. Each test builds a file in a fresh
 * temporary folder through the fixture, calls ReadIniValue or WriteIniValue on its path, and
 * compares the returned value or the raw bytes. The read cases cover trimming, names that ignore
 * case, first-match rules, a byte limit on values and GBK text. The write cases cover CRLF output,
 * where new lines go, the 128-unit cap, owner-only permissions, and a refused or failed write
 * leaving the old bytes in place. Missing paths, files over 1 MiB and random bytes all read as
 * empty.
 */
#include "app/IniFile.h"
#include "WithoutDacOverride.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using vantorel::ReadIniValue;
using vantorel::WriteIniValue;

namespace {

using vantorel::test::WithoutDacOverride;

// Every test gets its own QTemporaryDir, so files from one test never reach another, and the
// folder goes away with everything in it when the fixture is destroyed.
class IniFileTest : public ::testing::Test {
  protected:
    // All helpers default to the same file name, so put, get and the functions under test meet on
    // one path unless a test names another.
    QString path(const QString& name = QStringLiteral("config.ini")) const {
        return dir_.filePath(name);
    }
    // Replaces the whole file. The asserts stop the test if the file cannot be opened or the write
    // comes up short.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("config.ini")) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A missing or unopenable file comes back as an empty array, so tests can compare against
    // expected bytes without a separate exists check.
    QByteArray get(const QString& name = QStringLiteral("config.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// Gives the bytes the INI file holds for non-ASCII text, so cases can build files and expected
// output from readable strings.
QByteArray gbk(const QString& s) {
    return QStringEncoder("GBK").encode(s);
}

// One read check: what labels a failure, file is the whole file content, and want is what
// ReadIniValue must return for section and key.
struct ReadCase {
    const char* what;
    QByteArray file;
    const char* section;
    const char* key;
    QString want;
};

TEST_F(IniFileTest, ReadsValuesTheWayTheProfileCallsDid) {
    const QByteArray long200(200, 'x');
    // The 200-byte case shows a read keeps at most 127 value bytes. With 126 'a' bytes, the 127th
    // byte is the first half of the two-byte character, so the half is dropped and 126 letters
    // come back. With 125 letters, the character fills bytes 126 and 127 exactly and survives.
    const QByteArray cutInsideChar =
        "k=" + QByteArray(126, 'a') + gbk(QStringLiteral("中")) + "tail";
    const QByteArray cutAfterChar =
        "k=" + QByteArray(125, 'a') + gbk(QStringLiteral("中")) + "tail";
    // The cut comes before trimming: "x" plus 130 blanks leaves "x" and 126 blanks in the first
    // 127 bytes, which trim to "x". A NUL ends a value, and a NUL after the key name stops the key
    // from matching.
    const ReadCase cases[] = {
        {"blanks around", "[Main]\r\nMainTop = 1200 \r\n", "Main", "MainTop", "1200"},
        {"tabs around", "[Main]\n\tMainTop\t=\t7\t\n", "Main", "MainTop", "7"},
        {"LF, no final newline", "[Main]\nMainTop=5", "Main", "MainTop", "5"},
        {"spaced header", "[ Main ] ; note\r\nk=1\r\n", "Main", "k", "1"},
        {"names ignore case", "[MAIN]\r\nmaintop=9\r\n", "main", "MAINTOP", "9"},
        {"first key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        {"first section wins", "[S]\r\na=1\r\n[s]\r\nk=2\r\n", "S", "k", ""},
        {"key of another section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", ""},
        {"key before any section", "k=1\r\n[S]\r\n", "S", "k", ""},
        {"comments are not keys", "[S]\r\n;k=1\r\n#k=2\r\n", "S", "k", ""},
        {"line without =", "[S]\r\nk\r\nk2=3\r\n", "S", "k", ""},
        {"value keeps later =", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        {"blanks only", "[S]\r\nk=   \t \r\n", "S", "k", ""},
        {"empty value", "[S]\r\nk=\r\n", "S", "k", ""},
        {"UTF-8 BOM skipped", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
        {"GBK text",
         "[" + gbk(QStringLiteral("设置")) + "]\r\nk=" + gbk(QStringLiteral("中右左上")) + "\r\n",
         "设置", "k", QStringLiteral("中右左上")},
        {"200 bytes", "[S]\r\nk=" + long200 + "\r\n", "S", "k", QString(127, u'x')},
        {"cut inside a character", "[S]\r\n" + cutInsideChar, "S", "k", QString(126, u'a')},
        {"cut after a character", "[S]\r\n" + cutAfterChar, "S", "k",
         QString(125, u'a') + QStringLiteral("中")},
        {"blanks exposed by the cut", "[S]\r\nk=x" + QByteArray(130, ' ') + "y\r\n", "S", "k", "x"},
        {"NUL ends the value", QByteArrayLiteral("[S]\r\nk=ab\0cd\r\n"), "S", "k", "ab"},
        {"NUL in the key", QByteArrayLiteral("[S]\r\nk\0=1\r\n"), "S", "k", ""},
    };
    // The same file name is overwritten for each case, so a case sees only its own bytes.
    for (const ReadCase& c : cases) {
        put(c.file);
        EXPECT_EQ(ReadIniValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), path()),
                  c.want)
            << c.what;
    }
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsEmpty) {
    EXPECT_EQ(ReadIniValue("S", "k", path("absent.ini")), "");
    // A folder path and an empty path give an empty value just like a missing file; no error
    // reaches the caller.
    EXPECT_EQ(ReadIniValue("S", "k", dir_.path()), "");  // a folder
    EXPECT_EQ(ReadIniValue("S", "k", ""), "");
}

TEST_F(IniFileTest, CorruptFilesAreSurvivedAndStillWritable) {
    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator rng(42);
    for (char& c : garbage) c = char(rng.bounded(256));
    // The half-MiB line starts with "k" but has no '=', so it is not a key and must not match "k".
    const QByteArray hugeLine = "[S]\r\nk" + QByteArray(512 * 1024, 'v');
    // Random bytes, all NULs, the huge line and broken headers with bare '=' lines must each read
    // as empty and still accept a write that reads back.
    const QByteArray inputs[] = {garbage, QByteArray(4096, '\0'), hugeLine,
                                 "[S\r\n[\r\n]\r\n=\r\n==\r\n[S]]\r\n"};
    for (const QByteArray& input : inputs) {
        put(input);
        EXPECT_EQ(ReadIniValue("S", "k", path()), "");
        WriteIniValue("S", "k", "ok", path());
        EXPECT_EQ(ReadIniValue("S", "k", path()), "ok");
    }
    // The writer keeps the long line untouched, gives it the line end it lacked, and puts the new
    // key after it as the section's last entry.
    put(hugeLine);
    WriteIniValue("S", "k", "ok", path());
    EXPECT_EQ(get(), hugeLine + "\r\nk=ok\r\n");
}

// Whatever a file over 1 MiB is, it is not the program's settings: it is neither read nor
// replaced, and the program's own writes never make one.
TEST_F(IniFileTest, AFileOverOneMebibyteIsNeitherReadNorRewritten) {
    constexpr qsizetype kLimit = 1024 * 1024;
    // The tail is 28 bytes: 14 for the header line and 14 for the key line.
    const QByteArray tail = "[WindowMove]\r\nMainTop=1200\r\n";
    // pad = size - 28 is filled with pad / 2 CRLF pairs plus one LF when pad is odd, so the file
    // is exactly size bytes. For kLimit + 1, pad is 1048549: 524274 pairs and one LF.
    auto padded = [&](qsizetype size) {
        const qsizetype pad = size - tail.size();
        return QByteArray("\r\n").repeated(pad / 2) + QByteArray(pad % 2, '\n') + tail;
    };
    // settings tells whether a file of that size still counts as settings: the read gives 1200 and
    // a write takes effect.
    const struct {
        const char* what;
        QByteArray file;
        bool settings;
    } cases[] = {
        {"exactly the limit", padded(kLimit), true},
        {"one byte over", padded(kLimit + 1), false},
        {"line breaks, 8 MiB", padded(8 * kLimit), false},
        {"one long line, 2 MiB", "[WindowMove]\r\nMainTop=1200\r\nx=" + QByteArray(2 * kLimit, 'x'),
         false},
    };
    for (const auto& c : cases) {
        put(c.file);
        EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", path()), c.settings ? "1200" : "")
            << c.what;
        WriteIniValue("WindowMove", "MainTop", "9999", path());  // the size stays the same
        // At the limit the file stays 1 MiB after the write and must hold the new value. Over it,
        // a byte-for-byte match proves the write was refused.
        if (c.settings)
            EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", path()), "9999") << c.what;
        else
            EXPECT_TRUE(get() == c.file) << c.what << ": the file was rewritten";
    }

    // Line ends become CRLF: 600 KiB of bare line breaks would come out at 1.2 MiB.
    const QByteArray lf = QByteArray(600 * 1024, '\n') + tail;
    put(lf);
    EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", path()), "1200");
    // The CRLF output would pass the limit, so the write is refused and both the bytes and the old
    // value remain.
    WriteIniValue("WindowMove", "MainTop", "-75", path());
    EXPECT_TRUE(get() == lf);
    EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", path()), "1200");
}

TEST_F(IniFileTest, AWrittenFileIsReadableByItsOwnerOnly) {
    // Returns the permission bits from stat, or 0 when stat fails, so a missing file also fails
    // the check.
    auto mode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(path()).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    WriteIniValue("S", "k", "new", path());
    EXPECT_EQ(mode(), 0600u);
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    WriteIniValue("S", "k", "again", path());
    EXPECT_EQ(mode(), 0600u);
    EXPECT_EQ(ReadIniValue("S", "k", path()), "again");
}

TEST_F(IniFileTest, WrittenTextReadsBackExactly) {
    // The list includes an empty value and the INI marks ; # = [ ]. These must come back as
    // written, not be taken as a comment, separator or header.
    const QString values[] = {QStringLiteral("中"),
                              QStringLiteral("右"),
                              QStringLiteral("左"),
                              QStringLiteral("上"),
                              QStringLiteral("中右左上 mixed 1200"),
                              "",
                              "a;b#c=[d]"};
    for (const QString& v : values) {
        WriteIniValue("Main", "Pos", v, path());
        EXPECT_EQ(ReadIniValue("Main", "Pos", path()), v) << v.toStdString();
    }
}

TEST_F(IniFileTest, WriteCreatesGbkFileWithCrlf) {
    WriteIniValue(QStringLiteral("设置"), "Pos", QStringLiteral("中"), path("new.ini"));
    // The expected bytes begin with the bracket, so no byte-order mark is written. Both lines are
    // GBK with CRLF ends.
    EXPECT_EQ(get("new.ini"), "[" + gbk(QStringLiteral("设置")) + "]\r\nPos=\xD6\xD0\r\n");
    // "pos" finds "Pos" because key lookup ignores case.
    EXPECT_EQ(ReadIniValue(QStringLiteral("设置"), "pos", path("new.ini")), QStringLiteral("中"));
}

TEST_F(IniFileTest, WriteStoresAtMost128Units) {
    // The cap counts characters, not bytes: 130 'a' store 128, and 129 copies of a two-byte
    // character store 128 characters, 256 bytes.
    struct {
        QString value;
        QByteArray stored;
    } cases[] = {
        {QString(130, u'a'), QByteArray(128, 'a')},
        {QString(128, u'b'), QByteArray(128, 'b')},
        {QString(5, u'c'), QByteArray(5, 'c')},
        {QString(129, u'中'), gbk(QString(128, u'中'))},
    };
    for (const auto& c : cases) {
        // Removing the file makes each case create a new one, so the output is just the one
        // section.
        QFile::remove(path());
        WriteIniValue("S", "k", c.value, path());
        EXPECT_EQ(get(), "[S]\r\nk=" + c.stored + "\r\n");
    }
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
    // The input mixes LF ends, comments, a duplicate key in other case, a stray line without '=',
    // a missing final line end and a second section spelled in other case.
    put("; head comment\n"
        "[Main]\n"
        "MainTop = 1\n"
        "# note\n"
        "maintop=dup\n"
        "\n"
        "[Other]\n"
        "x=1\n"
        "stray line\n"
        "\n"
        "; about Last\n"
        "[main]\n"
        "MainTop=second section");
    WriteIniValue("MAIN", "MAINTOP", "2", path());  // first section, first key
    WriteIniValue("Other", "New", "n", path());     // after the section's last entry
    WriteIniValue("Last", "k", "v", path());        // a new section at the end
    // Every line end becomes CRLF, and the last line gains one. Only the first MainTop changes.
    // New goes after the stray line, before the blank line. Last is added after a blank line at
    // the end.
    EXPECT_EQ(get(),
              "; head comment\r\n"
              "[Main]\r\n"
              "MainTop=2\r\n"
              "# note\r\n"
              "maintop=dup\r\n"
              "\r\n"
              "[Other]\r\n"
              "x=1\r\n"
              "stray line\r\n"
              "New=n\r\n"
              "\r\n"
              "; about Last\r\n"
              "[main]\r\n"
              "MainTop=second section\r\n"
              "\r\n"
              "[Last]\r\n"
              "k=v\r\n");
    // Lookups find the first [Main] section, whose key now holds 2.
    EXPECT_EQ(ReadIniValue("main", "maintop", path()), "2");
}

TEST_F(IniFileTest, ValueCannotWriteExtraLines) {
    // The value stops at its first line break, so the text after it never becomes a key.
    WriteIniValue("S", "User", "me\r\nAutoLogin=yes", path());
    EXPECT_EQ(ReadIniValue("S", "User", path()), "me");
    EXPECT_EQ(ReadIniValue("S", "AutoLogin", path()), "");
    // A key with '=' and a section with ']' are not written, as the final bytes hold only the
    // first write.
    WriteIniValue("S", "bad=key", "1", path());
    WriteIniValue("S]x", "k", "1", path());
    EXPECT_EQ(get(), "[S]\r\nUser=me\r\n");
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile) {
    const QByteArray old = "[S]\r\nk=old\r\n";
    put(old);
    // Read and execute only, so no new file can be created in the folder.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        WithoutDacOverride asUser;
        // If a file can still be created here, permissions do not bind this process. Write access
        // is restored and the test is skipped, since it could prove nothing.
        QFile probe(path("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir_.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "cannot make a read-only folder here";
        }
        // One write replaces an existing file and one creates a new file; both must fail without
        // leaving anything behind.
        WriteIniValue("S", "k", "new", path());
        WriteIniValue("T", "j", "new", path("other.ini"));
    }
    // Write access is restored before the checks so that the temporary folder can be cleaned up.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(get(), old);
    EXPECT_FALSE(QFile::exists(path("other.ini")));
    // Hidden is included so a leftover dot-named temporary file would also show up.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

}  // namespace
