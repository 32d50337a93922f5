// The hint layer's sprites and the timed hints they play.
#include "game/core/hand_indication.h"

#include <cstdint>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/feel.h"

namespace game {
namespace {

using engine::Vec2;

// Drives a hand, a ring and an arrow that are created transparent and far away, then brought to a
// spot by a hint call. A hint sets its sprite up and runs one sequence on it: wait, show, repeat a
// round and, except for the tap, turn transparent and park again. The hide calls cut that sequence
// short. Bursts work apart from this: a call adds a new particle node that starts itself after its
// delay, and the small burst also speaks a praise.
constexpr const char* kHandFile = "Hand_Indication.png";
constexpr const char* kRingFile = "Round_indication.png";
constexpr const char* kArrowFile = "arrow.png";
// The fingertip sits near the top of the hand image, 30 % from its left edge.
constexpr Vec2 kHandAnchor{0.3f, 1.0f};
// Anchored at the middle of its bottom edge, the arrow turns and scales about that point, and
// ArrowHint's `pos` is where it lands.
constexpr Vec2 kArrowAnchor{0.5f, 0.0f};

constexpr double kNodSeconds = 0.1;
constexpr double kTapRestSeconds = 0.5;
constexpr double kGlideSeconds = 1.0;
constexpr double kGlideFadeSeconds = 0.5;
constexpr double kShowSeconds = 0.1;
constexpr double kPulseSeconds = 0.4;
constexpr float kPulseHigh = 1.1f;
constexpr float kPulseLow = 0.9f;
constexpr double kBounceSeconds = 0.5;
constexpr float kBounceHeight = 5;
constexpr int kBounceJumps = 2;

constexpr const char* kPhaseBurstFile = "PhaseCompleteParticle.plist";
constexpr const char* kSuccessBurstFile = "success.plist";
constexpr const char* kPhaseBurstSound = "LC_S2.mp3";
constexpr int kSparkleSounds = 5;

// With -1 the steps that follow the repeat, turning transparent and parking, are practically never
// reached, so such a hint lasts until it is hidden or its actions are stopped.
uint32_t rounds(int repeat) {
    return static_cast<uint32_t>(repeat);
}

engine::ActionPtr opaqueNow() {
    return engine::fadeTo(0, 255);
}
engine::ActionPtr transparentNow() {
    return engine::fadeTo(0, 0);
}
engine::ActionPtr park() {
    return engine::place(Hand_Indication::kFarAway);
}

// The actions are stopped first, because a sequence still running could show or move the sprite
// again after it was parked.
void parkNow(engine::Node* sprite) {
    sprite->stopAllActions();
    sprite->setOpacity(0);
    sprite->setPosition(Hand_Indication::kFarAway);
}

engine::Sprite* addHintSprite(engine::Node* layer, const char* name, const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setName(name);
    layer->addChild(sprite, 0);
    return sprite;
}

}  // namespace

// The sprites exist only once init has run, and the hint methods use their pointers unchecked, so
// a layer has to be made here.
Hand_Indication* Hand_Indication::create() {
    auto* layer = engine::Node::create<Hand_Indication>();
    layer->init();
    return layer;
}

// In landscape the width is divided by 640 and the height by 1136, so the design size does not
// give 1: 1136 / 640 = 1.775 and 640 / 1136 = 0.563 average to about 1.169. Portrait swaps the
// divisors, so a turned window gets the same scale.
float Hand_Indication::hintScale() {
    const engine::Size win = engine::Director::get().getWinSize();
    const float d1 = win.height > win.width ? 1136.0f : 640.0f;
    const float d2 = win.width > win.height ? 1136.0f : 640.0f;
    return (win.width / d1 + win.height / d2) * 0.5f;
}

bool Hand_Indication::init() {
    setName("Hand_Indication");
    const engine::Size win = engine::Director::get().getWinSize();

    hand = addHintSprite(this, "hand", kHandFile);
    hand->setScale(0);
    hand->setAnchorPoint(kHandAnchor);
    hand->setPosition(kFarAway);
    hand->setOpacity(0);

    // The ring starts stretched to the window's shape and morphs into a circle on its first pulse.
    ring = addHintSprite(this, "ring", kRingFile);
    ring->setScale(win.width / 640.0f, win.height / 1136.0f);
    ring->setPosition(kFarAway);
    ring->setOpacity(0);

    arrow = addHintSprite(this, "arrow", kArrowFile);
    arrow->setScale(0);
    arrow->setPosition(kFarAway);
    arrow->setOpacity(0);
    arrow->setAnchorPoint(kArrowAnchor);

    engine::TouchListener listener;
    listener.onTouchBegan = [this](engine::Touch& t) {
        lastTouch = convertToNodeSpace(t.getLocation());
        return true;
    };
    listener.onTouchMoved = [this](engine::Touch& t) {
        lastTouch = convertToNodeSpace(t.getLocation());
    };
    listener.onTouchEnded = [this](engine::Touch& t) {
        lastTouch = convertToNodeSpace(t.getLocation());
    };
    engine::Director::get().eventDispatcher().addTouchListener(this, std::move(listener));
    return true;
}

void Hand_Indication::Tap_Effect(Vec2 pos, int rotation, float delay, float scale, int repeat,
                                 int dx, int dy) {
    // Unlike the glides, a tap replaces whatever the hand was doing, and the zero opacity below
    // keeps it hidden until the delay is over.
    hand->stopAllActions();
    hand->setPosition(pos);
    hand->setOpacity(0);
    hand->setRotation(static_cast<float>(rotation));
    hand->setScale(hintScale() * scale);
    const Vec2 nod{static_cast<float>(dx), static_cast<float>(dy)};
    // Each nod is undone by its opposite, so the hand does not drift however many rounds run. Four
    // moves of 0.1 s and the 0.5 s rest make 0.9 s a round.
    auto round = engine::seq(engine::moveBy(kNodSeconds, nod), engine::moveBy(kNodSeconds, -nod),
                             engine::moveBy(kNodSeconds, nod), engine::moveBy(kNodSeconds, -nod),
                             engine::delay(kTapRestSeconds));
    hand->runAction(engine::seq(engine::delay(delay), opaqueNow(),
                                engine::repeat(std::move(round), rounds(repeat))));
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale,
                                 int repeat) {
    // The opacity is left as it is, so the hand is hidden during the delay only if it was parked
    // or faded out before.
    hand->setPosition(from);
    hand->setRotation(static_cast<float>(rotation));
    hand->setScale(hintScale() * scale);
    // A round has to start by making the hand opaque, since the one before ended faded out. The
    // jump back to `from` comes after the fade, so it is not seen.
    auto round = engine::seq(opaqueNow(), engine::moveTo(kGlideSeconds, to),
                             engine::fadeTo(kGlideFadeSeconds, 0), engine::place(from));
    hand->runAction(engine::seq(engine::delay(delay),
                                engine::repeat(std::move(round), rounds(repeat)), transparentNow(),
                                park()));
}

void Hand_Indication::TowMove(Vec2 p1, Vec2 p2, Vec2 p3, int rotation, float delay, float scale,
                              int repeat) {
    hand->setPosition(p1);
    hand->setRotation(static_cast<float>(rotation));
    hand->setScale(hintScale() * scale);
    // The legs go to absolute points, so without the final return to p1 the next round would set
    // out from p3.
    auto round = engine::seq(opaqueNow(), engine::moveTo(kGlideSeconds, p2),
                             engine::moveTo(kGlideSeconds, p3),
                             engine::fadeTo(kGlideFadeSeconds, 0), engine::place(p1));
    hand->runAction(engine::seq(engine::delay(delay),
                                engine::repeat(std::move(round), rounds(repeat)), transparentNow(),
                                park()));
}

void Hand_Indication::HideHand() {
    parkNow(hand);
}

// The ring's scale is not reset, so the first pulse starts from what is there: the window-shaped
// stretch at first use, later whatever the last pulse left. At F = 1.169 it swings between about
// 1.286 and 1.052.
void Hand_Indication::Round1Indi1(Vec2 pos, float delay, int repeat) {
    ring->setPosition(pos);
    const float f = hintScale();
    auto pulse = engine::seq(engine::scaleTo(kPulseSeconds, f * kPulseHigh),
                             engine::scaleTo(kPulseSeconds, f * kPulseLow));
    ring->runAction(engine::seq(engine::delay(delay), engine::fadeTo(kShowSeconds, 255),
                                engine::repeat(std::move(pulse), rounds(repeat)), transparentNow(),
                                park()));
}

void Hand_Indication::HideRound1() {
    parkNow(ring);
}

void Hand_Indication::ArrowHint(Vec2 pos, int rotation, float delay, float scale, int repeat) {
    // This ends an earlier bounce but leaves the opacity alone, so an arrow already showing stays
    // visible through the new delay.
    arrow->stopAllActions();
    arrow->setPosition(pos);
    arrow->setRotation(static_cast<float>(rotation));
    arrow->setScale(hintScale() * scale);
    // A jump with no offset lands where it began, so rounds do not move the arrow; two hops of
    // height 5 share the 0.5 s.
    auto bounce = engine::jumpBy(kBounceSeconds, {0, 0}, kBounceHeight, kBounceJumps);
    arrow->runAction(engine::seq(engine::delay(delay), engine::fadeTo(kShowSeconds, 255),
                                 engine::repeat(std::move(bounce), rounds(repeat)),
                                 transparentNow(), park()));
}

void Hand_Indication::HideArrow() {
    parkNow(arrow);
}

void Hand_Indication::Particle(Vec2 pos, float delay, bool big) {
    // Every call adds another burst as a child of this layer, and phaseBurst or successBurst names
    // just the latest of its kind.
    engine::ParticleSystem* burst =
        engine::ParticleSystem::create(big ? kPhaseBurstFile : kSuccessBurstFile);
    burst->setName(big ? "phaseBurst" : "successBurst");
    burst->setScale(hintScale());
    burst->setPosition(pos);
    // Emission is held back here so that nothing shows before the delay has passed and resetSystem
    // starts it.
    burst->stopSystem();
    // It is restarted below, so it must outlive its stopped emission.
    burst->setAutoRemoveOnFinish(false);
    addChild(burst, 0);
    (big ? phaseBurst : successBurst) = burst;
    // The delayed start belongs to the burst, so it cannot fire after the burst is gone.
    burst->runAction(
        engine::seq(engine::delay(delay), engine::call([this, burst, big] {
                        burst->resetSystem();
                        if (big) {
                            engine::audio().playEffect(kPhaseBurstSound);
                            return;
                        }
                        // The shared generator is drawn from twice, first for the sparkle and then
                        // for the praise, so swapping the two would change what a given random
                        // sequence plays. The praise does not wait for the sparkle to end.
                        const int n = engine::sharedRandom().uniformInt(1, kSparkleSounds);
                        engine::audio().playEffect(engine::formatString("Sparkle_S_%d.mp3", n));
                        Apprisiation();
                    })));
}

// Voices 1 and 3 each fill two of the eight places, so they come up twice as often as the others.
void Hand_Indication::Apprisiation() {
    playPraise(kHintPraise);
}

}  // namespace game
