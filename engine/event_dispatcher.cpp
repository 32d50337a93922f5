// Touch and key delivery.
#include "engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/node.h"

namespace engine {

// Keeps touch and key listeners and decides which of them hear an event. A touch is offered in
// priority order when it begins; the listeners that accept it become its claimers, and its later
// moves and its end go to them alone. One touch is followed at a time, in active_. Entries are
// held by pointer, so the listener address returned on adding stays valid as the lists grow.
// Removal only marks an entry dead, and purge frees it once no dispatch is running, so handlers
// may add or remove listeners, including their own.
TouchListener* EventDispatcher::addTouchListener(Node* owner, TouchListener listener) {
    auto e = std::make_unique<TouchEntry>();
    e->owner = owner;
    e->order = nextOrder_++;
    e->listener = std::move(listener);
    if (owner) owner->markHasListeners();
    TouchListener* raw = &e->listener;
    touch_.push_back(std::move(e));
    return raw;
}

TouchListener* EventDispatcher::addFixedPriorityTouchListener(int priority, TouchListener listener,
                                                              Node* owner) {
    auto e = std::make_unique<TouchEntry>();
    e->owner = owner;
    // Priority 0 marks a listener ordered by the scene graph, so a fixed one asking for 0 is moved
    // to 1, behind the scene.
    e->fixedPriority = priority == 0 ? 1 : priority;
    e->order = nextOrder_++;
    e->listener = std::move(listener);
    if (owner) owner->markHasListeners();
    TouchListener* raw = &e->listener;
    touch_.push_back(std::move(e));
    return raw;
}

KeyListener* EventDispatcher::addKeyListener(Node* owner, KeyListener listener) {
    auto e = std::make_unique<KeyEntry>();
    e->owner = owner;
    e->listener = std::move(listener);
    if (owner) owner->markHasListeners();
    KeyListener* raw = &e->listener;
    keys_.push_back(std::move(e));
    return raw;
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
    for (auto& e : touch_) {
        if (&e->listener == listener) e->dead = true;
    }
    purge();
}

void EventDispatcher::removeListenersFor(Node* owner) {
    for (auto& e : touch_) {
        if (e->owner == owner) e->dead = true;
    }
    for (auto& e : keys_) {
        if (e->owner == owner) e->dead = true;
    }
    // Claimers are dropped at once, even in the middle of a dispatch; deliver is unaffected
    // because it walks its own copy.
    if (active_) std::erase_if(active_->claimers, [](TouchEntry* e) { return e->dead; });
    purge();
}

void EventDispatcher::purge() {
    // The loops further up the stack hold raw entry pointers and indices, so nothing may be freed
    // until the outermost one has finished.
    if (dispatching_ > 0) return;
    // Claimers point into touch_, so the dead ones must go before their entries are freed.
    if (active_) std::erase_if(active_->claimers, [](TouchEntry* e) { return e->dead; });
    std::erase_if(touch_, [](const auto& e) { return e->dead; });
    std::erase_if(keys_, [](const auto& e) { return e->dead; });
}

void EventDispatcher::setBlocked(bool blocked) {
    blocked_ = blocked;
}

// Lists listeners in the reverse of draw order, so the topmost node is asked first. For children
// with z -1, 0 and 2 the order is 2, 0, the node itself, then -1, each child with its whole
// subtree. Among listeners of one node, the latest added comes first.
void EventDispatcher::collectSceneGraph(Node* node, std::vector<TouchEntry*>& out,
                                        const std::vector<TouchEntry*>& byOwner) {
    const auto& children = node->getChildren();
    // Children are kept sorted by (z, arrival): walk them from the top of the draw order down.
    size_t firstNonNegative = 0;
    while (firstNonNegative < children.size() && children[firstNonNegative]->getLocalZOrder() < 0) {
        ++firstNonNegative;
    }
    for (size_t i = children.size(); i > firstNonNegative; --i) {
        collectSceneGraph(children[i - 1], out, byOwner);
    }
    if (node->hasListeners()) {
        for (auto it = byOwner.rbegin(); it != byOwner.rend(); ++it) {
            if ((*it)->owner == node) out.push_back(*it);
        }
    }
    for (size_t i = firstNonNegative; i > 0; --i) collectSceneGraph(children[i - 1], out, byOwner);
}

std::vector<EventDispatcher::TouchEntry*> EventDispatcher::listenersInOrder(Node* root) {
    std::vector<TouchEntry*> sceneGraph, fixedLow, fixedHigh, out;
    for (auto& e : touch_) {
        if (e->dead) continue;
        if (e->fixedPriority < 0)
            fixedLow.push_back(e.get());
        else if (e->fixedPriority > 0)
            fixedHigh.push_back(e.get());
        else
            sceneGraph.push_back(e.get());
    }
    // Lower numbers go first, so -5 precedes -1, and equal priorities keep the order in which they
    // were added. Negative priorities come before the scene graph and positive ones after it;
    // without a root, scene graph listeners are left out.
    auto byPriority = [](TouchEntry* a, TouchEntry* b) {
        return a->fixedPriority != b->fixedPriority ? a->fixedPriority < b->fixedPriority
                                                    : a->order < b->order;
    };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byPriority);
    out = fixedLow;
    if (root && !sceneGraph.empty()) collectSceneGraph(root, out, sceneGraph);
    out.insert(out.end(), fixedHigh.begin(), fixedHigh.end());
    return out;
}

