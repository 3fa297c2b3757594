#pragma once

#include "platform/Ports.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace vantorel::qt {

// The notification-area icon. Desktops without a tray (a bare X server, a panel started later)
// are common: the icon then waits and shows up as soon as a tray appears.
class QtTray : public QObject, public TrayPort {
    Q_OBJECT
  public:
    // How often a missing tray is looked for.
    static constexpr int kTrayCheckMs = 2000;

    explicit QtTray(QObject* parent = nullptr);
    ~QtTray() override;

    bool add(const QString& tip, std::vector<MenuEntry> menu) override;
    void remove() override;
    bool present() const override;
    // Shows the menu at the cursor and waits for it: a chosen entry's action has run when this
    // returns.
    void popupMenu() override;

    // Runs after each onActivated call and each chosen menu entry, so the shell can bring the
    // windows up to date.
    std::function<void()> afterEvent;

  private:
    void show();
    void run(const std::function<void()>& action);

    QPointer<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    QTimer* waiting_ = nullptr;  // looks for a tray while there is none
    std::vector<MenuEntry> entries_;
    QString tip_;
    bool wanted_ = false;
};

}  // namespace vantorel::qt
