// The frame every screen class shares: scene factory, input listeners, taps and the fit.
#pragma once

#include <string>

#include "engine/event_dispatcher.h"
#include "engine/scene.h"
#include "game/core/feel.h"

namespace game {

// Switches the engine's single input dispatcher on or off for every node of the running scene,
// the overlay's buttons included.
void Enable_Touch();
void Disable_Touch();

// The developer line every screen writes when a touch ends: "<count>=Vec2(<x>,<y>);" with the
// position rounded to whole points; the count then goes up by one.
void logTouchEnd(int& touchCount, engine::Vec2 position);

// Every screen is an Activity: `createScene` builds a scene holding one instance, runs the
// instance's build step (`init`), and when that succeeds registers the touch and key listeners
// with the layer's scene-graph priority (touches claimed at began, never swallowed) and scales
// the layer by (mrXscale, mrYscale) about its centre. A failed build step leaves the scene empty.
class Activity : public engine::Layer {
  public:
    template <typename T>
    static engine::Scene* makeScene(const char* className) {
        engine::Scene* scene = engine::Node::create<engine::Scene>();
        scene->setName(className);
        T* layer = engine::Node::create<T>();
        layer->setName(className);
        Activity* base = layer;
        if (base->init()) {
            scene->addChild(layer);
            base->finishBuild();
        }
        return scene;
    }

    const char* typeName() const override { return "Activity"; }

    // Plays "click_Selection.mp3" once; a few screens play "Tap Button New.mp3" instead.
    virtual void Tap_Sound();
    void Enable_Touch() { game::Enable_Touch(); }
    void Disable_Touch() { game::Disable_Touch(); }
    // Input off now, and on again `delay` seconds later (a timer of this layer).
    void TouchMethod(float delay);

  protected:
    // The screen's build step; false when it cannot be built.
    virtual bool init() { return true; }
    virtual bool onTouchBegan(engine::Touch& touch);
    virtual void onTouchMoved(engine::Touch& touch);
    virtual void onTouchEnded(engine::Touch& touch);
    virtual void onTouchCancelled(engine::Touch& touch);
    virtual void onKeyRealeased(engine::KeyCode key);

    // A touch position in this layer's space (the fit undone).
    engine::Vec2 toLayer(const engine::Touch& touch) const {
        return convertToNodeSpace(touch.getLocation());
    }

  private:
    void finishBuild();
};

}  // namespace game
