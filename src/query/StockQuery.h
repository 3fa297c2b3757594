#pragma once

#include "app/MainControls.h"
#include "app/Timer.h"
#include "platform/Ports.h"

namespace vantorel {

class PageSwitcher;
struct QueryAnswer;

// Stock and index queries: a request address loaded in the hidden browser, a 100 ms poll of the
// address the server redirects it to, and the result page filled from that answer.
class StockQuery {
  public:
    StockQuery(const MainControls& ui, Timer& monitor, WebView& browser, RandomPort& random,
               PageSwitcher& pages, QString webBase);

    void SearchGpInfo(const QString& code);
    void SearchDapan_Click(bool shanghai);
    // True when an answer arrived and was shown.
    bool SearchGpInfoMonitor_Timer();

  private:
    // The account name, from the account label "帐号: " + name.
    QString accountName() const;
    // Makes every request address differ from the one before.
    QString requestNumber();
    void start(const QString& requestUrl);
    void show(const QueryAnswer& answer);
    void end();

    const MainControls& ui_;
    Timer& monitor_;
    WebView& browser_;
    RandomPort& random_;
    PageSwitcher& pages_;
    QString webBase_;
};

}  // namespace vantorel
