#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vantorel::qt {

// The head of an HTTP answer as the hidden browser reads it: bytes as they arrive, never more
// than kMaxHeadBytes in all (interim heads included), interim answers ("100 Continue", "103 Early
// Hints") skipped, the body never looked at. Qt Core only, so it can be fuzzed on its own.
class ResponseHeadReader {
  public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    enum class State {
        Reading,   // no final head yet
        Answered,  // status() and location() hold the final head's
        Failed,    // not HTTP, a head too long, or "101 Switching Protocols"
    };

    // How many more bytes the reader takes; read no more than that from the connection.
    qsizetype room() const { return kMaxHeadBytes + 1 - received_; }
    // Takes the next bytes (at most room()); once not Reading, further bytes change nothing.
    State feed(QByteArrayView bytes);
    // The connection ended: a head still incomplete fails.
    State end();

    State state() const { return state_; }
    int status() const { return status_; }
    // The first Location header's value, trimmed; empty when there is none.
    QByteArray location() const { return location_; }

  private:
    QByteArray head_;        // unparsed bytes
    qsizetype scanned_ = 0;  // head_ holds no head end before this
    qsizetype received_ = 0;
    State state_ = State::Reading;
    int status_ = -1;
    QByteArray location_;
};

bool isRedirect(int status);

}  // namespace vantorel::qt
