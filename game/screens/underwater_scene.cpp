// The shared underwater scenery.
#include "game/screens/underwater_scene.h"

#include "engine/particle_system.h"
#include "game/core/ripple.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kBackdropPosition{kCentreX, kCentreY};
constexpr Vec2 kBubblesPosition{kCentreX, 0};
constexpr double kWiggleStepSeconds = 0.5;
constexpr float kWiggleDegrees = 10.0f;

// One lap: from start to there, then to back, each leg taking legSeconds. Start is used only once;
// later laps begin at back.
struct FishLoop {
    const char* file;
    Vec2 start;
    Vec2 there;
    Vec2 back;
    double legSeconds;
    bool wiggles;
};
// Fish 4 turns round further out than it started: its first leg covers 1300 units in 20 s (65 per
// second), every later one 1400 (70 per second).
constexpr FishLoop kFishLoops[kFishCount] = {
    {"Fish1.png", {-100, 139}, {1300, 139}, {-100, 139}, 20, true},
    {"Fish2.png", {1300, 203}, {-100, 203}, {1300, 203}, 24, true},
    {"Fish3.png", {1300, 58}, {-100, 58}, {1300, 58}, 20, true},
    {"Fish4.png", {-100, 461}, {1200, 461}, {-200, 461}, 20, false},
};

}  // namespace

WavingBackdrop addWavingBackdrop(engine::Node* layer, const std::string& file) {
    WavingBackdrop made;
    made.backdrop = createSprite(layer, file, kBackdropPosition, 1, 1, 0);
    made.backdrop->setName("backdrop");
    made.waveGrid = addRipplingGrid(layer, "waveGrid");
    // The second copy is a child of the grid, not of the layer, because only what is inside the
    // grid ripples.
    made.wavingBackdrop = createSprite(made.waveGrid, file, kBackdropPosition, 1, 1, 0);
    made.wavingBackdrop->setName("wavingBackdrop");
    return made;
}

void addBubbles(engine::Node* layer) {
    engine::ParticleSystem* bubbles = engine::ParticleSystem::create(kBubblesParticle);
    bubbles->setName("bubbles");
    bubbles->setPosition(kBubblesPosition);
    layer->addChild(bubbles);
}

// One cycle takes 4 x 0.5 = 2 s and ends upright, where the next begins, so the loop has no jump.
engine::ActionPtr fishWiggle() {
    return engine::repeatForever(engine::seq(engine::rotateTo(kWiggleStepSeconds, -kWiggleDegrees),
                                             engine::rotateTo(kWiggleStepSeconds, 0),
                                             engine::rotateTo(kWiggleStepSeconds, kWiggleDegrees),
                                             engine::rotateTo(kWiggleStepSeconds, 0)));
}

void addSwimmingFish(engine::Node* layer, engine::Sprite* (&fish)[kFishCount]) {
    for (int i = 0; i < kFishCount; ++i) {
        const FishLoop& f = kFishLoops[i];
        fish[i] = createSprite(layer, f.file, {0, 0}, 1, 1, 0);
        // Names count from 1, the array from 0: fish[0] is named "fish[1]".
        fish[i]->setName(indexedName("fish", i + 1));
        fish[i]->setPosition(f.start);
        // The flips sit between the legs, so a fish turns only at the ends of its path. Each
        // picture must face the way of its first leg.
        fish[i]->runAction(engine::repeatForever(
            engine::seq(engine::moveTo(f.legSeconds, f.there), engine::flipX(true),
                        engine::moveTo(f.legSeconds, f.back), engine::flipX(false))));
        // A separate action, so the rotation runs alongside the swimming.
        if (f.wiggles) fish[i]->runAction(fishWiggle());
    }
}

std::string indexedName(const char* field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace game
