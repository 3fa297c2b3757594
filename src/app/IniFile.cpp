#include "app/IniFile.h"

#include "wire/Gbk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>

namespace vantorel {

namespace {

constexpr qsizetype kMaxReadBytes = 127;  // the callers' 128-byte buffer less its terminator
constexpr qsizetype kMaxWriteUnits = 128;
// Settings files are a few lines; this is room for tens of thousands.
constexpr qsizetype kMaxFileBytes = 1024 * 1024;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimBlanks(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && isBlank(v[e - 1])) --e;
    return v.sliced(b, e - b);
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.sliced(b, e - b);
}

// Length of the longest prefix of at most `limit` bytes that ends on a GBK character boundary.
qsizetype gbkPrefixLength(QByteArrayView v, qsizetype limit) {
    if (v.size() <= limit) return v.size();
    qsizetype i = 0;
    while (i < limit) {
        const auto lead = static_cast<unsigned char>(v[i]);
        qsizetype len = 1;
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < v.size()) {
            const auto trail = static_cast<unsigned char>(v[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) len = 2;
        }
        if (i + len > limit) break;
        i += len;
    }
    return i;
}

// The lines of a file one at a time, without their "\n" or "\r\n".
class Lines {
  public:
    explicit Lines(QByteArrayView data) : data_(data) {}
    bool next(QByteArrayView& line) {
        if (pos_ >= data_.size()) return false;
        qsizetype end = data_.indexOf('\n', pos_);
        const qsizetype after = end < 0 ? data_.size() : end + 1;
        if (end < 0) end = data_.size();
        if (end > pos_ && data_[end - 1] == '\r') --end;
        line = data_.sliced(pos_, end - pos_);
        pos_ = after;
        return true;
    }

  private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArrayView name;   // section or key name, blanks trimmed
    QByteArrayView value;  // entry value, blanks trimmed
};

ParsedLine parseLine(QByteArrayView line) {
    const QByteArrayView t = trimBlanks(line);
    if (t.isEmpty()) return {LineKind::Blank, {}, {}};
    if (t[0] == ';' || t[0] == '#') return {LineKind::Comment, {}, {}};
    if (t[0] == '[') {
        const qsizetype close = t.indexOf(']');
        const QByteArrayView inner = close < 0 ? t.sliced(1) : t.sliced(1, close - 1);
        return {LineKind::Section, trimBlanks(inner), {}};
    }
    const qsizetype eq = t.indexOf('=');
    if (eq < 0) return {LineKind::Other, {}, {}};
    return {LineKind::Entry, trimBlanks(t.first(eq)), trimBlanks(t.sliced(eq + 1))};
}

class NameMatcher {
  public:
    explicit NameMatcher(const QString& want) : want_(want) {}
    bool operator()(QByteArrayView raw) {
        // Every GBK character is one or two bytes and decodes to one UTF-16 unit: this skips
        // decoding long lines that cannot match.
        if (raw.size() < want_.size() || raw.size() > want_.size() * 2) return false;
        return fromGbk(raw).compare(want_, Qt::CaseInsensitive) == 0;
    }

  private:
    QString want_;
};

struct Location {
    qsizetype section = -1;    // line of the first matching section header
    qsizetype key = -1;        // line of the first matching key inside it
    qsizetype lastEntry = -1;  // where a new key of that section goes after
    QByteArrayView keyLine;
};

// Stops at the key, or at the header after the section: the rest of the file cannot matter.
Location locate(QByteArrayView body, const QString& section, const QString& key) {
    Location loc;
    NameMatcher sectionMatches(section), keyMatches(key);
    Lines lines(body);
    QByteArrayView line;
    for (qsizetype i = 0; lines.next(line); ++i) {
        const ParsedLine p = parseLine(line);
        if (p.kind == LineKind::Section) {
            if (loc.section >= 0) break;  // only the first occurrence counts
            if (sectionMatches(p.name)) loc.section = loc.lastEntry = i;
            continue;
        }
        if (loc.section < 0) continue;
        if (p.kind == LineKind::Entry || p.kind == LineKind::Other) loc.lastEntry = i;
        if (p.kind == LineKind::Entry && keyMatches(p.name)) {
            loc.key = i;
            loc.keyLine = line;
            break;
        }
    }
    return loc;
}

// The whole file, if it is a settings file at all: a file over the size limit is someone else's
// (or damaged) and is neither read nor rewritten. One byte more than the limit is asked for
// rather than trusting the size, which devices and growing files misreport.
bool readAll(const QString& file, QByteArray& data) {
    if (file.isEmpty()) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    data = f.read(kMaxFileBytes + 1);
    return f.error() == QFileDevice::NoError && data.size() <= kMaxFileBytes;
}

bool validName(const QString& name, bool isKey) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (c == u'\r' || c == u'\n' || c == QChar(0) || c == u']' || (isKey && c == u'='))
            return false;
    return !isKey || (name[0] != u'[' && name[0] != u';' && name[0] != u'#');
}

}  // namespace

