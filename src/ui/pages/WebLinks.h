#pragma once

#include "platform/Ports.h"

namespace vantorel {

// Pages of the service opened in the user's own browser.
class WebLinks {
  public:
    // The status line's text that makes it a download link.
    static QString tooOldText() { return QStringLiteral("当前版本过旧 点击下载最新版"); }

    WebLinks(ExternalOpener& opener, QString webBase);

    // "RegUser", "RePass" or "Web" (exact); any other key opens nothing.
    void WindowOpenUrl(const QString& key);
    // A click on the status line downloads the program, but only while it says it is too old.
    void Login_Txt_Click(const QString& caption);

  private:
    ExternalOpener& opener_;
    QString webBase_;
};

}  // namespace vantorel
