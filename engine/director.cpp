// The frame loop and scene changes.
#include "engine/director.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace engine {

// Steps the game frame by frame and moves scenes through a fixed life: queued in pending_, then
// running_, then outgoing_ if a fade replaces them, then dying_ until the node pool frees them.
// Touches and keys are queued too and reach the dispatcher from inside mainLoop, so their handlers
// run at one known point of the frame. The dispatcher's block is derived from outgoing_ and
// pending_, so code that changes either must recompute it. drawScene only reads this state.
Director& Director::get() {
    static Director* director = new Director();  // lives to the end of the process
    return *director;
}

void Director::reset() {
    input_.clear();
    // Queued scenes were taken out of the pool by replaceScene, so they go back in for the drain
    // below to free. One that is also running_ is skipped because it reaches the pool through
    // dying_.
    for (Pending& p : pending_) {
        if (p.scene && p.scene != running_) nodePool().add(p.scene);
    }
    pending_.clear();
    Scene* scenes[] = {running_, outgoing_};
    running_ = nullptr;
    outgoing_ = nullptr;
    for (Scene* s : scenes) {
        if (s) destroyScene(s);
    }
    for (Scene* s : dying_) nodePool().add(s);
    dying_.clear();
    nodePool().drain();
    scheduler_.clear();
    actions_.clear();
    dispatcher_.clear();
    designSize_.reset();
    frameSize_ = {1136, 640};
    interval_ = 1.0 / 60.0;
    transition_ = {};
    transitionElapsed_ = 0;
    totalTime_ = 0;
    frames_ = 0;
    background_ = false;
    skipNextDelta_ = false;
    ending_ = false;
    endReported_ = false;
    observer_ = nullptr;
    endObserver_ = nullptr;
}

// With a 1136x640 frame and a 568x320 design, pixel (284, 160) becomes x = 284 * 568 / 1136 = 142
// and y = (640 - 160) * 320 / 640 = 240.
Vec2 Director::screenToDesign(Vec2 pixel) const {
    const Size design = getWinSize();
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return pixel;
    return {pixel.x * design.width / frameSize_.width,
            (frameSize_.height - pixel.y) * design.height / frameSize_.height};
}

Vec2 Director::designToScreen(Vec2 design) const {
    const Size d = getWinSize();
    if (d.width <= 0 || d.height <= 0) return design;
    return {design.x * frameSize_.width / d.width,
            frameSize_.height - design.y * frameSize_.height / d.height};
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    nodePool().release(scene);
    running_ = scene;
    running_->onEnter();
    if (observer_) observer_({SceneEvent::Started, running_, {}});
}

void Director::replaceScene(Scene* scene, Transition transition) {
    if (!scene) return;
    // The pool would free the scene at the end of the frame; it waits in the queue instead.
    nodePool().release(scene);
    pending_.push_back({scene, transition});
    updateInputBlock();
}

void Director::updateInputBlock() {
    dispatcher_.setBlocked(outgoing_ != nullptr || !pending_.empty());
}

void Director::startPendingChange() {
    if (outgoing_ || pending_.empty()) return;
    Pending next = pending_.front();
    pending_.pop_front();
    if (!running_ || next.transition.duration <= 0) {
        // On a cut the old scene exits before the new one enters. With a fade the new one enters
        // first and the old one exits in finishTransition.
        if (running_) destroyScene(running_);
        running_ = next.scene;
        running_->onEnter();
        if (observer_) observer_({SceneEvent::Started, running_, next.transition});
    } else {
        outgoing_ = running_;
        running_ = next.scene;
        transition_ = next.transition;
        transitionElapsed_ = 0;
        running_->onEnter();
        if (observer_) {
            observer_({SceneEvent::FadeBegan, running_, transition_});
            observer_({SceneEvent::Started, running_, transition_});
        }
    }
    updateInputBlock();
}

// Exits the scene without freeing it: the pointer stays valid in dying_ until mainLoop or reset
// passes it to the pool.
void Director::destroyScene(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    dying_.push_back(scene);
}

void Director::finishTransition() {
    Scene* old = outgoing_;
    outgoing_ = nullptr;
    if (old) destroyScene(old);
    if (observer_) observer_({SceneEvent::FadeEnded, running_, transition_});
    updateInputBlock();
}

