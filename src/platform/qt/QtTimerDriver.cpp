/*
 * Mirrors each Timer of a form with a QTimer owned by the driver, matched by index in
 * form.timers() order. adopt() adds entries and hooks onStateChanged to follow(), which stops,
 * starts or restarts the real timer. Timeouts call tick() and run afterEvent only when it reports
 * a change. stop() nulls every entry's timer and form_, so later timeouts do nothing.
 */
#include "platform/qt/QtTimerDriver.h"

#include <QPointer>
#include <QTimer>

namespace vantorel::qt {

QtTimerDriver::QtTimerDriver(Form& form, std::function<void()> afterEvent, QObject* parent)
    : QObject(parent), form_(&form), afterEvent_(std::move(afterEvent)) {
    adopt();
}

QtTimerDriver::~QtTimerDriver() {
    stop();
}

void QtTimerDriver::adopt() {
    if (!form_) return;
    const auto& timers = form_->timers();
    // Everything before entries_.size() is already adopted, so only the timers past it get
    // entries.
    while (entries_.size() < timers.size()) {
        Timer* t = timers[entries_.size()].get();
        auto* q = new QTimer(this);
        // A coarse timer may fire 5% early: the 5000 ms login time-out would come at 4750.
        q->setTimerType(Qt::PreciseTimer);
        q->setInterval(t->currentInterval());
        const size_t i = entries_.size();
        entries_.push_back({t, q, t->generation()});
        // Captures the index, not the Timer, so a stop() that nulls entries_[i].timer silences
        // this slot.
        connect(q, &QTimer::timeout, this, [this, i] {
            QPointer<QtTimerDriver> self(this);
            Timer* timer = entries_[i].timer;
            if (!timer || !form_) return;
            const bool changed = timer->tick();
            // The handler may have destroyed the form and with it this driver's timers.
            if (changed && self && afterEvent_) afterEvent_();
        });
        t->onStateChanged = [this, i](Timer&) { follow(i); };
        if (t->enabled() && t->interval() > 0) q->start();
    }
}

void QtTimerDriver::follow(size_t i) {
    Entry& e = entries_[i];
    if (!e.timer) return;
    if (!e.timer->enabled() || e.timer->interval() <= 0) {
        e.qtimer->stop();
        return;
    }
    // A new generation restarts even a running timer, giving a full fresh interval.
    if (e.generation != e.timer->generation() || !e.qtimer->isActive()) {
        e.generation = e.timer->generation();
        e.qtimer->setInterval(e.timer->currentInterval());
        e.qtimer->start();  // restarts a running timer: a fresh interval
    }
}

void QtTimerDriver::release() {
    // Unhooks first, because stop() nulls the timer pointers this loop needs.
    for (Entry& e : entries_)
        if (e.timer) e.timer->onStateChanged = nullptr;
    stop();
}

void QtTimerDriver::stop() {
    for (Entry& e : entries_) {
        e.qtimer->stop();
        e.timer = nullptr;
    }
    form_ = nullptr;
}

bool QtTimerDriver::isRunning(const QString& name) const {
    for (const Entry& e : entries_)
        if (e.timer && e.timer->name() == name) return e.qtimer->isActive();
    return false;
}

}  // namespace vantorel::qt
