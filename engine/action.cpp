// The timed actions and their composition.
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

// Changes a node's properties over time. An action is started on a target and then stepped with
// the frame's time; step() returns the part it did not use and sets done_ at the end, which lets a
// composite hand the rest to the next child within the same frame. Interval actions turn elapsed
// time into a fraction for update() and read their starting values in start(), not when built.
// Composites own their children, pass them the owner and a shared cancel flag, and the functions
// at the end build them all.
void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

// Clearing the elapsed time lets the same object run again, as Repeat needs.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Returns the time left after the end. With a duration of 0.5 s, 0.45 s elapsed and dt = 0.1, it
// finishes and returns 0.05.
double IntervalAction::step(double dt) {
    elapsed_ += dt;
    // Handled apart so that a negative duration cannot give back more time than came in: the
    // subtraction below would turn -1 and dt = 0.1 into 1.1.
    if (duration_ <= 0) {
        update(1.0f);
        done_ = true;
        return dt;
    }
    // The tolerance absorbs rounding in the sum of many small steps, which could otherwise delay
    // the end by a frame. The elapsed time may then fall just short of the duration, hence the
    // clamp at zero.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// Takes no time, so the whole dt goes on to what follows. done_ is written after execute()
// returns, so a callback must not destroy the action that is running it.
double InstantAction::step(double dt) {
    execute();
    done_ = true;
    return dt;
}

namespace {

// Float rounding can make the result at t = 1 miss b slightly, which is why the actions below set
// their end value directly there.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// ---- interval actions ----

class MoveTo : public IntervalAction {
  public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
    }
    void update(float t) override {
        target_->setPosition(t == 1.0f ? to_
                                       : Vec2{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)});
    }

  protected:
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
  public:
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
    }
    // Computed from the starting position, not added to the current one. Two of these running on
    // one node do not add up; the later write wins.
    void update(float t) override { target_->setPosition(from_ + delta_ * t); }

  private:
    Vec2 from_, delta_;
};

class ScaleTo : public IntervalAction {
  public:
    // With `relative` the end values are factors, turned into a target scale at start. Repeating a
    // factor of 2 from 0.5 therefore gives 1, then 2.
    ScaleTo(double d, float sx, float sy, bool relative)
        : IntervalAction(d), endX_(sx), endY_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
        toX_ = relative_ ? fromX_ * endX_ : endX_;
        toY_ = relative_ ? fromY_ * endY_ : endY_;
    }
    void update(float t) override {
        if (t == 1.0f) {
            target_->setScale(toX_, toY_);
        } else {
            target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
        }
    }

  private:
    float endX_, endY_;
    bool relative_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class RotateTo : public IntervalAction {
  public:
    RotateTo(double d, float angle, bool relative)
        : IntervalAction(d), angle_(angle), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getRotation();
        // The angle is followed as a plain number, with no shorter way round: going from 350 to 10
        // turns back through 340 degrees.
        to_ = relative_ ? from_ + angle_ : angle_;
    }
    void update(float t) override { target_->setRotation(t == 1.0f ? to_ : lerp(from_, to_, t)); }

  private:
    float angle_;
    bool relative_;
    float from_ = 0, to_ = 0;
};

class FadeTo : public IntervalAction {
  public:
    FadeTo(double d, int to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        if (t == 1.0f) {
            target_->setOpacity(to_);
        } else {
            // The cast drops the fraction: halfway from 255 to 128 is 191.5, set as 191.
            target_->setOpacity(static_cast<int>(from_ + (to_ - from_) * t));
        }
    }

  private:
    int to_;
    int from_ = 255;
};

