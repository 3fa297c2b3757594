// Datagrams of the login server into a window that has just sent its login: the protocol, the
// pages, the status line, the message window and the timers they start, in any order.

#include "Fuzz.h"

#include "Fakes.h"
#include "wire/Gbk.h"

namespace vantorel::fuzz {

namespace {

// 0xFF separates the datagrams of one input: no GBK character uses that byte, so any text the
// service can send fits in one datagram.
constexpr char kSeparator = '\xff';
constexpr int kMaxDatagrams = 16;
// Between datagrams the loading animation runs a step or two; after the last one the login's
// time-out passes.
constexpr int kBetweenMs = 100;
constexpr int kAfterMs = 5100;

// What a datagram from a stranger must leave alone.
struct Seen {
    size_t sent;
    FormMessage* message;
    QString status;
    std::vector<std::string> page;
    bool operator==(const Seen&) const = default;
};

Seen seen(test::App& app) {
    return {app.link.sent.size(), app.f().messageWindow(), app.c("Login_Txt").text(),
            app.visiblePageControls()};
}

}  // namespace

void loginDatagrams(QByteArrayView input) {
    test::App app;
    // A cursor that reports its moves lets the docking poll rest while the time-out passes.
    app.cursor.moves = true;
    FormLogin& f = app.load();
    app.c("UserName_Txt").setText(QStringLiteral("demo"));
    app.c("PassWord_Txt").setText(QStringLiteral("abc"));
    f.click(app.c("Login_Bot"));
    check(app.link.sent.size() == 1, "the login request is sent");

    qsizetype from = 0;
    for (int n = 0; n < kMaxDatagrams && from <= input.size(); ++n) {
        qsizetype end = input.indexOf(kSeparator, from);
        if (end < 0) end = input.size();
        const QByteArray datagram = input.sliced(from, end - from).toByteArray();
        from = end + 1;

        const Seen before = seen(app);
        f.Link_DataArrival(datagram, false);
        check(seen(app) == before, "a datagram from elsewhere changes nothing");

        f.Link_DataArrival(datagram, true);
        // The one answer the window gives is the probe's echo, with the token as its only field.
        for (size_t i = before.sent; i < app.link.sent.size(); ++i) {
            const QString echo = fromGbk(app.link.sent[i]);
            check(echo.startsWith(QStringLiteral("TestLogin|")) && echo.count(u'|') == 1,
                  "only a probe is answered, with one field");
        }
        app.clock.advance(kBetweenMs);
    }
    app.clock.advance(kAfterMs);
}

}  // namespace vantorel::fuzz
