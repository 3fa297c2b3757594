// A request head to the service's web side, from its request target to the answer the pages give
// and, for a query, to what the client reads from that answer.
// The HTTP library reads the head from the socket and is not fuzzed here; what reaches our code
// is the method, the target as sent and the header lines, split out of the input the way the
// library splits them.

#include "Fuzz.h"

#include "HttpRequest.h"
#include "LoginServer.h"
#include "Quotes.h"
#include "WebServer.h"
#include "query/Answers.h"

#include <QByteArrayList>

#include <algorithm>

#ifndef VANTOREL_FUZZ_STOCKS
#error "VANTOREL_FUZZ_STOCKS names the stock list the service ships"
#endif

namespace vantorel::fuzz {

using namespace vantorel::service;

namespace {

// The operator's token, as the service's own tests (and so the seeds) spell it.
const QByteArray kToken = QByteArrayLiteral("s3cret");

// Whether the pages pushed a message for the last request, and what.
struct Push {
    bool called = false;
    QString title, number;
};
Push lastPush;

// The web side as the service sets it up, on the stock list it ships and a fixed clock.
struct Service {
    Quotes quotes;
    WebServer web;

    Service()
        : web(
              quotes,
              [](const QString&, const QString& title, const QString& number) {
                  lastPush = {true, title, number};
                  return true;
              },
              kToken, WebServer::Options{}) {
        check(quotes.loadStocks(QStringLiteral(VANTOREL_FUZZ_STOCKS), nullptr),
              "the stock list can be read");
        web.now = [] { return QDateTime(QDate(2026, 12, 11), QTime(14, 30), Qt::UTC); };
    }
};

WebServer& server() {
    static Service service;
    return service.web;
}

bool isUnreservedOrEscape(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '%';
}

}  // namespace

// The input is "METHOD target [version]" and then one header "Name: value" a line.
void requestHead(QByteArrayView input) {
    QByteArrayList lines = input.toByteArray().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    const QByteArrayList words = lines.value(0).split(' ');
    const QByteArray method = words.value(0), target = words.value(1);

    std::optional<HttpRequest> request = parseTarget(target);
    requestLogLine(QStringLiteral("127.0.0.1:1"), method, target, 400);
    if (!request) return;
    check(request->target == target, "the target is kept as sent");
    check(target.startsWith('/') || target.startsWith("http://") || target.startsWith("https://"),
          "only origin and absolute targets are taken");
    request->method = method;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        request->headers.append(
            {lines[i].first(colon).trimmed(), lines[i].sliced(colon + 1).trimmed()});
    }

    lastPush = {};
    const HttpResponse response = server().respond(*request);
    requestLogLine(QStringLiteral("127.0.0.1:1"), method, target, response.status);
    const int known[] = {200, 302, 400, 403, 404, 405};
    check(std::find(std::begin(known), std::end(known), response.status) != std::end(known),
          "the answer has a status the pages give");
    if (lastPush.called) {
        check(request->header("X-Admin-Token") == kToken, "only the operator pushes");
        check(LoginServer::isFieldText(lastPush.title) && !lastPush.title.isEmpty(),
              "a pushed title fits one field");
        check(!lastPush.number.isEmpty() && lastPush.number.size() <= 9 &&
                  std::all_of(lastPush.number.begin(), lastPush.number.end(),
                              [](QChar c) { return c >= u'0' && c <= u'9'; }),
              "a pushed message number is digits");
    }
    if (response.status == 302) {
        // The answer travels in the query: nothing in it may end the address or split a field.
        const QByteArray location = response.headers.value(0).second;
        const qsizetype question = location.indexOf('?');
        check(location.startsWith("/Send") && question > 0, "a redirect carries an answer");
        const QByteArray answer = location.sliced(question + 1);
        check(std::all_of(answer.begin(), answer.end(), isUnreservedOrEscape),
              "the answer is percent-encoded");

        // The client reads the whole answer back, and every quote the service gives of a listed
        // stock or index fills its result page or says the stock is suspended.
        const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(answer));
        const QString carried =
            answerText(QString::fromLatin1(location.first(question)) + u'?' + text);
        check(carried == text, "the client reads the whole answer");
        const bool stock = location.startsWith("/SendG");
        const QueryAnswer::Outcome outcome =
            (stock ? parseStockAnswer(carried) : parseIndexAnswer(carried)).outcome;
        const bool error = text == u"ErrGpID" || text == u"ErrGpMoney";
        check(error ? outcome != QueryAnswer::Outcome::Filled
                    : outcome == QueryAnswer::Outcome::Filled ||
                          outcome == QueryAnswer::Outcome::Suspended,
              "the client reads every quote the service gives");
    }
}

}  // namespace vantorel::fuzz
