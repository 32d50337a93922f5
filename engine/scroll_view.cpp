// Scroll views: the inner container's offset, timed scrolls, drags, flicks and the bounce.
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A flick is judged by how far the finger moved the content in its last tenth of a second.
constexpr double kFlickWindowSeconds = 0.1;
// After a flick the content glides on, losing speed at this rate per second.
constexpr float kGlideDecayPerSecond = 5.0f;
// Used twice: a release slower than this starts no glide, and a running glide ends below it. From
// the top speed of 3000 a glide lasts about ln(150) / 5, roughly one second.
constexpr float kGlideStopSpeed = 20.0f;
constexpr float kMaxGlideSpeed = 3000.0f;
// Past an end the content follows the finger at this fraction of its movement.
constexpr float kOverscrollFollow = 0.5f;
// Absorbs float rounding, so content resting at an end is not taken for overscrolled and sent
// springing again.
constexpr float kRangeEpsilon = 1e-3f;
constexpr Ease kAttenuatedCurve = Ease::QuadOut;

uint64_t currentFrame() {
    return Director::get().getFrameCount();
}
double now() {
    return Director::get().getTotalTime();
}

}  // namespace

// One motion runs at a time. Timed uses from, to, duration, elapsed and eased; Glide uses velocity
// alone. The drag flags are separate from it, and a drag sets the motion to None whenever it moves
// the content.
struct ScrollView::Impl {
    enum class Motion { None, Timed, Glide };
    Motion motion = Motion::None;
    Vec2 from, to;
    double duration = 0;
    double elapsed = 0;
    bool eased = false;
    Vec2 velocity;
    // The frame that started the motion: its own update phase does not count.
    uint64_t startFrame = 0;

    bool dragging = false;
    // Set while a touch that belongs to a child is being reported to the view. takenOver follows
    // once the finger has gone far enough for the view to drag with it.
    bool childTouch = false;
    bool takenOver = false;
    Vec2 childStart;
    struct Sample {
        double time;
        Vec2 offset;
    };
    std::vector<Sample> samples;  // recent drag offsets, oldest first

    // The fields the motion reads must be set as well, since update() uses them from the next
    // frame on.
    void start(Motion m) {
        motion = m;
        startFrame = currentFrame();
    }
};

ScrollView::ScrollView() : impl_(std::make_unique<Impl>()) {
    inner_ = Node::create<Node>();
    inner_->setName("innerContainer");
    // The call names Node because this class's own addChild forwards to inner_, which would make
    // the container its own child.
    Node::addChild(inner_);
}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    return Node::create<ScrollView>();
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    // Applied again because the container must never be smaller than the view. It grows with the
    // view but does not shrink back: a container of 400 in a view widened to 500 stays 500 when
    // the view returns to 300.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = getContentSize();
    // A container at least as large as the view keeps the lowest offset at or below zero. Content
    // of 200 in a view of 300 gets a container of 300 and cannot scroll.
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    inner_->setPosition(clampOffset(inner_->getPosition()));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}
Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}
void ScrollView::setInnerContainerPosition(Vec2 position) {
    // Neither clamped nor a stop to a running motion: a timed scroll overwrites this position at
    // its next step, and a glide carries on from it.
    inner_->setPosition(position);
}

void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    inner_->addChild(child, z, tag);
}

// --- offsets ---

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    // A view of 300 over a container of 1000 allows offsets from -700 to 0. The min with zero
    // keeps the bounds in order, as std::clamp requires.
    const float minX = std::min(0.0f, view.width - inner.width);
    const float minY = std::min(0.0f, view.height - inner.height);
    return {std::clamp(offset.x, minX, 0.0f), std::clamp(offset.y, minY, 0.0f)};
}

bool ScrollView::isOutOfRange(Vec2 offset) const {
    const Vec2 c = clampOffset(offset);
    return std::abs(offset.x - c.x) > kRangeEpsilon || std::abs(offset.y - c.y) > kRangeEpsilon;
}

Vec2 ScrollView::alongDirection(Vec2 delta) const {
    switch (direction_) {
        case ScrollDirection::Vertical:
            return {0, delta.y};
        case ScrollDirection::Horizontal:
            return {delta.x, 0};
        case ScrollDirection::Both:
            break;
    }
    return delta;
}

// --- jumps and timed scrolls ---

