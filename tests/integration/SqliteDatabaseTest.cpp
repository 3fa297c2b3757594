/*
 * Integration tests for SqliteDatabase on real SQLite files in a temporary folder, and for the
 * shipped database and the vantorel-mkdb tool. The fixture writes the database directly through
 * the SQLite C API with makeDb, lets the adapter open the folder, then checks results through the
 * adapter and through a separate read-only connection in rows(). LockHolder and BriefLock play
 * another program's connection holding an exclusive or immediate transaction, so the tests can see
 * how open, reads and saveLogin behave while the file is locked and after the lock is gone.
 * SqliteMkdb runs the build tool as a process on CSV input.
 */
#include "platform/qt/SqliteDatabase.h"
#include "WithoutDacOverride.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

using vantorel::SystemRow;
using vantorel::qt::SqliteDatabase;

namespace {

using vantorel::test::WithoutDacOverride;

// Only the columns the adapter reads, all TEXT with no constraints, so tests can store NULLs,
// duplicates and extra rows; each test appends its own inserts.
const char* const kSchema =
    "create table [System] (AutoLogin TEXT, UserName TEXT, PassWord TEXT);"
    "create table [SearchList] (GpID TEXT, GpName TEXT);"
    "create table [QzSj] (GpID TEXT, GpName TEXT);";

class SqliteDatabaseTest : public ::testing::Test {
  protected:
    // The file the adapter looks for inside the folder passed to open().
    QString dbPath() const { return dir_.filePath(vantorel::qt::kDatabaseFileName); }
    unsigned mode() const {
        struct stat st {};
        // Permission bits only (mask 07777), or 0 when stat fails, for example because the file
        // does not exist.
        return ::stat(QFile::encodeName(dbPath()).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // Writes QsDate.db with the given SQL, as another program would.
    void makeDb(const std::string& sql) {
        // Removing first gives every call a fresh file; sqlite3_open on an existing database would
        // add to what is already there.
        QFile::remove(dbPath());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dbPath()).constData(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // The error text is copied before sqlite3_free so the assertion below can still print it.
        const std::string text = message ? message : "";
        sqlite3_free(message);
        // Closed before the assertion, because a failing ASSERT returns from the function and
        // would otherwise skip the close.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }

    // One text line per row, columns joined by "|", NULL shown as "<null>".
    std::vector<std::string> rows(const char* sql) const {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        // Read-only, so checking cannot change the file; if the open fails, prepare fails too and
        // the result is simply empty.
        sqlite3_open_v2(QFile::encodeName(dbPath()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string line;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto* t = sqlite3_column_text(stmt, c);
                    // For example the row ('extra', 'x', 'y') becomes "extra|x|y", and (NULL, 'u',
                    // 'p') becomes "<null>|u|p".
                    line += (c ? "|" : "") +
                            (t ? std::string(reinterpret_cast<const char*>(t)) : "<null>");
                }
                out.push_back(line);
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    // Declared before db_, so db_ is destroyed first and its connection is closed before the
    // folder is removed.
    QTemporaryDir dir_;
    SqliteDatabase db_;
};

// Codes only, so row lists compare as plain strings in one expectation.
std::vector<std::string> ids(const std::vector<vantorel::StockRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.gpId.toStdString());
    return out;
}

TEST_F(SqliteDatabaseTest, ReadsTheFirstSystemRowAsStored) {
    // A NULL AutoLogin reads as "", while NULL UserName and PassWord stay empty optionals; with
    // several rows only the first by rowid counts; an emptied table and a missing table both give
    // no row.
    struct {
        const char* rows;
        std::optional<SystemRow> want;
    } cases[] = {
        {"insert into System values ('yes', 'u', 'p');", SystemRow{"yes", "u", "p"}},
        {"insert into System values ('Yes', '', NULL);", SystemRow{"Yes", "", std::nullopt}},
        {"insert into System values (NULL, NULL, NULL);", SystemRow{"", {}, {}}},
        {"insert into System values ('No', 'first', NULL);"
         "insert into System values ('yes', 'second', 'x');",
         SystemRow{"No", "first", std::nullopt}},
        {"insert into System values ('a', 'b', 'c'); delete from System;", std::nullopt},
        {"drop table System;", std::nullopt},
    };
    for (const auto& c : cases) {
        makeDb(std::string(kSchema) + c.rows);
        // The same adapter is reopened on each rewritten file, so open must drop the previous
        // connection and see the new contents.
        ASSERT_TRUE(db_.open(dir_.path())) << c.rows;
        const std::optional<SystemRow> got = db_.readSystem();
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.rows;
        if (!got) continue;
        EXPECT_EQ(got->autoLogin, c.want->autoLogin) << c.rows;
        EXPECT_EQ(got->userName, c.want->userName) << c.rows;
        EXPECT_EQ(got->passWord, c.want->passWord) << c.rows;
    }
}

TEST_F(SqliteDatabaseTest, SaveLoginChangesOnlyTheFirstRow) {
    makeDb(std::string(kSchema) +
           "insert into System values ('No', NULL, NULL);"
           "insert into System values ('extra', 'x', 'y');");
    ASSERT_TRUE(db_.open(dir_.path()));
    // Arguments are AutoLogin, PassWord, UserName, as the stored row shows: the second call leaves
    // "No|bob|", where the empty password is stored as empty text, not NULL (which rows() would
    // print as "<null>").
    ASSERT_TRUE(db_.saveLogin("Yes", "secret", "alice"));
    ASSERT_TRUE(db_.saveLogin("No", "", "bob"));
    // The extra second row is untouched by both saves.
    EXPECT_EQ(rows("select AutoLogin, UserName, PassWord from System order by rowid"),
              (std::vector<std::string>{"No|bob|", "extra|x|y"}));
    EXPECT_EQ(db_.readSystem()->userName, "bob");
}

TEST_F(SqliteDatabaseTest, SaveLoginIntoEmptyTableInsertsOneRow) {
    makeDb(kSchema);
    ASSERT_TRUE(db_.open(dir_.path()));
    EXPECT_FALSE(db_.readSystem());
    // With no row the first save inserts one; the second updates that same row instead of adding
    // another.
    ASSERT_TRUE(db_.saveLogin("Yes", "p1", "u1"));
    ASSERT_TRUE(db_.saveLogin("Yes", "p2", "u2"));
    EXPECT_EQ(rows("select AutoLogin, UserName, PassWord from System"),
              std::vector<std::string>{"Yes|u2|p2"});
}

TEST_F(SqliteDatabaseTest, FavouritesComeInTableOrder) {
    makeDb(std::string(kSchema) +
           "insert into SearchList values ('sz000002', 'B'), ('sh600000', 'A'), ('x', NULL);"
           "create index byId on SearchList (GpID);");
    ASSERT_TRUE(db_.open(dir_.path()));
    const auto favs = db_.favourites();
    EXPECT_EQ(ids(favs), (std::vector<std::string>{"sz000002", "sh600000", "x"}));
    EXPECT_EQ(favs[2].gpName, "");
}

TEST_F(SqliteDatabaseTest, SearchMatchesCodeOrNameAsLikePattern) {
    makeDb(std::string(kSchema) +
           "insert into QzSj values"
           " ('sh600519', '贵州茅台'), ('sz000600', '建投能源'), ('sz300001', '特锐德600'),"
           " ('sh600000', '浦发银行'), ('sz000004', 'ST国华'), ('sh601318', '中国平安'),"
           " ('sz000005', '*st星源'), ('sh000001', 'O''Neil'), (NULL, NULL);");
    ASSERT_TRUE(db_.open(dir_.path()));
    // LIKE rules: the text matches code or name anywhere, % and _ are wildcards, ASCII case is
    // ignored ("SZ30" finds sz300001, "st" finds both "ST" and "*st"), and total counts all
    // matches whatever the limit. Trace "6_0_1" on "sh600519": 6, any, 0, any, 1 matches "60051";
    // in "sh601318" no 6 is followed two places later by a 0. The (NULL, NULL) row never matches,
    // so "" finds 8 of 9 rows, and quotes or SQL fragments are only literal text.
    struct {
        QString text;
        int limit;
        std::vector<std::string> want;
        int total;
    } cases[] = {
        {"600", 10, {"sh600519", "sz000600", "sz300001", "sh600000"}, 4},
        {"600", 2, {"sh600519", "sz000600"}, 4},
        {"600", 0, {}, 4},
        {"%", 3, {"sh600519", "sz000600", "sz300001"}, 8},
        {"",
         100,
         {"sh600519", "sz000600", "sz300001", "sh600000", "sz000004", "sh601318", "sz000005",
          "sh000001"},
         8},
        {"sh60_", 10, {"sh600519", "sh600000", "sh601318"}, 3},
        {"6_0_1", 10, {"sh600519"}, 1},
        {"st", 10, {"sz000004", "sz000005"}, 2},
        {"SZ30", 10, {"sz300001"}, 1},
        {QString::fromUtf8("茅台"), 10, {"sh600519"}, 1},
        {"O'Neil", 10, {"sh000001"}, 1},
        {"'", 10, {"sh000001"}, 1},
        {"'; drop table QzSj; --", 10, {}, 0},
        {"%' or '1'='1", 10, {}, 0},
        {"\" ?1 \\ ) --", 10, {}, 0},
        {"999999", 10, {}, 0},
        // SQLite's LIKE ends a pattern at a NUL: the text after it must not be dropped.
        {QString(QChar(0)), 10, {}, 0},
        {QStringLiteral("600") + QChar(0) + QStringLiteral("x"), 10, {}, 0},
    };
    for (const auto& c : cases) {
        const auto got = db_.search(c.text, c.limit);
        EXPECT_EQ(ids(got.rows), c.want) << c.text.toStdString() << " limit " << c.limit;
        EXPECT_EQ(got.total, c.total) << c.text.toStdString();
    }
    // An over-long pattern must give an empty result rather than an error.
    EXPECT_EQ(db_.search(QString(60000, u'x'), 10).total, 0);  // over SQLite's pattern limit
    // After all the quote and SQL-fragment searches the table still holds its nine rows, the NULL
    // one included.
    EXPECT_EQ(rows("select count(*) from QzSj"), std::vector<std::string>{"9"});
}

TEST_F(SqliteDatabaseTest, UnusableFilesFailQuietly) {
    // Every call on an adapter whose open failed must return empty, false or 0.
    auto expectNothing = [this](const char* what) {
        EXPECT_FALSE(db_.readSystem()) << what;
        EXPECT_FALSE(db_.saveLogin("Yes", "p", "u")) << what;
        EXPECT_TRUE(db_.favourites().empty()) << what;
        const auto found = db_.search("%", 10);
        EXPECT_TRUE(found.rows.empty()) << what;
        EXPECT_EQ(found.total, 0) << what;
    };

    EXPECT_FALSE(db_.open(dir_.path()));
    EXPECT_FALSE(QFile::exists(dbPath())) << "open must never create the database";
    expectNothing("missing");

    QByteArray garbage(8192, '\0');
    // A fixed pattern, identical on every run, that is not a database; the second buffer starts
    // with the SQLite header text and then breaks off.
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) ^ (i >> 3));
    for (const QByteArray& bytes : {garbage, QByteArrayLiteral("SQLite format 3\0garbage")}) {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_FALSE(db_.open(dir_.path()));
        expectNothing("garbage");
        // Reading the file back shows the failed open neither rewrote nor truncated it.
        QFile check(dbPath());
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), bytes) << "a broken file must be left as it was";
    }

