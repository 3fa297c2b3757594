#include "platform/qt/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel::qt {

namespace {

// Finalizes on every path out of a query.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        prepared_ = db ? sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) : SQLITE_MISUSE;
        if (prepared_ != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }

    bool bind(int index, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        // A non-null pointer even for an empty string: null would bind SQL NULL.
        return sqlite3_bind_text(stmt_, index, utf8.isNull() ? "" : utf8.constData(),
                                 int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int step() { return sqlite3_step(stmt_); }
    // The first step's result, or why the statement could not be prepared (a lock, too).
    int start() { return stmt_ ? step() : prepared_; }

    std::optional<QString> text(int column) const {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
    }
    QString textOrEmpty(int column) const { return text(column).value_or(QString()); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = SQLITE_OK;
};

bool isLock(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The saved login lives in this file; it is nobody else's business. A file of another owner is
// left as that owner set it.
void restrictToOwner(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 07777) != (S_IRUSR | S_IWUSR))
        ::chmod(path.constData(), S_IRUSR | S_IWUSR);
}

}  // namespace

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
}

bool SqliteDatabase::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::open(const QString& appDir) {
    close();
    path_.clear();
    reopen_ = waitedInVain_ = false;
    unsaved_.reset();
    const QString path = QDir(appDir).filePath(QString::fromLatin1(kDatabaseFileName));
    // SQLite would treat an empty file name as a private temporary database.
    if (appDir.isEmpty() || !QFileInfo(path).isFile()) return false;
    path_ = path;
    return openFile(lockWaitMs_);
}

bool SqliteDatabase::openFile(int waitMs) {
    close();
    reopen_ = false;
    const QByteArray name = QFile::encodeName(path_);
    auto attempt = [&](int flags) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) == SQLITE_OK) {
            db_ = db;
            return true;
        }
        sqlite3_close_v2(db);
        return false;
    };
    if (!attempt(SQLITE_OPEN_READWRITE) && !attempt(SQLITE_OPEN_READONLY)) return false;
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    sqlite3_busy_timeout(db_, waitMs);

    // Opening is lazy: a file of another kind, or a lock, only shows on the first real read.
    const int rc = Statement(db_, "select count(*) from sqlite_master").start();
    if (rc != SQLITE_ROW) {
        close();
        if (isLock(rc)) reopen_ = waitedInVain_ = true;
        return false;
    }
    waitedInVain_ = false;
    if (!readOnly_) restrictToOwner(name);
    return true;
}

bool SqliteDatabase::ready(Access access) {
    const int waitMs = access == Access::Write || !waitedInVain_ ? lockWaitMs_ : 0;
    if (!db_ && (!reopen_ || !openFile(waitMs))) return false;
    if (unsaved_ && !readOnly_) {
        // Without a pause: if the lock is still there, the login waits for another use.
        sqlite3_busy_timeout(db_, 0);
        const int rc = writeLogin(*unsaved_);
        if (!isLock(rc)) unsaved_.reset();
    }
    sqlite3_busy_timeout(db_, waitMs);
    return true;
}

void SqliteDatabase::readEnded(int rc) {
    if (isLock(rc))
        waitedInVain_ = true;
    else if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        waitedInVain_ = false;
}

std::optional<SystemRow> SqliteDatabase::readSystem() {
    if (!ready(Access::Read)) return std::nullopt;
    Statement q(db_, "select AutoLogin, UserName, PassWord from [System] order by rowid limit 1");
    const int rc = q.start();
    readEnded(rc);
    if (rc != SQLITE_ROW) return std::nullopt;
    SystemRow row;
    row.autoLogin = q.textOrEmpty(0);
    row.userName = q.text(1);
    row.passWord = q.text(2);
    return row;
}

bool SqliteDatabase::saveLogin(const QString& autoLogin, const QString& passWord,
                               const QString& userName) {
    const Login login{autoLogin, passWord, userName};
    unsaved_.reset();  // the newest login replaces one still waiting
    if (!ready(Access::Write)) {
        if (reopen_) unsaved_ = login;
        return false;
    }
    if (readOnly_) return false;
    const int rc = writeLogin(login);
    if (isLock(rc)) unsaved_ = login;
    return rc == SQLITE_OK;
}

// One transaction: the row changes completely or not at all.
int SqliteDatabase::writeLogin(const Login& login) {
    int rc = sqlite3_exec(db_, "begin immediate", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    auto write = [&](const char* sql) {
        Statement s(db_, sql);
        if (s &&
            !(s.bind(1, login.autoLogin) && s.bind(2, login.passWord) && s.bind(3, login.userName)))
            return SQLITE_ERROR;
        return s.start();
    };
    rc = write(
        "update [System] set AutoLogin = ?1, PassWord = ?2, UserName = ?3 "
        "where rowid = (select rowid from [System] order by rowid limit 1)");
    if (rc == SQLITE_DONE && sqlite3_changes(db_) == 0)
        rc = write("insert into [System] (AutoLogin, PassWord, UserName) values (?1, ?2, ?3)");
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) exec("rollback");
    return rc;
}

std::vector<StockRow> SqliteDatabase::favourites() {
    std::vector<StockRow> rows;
    if (!ready(Access::Read)) return rows;
    Statement q(db_, "select GpID, GpName from [SearchList]");
    int rc = q.start();
    for (; rc == SQLITE_ROW; rc = q.step()) rows.push_back({q.textOrEmpty(0), q.textOrEmpty(1)});
    readEnded(rc);
    return rows;
}

SearchResult SqliteDatabase::search(const QString& text, int limit) {
    // LIKE reads a pattern only up to a NUL: the rest of the text would be dropped and rows that
    // hold only its start would match. It cannot see a NUL in a code or name either, so a text
    // with one is in no row.
    if (text.contains(QChar(0))) return {};
    // The text is a LIKE pattern on purpose: "%" and "_" in it are wildcards.
    return scan(
        "select GpID, GpName from [QzSj] "
        "where GpID like '%' || ?1 || '%' or GpName like '%' || ?1 || '%'",
        text, limit);
}

SearchResult SqliteDatabase::searchInitials(const QString& letters, int limit) {
    if (letters.isEmpty()) return {};
    for (QChar c : letters)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return {};
    // A database from before the initials has no such column: the statement fails, nothing found.
    return scan("select GpID, GpName from [QzSj] where PinYin like '%' || ?1 || '%'", letters,
                limit);
}

SearchResult SqliteDatabase::scan(const char* sql, const QString& text, int limit) {
    SearchResult result;
    if (!ready(Access::Read)) return result;
    Statement q(db_, sql);
    if (q && !q.bind(1, text)) return result;
    int rc = q.start();
    for (; rc == SQLITE_ROW; rc = q.step()) {
        if (result.total < limit) result.rows.push_back({q.textOrEmpty(0), q.textOrEmpty(1)});
        ++result.total;
    }
    readEnded(rc);
    // A failed scan (pattern too long, damaged page) reports nothing rather than half a count.
    if (rc != SQLITE_DONE) result = {};
    return result;
}

}  // namespace vantorel::qt
