// The shared screen frame.
#include "game/core/activity.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/globals.h"
#include "game/core/shared.h"

namespace game {

// No count of calls is kept here, so one enable undoes any number of earlier disables.
void Enable_Touch() {
    engine::Director::get().eventDispatcher().setEnabled(true);
}
void Disable_Touch() {
    engine::Director::get().eventDispatcher().setEnabled(false);
}

void logTouchEnd(int& touchCount, engine::Vec2 position) {
    engine::log("%d=Vec2(%.0f,%.0f);", touchCount, position.x, position.y);
    ++touchCount;
}

void Activity::Tap_Sound() {
    engine::audio().playEffect(kClickSound);
}

void Activity::TouchMethod(float delay) {
    Disable_Touch();
    // The timer belongs to this layer. The lambda needs no capture because game:: selects the free
    // function over the member of the same name.
    engine::Director::get().scheduler().scheduleOnce(this, "Enable_Touch", delay,
                                                     [] { game::Enable_Touch(); });
}

bool Activity::onTouchBegan(engine::Touch&) {
    // Claiming the touch is what brings the later move and end calls; an override that returns
    // false gets neither for that touch.
    return true;
}
void Activity::onTouchMoved(engine::Touch&) {}
void Activity::onTouchEnded(engine::Touch&) {}
// A cancelled touch ends like a release, so no drag is left half done.
void Activity::onTouchCancelled(engine::Touch& touch) {
    onTouchEnded(touch);
}
void Activity::onKeyRealeased(engine::KeyCode) {}

// Called by makeScene once init has succeeded and the layer is in the scene. The lambdas call
// virtual methods, so a screen's overrides receive the input.
void Activity::finishBuild() {
    auto& dispatcher = engine::Director::get().eventDispatcher();
    engine::TouchListener touch;
    touch.onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
    touch.onTouchMoved = [this](engine::Touch& t) { onTouchMoved(t); };
    touch.onTouchEnded = [this](engine::Touch& t) { onTouchEnded(t); };
    touch.onTouchCancelled = [this](engine::Touch& t) { onTouchCancelled(t); };
    dispatcher.addTouchListener(this, std::move(touch));
    engine::KeyListener keys;
    keys.onKeyReleased = [this](engine::KeyCode k) { onKeyRealeased(k); };
    dispatcher.addKeyListener(this, std::move(keys));
    // Scaling the whole layer lets init place everything in design points; toLayer undoes this for
    // touches.
    setScale(mrXscale, mrYscale);
}

}  // namespace game