    QFile::remove(dbPath());
    // A folder carrying the database's file name.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(vantorel::qt::kDatabaseFileName));
    EXPECT_FALSE(db_.open(dir_.path()));
    expectNothing("a folder");
    // No folder at all: an empty path.
    EXPECT_FALSE(db_.open(""));
    expectNothing("no folder");

    // An empty file is a database without tables to SQLite.
    QDir(dir_.path()).rmdir(vantorel::qt::kDatabaseFileName);
    QFile(dbPath()).open(QIODevice::WriteOnly);
    // The result is not checked because SQLite may open an empty file; either way none of the
    // tables exist.
    db_.open(dir_.path());
    expectNothing("empty file");
}

TEST_F(SqliteDatabaseTest, ReadOnlyFileIsReadButNotWritten) {
    makeDb(std::string(kSchema) +
           "insert into System values ('Yes', 'u', 'p');"
           "insert into QzSj values ('sh600519', '贵州茅台');");
    // Readable by everyone, writable by nobody.
    QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        WithoutDacOverride asUser;
        ASSERT_TRUE(db_.open(dir_.path()));
        // isReadOnly tells whether open fell back to reading only; if writing is still allowed
        // here, the checks below would prove nothing.
        if (!db_.isReadOnly()) GTEST_SKIP() << "cannot make a read-only file here";
        EXPECT_EQ(db_.readSystem()->userName, "u");
        EXPECT_EQ(db_.search("600", 10).total, 1);
        EXPECT_FALSE(db_.saveLogin("No", "", ""));
    }
    // Read back outside the adapter after the scope: the row is still as written.
    EXPECT_EQ(rows("select * from System"), std::vector<std::string>{"Yes|u|p"});
    EXPECT_EQ(mode(), 0444u) << "a file opened for reading keeps its mode";
}

