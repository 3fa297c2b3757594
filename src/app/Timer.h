#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

namespace vantorel {

// A timer of a window model. The shell drives enabled timers with real timers; tests drive them
// with VirtualClock. Enabling a disabled timer starts a fresh interval; enabling an enabled one
// changes nothing.
class Timer {
  public:
    // A tick handler may return whether it changed anything: a tick that returns false leaves
    // the windows as they are (the 10 ms poll finds nothing to do almost every time). A handler
    // without a result counts as a change.
    template <typename F>
    Timer(QString name, int intervalMs, bool enabled, F onTick)
        : name_(std::move(name)), interval_(intervalMs), enabled_(enabled) {
        if constexpr (std::is_same_v<std::invoke_result_t<F>, bool>)
            onTick_ = std::move(onTick);
        else
            onTick_ = [f = std::move(onTick)] {
                f();
                return true;
            };
    }

    const QString& name() const { return name_; }
    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // A timer whose ticks keep finding nothing to do may rest: it stays enabled but ticks at the
    // longer interval until it is woken, which starts a fresh normal interval.
    void rest(int intervalMs);
    void wake();
    bool resting() const { return restInterval_ > 0; }
    // The interval the timer ticks at now.
    int currentInterval() const { return resting() ? restInterval_ : interval_; }
    // Counts every switch-on, rest and wake, so a driver can tell a restart from an interval that
    // kept running.
    quint64 generation() const { return generation_; }
    // Whether the tick may have changed the model.
    bool tick() { return onTick_ ? onTick_() : false; }

    // Set by the driver (QTimer bridge or VirtualClock) to follow Enabled changes.
    std::function<void(Timer&)> onStateChanged;

  private:
    QString name_;
    int interval_;
    bool enabled_;
    int restInterval_ = 0;
    quint64 generation_ = 0;
    std::function<bool()> onTick_;
};

// Drives timers in virtual milliseconds: fires every due tick in time order (ties in the order
// the timers were added). Tests advance it instead of sleeping.
class VirtualClock {
  public:
    void add(Timer& t);
    void advance(qint64 ms);
    qint64 now() const { return now_; }

  private:
    struct Entry {
        Timer* timer;
        qint64 due;
        quint64 generation;
    };
    void follow(Entry& e);
    std::vector<Entry> entries_;
    qint64 now_ = 0;
};

}  // namespace vantorel
