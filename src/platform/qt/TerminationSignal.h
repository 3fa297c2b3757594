#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vantorel::qt {

// SIGTERM, SIGHUP and SIGINT (the session ending, `kill`, Ctrl-C in a terminal) end the program
// the way its tray menu's exit does, so the folder it claimed is given up. The handler only writes
// a byte to a socket; the program ends from the event loop. One per process.
class TerminationSignal : public QObject {
  public:
    explicit TerminationSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignal() override;

  private:
    void received();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vantorel::qt