// Another program's connection to the same file, holding a lock until released.
class LockHolder {
  public:
    // locked_ records whether the begin statement succeeded; tests assert it before relying on the
    // lock.
    LockHolder(const QString& path, const char* begin) {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        locked_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolling back before close drops the transaction and its lock.
    ~LockHolder() {
        release();
        sqlite3_close(db_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return locked_; }
    void release() {
        // Rollback runs only while a transaction is open; clearing locked_ makes a second release,
        // and the one in the destructor, do nothing.
        if (locked_) sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        locked_ = false;
    }
    // The first [System] row as the holder sees it.
    std::string login() const {
        std::string out;
        // Runs on the holder's own connection, which still sees the row inside its transaction;
        // the concatenation is NULL if either column is NULL, hence "<null>".
        sqlite3_exec(
            db_, "select AutoLogin || '|' || UserName from System order by rowid limit 1",
            [](void* text, int, char** values, char**) {
                *static_cast<std::string*>(text) = values[0] ? values[0] : "<null>";
                return 0;
            },
            &out, nullptr);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// Holds a lock from another thread for a moment that ends while the adapter still waits.
class BriefLock {
  public:
    // The thread opens the lock, reports through the promise, sleeps 100 ms, and its LockHolder
    // rolls back on leaving the lambda; tests using this expect the adapter to wait longer than
    // that.
    BriefLock(const QString& path, const char* begin)
        : thread_([this, path, begin] {
              LockHolder holder(path, begin);
              locked_.set_value(holder.locked());
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }) {}
    // Joining here means the lock is released and the thread has ended before the enclosing scope
    // goes on.
    ~BriefLock() { thread_.join(); }
    // Blocks until the thread has tried the lock; a promise gives only one future, so call this
    // once.
    bool locked() { return locked_.get_future().get(); }

  private:
    // Declared before thread_, so the promise exists before the thread that sets it starts.
    std::promise<bool> locked_;
    std::thread thread_;
};

// "begin exclusive" is another program in the middle of writing (nobody may read);
// "begin immediate" one that is about to write (reading goes on, writing waits).
TEST_F(SqliteDatabaseTest, ALockAtStartUpIsWaitedForAndTheDatabaseOpenedOnItsNextUse) {
    const std::string data = std::string(kSchema) +
                             "insert into System values ('Yes', 'old', 'p');"
                             "insert into SearchList values ('sh600000', 'A');"
                             "insert into QzSj values ('sh600000', 'A');";
    for (const char* begin : {"begin exclusive", "begin immediate"}) {
        SCOPED_TRACE(begin);
        makeDb(data);
        // An exclusive lock blocks readers as well; an immediate one blocks only writers.
        const bool readersBlocked = std::string(begin) == "begin exclusive";

        // Released while start-up waits: nothing is lost.
        {
            SqliteDatabase db;
            BriefLock lock(dbPath(), begin);
            ASSERT_TRUE(lock.locked());
            ASSERT_TRUE(db.open(dir_.path()));
            EXPECT_EQ(db.readSystem()->userName, "old");
            EXPECT_EQ(ids(db.favourites()), std::vector<std::string>{"sh600000"});
        }

        // Held across the whole start-up and a login: the start-up comes up without the
        // database (or with it, when only writing is blocked); once the lock is gone the next
        // use finds the database and the login is saved.
        SqliteDatabase db(100);
        LockHolder lock(dbPath(), begin);
        ASSERT_TRUE(lock.locked());
        // Under an exclusive lock open fails and reads come back empty; under an immediate lock
        // open and reads succeed.
        EXPECT_EQ(db.open(dir_.path()), !readersBlocked);
        EXPECT_EQ(db.readSystem().has_value(), !readersBlocked);
        EXPECT_EQ(db.favourites().size(), readersBlocked ? 0u : 1u);
        EXPECT_EQ(db.search("600", 10).total, readersBlocked ? 0 : 1);
        // Both saves fail while the lock is held; the holder still sees the old row.
        EXPECT_FALSE(db.saveLogin("No", "", "first"));
        EXPECT_FALSE(db.saveLogin("No", "", "new"));
        EXPECT_EQ(lock.login(), "Yes|old") << "the saved login stays as it was";
        lock.release();
        // This search is the first use after the release; the System check below then expects
        // "No|new", so the later of the two pending logins is written on a later use.
        EXPECT_EQ(db.search("600", 10).total, 1);
        EXPECT_EQ(ids(db.favourites()), std::vector<std::string>{"sh600000"});
        EXPECT_EQ(rows("select AutoLogin, UserName from System"),
                  std::vector<std::string>{"No|new"})
            << "the latest login went in once the lock was gone";
    }
}

// The file is made once: the first part of each round overwrites the row with "No|waited", so the
// second round starts from the row the first round left.
TEST_F(SqliteDatabaseTest, ASaveThatMeetsALockWaitsAndLeavesTheRowWholeIfItCannot) {
    makeDb(std::string(kSchema) + "insert into System values ('Yes', 'old', 'p');");
    for (const char* begin : {"begin exclusive", "begin immediate"}) {
        SCOPED_TRACE(begin);
        {
            SqliteDatabase db;
            ASSERT_TRUE(db.open(dir_.path()));
            BriefLock lock(dbPath(), begin);
            ASSERT_TRUE(lock.locked());
            // The save meets a lock held for about 100 ms and succeeds once it is gone.
            EXPECT_TRUE(db.saveLogin("No", "", "waited"));
        }
        EXPECT_EQ(rows("select AutoLogin, UserName from System"),
                  std::vector<std::string>{"No|waited"});

        SqliteDatabase db(100);
        ASSERT_TRUE(db.open(dir_.path()));
        {
            LockHolder lock(dbPath(), begin);
            ASSERT_TRUE(lock.locked());
            // The save fails while the lock is held, and the row is not partly changed.
            EXPECT_FALSE(db.saveLogin("Yes", "digest", "blocked"));
            db.favourites();  // still locked: the login keeps waiting
            EXPECT_EQ(lock.login(), "No|waited");
        }
        EXPECT_EQ(rows("select AutoLogin, UserName, PassWord from System"),
                  std::vector<std::string>{"No|waited|"})
            << "nothing half-written";
        // The first use after the lock is gone writes the pending login: AutoLogin "Yes", UserName
        // "blocked", PassWord "digest".
        db.favourites();
        EXPECT_EQ(rows("select AutoLogin, UserName, PassWord from System"),
                  std::vector<std::string>{"Yes|blocked|digest"});
    }
}

TEST_F(SqliteDatabaseTest, AFileOpenedForWritingIsMadeReadableByItsOwnerOnly) {
    // Same calculation as the fixture's mode(), kept local.
    auto mode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(dbPath()).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    makeDb(kSchema);
    ::chmod(QFile::encodeName(dbPath()).constData(), 0644);
    ASSERT_TRUE(db_.open(dir_.path()));
    // A file at 0644 that is opened for writing ends up at 0600.
    EXPECT_EQ(mode(), 0600u);

    // Another user's file keeps the mode its owner gave it.
    if (::geteuid() != 0) GTEST_SKIP() << "cannot give a file to another user here";
    // Gives the file to a user and group other than root's; only root may do that, hence the skip
    // above.
    ASSERT_EQ(::chown(QFile::encodeName(dbPath()).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(dbPath()).constData(), 0664);
    ASSERT_TRUE(db_.open(dir_.path()));
    // Opened by root on another user's file: the mode set by its owner stays 0664.
    EXPECT_EQ(mode(), 0664u);
}

// The database the build ships beside the program.
TEST(SqliteShippedDatabase, HoldsTheStockListAndADefaultLogin) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(VANTOREL_BIN_DIR));
    const auto system = db.readSystem();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->autoLogin, "No");
    EXPECT_FALSE(system->userName);
    EXPECT_FALSE(system->passWord);

    QFile csv(VANTOREL_SOURCE_DIR "/data/stocks.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> names;
    // Skips the header line.
    csv.readLine();
    while (!csv.atEnd()) {
        const QStringList f = QString::fromUtf8(csv.readLine()).trimmed().split(',');
        if (f.size() == 3) names.insert(f[0], f[1]);
    }
    // The total of an empty search counts every row; it must equal the number of distinct codes in
    // the CSV, as QHash::insert keeps one entry per code.
    EXPECT_EQ(db.search("", 1).total, names.size());

    const auto favs = db.favourites();
    EXPECT_GE(favs.size(), 8u);
    // Each shipped favourite must carry the same name as in the stock list.
    for (const auto& f : favs) EXPECT_EQ(names.value(f.gpId), f.gpName) << f.gpId.toStdString();

    const auto found = db.search(QString::fromUtf8("贵州茅台"), 5);
    ASSERT_EQ(found.total, 1);
    EXPECT_EQ(found.rows[0].gpId, "sh600519");
}

TEST(SqliteShippedDatabase, FindsNamesByThePinyinInitialsOfTheStockList) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(VANTOREL_BIN_DIR));
    struct Case {
        const char* letters;
        const char* first;  // nullptr: nothing
        int total;          // -1: at least one
    };
    // Upper and lower case find the same stock; "p%" and "_" find nothing, so wildcards are not
    // honoured here as they are in search(); total -1 only asks for at least one row.
    const Case cases[] = {
        {"pfyh", "sh600000", 1}, {"PFYH", "sh600000", 1}, {"zgpa", "sh601318", -1},
        {"xyzxyzq", nullptr, 0}, {"p%", nullptr, 0},      {"_", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto found = db.searchInitials(QString::fromLatin1(c.letters), 20);
        // A null first means the search must find nothing.
        if (!c.first) {
            EXPECT_EQ(found.total, 0) << c.letters;
            continue;
        }
        ASSERT_FALSE(found.rows.empty()) << c.letters;
        EXPECT_EQ(found.rows[0].gpId, c.first) << c.letters;
        if (c.total >= 0) {
            EXPECT_EQ(found.total, c.total) << c.letters;
        }
    }
}

// A user's database made before the initials were shipped has no such column: nothing found,
// nothing broken.
TEST_F(SqliteDatabaseTest, InitialsInADatabaseWithoutThemFindNothing) {
    makeDb(std::string(kSchema) + "insert into [QzSj] values ('sh600000', '浦发银行');");
    ASSERT_TRUE(db_.open(dir_.path()));
    EXPECT_EQ(db_.searchInitials(QStringLiteral("pfyh"), 20).total, 0);
    EXPECT_EQ(db_.search(QStringLiteral("6"), 20).total, 1) << "the database still works";
}

class SqliteMkdb : public ::testing::Test {
  protected:
    void write(const QString& name, const QByteArray& text) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Returns -1 when the tool runs over 30 s or does not exit normally, otherwise its exit code;
    // arguments are the stock CSV, the favourites CSV and the output file.
    int run() {
        QProcess p;
        p.start(VANTOREL_BIN_DIR "/vantorel-mkdb",
                {dir_.filePath("s.csv"), dir_.filePath("f.csv"), dir_.filePath("QsDate.db")});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return -1;
        return p.exitCode();
    }
    QTemporaryDir dir_;
};

TEST_F(SqliteMkdb, BuildsFromCsvWithQuotedFields) {
    // CRLF line ends, a quoted field with a comma and doubled quotes that reads back as A, "B",
    // and a last line with no line end.
    write("s.csv", "GpID,GpName,Pinyin\r\nsh1,\"A, \"\"B\"\"\",AB\r\nsz2,C,C");
    write("f.csv", "GpID,GpName\nsz2,C\n");
    ASSERT_EQ(run(), 0);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir_.path()));
    const auto all = db.search("", 10);
    ASSERT_EQ(all.total, 2);
    EXPECT_EQ(all.rows[0].gpName, "A, \"B\"");
    EXPECT_EQ(ids(db.favourites()), std::vector<std::string>{"sz2"});
    // The built database gets a System row with AutoLogin "No".
    EXPECT_EQ(db.readSystem()->autoLogin, "No");
}

