/*
 * Exercises readStockList, which parses CSV bytes into rows holding a code, a name, initials and
 * their source line, plus errors that each carry a line number. It also exercises loadStockList,
 * which reads a file and yields an empty result when the file can't be opened. ids and errorLines
 * reduce a result to its codes and error lines, so whole vectors can be compared.
 */
#include "stocklist/StockList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vantorel::readStockList;

namespace {

std::vector<std::string> ids(const vantorel::StockList& list) {
    std::vector<std::string> out;
    for (const auto& row : list.rows) out.push_back(row.gpId.toStdString());
    return out;
}

std::vector<int> errorLines(const vantorel::StockList& list) {
    std::vector<int> out;
    for (const auto& e : list.errors) out.push_back(e.line);
    return out;
}

}  // namespace

TEST(StockList, ReadsQuotedFieldsLineEndsAndTheByteOrderMark) {
    const auto list = readStockList(
        "\xEF\xBB\xBFPinyin,GpName,GpID\r\n"
        "AB,\"A, \"\"B\"\"\",sh1\r\n"
        "\r\n"
        "ZGPA,中国平安,sh601318\n"
        "\"\",\"\"\"\",sz2");
    EXPECT_TRUE(list.errors.isEmpty()) << list.errors.value(0).message.toStdString();
    ASSERT_EQ(ids(list), (std::vector<std::string>{"sh1", "sh601318", "sz2"}));
    EXPECT_EQ(list.rows[0].gpName, "A, \"B\"");
    EXPECT_EQ(list.rows[0].pinyin, "AB");
    EXPECT_EQ(list.rows[0].line, 2);
    EXPECT_EQ(list.rows[1].gpName, "中国平安");
    EXPECT_EQ(list.rows[1].line, 4);
    EXPECT_EQ(list.rows[2].gpName, "\"");
    EXPECT_EQ(list.rows[2].pinyin, "");

    // Without a Pinyin column, rows still load with empty initials.
    const auto noPinyin = readStockList("GpID,GpName\nsh1,A\n");
    ASSERT_EQ(noPinyin.rows.size(), 1);
    EXPECT_TRUE(noPinyin.rows[0].pinyin.isEmpty());
}

// Each bad row is reported with its line and left out; the good rows around it stay.
TEST(StockList, ReportsEveryBadRowAndKeepsTheOthers) {
    const struct {
        const char* what;
        QByteArray row;
    } cases[] = {
        {"extra field", "sh9,A,A,x"},
        {"missing field", "sh9,A"},
        {"empty code", ",A,A"},
        {"empty name", "sh9,,A"},
        {"blank in the code", "sh 9,A,A"},
        {"ideographic space in the code",
         "sh\xE3\x80\x80"
         "9,A,A"},
        {"control character in the name", "sh9,A\x01,A"},
        {"C1 control in the pinyin", "sh9,A,\xC2\x85"},
        {"duplicate code", "sh1,B,B"},
        {"stray quote", "sh9,A\"B,A"},
        {"text after a closing quote", "sh9,\"A\"B,A"},
        {"open quote", "sh9,\"A,A"},
        {"not UTF-8", "sh9,\xD6\xD0,A"},
        {"lone continuation byte", "sh9,\x80,A"},
    };
    for (const auto& c : cases) {
        const auto list = readStockList("GpID,GpName,Pinyin\nsh1,A,A\n" + c.row + "\nsz2,B,B\n");
        EXPECT_EQ(ids(list), (std::vector<std::string>{"sh1", "sz2"})) << c.what;
        EXPECT_EQ(errorLines(list), std::vector<int>{3}) << c.what;
    }
}

TEST(StockList, WithoutAUsableHeaderThereAreNoRows) {
    const struct {
        const char* what;
        QByteArray text;
        int line;
    } cases[] = {
        {"empty file", "", 0},
        {"blank lines only", "\n\r\n", 0},
        {"no GpID column", "Code,GpName\nsh1,A\n", 1},
        {"no GpName column", "GpID,Name\nsh1,A\n", 1},
        {"header not UTF-8", "GpID,GpName\xFF\nsh1,A\n", 1},
        {"header with an open quote", "\"GpID,GpName\nsh1,A\n", 1},
    };
    for (const auto& c : cases) {
        const auto list = readStockList(c.text);
        EXPECT_TRUE(list.rows.isEmpty()) << c.what;
        EXPECT_EQ(errorLines(list), std::vector<int>{c.line}) << c.what;
    }
}

// The shipped list must load with more than 5000 rows and no errors, and every row must have
// initials. A missing file gives an empty result.
TEST(StockList, TheShippedListReadsWithoutAnError) {
    const auto list = vantorel::loadStockList(VANTOREL_SOURCE_DIR "/data/stocks.csv");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->errors.isEmpty()) << list->errors.value(0).message.toStdString();
    EXPECT_GT(list->rows.size(), 5000);
    for (const auto& row : list->rows) ASSERT_FALSE(row.pinyin.isEmpty()) << row.line;
    EXPECT_FALSE(vantorel::loadStockList(VANTOREL_SOURCE_DIR "/data/no-such-file.csv"));
}
