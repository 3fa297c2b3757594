/*
 * Turns the text after an answer address's "?" into a QueryAnswer. A stock answer is either one of
 * two error words or nine "|"-separated fields; an index answer is eight fields, plus advice the
 * program writes itself. Any other shape leaves the outcome at its default, Busy. message() gives
 * the status line text for every outcome but Filled.
 */
#include "query/Answers.h"

#include <QStringList>

#include <cmath>

namespace vantorel {

namespace {

const QString kIndent = QStringLiteral("　　");  // two ideographic spaces
const QString kCrLf = QStringLiteral("\r\n");

QString queryTime(const QStringList& f) {
    // f[1] and f[2] are the date and time fields, joined by one space.
    return QStringLiteral("查询时间: ") + f[1] + u' ' + f[2];
}

}  // namespace

QString QueryAnswer::message() const {
    switch (outcome) {
        case Outcome::UnknownCode:
            return QStringLiteral("没有找到匹配的信息");
        case Outcome::Suspended:
            return QStringLiteral("当前股票处于停盘中");
        case Outcome::Busy:
            return QStringLiteral("股票停盘或服务器忙碌");
        case Outcome::Filled:
            break;
    }
    return {};
}

QString answerText(const QString& address) {
    const qsizetype q = address.indexOf(u'?');
    if (q < 0) return {};
    const qsizetype end = address.indexOf(u'?', q + 1);
    // Stops at a second "?": "x?a|b?c" gives "a|b", and "x?" gives an empty string.
    return address.mid(q + 1, end < 0 ? -1 : end - q - 1);
}

QueryAnswer parseStockAnswer(const QString& answer) {
    QueryAnswer a;
    if (answer == u"ErrGpID") {
        a.outcome = QueryAnswer::Outcome::UnknownCode;
        return a;
    }
    if (answer == u"ErrGpMoney") {
        a.outcome = QueryAnswer::Outcome::Busy;
        return a;
    }
    const QStringList f = answer.split(u'|');
    // An empty pressure-percentage field means a suspended stock; this is checked before the
    // length test, so a five-field answer already qualifies.
    if (f.size() > 4 && f[4].isEmpty()) {
        a.outcome = QueryAnswer::Outcome::Suspended;
        return a;
    }
    // A cut-short answer cannot fill the page: the service did not answer usefully.
    if (f.size() < 9) return a;
    a.outcome = QueryAnswer::Outcome::Filled;
    a.name = f[0];
    a.time = queryTime(f);
    a.upMoney = QStringLiteral("RMB: ") + f[3];
    a.upNum = f[4] + u'%';
    a.dMoney = QStringLiteral("RMB: ") + f[5];
    a.downMoney = QStringLiteral("RMB: ") + f[6];
    a.downNum = f[7] + u'%';
    a.advice = kIndent;
    for (const QString& paragraph : f[8].split(QStringLiteral("<br><br>")))
        a.advice += paragraph + kCrLf + kCrLf + kIndent;
    return a;
}

QueryAnswer parseIndexAnswer(const QString& answer) {
    QueryAnswer a;
    const QStringList f = answer.split(u'|');
    if (f.size() < 8) return a;
    a.outcome = QueryAnswer::Outcome::Filled;
    a.name = f[0];
    a.time = queryTime(f);
    a.upMoney = f[3];
    a.upNum = f[4] + u'%';
    a.dMoney = f[5];
    a.downMoney = f[6];
    a.downNum = f[7] + u'%';

    static const QString t0 =
        QStringLiteral("是大盘目前的弱压力/支撑位，可能会对指数的运行产生影响。");
    static const QString t1 = QStringLiteral(
        "　　影响大盘涨跌的因素很多，“Vantorel”给出的上方压力位与下方支撑位仅供参考。");
    static const QString t2 = QStringLiteral(
        "　　请将您股票软件的移动平均线设定为：5、30、60、130、250日线，在压力支撑位间的距离较大时"
        "，可以用这些均线作为补充参照，当这些均线位于股价之上时会成为上行的阻力，相反则成为下跌的"
        "支撑。");
    bool okP = false, okS = false;
    const double p = f[3].toDouble(&okP), s = f[6].toDouble(&okS);
    // Spread of pressure over support, in percent: p=3300 and s=2900 give about 13.8, which is
    // above 12, so the midpoint 3100 opens the advice.
    const double d = (p - s) / s * 100;
    // Levels that are not numbers, or a zero support level, give no spread to speak of.
    if (okP && okS && s != 0 && std::isfinite(d) && d > 12) {
        // With 'g' and 15 digits, 3100 prints as "3100" and a fraction prints without trailing
        // zeros.
        const QString m = QString::number(s + (p - s) / 2, 'g', 15);
        a.advice = kIndent + m + t0 + kCrLf + kCrLf;
    }
    a.advice += t1 + kCrLf + kCrLf + t2 + kCrLf + kCrLf;
    return a;
}

}  // namespace vantorel