TEST_F(SqliteMkdb, RejectsMalformedRowsAndKeepsTheOldDatabase) {
    // Not a database: every rejected case below must exit with 1 and leave this content as it is.
    write("QsDate.db", "previous");
    const struct {
        const char* what;
        QByteArray stocks, favourites;
    } cases[] = {
        {"extra field", "GpID,GpName,Pinyin\nsh1,A,A,x\n", "GpID,GpName\n"},
        {"missing field", "GpID,GpName,Pinyin\nsh1,A\n", "GpID,GpName\n"},
        {"empty code", "GpID,GpName,Pinyin\n,A,A\n", "GpID,GpName\n"},
        {"empty name", "GpID,GpName,Pinyin\nsh1,,A\n", "GpID,GpName\n"},
        {"duplicate code", "GpID,GpName,Pinyin\nsh1,A,A\nsh1,B,B\n", "GpID,GpName\n"},
        {"stray quote", "GpID,GpName,Pinyin\nsh1,A\"B,A\n", "GpID,GpName\n"},
        {"open quote", "GpID,GpName,Pinyin\nsh1,\"A,A\n", "GpID,GpName\n"},
        {"not UTF-8", "GpID,GpName,Pinyin\nsh1,\xD6\xD0,A\n", "GpID,GpName\n"},
        {"no header columns", "Code,Name\nsh1,A\n", "GpID,GpName\n"},
        {"empty file", "", "GpID,GpName\n"},
        {"unknown favourite", "GpID,GpName,Pinyin\nsh1,A,A\n", "GpID,GpName\nsh2,A\n"},
        {"renamed favourite", "GpID,GpName,Pinyin\nsh1,A,A\n", "GpID,GpName\nsh1,B\n"},
    };
    for (const auto& c : cases) {
        write("s.csv", c.stocks);
        write("f.csv", c.favourites);
        EXPECT_EQ(run(), 1) << c.what;
    }
    QFile old(dir_.filePath("QsDate.db"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous");
    // Only s.csv, f.csv and QsDate.db remain in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3) << "no temporary left over";
}

}  // namespace