QString ReadIniValue(const QString& section, const QString& key, const QString& file) {
    const QString sectionName = trimBlanks(section), keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty()) return {};
    QByteArray data;
    if (!readAll(file, data)) return {};
    QByteArrayView body(data);
    if (body.startsWith(kUtf8Bom)) body = body.sliced(kUtf8Bom.size());

    const Location loc = locate(body, sectionName, keyName);
    if (loc.key < 0) return {};
    QByteArrayView value = parseLine(loc.keyLine).value;
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0) value = value.first(nul);
    value = value.first(gbkPrefixLength(value, kMaxReadBytes));

    return trimBlanks(fromGbk(value));
}

QString WriteIniValue(const QString& section, const QString& key, const QString& value,
                      const QString& file) {
    const QString sectionName = trimBlanks(section), keyName = trimBlanks(key);
    if (file.isEmpty() || !validName(sectionName, false) || !validName(keyName, true)) return {};

    QString stored = value.left(kMaxWriteUnits);
    if (!stored.isEmpty() && stored.back().isHighSurrogate()) stored.chop(1);
    // A line break would let the value write further keys, and a NUL ends the value anyway.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'\r' || stored[i] == u'\n' || stored[i] == QChar(0)) {
            stored.truncate(i);
            break;
        }
    }

    const QByteArray sectionBytes = toGbk(sectionName);
    const QByteArray keyBytes = toGbk(keyName);
    const QByteArray valueBytes = toGbk(stored);

    QByteArray old;
    // An existing file we cannot read is left alone rather than replaced by a one-key file.
    if (QFile::exists(file) && !readAll(file, old)) return {};
    QByteArrayView body(old);
    const bool bom = body.startsWith(kUtf8Bom);
    if (bom) body = body.sliced(kUtf8Bom.size());

    const Location loc = locate(body, sectionName, keyName);
    auto entryLine = [&](QByteArrayView name) {
        return name.toByteArray() + '=' + valueBytes + "\r\n";
    };

    QByteArray out;
    out.reserve(old.size() + valueBytes.size() + sectionBytes.size() + keyBytes.size() + 16);
    if (bom) out.append(kUtf8Bom);
    Lines lines(body);
    QByteArrayView line;
    bool endsBlank = true;
    for (qsizetype i = 0; lines.next(line); ++i) {
        endsBlank = trimBlanks(line).isEmpty();
        if (i == loc.key) {
            // Keep the spelling of the existing key name.
            out += entryLine(parseLine(line).name);
            continue;
        }
        out.append(line).append("\r\n");
        if (i == loc.lastEntry && loc.key < 0) out += entryLine(keyBytes);
    }
    if (loc.section < 0) {
        if (!endsBlank) out += "\r\n";
        out += "[" + sectionBytes + "]\r\n" + entryLine(keyBytes);
    }
    // A file the reader would refuse is not written: the old one stays readable.
    if (out.size() > kMaxFileBytes) return {};

    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly)) return {};
    // The replacement is made owner-only before it takes the name, whatever the old file's mode.
    save.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (save.write(out) != out.size()) {
        save.cancelWriting();
        return {};
    }
    save.commit();
    return {};
}

}  // namespace vantorel
