/*
 * Keeps one popup, made on first use and reused after that. close parks the form in closed_
 * instead of destroying it, because close runs inside that form's own click.
 */
#include "ui/message/MessageWindow.h"

#include "app/Twips.h"
#include "ui/message/FormMessage.h"

namespace vantorel {

MessageWindow::MessageWindow(WebViewFactory& webViews, ScreenPort& screen, QString webBase)
    : webViews_(webViews), screen_(screen), webBase_(std::move(webBase)) {}

MessageWindow::~MessageWindow() = default;

void MessageWindow::ShowMessageWindow(const QString& title, const QString& msgId) {
    if (!message_) {
        // A form parked by an earlier close is destroyed only here.
        closed_.reset();
        message_ = std::make_unique<FormMessage>(webViews_, [this] { close(); });
        message_->Form_Load();
    }
    FormMessage& m = *message_;
    m.setWidth(3900);
    m.setHeight(2700);
    const ScreenInfo s = screen_.info();
    // Places it bottom right: left = screen width - 3900 - 75, and the bottom edge sits on the
    // taskbar.
    m.left = s.widthTwips - m.width() - 75;
    m.top = s.heightTwips - GetTaskbarHeight(s) - m.height();
    m.NewsBt().setText(title);
    m.WebSet().navigate(webBase_ + QStringLiteral("/WebSet.asp?MsgID=") + msgId);
    m.visible = true;
}

void MessageWindow::close() {
    closed_ = std::move(message_);
}

}  // namespace vantorel
