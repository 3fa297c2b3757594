/*
 * Keeps one FormView and one QtTimerDriver for each form instance id, matched against liveForms_
 * on every syncAll. A sync first tears down the entries of forms that are gone, then calls
 * eventsDone on every live form. It then creates entries for new forms, or has existing ones adopt
 * their timers and sync their views. The hooks of views and timers call afterEvent, which is
 * syncAll again. A call made while a sync runs only marks the pass to repeat.
 */
#include "platform/qt/Shell.h"

#include "platform/qt/FormView.h"
#include "platform/qt/QtTimerDriver.h"

#include <set>

namespace vantorel::qt {

Shell::Shell(std::function<std::vector<Form*>()> liveForms,
             std::function<DeferredWebView*(const WebView*)> visibleView, QObject* parent)
    : QObject(parent), liveForms_(std::move(liveForms)), visibleView_(std::move(visibleView)) {}

Shell::~Shell() {
    std::set<int> live;
    // The live ids are collected once, so liveForms_ is called only once for all entries.
    for (Form* f : liveForms_()) live.insert(f->instanceId());
    for (auto& [id, e] : entries_) {
        if (live.count(id))
            e.timers->release();
        else
            e.timers->stop();
        delete e.timers;
        e.view->detach();
        delete e.view;
    }
}

bool Shell::isLive(int instanceId) const {
    // liveForms_ is asked on each call, so a form gone since the last sync already counts as not
    // live.
    for (Form* f : liveForms_())
        if (f->instanceId() == instanceId) return true;
    return false;
}

FormView* Shell::view(const Form& form) const {
    // Null for a form that has appeared since the last sync or was removed in it.
    const auto it = entries_.find(form.instanceId());
    return it == entries_.end() ? nullptr : it->second.view;
}

QtTimerDriver* Shell::timers(const Form& form) const {
    const auto it = entries_.find(form.instanceId());
    return it == entries_.end() ? nullptr : it->second.timers;
}

void Shell::syncAll() {
    if (syncing_) {
        // Reached from inside a sync (a widget reacting at once); the running pass repeats.
        again_ = true;
        return;
    }
    syncing_ = true;
    // A model that keeps changing itself from within sync is a bug; a few rounds and stop.
    for (int round = 0; round < 8; ++round) {
        // A nested call during this round sets again_ again. After the eighth round the loop ends
        // even if it is still set.
        again_ = false;
        // The forms are fetched each round because a nested sync may have changed which ones
        // exist.
        const std::vector<Form*> forms = liveForms_();
        std::set<int> live;
        for (Form* f : forms) live.insert(f->instanceId());

        for (auto it = entries_.begin(); it != entries_.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            it->second.timers->stop();
            it->second.timers->deleteLater();
            it->second.view->detach();
            it->second.view->hide();
            it->second.view->deleteLater();
            // erase returns the next entry, so the loop continues without skipping any.
            it = entries_.erase(it);
        }
        // eventsDone reaches each live form before any view is created or synced in this round.
        for (Form* f : forms) f->eventsDone();
        for (Form* f : forms) {
            auto found = entries_.find(f->instanceId());
            if (found == entries_.end()) {
                FormViewHooks hooks{[this] { afterEvent(); }, [this](int id) { return isLive(id); },
                                    visibleView_};
                auto* view = new FormView(*f, std::move(hooks));
                auto* timers = new QtTimerDriver(*f, [this] { afterEvent(); });
                // A new form gets a fresh view and timers in this round; only forms that already
                // had an entry are synced.
                entries_.emplace(f->instanceId(), Entry{view, timers});
            } else {
                found->second.timers->adopt();
                found->second.view->sync();
            }
        }
        if (!again_) break;
    }
    syncing_ = false;
    // Nested calls return early, so onSynced runs once, after the outermost pass.
    if (onSynced) onSynced();
}

}  // namespace vantorel::qt