void Director::advanceTransition(double dt) {
    if (!outgoing_) return;
    transitionElapsed_ += dt;
    // The small margin absorbs rounding in the summed deltas, which could otherwise stop just
    // short of the duration and hold the fade for one more frame.
    if (transitionElapsed_ + 1e-9 >= transition_.duration) finishTransition();
}

void Director::enterForeground() {
    background_ = false;
    skipNextDelta_ = true;
}

void Director::queueTouchBegan(int id, Vec2 p) {
    input_.push_back({InputEvent::Began, id, p});
}
void Director::queueTouchMoved(int id, Vec2 p) {
    input_.push_back({InputEvent::Moved, id, p});
}
void Director::queueTouchEnded(int id, Vec2 p) {
    input_.push_back({InputEvent::Ended, id, p});
}
void Director::queueTouchCancelled(int id, Vec2 p) {
    input_.push_back({InputEvent::Cancelled, id, p});
}
void Director::queueKeyReleased(KeyCode key) {
    input_.push_back({InputEvent::KeyReleased, 0, {}, key});
}
void Director::queueKeyPressed(KeyCode key) {
    input_.push_back({InputEvent::KeyPressed, 0, {}, key});
}

void Director::deliverInput() {
    std::deque<InputEvent> events;
    // Swapping the queue out first means that input queued by a handler waits for the next frame
    // instead of changing the deque being walked.
    events.swap(input_);
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Began:
                dispatcher_.touchBegan(e.id, e.point, running_);
                break;
            case InputEvent::Moved:
                dispatcher_.touchMoved(e.id, e.point);
                break;
            case InputEvent::Ended:
                dispatcher_.touchEnded(e.id, e.point);
                break;
            case InputEvent::Cancelled:
                dispatcher_.touchCancelled(e.id, e.point);
                break;
            case InputEvent::KeyPressed:
                dispatcher_.keyPressed(e.key);
                break;
            case InputEvent::KeyReleased:
                dispatcher_.keyReleased(e.key);
                break;
        }
    }
}

void Director::mainLoop(double dt) {
    if (background_) {
        input_.clear();
        return;
    }
    if (skipNextDelta_) {
        dt = 0;
        skipNextDelta_ = false;
    }
    // A negative delta becomes 0, and a gap of 2 seconds becomes 0.25.
    dt = std::clamp(dt, 0.0, kMaxFrameDelta);
    ++frames_;
    totalTime_ += dt;

    startPendingChange();
    deliverInput();
    scheduler_.updateTimers(dt);
    actions_.update(dt);
    scheduler_.updateNodes(dt);
    advanceTransition(dt);

    // Freeing comes after all updates, so pooled nodes and exited scenes stay valid for the
    // handlers, timers and actions of this frame.
    for (Scene* s : dying_) nodePool().add(s);
    dying_.clear();
    nodePool().drain();

    if (ending_ && !endReported_) {
        endReported_ = true;
        if (endObserver_) endObserver_();
    }
}

void Director::drawScene(Renderer& renderer) {
    const Size win = getWinSize();
    const Affine root = Affine::identity();
    if (!outgoing_) {
        if (running_) running_->visit(renderer, root, {});
        return;
    }
    // A cross-fade through a plain colour: the old scene darkens into the colour during the
    // first half, the new one comes out of it during the second.
    const double half = transition_.duration * 0.5;
    const bool firstHalf = transitionElapsed_ < half;
    Scene* shown = firstHalf ? outgoing_ : running_;
    if (shown) shown->visit(renderer, root, {});
    // For a 1 second fade, half is 0.5: at 0.25 the amount is 0.5, giving alpha 128 over the old
    // scene, and at 0.75 it is 0.5 again over the new one. At 0.5 it is 1, so the opaque colour
    // hides the switch.
    double amount = half > 0 ? (firstHalf ? transitionElapsed_ / half
                                          : 1.0 - (transitionElapsed_ - half) / half)
                             : 1.0;
    amount = std::clamp(amount, 0.0, 1.0);
    const Color4B c{transition_.color.r, transition_.color.g, transition_.color.b,
                    static_cast<uint8_t>(amount * 255.0 + 0.5)};
    drawTexturedQuad(renderer, nullptr, Affine::identity(), win, {}, c);
}

}  // namespace engine
