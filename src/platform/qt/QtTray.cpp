/*
 * Shows a notification-area icon with a tooltip and a menu built from the given entries. When no
 * tray exists, a timer polls every kTrayCheckMs and shows the icon once one appears. Left clicks
 * reach onActivated as button 1 and context clicks as button 2. Both clicks and chosen menu
 * entries are followed by afterEvent, unless the handler destroyed the tray. The tray owns one
 * menu, which serves both as the icon's context menu and as popupMenu's menu.
 */
#include "platform/qt/QtTray.h"

#include "platform/qt/BitmapStore.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace vantorel::qt {

QtTray::QtTray(QObject* parent) : QObject(parent) {}

QtTray::~QtTray() {
    remove();
}

bool QtTray::add(const QString& tip, std::vector<MenuEntry> menu) {
    tip_ = tip;
    entries_ = std::move(menu);
    wanted_ = true;
    // Desktops that show only the icon's own menu offer the same entries as a right click.
    menu_ = std::make_unique<QMenu>();
    // Each connection keeps its own copy of the entry's action. Replacing menu_ on a later add()
    // destroys the old actions together with their connections.
    for (const MenuEntry& entry : entries_) {
        const auto action = entry.action;
        connect(menu_->addAction(entry.caption), &QAction::triggered, this,
                [this, action] { run(action); });
    }
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        show();
        return true;
    }
    // The message is printed once per process, however many times add() finds no tray.
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr,
                     "vantorel: the desktop has no system tray (yet); the minimise button "
                     "minimises to the task bar until one appears\n");
    }
    // The timer is created once and reused by later add() calls; its parent deletes it.
    if (!waiting_) {
        waiting_ = new QTimer(this);
        waiting_->setInterval(kTrayCheckMs);
        connect(waiting_, &QTimer::timeout, this, [this] {
            if (QSystemTrayIcon::isSystemTrayAvailable()) show();
        });
    }
    waiting_->start();
    // False means the icon is not showing yet; the timer may still show it later.
    return false;
}

void QtTray::show() {
    if (waiting_) waiting_->stop();
    // The icon is created once; later calls only refresh its menu and tooltip. After remove() it
    // is created again.
    if (!icon_) {
        icon_ = new QSystemTrayIcon(QIcon(loadDesignPicture(QStringLiteral("tray_icon"))), this);
        connect(icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Other reasons, such as a double or middle click, map to 0 and are ignored.
                    int button = 0;
                    if (reason == QSystemTrayIcon::Trigger) button = 1;
                    if (reason == QSystemTrayIcon::Context) button = 2;
                    if (!button || !onActivated) return;
                    // onActivated may destroy the tray; the QPointer then becomes null and
                    // afterEvent is skipped.
                    QPointer<QtTray> self(this);
                    onActivated(button);
                    if (self && afterEvent) afterEvent();
                });
    }
    icon_->setContextMenu(menu_.get());
    icon_->setToolTip(tip_);
    icon_->show();
}

void QtTray::remove() {
    wanted_ = false;
    if (waiting_) waiting_->stop();
    if (!icon_) return;
    icon_->hide();
    // Deleting later keeps a remove() called from the icon's own activated handler from destroying
    // the object whose signal is still running.
    icon_->deleteLater();
    icon_ = nullptr;
}

bool QtTray::present() const {
    // An icon shown earlier counts as absent once the tray itself has gone.
    return icon_ && icon_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::run(const std::function<void()>& action) {
    // An entry without an action does nothing, not even afterEvent.
    if (!action) return;
    QPointer<QtTray> self(this);
    action();
    if (self && afterEvent) afterEvent();
}

void QtTray::popupMenu() {
    if (!menu_ || entries_.empty()) return;
    // The entry's action runs from the menu's own signal before exec() returns.
    menu_->exec(QCursor::pos());
}

}  // namespace vantorel::qt
