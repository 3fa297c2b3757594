#pragma once

#include "platform/Ports.h"

#include <memory>

namespace vantorel {

class FormMessage;

// The popup of messages the service pushes: created by the first message, reused by the next
// ones, destroyed by its close button.
class MessageWindow {
  public:
    MessageWindow(WebViewFactory& webViews, ScreenPort& screen, QString webBase);
    ~MessageWindow();

    // Opens (or reuses) the popup at the bottom right of the work area with the message's page.
    void ShowMessageWindow(const QString& title, const QString& msgId);
    // nullptr while no popup is open.
    FormMessage* form() const { return message_.get(); }

  private:
    void close();

    WebViewFactory& webViews_;
    ScreenPort& screen_;
    QString webBase_;
    std::unique_ptr<FormMessage> message_;
    // The close button's own event is still running when it closes: the model lives on until the
    // next message.
    std::unique_ptr<FormMessage> closed_;
};

}  // namespace vantorel