class JumpBy : public IntervalAction {
  public:
    // With `absolute`, delta_ holds the destination point, and the distance is worked out at
    // start. A negative jump count becomes 0, which gives a straight move.
    JumpBy(double d, Vec2 delta, float height, int jumps, bool absolute)
        : IntervalAction(d),
          delta_(delta),
          height_(height),
          jumps_(std::max(jumps, 0)),
          absolute_(absolute) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
        move_ = absolute_ ? delta_ - from_ : delta_;
    }
    void update(float t) override {
        if (t == 1.0f) {
            target_->setPosition(absolute_ ? delta_ : from_ + move_);
            return;
        }
        // The fraction restarts for each hop, and 4f(1 - f) is a parabola that peaks at 1. With
        // two jumps, t = 0.25 gives f = 0.5 and the full height, while t = 0.5 gives f = 0, back
        // on the path.
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float hop = height_ * 4.0f * frac * (1.0f - frac);
        target_->setPosition({from_.x + move_.x * t, from_.y + move_.y * t + hop});
    }

  private:
    Vec2 delta_;
    float height_;
    int jumps_;
    bool absolute_;
    Vec2 from_, move_;
};

class Blink : public IntervalAction {
  public:
    // At least one blink, since update() divides by the count.
    Blink(double d, int times) : IntervalAction(d), times_(std::max(times, 1)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        original_ = t->isVisible();
    }
    void update(float t) override {
        if (t >= 1.0f) {
            target_->setVisible(original_);
            return;
        }
        const float slice = 1.0f / static_cast<float>(times_);
        const float m = std::fmod(t, slice);
        // The first half of a slice shows the opposite state, the second half the original. With
        // two blinks a slice is 0.5, so t = 0.1 is flipped and t = 0.3 is not. A hidden node
        // therefore flashes into view.
        target_->setVisible(m < slice * 0.5f ? !original_ : original_);
    }
    // Cut short in a flipped half, the node would otherwise keep the wrong visibility. The target
    // may be null when the action was never started.
    void stop() override {
        if (target_) target_->setVisible(original_);
    }

  private:
    int times_;
    bool original_ = true;
};

class Delay : public IntervalAction {
  public:
    explicit Delay(double d) : IntervalAction(d) {}
    void update(float) override {}
};

// ---- instants ----

class Place : public InstantAction {
  public:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override { target_->setPosition(p_); }

  private:
    Vec2 p_;
};

class SetVisible : public InstantAction {
  public:
    explicit SetVisible(int mode) : mode_(mode) {}
    void execute() override {
        target_->setVisible(mode_ == 2 ? !target_->isVisible() : mode_ == 1);
    }

  private:
    int mode_;  // 0 hide, 1 show, 2 toggle
};

class Call : public InstantAction {
  public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        // Calling an empty std::function throws, so an empty one is passed over and still counts
        // as done.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

// ---- composites ----

void startChild(Action& parent, Action& child, Node* target, const bool* cancel) {
    // The owner and flag are set before start() because a composite starts its own children there
    // and passes them on. One flag thus serves the whole tree.
    child.setOwner(parent.owner());
    child.setCancelFlag(cancel);
    child.start(target);
}

class Sequence : public Action {
  public:
    // Null entries are dropped, so the loops can dereference freely. The length is summed once
    // here.
    explicit Sequence(std::vector<ActionPtr> list) : list_(std::move(list)) {
        std::erase(list_, nullptr);
        for (const auto& a : list_) duration_ += a->duration();
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        childStarted_ = false;
    }
    // Runs as many children as the time allows. For a 0.1 s delay followed by a 0.5 s move, a step
    // of 0.3 ends the delay, starts the move and gives it 0.2, leaving it 40% along. An empty list
    // finishes at once and returns all of dt.
    double step(double dt) override {
        double remaining = dt;
        while (index_ < list_.size()) {
            Action& current = *list_[index_];
            // A child is started when its turn comes, so it reads the position or scale its
            // predecessor left.
            if (!childStarted_) {
                startChild(*this, current, target_, cancelled_);
                childStarted_ = true;
            }
            const double left = current.step(remaining);
            // A child's callback may have cancelled the run, so this is tested before going on to
            // the next child. The action must still exist at this point.
            if (isCancelled()) return 0;
            if (!current.isDone()) return 0;
            remaining = left;
            ++index_;
            childStarted_ = false;
        }
        done_ = true;
        return remaining;
    }
    // Stops the child in progress; finished ones and those not yet started are left alone.
    void stop() override {
        if (index_ < list_.size() && childStarted_) list_[index_]->stop();
    }
    double duration() const override { return duration_; }

