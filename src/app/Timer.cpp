/*
 * Timer keeps its enabled and resting state, plus a generation count that each switch-on, rest or
 * wake raises, and reports each change through onStateChanged. VirtualClock registers that
 * callback so a change re-dates the timer's entry, and advance fires the earliest due tick again
 * and again up to the target.
 */
#include "app/Timer.h"

namespace vantorel {

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) ++generation_;
    if (onStateChanged) onStateChanged(*this);
}

void Timer::rest(int intervalMs) {
    // A rest no longer than the normal interval, or equal to the current rest, changes nothing.
    if (intervalMs <= interval_ || intervalMs == restInterval_) return;
    restInterval_ = intervalMs;
    ++generation_;
    if (onStateChanged) onStateChanged(*this);
}

void Timer::wake() {
    if (!resting()) return;
    restInterval_ = 0;
    ++generation_;
    if (onStateChanged) onStateChanged(*this);
}

void VirtualClock::add(Timer& t) {
    entries_.push_back({&t, now_ + t.currentInterval(), t.generation()});
    const size_t i = entries_.size() - 1;
    // The callback holds an index, not a pointer, because a later push_back may move the entries.
    t.onStateChanged = [this, i](Timer&) { follow(entries_[i]); };
}

void VirtualClock::follow(Entry& e) {
    if (e.timer->enabled() && e.generation != e.timer->generation()) {
        e.generation = e.timer->generation();
        e.due = now_ + e.timer->currentInterval();
    }
}

void VirtualClock::advance(qint64 ms) {
    const qint64 target = now_ + ms;
    for (;;) {
        Entry* next = nullptr;
        for (auto& e : entries_)
            if (e.timer->enabled() && e.due <= target && (!next || e.due < next->due)) next = &e;
        if (!next) break;
        now_ = next->due;
        const quint64 gen = next->timer->generation();
        next->timer->tick();
        // A tick that switched its own timer off and on again has already set a new due time.
        if (next->timer->generation() == gen) next->due += next->timer->currentInterval();
    }
    now_ = target;
}

}  // namespace vantorel
