// The director: runs the frame loop, owns the running scene and carries out scene changes.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/event_dispatcher.h"
#include "engine/math.h"
#include "engine/scheduler.h"

namespace engine {

class Node;
class Scene;
class Renderer;

struct Transition {
    double duration = 0;
    Color3B color = Color3B::white();
};

// What the front end and the driver hear about scene changes.
struct SceneEvent {
    enum Kind { Started, FadeBegan, FadeEnded } kind;
    Scene* scene;  // the scene that starts running / fades in
    Transition transition;
};

// A frame, in this order: a scene change requested earlier starts; queued input is delivered
// (touch, key and widget callbacks); timers; actions; per-frame updates (particles, skeletons,
// scroll views); the fade advances; drawing is done by the front end afterwards; removed nodes
// and the old scene are freed last.
//
// Scene changes are requests carried out between frames, never inside a handler of the scene
// being replaced. The new scene is complete before its fade starts and starts running (its
// actions and timers start) when the fade starts; the old scene keeps running until the fade
// ends and is then destroyed. While a change is pending or fading no touch or key reaches
// either scene; the game's own input switch keeps its value and applies afterwards. A change
// requested during a fade waits for the fade to end.
class Director {
  public:
    static Director& get();

    // Frees every scene and node, clears timers, actions and listeners: a new process, for tests.
    void reset();

    // --- window and design space ---
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    // Exact fit: the design area is stretched over the whole frame.
    void setDesignResolutionSize(Size design) { designSize_ = design; }
    bool hasDesignResolution() const { return designSize_.has_value(); }
    // The frame size until a design resolution is set, the design size after.
    Size getWinSize() const { return designSize_ ? *designSize_ : frameSize_; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Screen pixels (origin top-left, y down) to design points, and back.
    Vec2 screenToDesign(Vec2 pixel) const;
    Vec2 designToScreen(Vec2 design) const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene, Transition transition = {});
    Scene* getRunningScene() const { return running_; }
    // The scene fading out during a change, or null.
    Scene* getOutgoingScene() const { return outgoing_; }
    bool isTransitionRunning() const { return outgoing_ != nullptr; }
    bool isChangePending() const { return !pending_.empty(); }
    void setSceneObserver(std::function<void(const SceneEvent&)> observer) {
        observer_ = std::move(observer);
    }

    // --- input (queued, delivered at the start of the next frame) ---
    void queueTouchBegan(int id, Vec2 design);
    void queueTouchMoved(int id, Vec2 design);
    void queueTouchEnded(int id, Vec2 design);
    void queueTouchCancelled(int id, Vec2 design);
    void queueKeyReleased(KeyCode key);
    void queueKeyPressed(KeyCode key);

    // --- the loop ---
    void mainLoop(double dt);
    void drawScene(Renderer& renderer);
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frames_; }
    // Clocks stop while the app is in the background; the first frame back has no delta.
    void enterBackground() { background_ = true; }
    void enterForeground();
    bool isInBackground() const { return background_; }
    // Ends the app after the current frame; calling it again changes nothing.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    void setEndObserver(std::function<void()> observer) { endObserver_ = std::move(observer); }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return dispatcher_; }

    // Largest step taken in one frame; longer gaps (a stall, a debugger) are clamped.
    static constexpr double kMaxFrameDelta = 0.25;

  private:
    Director() = default;
    struct InputEvent {
        enum Kind { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased } kind;
        int id = 0;
        Vec2 point;
        KeyCode key = KeyCode::Other;
    };
    struct Pending {
        Scene* scene;
        Transition transition;
    };

    void startPendingChange();
    void deliverInput();
    void advanceTransition(double dt);
    void finishTransition();
    void destroyScene(Scene* scene);
    void updateInputBlock();

    Size frameSize_{1136, 640};
    std::optional<Size> designSize_;
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;

    Scene* running_ = nullptr;
    Scene* outgoing_ = nullptr;
    Transition transition_;
    double transitionElapsed_ = 0;
    std::deque<Pending> pending_;
    std::vector<Scene*> dying_;
    std::deque<InputEvent> input_;
    std::function<void(const SceneEvent&)> observer_;
    std::function<void()> endObserver_;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;

    double totalTime_ = 0;
    uint64_t frames_ = 0;
    bool background_ = false;
    bool skipNextDelta_ = false;
    bool ending_ = false;
    bool endReported_ = false;
};

}  // namespace engine