bool EventDispatcher::liveClaimer(TouchEntry* e) const {
    return !e->dead && e->listener.enabled && (!e->owner || e->owner->isRunning());
}

void EventDispatcher::touchBegan(int id, Vec2 world, Node* root) {
    if (active_) return;  // one finger at a time
    if (!acceptsInput()) return;
    active_ = ActiveTouch{};
    active_->touch = Touch{id, world, world, world};
    ++dispatching_;
    for (TouchEntry* e : listenersInOrder(root)) {
        // Checked before every listener because a handler can request a scene change, which blocks
        // input immediately.
        if (!acceptsInput()) break;
        // An earlier handler may have removed or disabled this listener, or taken its owner out of
        // the scene, since the list was built.
        if (!liveClaimer(e) || !e->listener.onTouchBegan) continue;
        if (e->listener.onTouchBegan(active_->touch)) {
            active_->claimers.push_back(e);
            if (e->listener.swallowTouches) break;
        }
    }
    --dispatching_;
    if (active_ && active_->claimers.empty()) active_.reset();
    purge();
}

void EventDispatcher::deliver(int id, Vec2 world, int phase) {
    // Events of a second finger end here, since its id never became the active touch.
    if (!active_ || active_->touch.id != id) return;
    // Once input is blocked the touch is forgotten without a call to its claimers, and later
    // events with its id are ignored.
    if (!acceptsInput()) {
        active_.reset();
        return;
    }
    active_->touch.previousLocation = active_->touch.location;
    active_->touch.location = world;
    ++dispatching_;
    const std::vector<TouchEntry*> claimers = active_->claimers;
    Touch touch = active_->touch;
    for (TouchEntry* e : claimers) {
        if (phase != 0 && !acceptsInput()) break;
        if (!liveClaimer(e)) continue;
        const auto& fn = phase == 0   ? e->listener.onTouchMoved
                         : phase == 1 ? e->listener.onTouchEnded
                                      : e->listener.onTouchCancelled;
        if (fn) fn(touch);
        if (phase == 0 && !active_) break;
    }
    --dispatching_;
    // Clearing the touch lets the next touchBegan be accepted.
    if (phase != 0) active_.reset();
    purge();
}

void EventDispatcher::touchMoved(int id, Vec2 world) {
    deliver(id, world, 0);
}
void EventDispatcher::touchEnded(int id, Vec2 world) {
    deliver(id, world, 1);
}
void EventDispatcher::touchCancelled(int id, Vec2 world) {
    deliver(id, world, 2);
}

void EventDispatcher::deliverKey(KeyCode key, bool pressed) {
    if (!acceptsInput()) return;
    ++dispatching_;
    // The count is taken once, so a listener added by a handler first hears the next key. Indices
    // stay valid because purge waits for the dispatch to finish.
    const size_t count = keys_.size();
    for (size_t i = 0; i < count; ++i) {
        KeyEntry* e = keys_[i].get();
        const auto& fn = pressed ? e->listener.onKeyPressed : e->listener.onKeyReleased;
        if (e->dead || (e->owner && !e->owner->isRunning()) || !fn) continue;
        if (!acceptsInput()) break;
        fn(key);
    }
    --dispatching_;
    purge();
}

void EventDispatcher::keyPressed(KeyCode key) {
    deliverKey(key, true);
}
void EventDispatcher::keyReleased(KeyCode key) {
    deliverKey(key, false);
}

// Frees entries directly instead of marking them dead, so it must not be called from inside a
// listener.
void EventDispatcher::clear() {
    touch_.clear();
    keys_.clear();
    active_.reset();
    enabled_ = true;
    blocked_ = false;
}

size_t EventDispatcher::touchListenerCount() const {
    return static_cast<size_t>(
        std::count_if(touch_.begin(), touch_.end(), [](const auto& e) { return !e->dead; }));
}

// Counts listeners that could hear an event now: unlike touchListenerCount, it leaves out disabled
// touch listeners and those whose owner is not running.
size_t EventDispatcher::liveListenerCount() const {
    size_t n = 0;
    for (const auto& e : touch_) n += liveClaimer(e.get()) ? 1 : 0;
    for (const auto& e : keys_) n += !e->dead && (!e->owner || e->owner->isRunning()) ? 1 : 0;
    return n;
}

}  // namespace engine