  private:
    std::vector<ActionPtr> list_;
    size_t index_ = 0;
    bool childStarted_ = false;
    double duration_ = 0;
};

class Spawn : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> list) : list_(std::move(list)) {
        std::erase(list_, nullptr);
        for (const auto& a : list_) duration_ = std::max(duration_, a->duration());
    }
    void start(Node* t) override {
        Action::start(t);
        elapsed_ = 0;
        // All children start together, before any of them is stepped, so they read the same
        // initial state.
        for (auto& a : list_) startChild(*this, *a, target_, cancelled_);
    }
    double step(double dt) override {
        elapsed_ += dt;
        bool all = true;
        for (auto& a : list_) {
            // A finished child must not be stepped again, or an instant would fire once per frame
            // until the longest child ends.
            if (!a->isDone()) {
                a->step(dt);
                if (isCancelled()) return 0;
            }
            all = all && a->isDone();
        }
        if (!all) return 0;
        done_ = true;
        // The rest is measured against the longest child: with 0.2 s and 0.5 s children and 0.6 s
        // elapsed, 0.1 is returned.
        return std::max(0.0, elapsed_ - duration_);
    }
    void stop() override {
        for (auto& a : list_) {
            if (!a->isDone()) a->stop();
        }
    }
    double duration() const override { return duration_; }

  private:
    std::vector<ActionPtr> list_;
    double elapsed_ = 0;
    double duration_ = 0;
};

// Rounds of an instant inner action all run in one step; this many at most per frame, so
// an endless repeat of an instant cannot hang the game.
constexpr uint64_t kMaxInstantRoundsPerStep = 100000;

// Restarts one inner action round after round, carrying spare time over so rounds do not drift. A
// 0.5 s inner action given 1.2 s completes two rounds and begins the third with 0.2.
class Repeat : public Action {
  public:
    Repeat(ActionPtr inner, uint32_t times, bool forever)
        : inner_(std::move(inner)), times_(times), forever_(forever) {}
    void start(Node* t) override {
        Action::start(t);
        round_ = 0;
        innerStarted_ = false;
    }
    double step(double dt) override {
        if (!inner_) {
            done_ = true;
            return dt;
        }
        double remaining = dt;
        uint64_t quickRounds = 0;
        // A count of zero skips the loop: the inner action is never started and dt is returned
        // whole.
        while (forever_ || round_ < times_) {
            if (!innerStarted_) {
                startChild(*this, *inner_, target_, cancelled_);
                innerStarted_ = true;
            }
            const double left = inner_->step(remaining);
            if (isCancelled()) return 0;
            if (!inner_->isDone()) return 0;
            innerStarted_ = false;
            if (!forever_) ++round_;
            remaining = left;
            // Leaves without setting done_, so the next frame carries on from the same count.
            // 250000 instant rounds take three frames: two of 100000 and one of 50000.
            if (inner_->duration() <= 0 && ++quickRounds >= kMaxInstantRoundsPerStep) return 0;
        }
        done_ = true;
        return remaining;
    }
    void stop() override {
        if (inner_ && innerStarted_) inner_->stop();
    }
    double duration() const override {
        if (!inner_) return 0;
        // An endless repeat reports a huge length, so a Spawn holding it counts it as the longest
        // child.
        return forever_ ? 1e300 : inner_->duration() * static_cast<double>(times_);
    }

