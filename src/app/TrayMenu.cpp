#include "app/TrayMenu.h"

#include "app/Form.h"
#include "ui/pages/WebLinks.h"

namespace vantorel {

TrayMenu::TrayMenu(Form& window, SharedState& shared, Control& focusSink, TrayPort& tray,
                   ScreenPort& screen, WebLinks& links, std::function<void()> exitSoft)
    : window_(window),
      shared_(shared),
      focusSink_(focusSink),
      tray_(tray),
      screen_(screen),
      links_(links),
      exitSoft_(std::move(exitSoft)) {}

void TrayMenu::add() {
    tray_.add(QStringLiteral("Vantorel"), entries());
}

std::vector<MenuEntry> TrayMenu::entries() {
    return {{QStringLiteral("官方网站"), [this] { links_.WindowOpenUrl(QStringLiteral("Web")); }},
            {QStringLiteral("退出软件"), [this] { exitSoft_(); }}};
}

void TrayMenu::IconLogo_MouseMove(int button) {
    if (button == kLeftButton) {
        if (!window_.visible) window_.visible = true;
        window_.minimised = false;
        // Bring a docked window fully back on the screen at its edge, then undock it.
        const QString& at = shared_.TempWindowPosition;
        if (at == u"左") window_.left = 0;
        if (at == u"右") window_.left = screen_.info().widthTwips - window_.width();
        if (at == u"上") window_.top = 0;
        shared_.TempWindowPosition = QStringLiteral("中");
        shared_.TempWindowCtrl = QStringLiteral("否");
        window_.requestFocus(focusSink_);
        // Back in front of whatever the user did meanwhile, ready for the keyboard.
        window_.requestActivation();
    } else if (button == kRightButton) {
        tray_.popupMenu();
    }
}

}  // namespace vantorel
