// Builds the shipped QsDate.db from the stock list and the default favourites.
//
//   vantorel-mkdb <stocks.csv> <favourites.csv> <output.db>
//
// Both files are stock lists (UTF-8 CSV, header naming GpID and GpName; the stock list also has
// Pinyin). Any error in either stops the build: a broken table would only show when a user
// searches.

#include "stocklist/StockList.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

using vantorel::StockList;
using vantorel::StockListRow;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& where, const QString& why) {
    throw Failure((where + QStringLiteral(": ") + why).toStdString());
}

// Every error of the file on stderr; then the build stops if there was one.
StockList read(const QString& path) {
    const auto list = vantorel::loadStockList(path);
    if (!list) fail(path, QStringLiteral("cannot read"));
    for (const auto& e : list->errors) {
        const QString where = e.line ? path + u':' + QString::number(e.line) : path;
        std::fprintf(stderr, "vantorel-mkdb: %s: %s\n", qPrintable(where), qPrintable(e.message));
    }
    if (!list->errors.isEmpty())
        fail(path, QStringLiteral("%1 bad line(s)").arg(list->errors.size()));
    return *list;
}

class Database {
  public:
    explicit Database(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail(path,
                 db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("cannot create"));
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) error(sql);
    }
    // Binds GpID, GpName and, if asked, the pinyin to ?1, ?2 and ?3.
    void insert(const char* sql, const QList<StockListRow>& rows, bool withPinyin) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) error(sql);
        for (const StockListRow& r : rows) {
            const QByteArray id = r.gpId.toUtf8(), name = r.gpName.toUtf8(),
                             pinyin = r.pinyin.toUtf8();
            sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (withPinyin)
                sqlite3_bind_text(stmt, 3, pinyin.constData(), int(pinyin.size()),
                                  SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                error(sql);
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    void close() {
        if (sqlite3_close(db_) != SQLITE_OK) error("close");
        db_ = nullptr;
    }

  private:
    [[noreturn]] void error(const char* what) {
        fail(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    sqlite3* db_ = nullptr;
};

void build(const StockList& stocks, const StockList& favourites, const QString& path) {
    Database db(path);
    db.exec("pragma journal_mode = delete");
    db.exec("begin");
    db.exec("create table [System] (AutoLogin TEXT, UserName TEXT, PassWord TEXT)");
    db.exec("create table [SearchList] (GpID TEXT, GpName TEXT)");
    // PinYin (the initials of the name) comes last, so the client's reads by position and by
    // name of the first two columns stay as they are.
    db.exec("create table [QzSj] (GpID TEXT, GpName TEXT, PinYin TEXT)");
    db.exec("insert into [System] (AutoLogin, UserName, PassWord) values ('No', NULL, NULL)");
    db.insert("insert into [QzSj] (GpID, GpName, PinYin) values (?1, ?2, ?3)", stocks.rows, true);
    db.insert("insert into [SearchList] (GpID, GpName) values (?1, ?2)", favourites.rows, false);
    db.exec("commit");
    db.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <stocks.csv> <favourites.csv> <output.db>\n", argv[0]);
        return 2;
    }
    const QString stocksPath = QString::fromLocal8Bit(argv[1]);
    const QString favouritesPath = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    const QString temp = output + QStringLiteral(".part") + QString::number(::getpid());
    try {
        const StockList stocks = read(stocksPath);
        const StockList favourites = read(favouritesPath);
        if (stocks.rows.isEmpty()) fail(stocksPath, QStringLiteral("no stocks"));
        QHash<QString, QString> names;
        for (const StockListRow& s : stocks.rows) names.insert(s.gpId, s.gpName);
        for (const StockListRow& f : favourites.rows) {
            const auto it = names.constFind(f.gpId);
            if (it == names.cend() || *it != f.gpName)
                fail(favouritesPath, QStringLiteral("favourite %1 %2 is not in the stock list")
                                         .arg(f.gpId, f.gpName));
        }

        QFile::remove(temp);
        build(stocks, favourites, temp);
        // rename(2) replaces the old file in one step; QFile::rename would refuse to.
        if (std::rename(QFile::encodeName(temp).constData(),
                        QFile::encodeName(output).constData()) != 0)
            fail(output, QStringLiteral("cannot replace"));
        std::printf("%s: %lld stocks, %lld favourites\n", qPrintable(output),
                    static_cast<long long>(stocks.rows.size()),
                    static_cast<long long>(favourites.rows.size()));
        return 0;
    } catch (const Failure& e) {
        QFile::remove(temp);
        std::fprintf(stderr, "vantorel-mkdb: %s\n", e.what());
        return 1;
    }
}
