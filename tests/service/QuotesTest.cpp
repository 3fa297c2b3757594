/*
 * Checks Quotes, which loads a stock list and answers stock and index queries with '|'-separated
 * fields or an error word, and parseAccounts, which turns account text into accounts plus
 * warnings. shippedQuotes loads the repository's stocks.csv and expects no warnings. Every answer
 * is computed against the fixed kNow, so the date and time fields can be compared exactly.
 */
#include "Accounts.h"
#include "Quotes.h"

#include "stocklist/StockList.h"
#include "wire/Md5.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vantorel::service;

namespace {

// A fixed moment makes the date and time fields predictable and lets repeated calls be compared.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 5, 9));

Quotes shippedQuotes() {
    Quotes quotes;
    QStringList warnings;
    EXPECT_TRUE(quotes.loadStocks(VANTOREL_SOURCE_DIR "/data/stocks.csv", &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.value(0).toStdString();
    return quotes;
}

// formatCents always prints two decimals and keeps the sign, so 5 gives 0.05 and -12345 gives
// -123.45. The formatPercent expectations fit (a − b) / c as a percent: (110 − 100) / 100 is
// 10.00, (100 − 110) / 110 is -9.09, (1 − 0) / 3 is 33.33, and a zero third argument gives 0.00.
TEST(Quotes, CentsAndPercents) {
    const struct {
        qint64 cents;
        const char* text;
    } cents[] = {{0, "0.00"},   {5, "0.05"},       {-5, "-0.05"},
                 {100, "1.00"}, {12345, "123.45"}, {-12345, "-123.45"}};
    for (const auto& c : cents) EXPECT_EQ(formatCents(c.cents), c.text) << c.cents;
    EXPECT_EQ(formatPercent(110, 100, 100), "10.00");
    EXPECT_EQ(formatPercent(100, 110, 110), "-9.09");
    EXPECT_EQ(formatPercent(1, 0, 3), "33.33");
    EXPECT_EQ(formatPercent(5, 1, 0), "0.00");
}

// An unknown code, an empty code and one without a market prefix all answer ErrGpID. The listed
// codes sh600036 and SZ000858 answer ErrGpMoney. Case and surrounding blanks are ignored, as "
// Sh600519 " shows.
TEST(Quotes, StockAnswersByKindOfCode) {
    const Quotes quotes = shippedQuotes();
    const struct {
        QString code;
        QString answer;  // an error word, or empty for a field list
        bool suspended;
    } cases[] = {
        {"sh999999", "ErrGpID", false},
        {"", "ErrGpID", false},
        {"600519", "ErrGpID", false},
        {"sh600036", "ErrGpMoney", false},
        {"SZ000858", "ErrGpMoney", false},
        {"sh600519", "", false},
        {" Sh600519 ", "", false},
        {"sh600004", "", true},
        {"sz000063", "", true},
    };
    const QRegularExpression price("^\\d+\\.\\d\\d$");
    for (const auto& c : cases) {
        const QString answer = quotes.stockAnswer(c.code, kNow);
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(answer, c.answer) << c.code.toStdString();
            continue;
        }
        // Field 0 is the name, 1 the date, 2 the time, 3 and 5 to 7 prices, 4 a percentage and 8 a
        // text. Field 3 must exceed 5, and 5 must exceed 6.
        const QStringList f = answer.split(u'|');
        ASSERT_EQ(f.size(), 9) << c.code.toStdString();
        EXPECT_EQ(f[1], "2024-03-05");
        EXPECT_EQ(f[2], "14:05:09");
        for (int i : {3, 5, 6, 7}) {
            EXPECT_TRUE(price.match(f[i]).hasMatch()) << c.code.toStdString() << " " << i;
        }
        EXPECT_GT(f[3].toDouble(), f[5].toDouble());
        EXPECT_GT(f[5].toDouble(), f[6].toDouble());
        // The client knows a suspended stock by the empty percentage beside the pressure level.
        EXPECT_EQ(f[4].isEmpty(), c.suspended) << c.code.toStdString();
        if (!c.suspended) {
            EXPECT_TRUE(price.match(f[4]).hasMatch()) << c.code.toStdString();
        }
        // A '|' inside the text would shift the field count that the client splits on.
        EXPECT_TRUE(f[8].contains("<br><br>"));
        EXPECT_FALSE(f[8].contains(u'|'));
        // The same code at the same moment must give the same answer.
        EXPECT_EQ(quotes.stockAnswer(c.code, kNow), answer) << "the same levels every time";
    }
    EXPECT_EQ(quotes.stockAnswer("sh600519", kNow).split(u'|')[0], "贵州茅台");
}

// A default Quotes with no stocks loaded still answers indexes, so index answers don't depend on
// the stock list. Only the s_-prefixed codes are accepted, in any case and with blanks trimmed.
TEST(Quotes, IndexAnswers) {
    const Quotes quotes;
    const QStringList shanghai = quotes.indexAnswer("s_sh000001", kNow).split(u'|');
    ASSERT_EQ(shanghai.size(), 8);
    EXPECT_EQ(shanghai.mid(0, 3), (QStringList{"上证指数", "2024-03-05", "14:05:09"}));
    EXPECT_EQ(quotes.indexAnswer(" S_SH000002", kNow).split(u'|').value(0), "深证成指");
    for (const QString code : {"s_sh000003", "sh000001", ""}) {
        EXPECT_EQ(quotes.indexAnswer(code, kNow), "ErrGpID") << code.toStdString();
    }
}

TEST(Quotes, RowsTheQueriesCannotServeAreSkippedWithTheirLine) {
    const auto list = vantorel::readStockList(
        "GpID,GpName,Pinyin\n"
        "sh600000,浦发银行,PFYH\n"
        "bj430047,诺思兰德,NSLD\n"
        "sz000001,平安|银行,PAYH\n"
        "SH600000,浦发,PF\n"
        "sz000002,,WKA\n"
        "sh6000001,长,C\n"
        "SZ000002,万科A,WKA\n");
    Quotes quotes;
    QStringList warnings;
    quotes.addStocks(list, &warnings);
    EXPECT_EQ(quotes.stockCount(), 2);
    EXPECT_TRUE(quotes.stockAnswer("sz000002", kNow).startsWith("万科A|"));
    ASSERT_EQ(warnings.size(), 5);
    const char* lines[] = {"line 6 ", "line 3 ", "line 4 ", "line 5 ", "line 7 "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(warnings[i].startsWith(lines[i])) << warnings[i].toStdString();
    }
    // A file that can't be read makes loadStocks return false.
    EXPECT_FALSE(quotes.loadStocks(VANTOREL_SOURCE_DIR "/data/no-such-file.csv", &warnings));
}

// Each line stands alone. Fields split on '|' are trimmed, including a trailing \r. Lines starting
// with '#' and empty lines are skipped without a warning. Every other skipped line gives exactly
// one warning.
TEST(Accounts, EachLineIsTakenOrSkippedWithAReason) {
    const QByteArray digest = vantorel::Md5Digest("pw").toLatin1();
    const struct {
        QByteArray line;
        const char* account;  // taken under this name, or nullptr
        bool locked;
        const char* warning;  // part of the warning, or nullptr
    } cases[] = {
        {"alpha|" + digest + "|active", "alpha", false, nullptr},
        {"  beta | " + digest + " | locked \r", "beta", true, nullptr},
        {"张三|" + digest + "|active", "张三", false, nullptr},
        {"# alpha|" + digest + "|active", nullptr, false, nullptr},
        {"", nullptr, false, nullptr},
        {"gamma|" + digest, nullptr, false, "expected account|DIGEST|state"},
        {"gamma|" + digest + "|active|x", nullptr, false, "expected account|DIGEST|state"},
        {"|" + digest + "|active", nullptr, false, "empty account"},
        {"\xF0\x9F\x98\x80|" + digest + "|active", nullptr, false, "not representable in GBK"},
        {"delta|" + digest.toLower() + "|active", nullptr, false, "32 upper-case hex digits"},
        {"delta|" + digest.left(31) + "|active", nullptr, false, "32 upper-case hex digits"},
        {"delta|" + digest + "|frozen", nullptr, false, "active or locked"},
    };
    for (const auto& c : cases) {
        const AccountsLoad load = parseAccounts(c.line);
        if (c.account) {
            ASSERT_EQ(load.accounts.size(), 1) << c.line.toStdString();
            // Accounts are keyed by name, so the taken line is looked up under its account name.
            const Account account = load.accounts.value(QString::fromUtf8(c.account));
            EXPECT_EQ(account.name, QString::fromUtf8(c.account));
            EXPECT_EQ(account.digest, QString::fromLatin1(digest));
            EXPECT_EQ(account.locked, c.locked);
        } else {
            EXPECT_TRUE(load.accounts.isEmpty()) << c.line.toStdString();
        }
        if (c.warning) {
            ASSERT_EQ(load.warnings.size(), 1) << c.line.toStdString();
            EXPECT_TRUE(load.warnings[0].contains(QString::fromUtf8(c.warning)))
                << load.warnings[0].toStdString();
        } else {
            EXPECT_TRUE(load.warnings.isEmpty()) << load.warnings.value(0).toStdString();
        }
    }
}

TEST(Accounts, TheFirstOfTwoLinesForOneAccountStays) {
    const QByteArray first = vantorel::Md5Digest("one").toLatin1(),
                     second = vantorel::Md5Digest("two").toLatin1();
    // The input starts with a byte order mark and ends with a byte that isn't UTF-8. The first
    // line for "a" is kept with its digest and active state, and the second becomes a warning.
    const AccountsLoad load = parseAccounts(
        "\xEF\xBB\xBF"
        "a|" +
        first + "|active\na|" + second + "|locked\n\xFF\n");
    ASSERT_EQ(load.accounts.size(), 1);
    EXPECT_EQ(load.accounts.value("a").digest, QString::fromLatin1(first));
    EXPECT_FALSE(load.accounts.value("a").locked);
    EXPECT_EQ(load.warnings.size(), 3);  // not UTF-8, the duplicate, the broken line
}

}  // namespace
