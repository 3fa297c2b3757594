/*
 * Runs a query in steps. start() reseeds the random source, shows the loading page and sends the
 * hidden browser to the request address with the account and a random number appended, then
 * enables the monitor timer. On each tick SearchGpInfoMonitor_Timer checks the browser's address.
 * Once that address carries an answer, show() fills the result page or the status line, and end()
 * blanks the browser and stops the timer.
 */
#include "query/StockQuery.h"

#include "query/Answers.h"
#include "ui/pages/PageSwitcher.h"

#include <cmath>

namespace vantorel {

StockQuery::StockQuery(const MainControls& ui, Timer& monitor, WebView& browser, RandomPort& random,
                       PageSwitcher& pages, QString webBase)
    : ui_(ui),
      monitor_(monitor),
      browser_(browser),
      random_(random),
      pages_(pages),
      webBase_(std::move(webBase)) {}

QString StockQuery::accountName() const {
    // Drops the four characters of the label's prefix and keeps the rest as the name.
    return ui_.search.Info_UserName->text().mid(4);
}

// floor(r × −99998 + 1): −99997 to 1.
QString StockQuery::requestNumber() {
    return QString::number(static_cast<qint64>(std::floor(random_.next() * -99998 + 1)));
}

void StockQuery::start(const QString& requestUrl) {
    random_.reseedFromClock();
    pages_.ShowPage(QStringLiteral("LoadingSearchPage"));
    browser_.navigate(requestUrl + QStringLiteral("&UserID=") + accountName() +
                      QStringLiteral("&PgRun=") + requestNumber());
    monitor_.setEnabled(true);
}

void StockQuery::SearchGpInfo(const QString& code) {
    start(webBase_ + QStringLiteral("/RequestGpInfo.asp?GpID=") + code);
    ui_.result.SearchGp_ID->setText(code.toUpper());
}

void StockQuery::SearchDapan_Click(bool shanghai) {
    start(webBase_ + QStringLiteral("/RequestDaPan.asp?DaPan=") +
          (shanghai ? QStringLiteral("s_sh000001") : QStringLiteral("s_sh000002")));
    ui_.result.SearchGp_ID->setText(QString());
}

bool StockQuery::SearchGpInfoMonitor_Timer() {
    const QString address = browser_.documentUrl();
    // /SendG addresses carry stock answers and /SendD addresses carry index answers; any other
    // address, including the request itself or about:blank, means no answer yet.
    if (address.startsWith(webBase_ + QStringLiteral("/SendG")))
        show(parseStockAnswer(answerText(address)));
    else if (address.startsWith(webBase_ + QStringLiteral("/SendD")))
        show(parseIndexAnswer(answerText(address)));
    else
        return false;
    return true;
}

void StockQuery::show(const QueryAnswer& a) {
    if (a.outcome != QueryAnswer::Outcome::Filled) {
        // The loading page stays, with the message instead of its status text.
        ui_.loading.Login_Txt->setText(a.message());
        end();
        return;
    }
    const auto& r = ui_.result;
    r.SearchGp_Name->setText(a.name);
    r.SearchGp_Time->setText(a.time);
    r.SearchGp_UpMoney->setText(a.upMoney);
    r.SearchGp_UpNum->setText(a.upNum);
    r.SearchGp_DMoney->setText(a.dMoney);
    r.SearchGp_DownMoney->setText(a.downMoney);
    r.SearchGp_DownNum->setText(a.downNum);
    r.SearchGp_Info->setText(a.advice);
    pages_.ShowPage(QStringLiteral("SearchResultPage"));
    end();
}

void StockQuery::end() {
    // Blanking the browser makes its address stop matching, so a later tick cannot show the same
    // answer twice.
    browser_.navigate(QStringLiteral("about:blank"));
    monitor_.setEnabled(false);
}

}  // namespace vantorel
