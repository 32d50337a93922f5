// The hint layer: a tapping or gliding hand, a pulsing ring, a bouncing arrow, bursts and praise.
#pragma once

#include "engine/event_dispatcher.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace game {

// An activity adds one to itself and keeps a non-owning pointer to it. Positions are in the
// layer's space (the activity's, since the hint layer sits at the origin unscaled), angles in
// degrees clockwise, times in seconds. Sizes are multiplied by the hint scale F (1.1691901 on
// the 1136 x 640 design). A `repeat` goes to the engine as an unsigned count, so -1 means
// 4294967295 rounds. A hidden hint sprite is parked far away, transparent.
class Hand_Indication : public engine::Layer {
  public:
    static Hand_Indication* create();
    const char* typeName() const override { return "Hand_Indication"; }

    // The hand nods by (dx, dy) twice per round, 1.0 s a round; it stays shown at `pos`.
    void Tap_Effect(engine::Vec2 pos, int rotation, float delay, float scale, int repeat, int dx,
                    int dy);
    // The hand glides from `from` to `to` (1.5 s a round) and parks at the end. Running
    // actions are not stopped: call HideHand first when another hint may still run.
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int rotation, float delay, float scale,
                    int repeat);
    // Like OneWayMove over two legs (2.5 s a round).
    void TowMove(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, int rotation, float delay,
                 float scale, int repeat);
    void HideHand();
    // The ring pulses at `pos` and parks at the end; its running actions are not stopped.
    void Round1Indi1(engine::Vec2 pos, float delay, int repeat);
    void HideRound1();
    // The arrow bounces in place and parks at the end.
    void ArrowHint(engine::Vec2 pos, int rotation, float delay, float scale, int repeat);
    void HideArrow();
    // A burst ("PhaseCompleteParticle.plist" when `big`, else "success.plist") at `pos`, with
    // its sound after `delay`; the small one is followed by a spoken praise.
    void Particle(engine::Vec2 pos, float delay, bool big);
    // A random spoken praise; it uses nothing of the layer.
    void Apprisiation();

    // The hint scale F, worked out from the window size.
    static float hintScale();
    // Where hidden hint sprites wait.
    static constexpr engine::Vec2 kFarAway{100000000.0f, 100000000.0f};

    engine::Sprite* hand = nullptr;
    engine::Sprite* ring = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::ParticleSystem* phaseBurst = nullptr;
    engine::ParticleSystem* successBurst = nullptr;

  private:
    bool init();

    engine::Vec2 lastTouch;
};

}  // namespace game
