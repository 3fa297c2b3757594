// The database the build ships: the client's three tables as they always were, and the stock
// table's pinyin initials from the stock list.

#include "stocklist/StockList.h"

#include <QHash>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shipped database is opened read-only, so no test can change the file later tests or the
// package use. sqlite3_close on a null handle does nothing, so TearDown is harmless after a failed
// open.
class ShippedDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(
            sqlite3_open_v2(VANTOREL_BIN_DIR "/QsDate.db", &db_, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // Collects every result row as strings, with NULL columns written as "(null)". A failed
    // prepare leaves stmt null, records the failure, and returns no rows.
    std::vector<std::vector<std::string>> rows(const char* sql) {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "(null)");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    std::vector<std::string> columns(const char* table) {
        std::vector<std::string> out;
        for (const auto& row : rows((std::string("pragma table_info([") + table + "])").c_str()))
            out.push_back(row[1] + " " + row[2]);
        return out;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(ShippedDatabase, KeepsTheClientsTablesAndAddsPinyinLast) {
    using Columns = std::vector<std::string>;
    // sqlite_master also lists indexes, views and triggers, so exactly three names means the file
    // holds these three tables and nothing else.
    EXPECT_EQ(rows("select name from sqlite_master order by name"),
              (std::vector<std::vector<std::string>>{{"QzSj"}, {"SearchList"}, {"System"}}));
    EXPECT_EQ(columns("System"), (Columns{"AutoLogin TEXT", "UserName TEXT", "PassWord TEXT"}));
    EXPECT_EQ(columns("SearchList"), (Columns{"GpID TEXT", "GpName TEXT"}));
    // PinYin must stay last, so that "select *" still yields code and name at positions 0 and 1.
    EXPECT_EQ(columns("QzSj"), (Columns{"GpID TEXT", "GpName TEXT", "PinYin TEXT"}));
    // The client's own statement still reads the code and the name first.
    EXPECT_EQ(rows("select * from [QzSj] where GpID like '%600000%' or GpName like '%600000%'"),
              (std::vector<std::vector<std::string>>{{"sh600000", "浦发银行", "PFYH"}}));
}

TEST_F(ShippedDatabase, EveryStockHasTheInitialsOfTheList) {
    // Expected maps each code in the CSV to its initials. The sizes must match, and every stored
    // code must appear there with the same initials.
    const auto list = vantorel::loadStockList(VANTOREL_SOURCE_DIR "/data/stocks.csv");
    ASSERT_TRUE(list && list->errors.isEmpty());
    QHash<QString, QString> expected;
    for (const auto& row : list->rows) expected.insert(row.gpId, row.pinyin);

    const auto stored = rows("select GpID, PinYin from [QzSj]");
    ASSERT_EQ(qsizetype(stored.size()), expected.size());
    for (const auto& row : stored) {
        const QString id = QString::fromStdString(row[0]);
        ASSERT_TRUE(expected.contains(id)) << row[0];
        EXPECT_EQ(QString::fromStdString(row[1]), expected.value(id)) << row[0];
    }
}

}  // namespace
