/*
 * Parses a stock list given as UTF-8 CSV bytes. The first non-empty line is the header, which
 * names the GpID, GpName and optional Pinyin columns. Each later line becomes a StockListRow or a
 * numbered error. Bad rows are reported and skipped, but a header that cannot be read stops the
 * parse. loadStockList reads a whole file and returns nullopt only when the file cannot be opened
 * or read.
 */
#include "stocklist/StockList.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace vantorel {

namespace {

// One CSV record; double quotes may wrap a field, "" inside is a quote.
std::optional<QStringList> splitRecord(const QString& line, QString* error) {
    // Starts with one empty field, so an empty string yields one field and "a," yields two.
    QStringList fields(1);
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"') {
                fields.last() += c;
            } else if (i + 1 < line.size() && line[i + 1] == u'"') {
                fields.last() += u'"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u',') {
            fields.append(QString());
            wasQuoted = false;
        } else if (c == u'"') {
            // A quote may only open an empty field; in x"y, or after a field's closing quote, it
            // is rejected.
            if (!fields.last().isEmpty() || wasQuoted) {
                *error = QStringLiteral("stray quote");
                return std::nullopt;
            }
            quoted = wasQuoted = true;
        } else {
            if (wasQuoted) {
                *error = QStringLiteral("text after a closing quote");
                return std::nullopt;
            }
            fields.last() += c;
        }
    }
    if (quoted) {
        *error = QStringLiteral("unterminated quote");
        return std::nullopt;
    }
    return fields;
}

bool hasControl(const QString& text, bool blankToo) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Catches C0 controls, DEL and U+0080 to U+009F; blankToo also catches anything QChar
        // counts as a space.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || (blankToo && c.isSpace()))
            return true;
    }
    return false;
}

}  // namespace

StockList readStockList(QByteArrayView utf8) {
    StockList out;
    qsizetype idColumn = -1, nameColumn = -1, pinyinColumn = -1, columns = 0;
    QSet<QString> seen;
    int number = 0;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = utf8.indexOf('\n', start);
        if (end < 0) end = utf8.size();
        QByteArrayView raw = utf8.sliced(start, end - start);
        start = end + 1;
        ++number;
        if (raw.endsWith('\r')) raw.chop(1);
        // Three marker bytes at the start of the first line are dropped before decoding.
        if (number == 1 && raw.startsWith("\xEF\xBB\xBF")) raw = raw.sliced(3);
        // Blank lines are skipped but still counted, so error numbers match the data's lines.
        if (raw.isEmpty()) continue;

        const auto fail = [&](const QString& message) { out.errors.append({number, message}); };
        // A new stateless decoder for each line, so a bad line cannot affect the next one.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decode(raw);
        if (decode.hasError()) {
            fail(QStringLiteral("not UTF-8"));
            if (columns == 0) break;  // without a header no row can be read
            continue;
        }
        QString why;
        const auto fields = splitRecord(line, &why);
        if (!fields) {
            fail(why);
            if (columns == 0) break;
            continue;
        }
        if (columns == 0) {
            // The header's field count is the width every row must match.
            columns = fields->size();
            idColumn = fields->indexOf(QStringLiteral("GpID"));
            nameColumn = fields->indexOf(QStringLiteral("GpName"));
            pinyinColumn = fields->indexOf(QStringLiteral("Pinyin"));
            if (idColumn < 0 || nameColumn < 0) {
                fail(QStringLiteral("the header lacks GpID or GpName"));
                break;
            }
            continue;
        }
        if (fields->size() != columns) {
            fail(QStringLiteral("%1 fields, the header has %2").arg(fields->size()).arg(columns));
            continue;
        }
        StockListRow row{fields->at(idColumn), fields->at(nameColumn),
                         pinyinColumn < 0 ? QString() : fields->at(pinyinColumn), number};
        if (row.gpId.isEmpty() || row.gpName.isEmpty()) {
            fail(QStringLiteral("empty GpID or GpName"));
        } else if (hasControl(row.gpId, true)) {
            fail(QStringLiteral("blank or control character in GpID"));
        } else if (hasControl(row.gpName, false) || hasControl(row.pinyin, false)) {
            fail(QStringLiteral("control character in GpName or Pinyin"));
        } else if (seen.contains(row.gpId)) {
            fail(QStringLiteral("duplicate GpID ") + row.gpId);
        } else {
            seen.insert(row.gpId);
            out.rows.append(std::move(row));
        }
    }
    if (columns == 0 && out.errors.isEmpty()) out.errors.append({0, QStringLiteral("no header")});
    return out;
}

std::optional<StockList> loadStockList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after opening also gives nullopt rather than a partial list.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return readStockList(bytes);
}

}  // namespace vantorel
