// Who hears a touch or a key: priorities, claiming, swallowing and the global switch.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // world design points
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
};

// A one-by-one touch listener. A listener that returns true from onTouchBegan claims the
// touch: only claimers hear its moves and its end. A claimer that swallows stops every lower
// listener from seeing the touch at all.
struct TouchListener {
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    bool swallowTouches = false;
    bool enabled = true;
};

// The listener of a widget that swallows what it claims: began asks `touchBegan`, moves go to
// `touchMoved`, and the end and a cancel both reach `touchEnded(touch, cancelled)`.
template <typename Widget>
TouchListener swallowingListenerFor(Widget* widget) {
    TouchListener listener;
    listener.swallowTouches = true;
    listener.onTouchBegan = [widget](Touch& t) { return widget->touchBegan(t); };
    listener.onTouchMoved = [widget](Touch& t) { widget->touchMoved(t); };
    listener.onTouchEnded = [widget](Touch& t) { widget->touchEnded(t, false); };
    listener.onTouchCancelled = [widget](Touch& t) { widget->touchEnded(t, true); };
    return listener;
}

enum class KeyCode { Back, Escape, Other };

struct KeyListener {
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

// Order for a touch that begins: fixed-priority listeners below 0, then the scene-graph
// listeners in reverse draw order (the node drawn last is asked first: a node's own listener
// comes after its children with z >= 0 and before its children with z < 0; for equal z the
// child added later comes first; several listeners on one node, the one added last first),
// then fixed-priority listeners above 0. A listener hears nothing while its node is not in the
// running scene.
//
// Input reaches nobody while the game's switch is off or while the director blocks it (a
// scene change is pending or fading). A touch whose beginning was not delivered is never
// delivered later; when input goes off in the middle of a touch the rest of it is dropped.
// Only one finger is followed at a time: other touches are ignored until it ends.
// Keys are not claimed: every key listener of the running scene hears every key.
class EventDispatcher {
  public:
    TouchListener* addTouchListener(Node* owner, TouchListener listener);
    TouchListener* addFixedPriorityTouchListener(int priority, TouchListener listener,
                                                 Node* owner = nullptr);
    KeyListener* addKeyListener(Node* owner, KeyListener listener);
    void removeTouchListener(TouchListener* listener);
    void removeListenersFor(Node* owner);

    // The game's global switch (Enable_Touch / Disable_Touch).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The director's block during scene changes; the game's switch is kept untouched.
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    bool acceptsInput() const { return enabled_ && !blocked_; }

    void touchBegan(int id, Vec2 world, Node* root);
    void touchMoved(int id, Vec2 world);
    void touchEnded(int id, Vec2 world);
    void touchCancelled(int id, Vec2 world);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    void clear();
    size_t touchListenerCount() const;
    // Listeners that could hear something now: touch listeners enabled and owned by a running
    // node (or by none), key listeners of running nodes. Zero means nothing on screen answers.
    size_t liveListenerCount() const;
    bool hasActiveTouch() const { return active_.has_value(); }

  private:
    struct TouchEntry {
        Node* owner = nullptr;
        int fixedPriority = 0;  // 0 = scene-graph priority
        uint64_t order = 0;
        bool dead = false;
        TouchListener listener;
    };
    struct KeyEntry {
        Node* owner = nullptr;
        bool dead = false;
        KeyListener listener;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<TouchEntry*> claimers;
    };

    std::vector<TouchEntry*> listenersInOrder(Node* root);
    void collectSceneGraph(Node* node, std::vector<TouchEntry*>& out,
                           const std::vector<TouchEntry*>& byOwner);
    bool liveClaimer(TouchEntry* e) const;
    void deliver(int id, Vec2 world, int phase);
    void deliverKey(KeyCode key, bool pressed);
    void purge();

    std::vector<std::unique_ptr<TouchEntry>> touch_;
    std::vector<std::unique_ptr<KeyEntry>> keys_;
    std::optional<ActiveTouch> active_;
    uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool blocked_ = false;
};

}  // namespace engine