void ScrollView::jumpToTop() {
    scrollToTop(0, false);
}
void ScrollView::jumpToBottom() {
    scrollToBottom(0, false);
}
void ScrollView::jumpToLeft() {
    scrollToLeft(0, false);
}
void ScrollView::jumpToRight() {
    scrollToRight(0, false);
}
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0, false);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0, false);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollToPercentHorizontal(0, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollToPercentHorizontal(100, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // NaN or infinity would end up in the container's position and spoil every later offset
    // computed from it.
    if (!std::isfinite(percent)) {
        log("scroll view: vertical percentage %f ignored", static_cast<double>(percent));
        return;
    }
    // The lowest offset shows the top, so 0 percent is minY and 100 percent is 0. With a view of
    // 300 and a container of 1000, 25 percent gives -700 * 0.75 = -525.
    const float minY = getContentSize().height - inner_->getContentSize().height;
    scrollTo({inner_->getPositionX(), minY * (1 - percent / 100)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    if (!std::isfinite(percent)) {
        log("scroll view: horizontal percentage %f ignored", static_cast<double>(percent));
        return;
    }
    const float minX = getContentSize().width - inner_->getContentSize().width;
    // Runs the other way from the vertical case: 0 percent is offset 0, the left end, and 100
    // percent is minX. With a minX of -700, 25 percent gives -175.
    scrollTo({minX * percent / 100, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollTo(Vec2 target, double time, bool attenuated) {
    // With bounce on, a target past an end is allowed: the content goes there and settle() springs
    // it back.
    if (!bounce_) target = clampOffset(target);
    // Written as a negation so that NaN also jumps. A timed motion thus has a duration above zero,
    // which update() divides by.
    if (!(time > 0)) {
        impl_->motion = Impl::Motion::None;
        inner_->setPosition(target);
        settle();
        return;
    }
    impl_->from = inner_->getPosition();
    impl_->to = target;
    impl_->duration = time;
    impl_->elapsed = 0;
    impl_->eased = attenuated;
    impl_->start(Impl::Motion::Timed);
}

// The content has come to rest: past an end it springs back (bounce) or stops at the end.
void ScrollView::settle() {
    impl_->motion = Impl::Motion::None;
    const Vec2 offset = inner_->getPosition();
    if (!isOutOfRange(offset)) return;
    if (!bounce_) {
        inner_->setPosition(clampOffset(offset));
        return;
    }
    impl_->from = offset;
    impl_->to = clampOffset(offset);
    // The spring is an ordinary timed motion. When it ends, update() calls settle() again, finds
    // the offset in range and stops there.
    impl_->duration = kBounceSeconds;
    impl_->elapsed = 0;
    impl_->eased = true;
    impl_->start(Impl::Motion::Timed);
}

bool ScrollView::isAutoScrolling() const {
    return impl_->motion != Impl::Motion::None;
}
void ScrollView::stopAutoScroll() {
    impl_->motion = Impl::Motion::None;
}

void ScrollView::update(double dt) {
    Impl& m = *impl_;
    // A motion started in this frame waits for the next one, so the time that passed before it
    // began is not counted.
    if (m.motion == Impl::Motion::None || m.startFrame == currentFrame()) return;
    if (m.motion == Impl::Motion::Timed) {
        m.elapsed += dt;
        // Summed frame times can fall a hair short of the duration; the tolerance avoids an extra
        // frame. The end position is set exactly, not interpolated.
        if (m.elapsed + kTimeEpsilon >= m.duration) {
            inner_->setPosition(m.to);
            settle();
            return;
        }
        const float t = static_cast<float>(m.elapsed / m.duration);
        const float f = m.eased ? applyEase(kAttenuatedCurve, t) : t;
        inner_->setPosition(m.from + (m.to - m.from) * f);
        return;
    }
    const float step = static_cast<float>(dt);
    inner_->setPosition(inner_->getPosition() + alongDirection(m.velocity * step));
    // The exponential makes the loss of speed independent of the frame rate: two steps of 1/60 s
    // slow the glide as much as one of 1/30 s. After 0.2 s about 37 percent of the speed is left.
    m.velocity = m.velocity * std::exp(-kGlideDecayPerSecond * step);
    // A glide that crosses an end stops at once, whatever its speed, and settle() springs it back
    // or puts it at the end.
    if (isOutOfRange(inner_->getPosition()) || m.velocity.length() < kGlideStopSpeed) settle();
}

// --- touches ---

Rect ScrollView::viewWorldRect() const {
    return getWorldBoundingBox();
}

bool ScrollView::allowsTouchAt(Vec2 world) const {
    return enabled_ && viewWorldRect().containsPoint(world);
}

bool ScrollView::claims(Vec2 world) const {
    // Stricter than allowsTouchAt: touches must also be enabled on the view, and the point must be
    // hittable through its ancestors.
    return enabled_ && touchEnabled_ && isHittableThroughAncestors(world) &&
           viewWorldRect().containsPoint(world);
}

void ScrollView::beginDrag() {
    impl_->motion = Impl::Motion::None;
    impl_->dragging = true;
    impl_->samples.clear();
    // The starting offset is the first sample, so even a flick with a single move has something to
    // be measured against.
    impl_->samples.push_back({now(), inner_->getPosition()});
}

// The finger's move in the view's own space: the content stays under the finger however the
// layers above the view are scaled (a screen layer undoing a window's stretch, a scaled panel).
Vec2 ScrollView::fingerMove(Vec2 fromWorld, Vec2 toWorld) const {
    // Converting both points and subtracting cancels the view's position and leaves its scale. In
    // a view drawn at twice its size, a move of 10 in the world is 5 here.
    return convertToNodeSpace(toWorld) - convertToNodeSpace(fromWorld);
}

void ScrollView::dragBy(Vec2 delta) {
    // A view disabled during a drag stops following the finger, but the drag stays open until
    // endDrag() closes it.
    if (!impl_->dragging || !enabled_) return;
    impl_->motion = Impl::Motion::None;  // the finger wins over a scroll asked for meanwhile
    const Vec2 d = alongDirection(delta);
    const Vec2 offset = inner_->getPosition();
    Vec2 next = offset + d;
    if (bounce_) {
        const Size view = getContentSize();
        const Size inner = inner_->getContentSize();
        // Judged by where the full move would end, and then the whole move is halved, not just the
        // part past the end. From -4 a move of 10 would reach 6, so the content goes to 1. From 20
        // a move of -10 would still be past the end at 10, so it goes to 15.
        const auto follow = [](float from, float by, float lowest) {
            const float to = from + by;
            return (to > 0 || to < lowest) ? from + by * kOverscrollFollow : to;
        };
        next = {follow(offset.x, d.x, std::min(0.0f, view.width - inner.width)),
                follow(offset.y, d.y, std::min(0.0f, view.height - inner.height))};
    } else {
        next = clampOffset(next);
    }
    inner_->setPosition(next);
    auto& samples = impl_->samples;
    samples.push_back({now(), next});
    // The first sample is dropped only while the second is too old as well, so the list stays
    // short during a long drag and at least two samples remain.
    const double oldest = now() - kFlickWindowSeconds - kTimeEpsilon;
    while (samples.size() > 2 && samples[1].time < oldest) samples.erase(samples.begin());
}

void ScrollView::endDrag() {
    Impl& m = *impl_;
    if (!m.dragging) return;
    // Cleared before anything else, so a second call for the same drag returns early and cannot
    // start another glide.
    m.dragging = false;
    const Vec2 offset = inner_->getPosition();
    Vec2 velocity;
    const double t = now();
    for (const Impl::Sample& s : m.samples) {
        // The oldest sample still inside the window sets the speed: 60 units moved since one taken
        // 0.1 s ago give 600 per second. If the finger rested before lifting, the only sample left
        // is the one just added by the last dragBy. Its age is zero, so the velocity stays zero
        // and no glide starts.
        if (t - s.time > kFlickWindowSeconds + kTimeEpsilon) continue;
        if (t - s.time > 0) velocity = (offset - s.offset) / static_cast<float>(t - s.time);
        break;
    }
    m.samples.clear();
    // Content already past an end does not glide further out; it springs back or is clamped from
    // where it was let go.
    if (isOutOfRange(offset) || velocity.length() < kGlideStopSpeed) {
        settle();
        return;
    }
    const float speed = velocity.length();
    // Scaling the whole vector limits the speed and keeps the direction.
    m.velocity = speed > kMaxGlideSpeed ? velocity * (kMaxGlideSpeed / speed) : velocity;
    m.start(Impl::Motion::Glide);
}

void ScrollView::childTouchBegan(Node* child, const Touch& touch) {
    (void)child;
    // A finger on a child holds moving content still, even halfway through a spring back.
    // childTouchEnded() must therefore settle it if no drag follows.
    stopAutoScroll();
    impl_->childTouch = true;
    impl_->takenOver = false;
    impl_->childStart = touch.location;
}

bool ScrollView::childTouchMoved(Node* child, const Touch& touch) {
    (void)child;
    Impl& m = *impl_;
    if (!m.childTouch) return false;
    if (m.takenOver) {
        // Once taken over, each move drags by its own step. True tells the caller that the view is
        // dragging with this touch.
        dragBy(fingerMove(touch.previousLocation, touch.location));
        return true;
    }
    if (!enabled_ || !touchEnabled_) return false;
    // Measured in a straight line from where the touch began, in world units, so a finger that
    // wanders and comes back does not trigger it.
    if (touch.location.distance(m.childStart) <= kTakeOverDistance) return false;
    m.takenOver = true;
    // Must come before the catch-up move, because dragBy() does nothing unless a drag is open.
    beginDrag();
    // The content catches up with the finger from where the touch began.
    dragBy(fingerMove(m.childStart, touch.location));
    return true;
}

void ScrollView::childTouchEnded(Node* child, const Touch& touch) {
    (void)child;
    touchEnd_ = touch.location;
    Impl& m = *impl_;
    if (!m.childTouch) return;
    m.childTouch = false;
    if (m.takenOver) {
        m.takenOver = false;
        dragBy(fingerMove(touch.previousLocation, touch.location));
        endDrag();
    } else if (m.motion == Impl::Motion::None) {
        // The touch may have stopped a spring back, leaving the content past an end. A scroll
        // started during the touch is left running, as the motion is then no longer None.
        settle();
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // A listener that is still registered is kept, so entering again does not make each touch drag
    // twice.
    if (listener_) return;
    TouchListener listener;
    listener.swallowTouches = true;
    listener.onTouchBegan = [this](Touch& t) {
        // Refusing here leaves the touch to other listeners; accepting it swallows it and opens
        // the drag.
        if (!claims(t.location)) return false;
        stopAutoScroll();
        beginDrag();
        return true;
    };
    listener.onTouchMoved = [this](Touch& t) {
        dragBy(fingerMove(t.previousLocation, t.location));
    };
    const auto ended = [this](Touch& t) {
        touchEnd_ = t.location;
        // The last move is applied before the drag closes, since endDrag() measures the flick from
        // the final offset.
        dragBy(fingerMove(t.previousLocation, t.location));
        endDrag();
    };
    listener.onTouchEnded = ended;
    // A cancelled touch ends like a lifted one; otherwise the drag would stay open with no finger
    // on it.
    listener.onTouchCancelled = ended;
    listener_ = Director::get().eventDispatcher().addTouchListener(this, std::move(listener));
}

void ScrollView::onExit() {
    if (listener_) {
        // The callbacks hold a plain pointer to this view, so they are removed when it leaves the
        // scene.
        Director::get().eventDispatcher().removeTouchListener(listener_);
        listener_ = nullptr;
    }
    const bool touched = impl_->dragging || impl_->childTouch;
    impl_->dragging = false;
    impl_->childTouch = false;
    impl_->takenOver = false;
    // settle() is used instead of endDrag(), so an interrupted drag never turns into a glide. With
    // bounce on, the spring it starts waits, and runs if the view enters a scene again.
    if (touched) settle();
    unscheduleUpdate();
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld,
                       const DrawState& parentState) {
    if (!isVisible()) return;
    const Size view = getContentSize();
    const Affine world = parentWorld * getNodeToParentTransform();
    // The clip is in world space, so the view's own transform is applied here. Node::visit still
    // gets the parent's, or that transform would count twice.
    renderer.pushClipRect(world.applyToRect({0, 0, view.width, view.height}));
    Node::visit(renderer, parentWorld, parentState);
    // Matches the push above; without it, whatever is drawn after the view would be clipped too.
    renderer.popClipRect();
}

ScrollView* enclosingScrollView(const Node* node) {
    // The search starts at the parent, so a scroll view inside another finds the outer one and not
    // itself. The nearest one wins, and a null node gives null.
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    }
    return nullptr;
}

}  // namespace engine
