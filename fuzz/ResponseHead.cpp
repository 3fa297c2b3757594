// The head of an answer to the hidden browser, as the connection hands it over: the first byte of
// the input sets the size of the pieces (1 to 256 bytes), the rest is what the server sent.

#include "Fuzz.h"

#include "platform/qt/ResponseHead.h"

#include <algorithm>

namespace vantorel::fuzz {

void responseHead(QByteArrayView input) {
    using qt::ResponseHeadReader;
    using State = ResponseHeadReader::State;
    if (input.isEmpty()) return;
    const qsizetype piece = 1 + static_cast<unsigned char>(input[0]);
    const QByteArrayView sent = input.sliced(1);

    ResponseHeadReader reader;
    qsizetype taken = 0;
    State state = reader.state();
    while (taken < sent.size() && state == State::Reading) {
        check(reader.room() > 0, "a reader still reading takes more bytes");
        const qsizetype size = std::min({piece, sent.size() - taken, reader.room()});
        state = reader.feed(sent.sliced(taken, size));
        taken += size;
    }
    check(taken <= ResponseHeadReader::kMaxHeadBytes + 1, "no more than the head's limit is read");
    state = reader.end();
    check(state != State::Reading, "the end of the connection settles the head");
    check(reader.feed("HTTP/1.1 200 OK\r\n\r\n") == state, "a settled head stays as it is");
    if (state != State::Answered) return;

    check(reader.status() >= 200 && reader.status() <= 999, "a final answer has a final status");
    check(!reader.location().contains('\n') && !reader.location().contains('\r'),
          "the location is one line");
    ResponseHeadReader whole;
    whole.feed(sent.first(taken));
    check(whole.state() == State::Answered && whole.status() == reader.status() &&
              whole.location() == reader.location(),
          "the pieces read as the whole");
}

}  // namespace vantorel::fuzz
