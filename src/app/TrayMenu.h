#pragma once

#include "app/SharedState.h"
#include "platform/Ports.h"

#include <functional>

namespace vantorel {

class Form;
class Control;
class WebLinks;

// The tray icon, the way back to a hidden or slid-out window, and its menu.
class TrayMenu {
  public:
    TrayMenu(Form& window, SharedState& shared, Control& focusSink, TrayPort& tray,
             ScreenPort& screen, WebLinks& links, std::function<void()> exitSoft);

    // Adds the icon with its tip and menu.
    void add();
    // The icon's notification: 1 (left button) brings the window back, 2 pops up the menu.
    void IconLogo_MouseMove(int button);
    // "官方网站" and "退出软件", in this order.
    std::vector<MenuEntry> entries();

  private:
    Form& window_;
    SharedState& shared_;
    Control& focusSink_;
    TrayPort& tray_;
    ScreenPort& screen_;
    WebLinks& links_;
    std::function<void()> exitSoft_;
};

}  // namespace vantorel
