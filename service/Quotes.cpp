/*
 * Turns a stock or index code into the "|"-separated answer text of the two query pages. addStocks
 * fills names_ from a parsed stock list, keeping well-formed Shanghai and Shenzhen codes once
 * each. stockAnswer derives current, pressure and support for a listed code from codeHash, so a
 * code always gets the same levels, and appends generated advice; indexAnswer returns fixed levels
 * for two index codes. formatCents and formatPercent print the numbers with two decimals.
 */
#include "Quotes.h"

#include "Log.h"

#include "stocklist/StockList.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace vantorel::service {

// Lower case, because stockAnswer lower-cases the code before testing membership.
const QStringList Quotes::kNoMoneyCodes{QStringLiteral("sh600036"), QStringLiteral("sz000858")};
const QStringList Quotes::kSuspendedCodes{QStringLiteral("sh600004"), QStringLiteral("sz000063")};

namespace {

// FNV-1a then a splitmix step: stable across runs and platforms, unlike qHash.
std::uint64_t codeHash(const QString& code) {
    // Hashes the UTF-8 bytes; the arithmetic is on unsigned 64-bit values, so overflow wraps and
    // the result is the same on every platform. The finishing steps mix high bits into low ones,
    // since stockAnswer takes values from separate bit ranges of the result.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : code.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h += 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// Pressure and support this far apart (relative to support) leave room for swing trading.
constexpr double kWideSpread = 0.12;

struct Levels {
    // For the index answers the same fields hold index points times 100.
    qint64 pressure, current, support;  // in cents
};

// A suspended stock keeps its levels from before the suspension; only the percentage beside the
// pressure level, which needs today's trading, is left empty.
QString joinFields(const QString& name, const QDateTime& now, const Levels& l, bool suspended) {
    // Eight fields in the order the header gives; a suspended stock leaves the fifth empty but
    // keeps its "|", so the count stays eight.
    return QStringList{name,
                       now.toString(QStringLiteral("yyyy-MM-dd")),
                       now.toString(QStringLiteral("HH:mm:ss")),
                       formatCents(l.pressure),
                       suspended ? QString() : formatPercent(l.pressure, l.current, l.current),
                       formatCents(l.current),
                       formatCents(l.support),
                       formatPercent(l.current, l.support, l.current)}
        .join(u'|');
}

QString stockAdvice(const QString& name, const QString& code, const Levels& l, bool suspended,
                    std::uint64_t hash) {
    if (suspended) {
        return QStringLiteral(
                   "%1（%2）今日停牌，压力位 %3 元为停牌前的数据。<br><br>"
                   "停牌期间请关注公司公告，复牌后再结合量价变化重新判断。")
            .arg(name, code.toUpper(), formatCents(l.pressure));
    }
    QStringList paragraphs;
    paragraphs << QStringLiteral(
                      "%1（%2）现价 %3 元，上方压力位 %4 元，距现价 %5%；"
                      "下方支撑位 %6 元，距现价 %7%。")
                      .arg(name, code.toUpper(), formatCents(l.current), formatCents(l.pressure),
                           formatPercent(l.pressure, l.current, l.current), formatCents(l.support),
                           formatPercent(l.current, l.support, l.current));
    // Support is always positive here: current is at least 300 and down at most 15%, giving
    // support of at least 255. Example: pressure 1050, support 970 gives 80/970 ≈ 0.082, the
    // narrow branch.
    if (double(l.pressure - l.support) / double(l.support) > kWideSpread) {
        paragraphs << QStringLiteral(
            "压力位与支撑位之间空间较大，可在支撑位附近分批低吸，"
            "接近压力位时逢高减仓，做好波段操作。");
    } else {
        paragraphs << QStringLiteral(
            "压力位与支撑位之间空间较小，短线操作余地有限，建议以观望为主，"
            "待股价放量突破压力位后再考虑跟进。");
    }
    const QString closing[] = {
        QStringLiteral("若股价有效跌破支撑位，应及时止损，控制仓位在五成以下。"),
        QStringLiteral("近期成交量变化值得留意，放量上攻压力位的可信度更高。"),
        QStringLiteral("大盘环境对个股走势影响较大，操作前请先查看大盘压力位。"),
    };
    // Bits 40 and up pick one of the three closings, so a code always gets the same one.
    paragraphs << closing[(hash >> 40) % 3];
    paragraphs << QStringLiteral("以上内容由演示服务自动生成，仅供参考，不构成投资建议。");
    return paragraphs.join(QStringLiteral("<br><br>"));
}

}  // namespace

QString formatCents(qint64 cents) {
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 a = std::llabs(cents);
    // Works on the absolute value with integer division and remainder: 12345 gives "123.45", and
    // -5 gives "-0.05".
    return sign + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

QString formatPercent(qint64 a, qint64 b, qint64 base) {
    if (base == 0) return QStringLiteral("0.00");
    // The percentage is computed in hundredths of a percent and printed by formatCents: a=1050,
    // b=1000, base=1000 gives 50*10000/1000 = 500, which prints "5.00".
    return formatCents(std::llround(double(a - b) * 10000.0 / double(base)));
}

void Quotes::addStocks(const StockList& list, QStringList* warnings) {
    // warnings may be null; rows are then skipped silently.
    const auto warn = [warnings](int line, const QString& why) {
        if (warnings) *warnings << QStringLiteral("line ") + QString::number(line) + u' ' + why;
    };
    for (const StockListError& error : list.errors) {
        warn(error.line, QStringLiteral("skipped: ") + error.message);
    }
    // Only the two exchanges the queries know; a "|" in a name would add a field to the answer.
    static const QRegularExpression codePattern(QStringLiteral("^(sh|sz)[0-9]{6}$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const StockListRow& row : list.rows) {
        // Lowered before the pattern and duplicate checks, so "SH600519" and "sh600519" count as
        // the same code.
        const QString code = row.gpId.toLower();
        if (!codePattern.match(code).hasMatch()) {
            warn(row.line, QStringLiteral("skipped: not a Shanghai or Shenzhen code: ") +
                               excerpt(row.gpId, 40));
        } else if (row.gpName.contains(u'|')) {
            warn(row.line, QStringLiteral("skipped: \"|\" in the name"));
        } else if (names_.contains(code)) {
            warn(row.line, QStringLiteral("skipped: the code is listed twice: ") + code);
        } else {
            names_.insert(code, row.gpName.trimmed());
        }
    }
}

bool Quotes::loadStocks(const QString& path, QStringList* warnings) {
    const auto list = loadStockList(path);
    // An empty result means the file was unreadable; warnings is left untouched then.
    if (!list) return false;
    addStocks(*list, warnings);
    return true;
}

QString Quotes::stockAnswer(const QString& gpId, const QDateTime& now) const {
    const QString code = gpId.trimmed().toLower();
    const auto name = names_.constFind(code);
    // The unknown-code check comes first, so a no-money code answers "ErrGpMoney" only when the
    // stock list includes it.
    if (code.isEmpty() || name == names_.cend()) return QStringLiteral("ErrGpID");
    if (kNoMoneyCodes.contains(code)) return QStringLiteral("ErrGpMoney");

    const std::uint64_t h = codeHash(code);
    Levels l;
    // Example: current 1000 with up 500 and down 300 gives pressure 1000+50 = 1050 and support
    // 1000-30 = 970. max(1, …) keeps both at least one cent away from current.
    l.current = 300 + qint64(h % 29700);                 // 3.00 .. 299.99
    const qint64 up = 150 + qint64((h >> 16) % 2351);    // 1.50% .. 25.00%
    const qint64 down = 150 + qint64((h >> 32) % 1351);  // 1.50% .. 15.00%
    l.pressure = l.current + std::max<qint64>(1, std::llround(l.current * up / 10000.0));
    l.support = l.current - std::max<qint64>(1, std::llround(l.current * down / 10000.0));
    const bool suspended = kSuspendedCodes.contains(code);
    // The advice becomes the ninth field; names with "|" were refused in addStocks, so the field
    // count holds.
    return joinFields(*name, now, l, suspended) + u'|' + stockAdvice(*name, code, l, suspended, h);
}

QString Quotes::indexAnswer(const QString& daPan, const QDateTime& now) const {
    const QString code = daPan.trimmed().toLower();
    // Shanghai's range is wide and Shenzhen's narrow, so both kinds of advice can be seen.
    if (code == QLatin1String("s_sh000001")) {
        // In hundredths: pressure 3288.60, current 3012.45, support 2890.10. The percentages come
        // out as 27615*10000/301245 ≈ 916.7, which rounds to "9.17", and 12235*10000/301245 ≈
        // 406.1, which rounds to "4.06".
        return joinFields(QStringLiteral("上证指数"), now, Levels{328860, 301245, 289010}, false);
    }
    if (code == QLatin1String("s_sh000002")) {
        return joinFields(QStringLiteral("深证成指"), now, Levels{1021330, 987654, 954820}, false);
    }
    // The code is trimmed and lowered first, so " S_SH000001" matches; anything else answers
    // "ErrGpID".
    return QStringLiteral("ErrGpID");
}

}  // namespace vantorel::service
