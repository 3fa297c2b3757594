/*
 * Reads the head of an HTTP response as bytes arrive. feed appends them to a buffer, and headEnd
 * looks for the blank line, starting where the last scan stopped. parseHead takes the status code
 * and the first Location value from a complete head. Interim 1xx heads other than 101 are cut from
 * the buffer and scanning starts again on the rest. The first other head ends reading, and
 * received_ counts every byte taken, interim heads included.
 */
#include "platform/qt/ResponseHead.h"

#include <algorithm>

namespace vantorel::qt {

namespace {

// A default value, returned for any malformed status line, keeps status -1 and so fails in feed.
struct ParsedHead {
    int status = -1;  // -1: not an HTTP response
    QByteArray location;
};

// Offset just past the blank line that ends a response head, or -1. Bare "\n" line ends count
// too, as browsers accept them.
qsizetype headEnd(QByteArrayView data, qsizetype from) {
    // Each '\n' is checked for a following "\n" or "\r\n". For "...\r\n\r\n", the first of the
    // final two LFs is at i, and i + 3 is just past the last LF.
    for (qsizetype i = data.indexOf('\n', from); i >= 0; i = data.indexOf('\n', i + 1)) {
        if (i + 1 < data.size() && data[i + 1] == '\n') return i + 2;
        if (i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') return i + 3;
    }
    return -1;
}

ParsedHead parseHead(QByteArrayView head) {
    ParsedHead parsed;
    qsizetype pos = 0;
    bool statusLine = true;
    while (pos < head.size()) {
        qsizetype eol = head.indexOf('\n', pos);
        // A head with no final newline still yields its last line. The blank terminating line has
        // no colon, so it adds nothing.
        if (eol < 0) eol = head.size();
        QByteArrayView line = head.sliced(pos, eol - pos);
        pos = eol + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (statusLine) {
            statusLine = false;
            // "HTTP/1.1 302 Found": the version, then exactly three digits.
            const qsizetype space = line.indexOf(' ');
            if (!line.startsWith("HTTP/") || space < 0) return {};
            const QByteArrayView code = line.sliced(space + 1);
            // For "HTTP/1.1 302 Found" the code is "302 Found": code[3] is a space, so 302 passes.
            // "HTTP/1.1 3020" fails because code[3] is a digit.
            if (code.size() < 3 || (code.size() > 3 && code[3] != ' ')) return {};
            int status = 0;
            for (char c : code.first(3)) {
                if (c < '0' || c > '9') return {};
                status = status * 10 + (c - '0');
            }
            parsed.status = status;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // colon > 0 rejects a line with an empty name. The isNull test keeps only the first
        // Location, and trimming the name also accepts "Location :".
        if (colon > 0 && parsed.location.isNull() &&
            line.first(colon).trimmed().compare("Location", Qt::CaseInsensitive) == 0)
            // A bare CR inside a line counts as a space, as HTTP asks of a recipient.
            parsed.location = line.sliced(colon + 1).toByteArray().replace('\r', ' ').trimmed();
    }
    return parsed;
}

}  // namespace

bool isRedirect(int status) {
    // Other 3xx codes, such as 300 or 304, are not redirects here.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

ResponseHeadReader::State ResponseHeadReader::feed(QByteArrayView bytes) {
    if (state_ != State::Reading) return state_;
    // room() is kMaxHeadBytes + 1 - received_, so received_ reaches at most kMaxHeadBytes + 1,
    // which is just enough to trip the check below.
    bytes = bytes.first(std::min(bytes.size(), room()));
    received_ += bytes.size();
    head_ += bytes;
    for (;;) {
        const qsizetype end = headEnd(head_, scanned_);
        if (end < 0) {
            // Scanning restarts two bytes back so a terminator split across feeds is still found.
            // For example, "...\r\n\r" followed by "\n" is found from the '\n' at size - 2.
            scanned_ = std::max<qsizetype>(0, head_.size() - 2);
            if (received_ > kMaxHeadBytes) state_ = State::Failed;
            return state_;
        }
        const ParsedHead parsed = parseHead(QByteArrayView(head_).first(end));
        // Interim answers precede the real one.
        if (parsed.status >= 100 && parsed.status < 200 && parsed.status != 101) {
            // The bytes after the interim head stay in the buffer. scanned_ resets because the
            // buffer has shifted.
            head_.remove(0, end);
            scanned_ = 0;
            continue;
        }
        // Any body bytes that followed the head are dropped. Status 101, -1 and anything below 100
        // fail here.
        head_.clear();
        if (parsed.status < 200) {
            state_ = State::Failed;
            return state_;
        }
        status_ = parsed.status;
        location_ = parsed.location;
        state_ = State::Answered;
        return state_;
    }
}

ResponseHeadReader::State ResponseHeadReader::end() {
    // Only an unfinished read changes; Answered and Failed stay as they are.
    if (state_ == State::Reading) state_ = State::Failed;
    return state_;
}

}  // namespace vantorel::qt
