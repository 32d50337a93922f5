// Timers and per-frame updates.
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/node.h"

namespace engine {

// Keeps two lists, keyed timers and nodes that want a per-frame update, and runs them from
// separate passes, updateTimers and updateNodes. A timer is identified by its node and key;
// findLive skips dead ones, so a key is free again once its timer is cancelled or has fired its
// single shot. Unscheduling only marks an entry, by a dead flag or a nulled slot, and the passes
// erase marked entries after their loops. Callbacks can therefore schedule and unschedule while a
// pass is walking the list.
Scheduler::Timer* Scheduler::findLive(const Node* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, double delay,
                             std::function<void()> callback, Reschedule policy) {
    if (!target) return;
    if (Timer* pending = findLive(target, key)) {
        if (policy == Reschedule::Restart) {
            pending->elapsed = 0;
            pending->interval = delay;
            pending->callback = std::move(callback);
        }
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->interval = delay;
    t->callback = std::move(callback);
    timers_.push_back(std::move(t));
}

void Scheduler::schedule(Node* target, const std::string& key, double interval,
                         std::function<void()> callback) {
    if (!target || findLive(target, key)) return;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->interval = interval;
    t->repeat = true;
    t->callback = std::move(callback);
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = findLive(target, key)) t->dead = true;
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->dead = true;
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return findLive(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (std::find(updates_.begin(), updates_.end(), target) == updates_.end()) {
        updates_.push_back(target);
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Node*& n : updates_) {
        if (n == target) {
            // Erasing here would shift later nodes under a running updateNodes loop, so the slot
            // is nulled and removed after that loop.
            n = nullptr;
            updatesDirty_ = true;
        }
    }
}

void Scheduler::updateTimers(double dt) {
    // Timers added by callbacks land past this count and wait for the next pass.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || !t->target->isRunning()) continue;
        if (!t->armed) {
            t->armed = true;
            continue;
        }
        t->elapsed += dt;
        if (t->elapsed + kTimeEpsilon < t->interval) continue;
        if (t->repeat) {
            // With an interval of 0.5, an elapsed 0.6 leaves 0.1. A long frame reaching 1.7 leaves
            // 1.2, which fmod cuts to 0.2: the missed ticks are dropped and the grid is kept.
            t->elapsed -= t->interval;
            if (t->elapsed + kTimeEpsilon >= t->interval)
                t->elapsed = std::fmod(t->elapsed, t->interval);
        } else {
            // Marked before the callback runs, so findLive no longer finds it and the callback can
            // schedule the same key afresh.
            t->dead = true;
        }
        // The callback may schedule again under the same key, so copy it out first.
        std::function<void()> callback = t->callback;
        if (callback) callback();
    }
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
}

void Scheduler::updateNodes(double dt) {
    const size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* n = updates_[i];
        if (n && n->isRunning()) n->update(dt);
    }
    if (updatesDirty_) {
        std::erase(updates_, nullptr);
        updatesDirty_ = false;
    }
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
    updatesDirty_ = false;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace engine
