#pragma once

#include "platform/Ports.h"

struct sqlite3;

namespace vantorel::qt {

inline constexpr const char* kDatabaseFileName = "QsDate.db";

// The shipped database in the application directory. It is never created here: a missing or
// broken file makes open() fail and every later call return nothing.
//
// Another program may hold a lock on the file. Every access waits for it up to the lock wait;
// once a read has waited in vain, reads fail at once until one gets through again, so a lock held
// for minutes costs one pause rather than one per keystroke. A database that was locked when
// open() was called is opened on its next use. A login that could not be saved because of a lock
// is kept and saved on a later use; the row stays as it was until then. The file is made
// readable by its owner only when it is opened for writing (it holds the saved login).
class SqliteDatabase : public LocalDatabase {
  public:
    // Writes of another program to this small file take milliseconds; two seconds also cover a
    // copy or a vacuum of it on a slow disk, and stay a short pause at start-up.
    static constexpr int kLockWaitMs = 2000;

    explicit SqliteDatabase(int lockWaitMs = kLockWaitMs) : lockWaitMs_(lockWaitMs) {}
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(const QString& appDir) override;
    std::optional<SystemRow> readSystem() override;
    bool saveLogin(const QString& autoLogin, const QString& passWord,
                   const QString& userName) override;
    std::vector<StockRow> favourites() override;
    SearchResult search(const QString& text, int limit) override;
    SearchResult searchInitials(const QString& letters, int limit) override;

    bool isReadOnly() const { return readOnly_; }

  private:
    struct Login {
        QString autoLogin, passWord, userName;
    };
    enum class Access { Read, Write };

    bool openFile(int waitMs);
    // Rows of [QzSj] for one statement with the text bound as ?1: at most `limit`, all counted.
    SearchResult scan(const char* sql, const QString& text, int limit);
    bool ready(Access access);
    void readEnded(int rc);
    int writeLogin(const Login& login);
    void close();
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    QString path_;
    int lockWaitMs_;
    bool reopen_ = false;        // open() met a lock: try again on the next use
    bool waitedInVain_ = false;  // the last read gave up waiting for a lock
    std::optional<Login> unsaved_;
};

}  // namespace vantorel::qt
