#pragma once

#include "platform/Ports.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QSystemTrayIcon;

namespace vantorel::qt {

// The notification-area icon. Without a tray (a bare X server) add() says so and the program
// runs without one.
class QtTray : public QObject, public TrayPort {
    Q_OBJECT
  public:
    explicit QtTray(QObject* parent = nullptr);
    ~QtTray() override;

    bool add(const QString& tip, std::vector<MenuEntry> menu) override;
    void remove() override;
    // Shows the menu at the cursor and waits for it: a chosen entry's action has run when this
    // returns.
    void popupMenu() override;

    // Runs after each onActivated call, so the shell can bring the windows up to date.
    std::function<void()> afterEvent;

  private:
    QPointer<QSystemTrayIcon> icon_;
    std::vector<MenuEntry> menu_;
};

}  // namespace vantorel::qt
