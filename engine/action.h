// Timed actions: small steppers composed by sequence, spawn, repeat and call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::unique_ptr<Action>;

// Time is held in double-precision seconds, never as a normalised float, so a repeat of
// 4294967295 rounds inside a sequence keeps its phase. A step that ends inside a frame hands
// the leftover time to whatever follows, so sequences do not drift by a frame per step;
// instant actions take no time and the next element starts in the same step. Completion writes
// the exact target value. Start values are read when each action itself starts (inside a
// sequence or repeat, when it is reached).
class Action {
  public:
    virtual ~Action() = default;

    // Binds the target and reads start values; called again at the start of each repeat round.
    virtual void start(Node* target);
    // Advances by dt seconds and returns the time left over once the action is done (0 while
    // it still runs).
    virtual double step(double dt) = 0;
    virtual bool isDone() const { return done_; }
    virtual double duration() const = 0;
    // Called when the action is stopped before its end.
    virtual void stop() {}

    Node* target() const { return target_; }
    // The node that runs the action (its owner); it differs from target() for targeted actions.
    Node* owner() const { return owner_; }
    void setOwner(Node* owner) { owner_ = owner; }
    // True once the running action has been stopped or its owner removed: composites check it
    // after every callback so nothing runs on after a stop.
    bool isCancelled() const { return cancelled_ && *cancelled_; }
    void setCancelFlag(const bool* flag) { cancelled_ = flag; }

  protected:
    Node* target_ = nullptr;
    Node* owner_ = nullptr;
    bool done_ = false;
    const bool* cancelled_ = nullptr;

  private:
    friend class ActionManager;
    bool managerStarted_ = false;
    bool managerStopped_ = false;
};

// An action with a duration whose effect is a function of progress t in [0, 1].
class IntervalAction : public Action {
  public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    // Applies progress t (eases may pass values a little outside [0, 1]).
    virtual void update(float t) = 0;

  protected:
    double duration_;
    double elapsed_ = 0;
};

// An action that happens at once when reached.
class InstantAction : public Action {
  public:
    double step(double dt) override;
    double duration() const override { return 0; }
    virtual void execute() = 0;
};

// Deadlines are compared with this slack, so 30 frames of 1/60 s complete a 0.5 s wait.
constexpr double kTimeEpsilon = 1e-6;

// ---- builders: everything the game composes ----
ActionPtr moveTo(double duration, Vec2 position);
ActionPtr moveBy(double duration, Vec2 delta);
ActionPtr place(Vec2 position);
ActionPtr scaleTo(double duration, float scale);
ActionPtr scaleTo(double duration, float scaleX, float scaleY);
ActionPtr scaleBy(double duration, float scale);
ActionPtr rotateTo(double duration, float degrees);
ActionPtr rotateBy(double duration, float degrees);
ActionPtr fadeTo(double duration, int opacity);
ActionPtr fadeIn(double duration);
ActionPtr fadeOut(double duration);
ActionPtr jumpBy(double duration, Vec2 delta, float height, int jumps);
ActionPtr jumpTo(double duration, Vec2 position, float height, int jumps);
ActionPtr show();
ActionPtr hide();
ActionPtr toggleVisibility();
ActionPtr blink(double duration, int times);
ActionPtr delay(double duration);
ActionPtr call(std::function<void()> fn);
ActionPtr repeat(ActionPtr action, uint32_t times);
ActionPtr repeatForever(ActionPtr action);
// Runs `action` on `target` while the action belongs to (and stops with) the node running it.
ActionPtr targeted(Node* target, ActionPtr action);

ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);

template <typename... A>
ActionPtr seq(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(actions)), ...);
    return sequence(std::move(list));
}
template <typename... A>
ActionPtr together(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(actions)), ...);
    return spawn(std::move(list));
}

}  // namespace engine
