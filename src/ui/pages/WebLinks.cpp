/*
 * Maps each key to a page under the web base and hands the URL to the external opener. The keys
 * are distinct, so at most one page opens.
 */
#include "ui/pages/WebLinks.h"

namespace vantorel {

WebLinks::WebLinks(ExternalOpener& opener, QString webBase)
    : opener_(opener), webBase_(std::move(webBase)) {}

void WebLinks::WindowOpenUrl(const QString& key) {
    if (key == u"RegUser") opener_.open(webBase_ + QStringLiteral("/Reg.asp"));
    if (key == u"RePass") opener_.open(webBase_ + QStringLiteral("/BusinessRePass.asp"));
    if (key == u"Web") opener_.open(webBase_);
}

void WebLinks::Login_Txt_Click(const QString& caption) {
    // Only an exact match with tooOldText opens the download; any other caption opens nothing.
    if (caption == tooOldText()) opener_.open(webBase_ + QStringLiteral("/Quorvex.exe"));
}

}  // namespace vantorel
