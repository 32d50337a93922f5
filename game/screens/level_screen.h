// The level screen: a scrolling strip of the eleven level thumbnails over the underwater scene.
#pragma once

#include "engine/button.h"
#include "engine/grid_node.h"
#include "engine/particle_system.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/overlay/setting_panel.h"
#include "game/screens/underwater_scene.h"

namespace game {

class LevelScreen : public Activity {
  public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "LevelScreen"; }

    static constexpr int kLevelCount = 11;

    // Call-back of every thumbnail; acts on the release of a touch on it only.
    void OnButtonClick(engine::Button* sender, engine::TouchEventType type);
    // Starts level CurrentNumber. A level with no activity leaves the player here: the number
    // is put back and input is switched on again.
    void GotoNext();

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    void addOverlay();
    void addShells();
    void addFish();
    void addStrip();
    void scrollToArrival(int arrivedFrom);

  public:
    // The screen's nodes, each named after its field.
    engine::Sprite* backdrop = nullptr;
    engine::GridNode* waveGrid = nullptr;
    engine::Sprite* wavingBackdrop = nullptr;
    engine::Sprite* leftShell = nullptr;
    engine::Sprite* rightShell = nullptr;
    engine::ParticleSystem* leftShellBubbles = nullptr;
    engine::ParticleSystem* rightShellBubbles = nullptr;
    engine::Sprite* fish[kFishCount] = {};
    engine::ScrollView* levelStrip = nullptr;
    // thumbnails[k] is level k's; index 0 is unused.
    engine::Button* thumbnails[kLevelCount + 1] = {};

  private:
    int touchCount = 1;
    engine::Vec2 lastTouch;

    // What a tap changed, so a level that cannot start puts it back.
    int numberBeforeTap_ = 1;
    int tappedLevel_ = 0;
};

}  // namespace game

// The level screen's overlay, valid while the level screen runs.
extern game::setting_panel* LevelScreen_setting;
