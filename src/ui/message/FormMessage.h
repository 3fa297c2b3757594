/*
 * Declares the message popup form. The control pointers are filled in by the constructor and
 * placed by Form_Resize, which resized() calls on every size change.
 */
#pragma once

#include "app/Form.h"
#include "platform/Ports.h"

#include <functional>
#include <memory>

namespace vantorel {

// The popup window that shows a message page pushed by the service.
class FormMessage : public Form {
  public:
    FormMessage(WebViewFactory& webViews, std::function<void()> onClose);
    ~FormMessage() override;

    void Form_Load();
    void Form_Resize();
    void click(Control& c) override;
    void mouseMove(Control& c, int button, int shift, double x, double y) override;

    Control& NewsBt() { return *NewsBt_; }
    WebView& WebSet() { return *web_; }

  protected:
    void resized() override { Form_Resize(); }

  private:
    Control *FormTop_, *FormCenent_, *FormBottom_, *NewsBt_, *Bot_Close_, *WebSetBox_, *WebSet_;
    // Owned here. WebSet() hands it out for navigation, and the WebSet control only holds its raw
    // pointer.
    std::unique_ptr<WebView> web_;
    std::function<void()> onClose_;
};

}  // namespace vantorel
