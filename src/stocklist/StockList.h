#pragma once

// The stock list (UTF-8 CSV with a header naming GpID and GpName, and optionally Pinyin), as the
// database builder and the substitute service both read it. The reader only reports: the
// builder refuses a list with any error, the service skips the rows in error and goes on.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

struct StockListRow {
    QString gpId, gpName;
    QString pinyin;  // empty when the list has no Pinyin column
    int line = 0;    // 1-based line of the file
};

struct StockListError {
    int line = 0;  // 0 for the file as a whole
    QString message;
};

struct StockList {
    QList<StockListRow> rows;  // in file order; a row in error is not here
    QList<StockListError> errors;
};

// Rules: an optional UTF-8 byte order mark; CR LF or LF line ends; blank lines are ignored; the
// first other line is the header; fields may be wrapped in double quotes ("" is a quote inside);
// every row has the header's number of fields; GpID and GpName are not empty, GpID holds no
// blank or control character, GpName and Pinyin no control character; a repeated GpID is an
// error and the first row stays.
StockList readStockList(QByteArrayView utf8);

// nullopt when the file cannot be read.
std::optional<StockList> loadStockList(const QString& path);

}  // namespace vantorel
