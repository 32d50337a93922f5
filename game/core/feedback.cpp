// Step and activity feedback, and the overlay and hint layers every activity adds.
#include "game/core/feedback.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "game/core/hand_indication.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"

namespace game {

// Sets up the overlay and hint layers an activity shares, and gives the sound and particle
// feedback for a finished step or activity. The step sparkle and the celebration both go through
// addBurst, which names, places and attaches the particle system.
setting_panel* addStoryOverlay(engine::Node* layer, int z) {
    setting_panel* overlay = setting_panel::create();
    layer->addChild(overlay, z);
    overlay->IntroText();
    return overlay;
}

Hand_Indication* addHintLayer(engine::Node* layer, int z) {
    Hand_Indication* hint = Hand_Indication::create();
    if (hint->getName().empty()) hint->setName("Hand_Indication");
    layer->addChild(hint, z);
    return hint;
}

engine::ParticleSystem* addBurst(engine::Node* layer, const char* file, engine::Vec2 at, int z,
                                 const char* name) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
    burst->setName(name);
    burst->setPosition(at);
    layer->addChild(burst, z);
    // The burst removes itself when finished, so the returned pointer must not be used after that.
    return burst;
}

engine::ParticleSystem* stepSparkle(engine::Node* layer, engine::Vec2 at, int z) {
    // Stopping comes first; in the other order the step sound would be silenced as well.
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kStepDoneSound);
    return addBurst(layer, kStepDoneParticle, at, z, "stepBurst");
}

void activityDone(setting_panel* overlay) {
    overlay->OpenSetting_Pannal();
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kActivityDoneSound);
}

engine::Vec2 windowCentre() {
    const engine::Size win = engine::Director::get().getWinSize();
    // A 1136 x 640 window gives (568, 320).
    return {win.width * 0.5f, win.height * 0.5f};
}

engine::ParticleSystem* addCelebration(engine::Node* layer) {
    return addBurst(layer, kCelebrationParticle, windowCentre(), kCelebrationZ, "celebration");
}

}  // namespace game
