#pragma once

#include <QString>

namespace vantorel {

// What a query answer says, ready for the result page or the status line. Pure text work: the
// answers come from the network and are read here and nowhere else.
struct QueryAnswer {
    enum class Outcome { Filled, UnknownCode, Busy, Suspended };
    Outcome outcome = Outcome::Busy;
    // The result page's texts, when filled.
    QString name, time, upMoney, upNum, dMoney, downMoney, downNum, advice;

    // The status line's message when the page is not filled.
    QString message() const;
};

// The answer carried by an answer address: after the first "?" up to the next one; empty when
// the address has no "?".
QString answerText(const QString& address);

// "ErrGpID", "ErrGpMoney", or name|date|time|pressure|pressure%|current|support|support%|advice.
QueryAnswer parseStockAnswer(const QString& answer);
// name|date|time|pressure|pressure%|current|support|support%; the advice is the program's own,
// with the midpoint of the two levels when they lie far apart.
QueryAnswer parseIndexAnswer(const QString& answer);

}  // namespace vantorel