  private:
    ActionPtr inner_;
    uint32_t times_;
    bool forever_;
    uint32_t round_ = 0;
    bool innerStarted_ = false;
};

// Runs the inner action on a fixed node, whatever target it is started with. The node is held by
// plain pointer, so it must outlive the run.
class Targeted : public Action {
  public:
    Targeted(Node* target, ActionPtr inner) : forced_(target), inner_(std::move(inner)) {}
    void start(Node* t) override {
        Action::start(t);
        if (inner_) startChild(*this, *inner_, forced_, cancelled_);
    }
    double step(double dt) override {
        if (!inner_) {
            done_ = true;
            return dt;
        }
        const double left = inner_->step(dt);
        done_ = inner_->isDone();
        // Time is passed back just when the inner action has ended; until then it counts as used
        // up.
        return done_ ? left : 0;
    }
    void stop() override {
        if (inner_) inner_->stop();
    }
    double duration() const override { return inner_ ? inner_->duration() : 0; }

  private:
    Node* forced_;
    ActionPtr inner_;
};

}  // namespace

ActionPtr moveTo(double d, Vec2 p) {
    return std::make_unique<MoveTo>(d, p);
}
ActionPtr moveBy(double d, Vec2 delta) {
    return std::make_unique<MoveBy>(d, delta);
}
ActionPtr place(Vec2 p) {
    return std::make_unique<Place>(p);
}
ActionPtr scaleTo(double d, float s) {
    return std::make_unique<ScaleTo>(d, s, s, false);
}
ActionPtr scaleTo(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy, false);
}
ActionPtr scaleBy(double d, float s) {
    return std::make_unique<ScaleTo>(d, s, s, true);
}
ActionPtr rotateTo(double d, float deg) {
    return std::make_unique<RotateTo>(d, deg, false);
}
ActionPtr rotateBy(double d, float deg) {
    return std::make_unique<RotateTo>(d, deg, true);
}
ActionPtr fadeTo(double d, int opacity) {
    return std::make_unique<FadeTo>(d, opacity);
}
// Fades from the opacity at start, not from 0, so a fully opaque node shows no change.
ActionPtr fadeIn(double d) {
    return std::make_unique<FadeTo>(d, 255);
}
ActionPtr fadeOut(double d) {
    return std::make_unique<FadeTo>(d, 0);
}
ActionPtr jumpBy(double d, Vec2 delta, float h, int n) {
    return std::make_unique<JumpBy>(d, delta, h, n, false);
}
// The same class as jumpBy, with the flag that makes `p` the landing point.
ActionPtr jumpTo(double d, Vec2 p, float h, int n) {
    return std::make_unique<JumpBy>(d, p, h, n, true);
}
ActionPtr show() {
    return std::make_unique<SetVisible>(1);
}
ActionPtr hide() {
    return std::make_unique<SetVisible>(0);
}
ActionPtr toggleVisibility() {
    return std::make_unique<SetVisible>(2);
}
ActionPtr blink(double d, int times) {
    return std::make_unique<Blink>(d, times);
}
ActionPtr delay(double d) {
    return std::make_unique<Delay>(d);
}
ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Call>(std::move(fn));
}
ActionPtr repeat(ActionPtr a, uint32_t times) {
    return std::make_unique<Repeat>(std::move(a), times, false);
}
// The count of 0 is ignored because the endless flag is tested first.
ActionPtr repeatForever(ActionPtr a) {
    return std::make_unique<Repeat>(std::move(a), 0, true);
}
ActionPtr targeted(Node* target, ActionPtr a) {
    return std::make_unique<Targeted>(target, std::move(a));
}
// Null entries are allowed here and in spawn(); the constructors remove them.
ActionPtr sequence(std::vector<ActionPtr> list) {
    return std::make_unique<Sequence>(std::move(list));
}
ActionPtr spawn(std::vector<ActionPtr> list) {
    return std::make_unique<Spawn>(std::move(list));
}

}  // namespace engine
