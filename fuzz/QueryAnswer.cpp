// The answer of a stock or index query as the hidden browser reports it: the address the service
// redirected it to, read by the result page or the status line.

#include "Fuzz.h"

#include "Fakes.h"

namespace vantorel::fuzz {

namespace {

constexpr int kPollMs = 100;

}  // namespace

// The input is the address after the service's base ("/SendG?name|date|..."), as text.
void queryAnswer(QByteArrayView input) {
    const QString address = QString::fromUtf8(input);
    // A stock query, then the index query of the same answer: both parsers read every address.
    for (const bool index : {false, true}) {
        test::App app;
        app.cursor.moves = true;  // the docking poll may rest
        FormLogin& f = app.load();
        f.ShowPage(QStringLiteral("SearchMainPage"));
        if (index)
            f.query().SearchDapan_Click(true);
        else
            f.SearchGpInfo(QStringLiteral("sh600519"));
        test::FakeWebView& browser = app.web("WebBrowser1");
        const size_t asked = browser.navigations.size();
        browser.document = app.base() + address;
        app.clock.advance(kPollMs);

        // An answer ends the query, shown or not; anything else leaves it waiting.
        const bool answer = address.startsWith(QStringLiteral("/SendG")) ||
                            address.startsWith(QStringLiteral("/SendD"));
        check(app.on("SearchGpInfoMonitor") != answer, "an answer ends the query");
        check((browser.navigations.size() == asked + 1) == answer,
              "an answer blanks the browser once");
        if (answer) {
            const bool shown = app.c("Frame_results").visible;
            check(shown != app.c("SearchClose_Bot").visible,
                  "an answer shows the result page or stays on the loading page");
            check(shown || !app.c("Login_Txt").text().isEmpty(),
                  "an answer that fills nothing says why");
        }
    }
}

}  // namespace vantorel::fuzz
