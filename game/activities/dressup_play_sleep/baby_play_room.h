// Level 8, the play room: the bobbing baby, fish, two bouncing doors to the mini games and two
// toys that play a sound. The level is complete once both mini games have been finished.
#pragma once

#include <cstdint>

#include "engine/grid_node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/screens/underwater_scene.h"

namespace game {
class setting_panel;
}  // namespace game

// The play room's overlay while its scene runs (non-owning; the scene owns it).
extern game::setting_panel* BabyPlayRoom_setting;

namespace game {

namespace play_room {

constexpr int kDoorCount = 2;
constexpr int kToyCount = 2;

// The chosen mini game, as GOTONext reads it.
constexpr int32_t kNoMiniGame = 0;
constexpr int32_t kShapeGame = 1;
constexpr int32_t kColourGame = 2;

// What each door opens: the class in the screen table and the Mini_No it runs under.
struct DoorEntry {
    const char* miniGameClass;
    int32_t miniNo;
};
constexpr DoorEntry kDoors[kDoorCount] = {{"MiniGame2View", 2}, {"MiniGameColor", 3}};

// A tapped door nods (the press); the mini game follows 0.5 s after the tap.
constexpr double kOpenDoorDelaySeconds = 0.5;

// The doors slide in; doors, their shadows and the toys then hop in place for ever.
constexpr double kDoorSlideSeconds = 0.5;
constexpr double kHopStartSeconds = 0.8;
constexpr float kHopHeight = 10.0f;
constexpr int kHopsPerRound = 2;

// The baby bobs between these heights, 1 s each way.
constexpr engine::Vec2 kBabyAt{564, 50};
constexpr engine::Vec2 kBabyHigh{564, 70};
constexpr engine::Vec2 kBabyLow{564, 40};
constexpr double kBabyBobSeconds = 1.0;
inline constexpr const char* kBabyIdle = "idol";

// Each toy's sound, paced by the busy timer so a second toy cannot cut in.
struct ToyEntry {
    const char* sound;
    double soundSeconds;
};
constexpr ToyEntry kToys[kToyCount] = {{"effect_monkey_hint_1.mp3", 1.38},
                                       {"backgroundToy.mp3", 0.29}};

}  // namespace play_room

class BabyPlayRoom : public Activity {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "BabyPlayRoom"; }

    // Opens the chosen mini game through a 0.2 s fade to white; with none chosen it does
    // nothing.
    void GOTONext();
    // One developer line per animation of the skeleton, with its length.
    void printAllAnimation(engine::SkeletonAnimation* skeleton);

    // Values (nodes are non-owning references).
    int32_t chosenMiniGame = play_room::kNoMiniGame;

    WavingBackdrop backdrop;  // its waving copy is the toys' busy timer
    engine::Sprite* fish[kFishCount] = {};
    engine::GridNode* grassGrid = nullptr;
    engine::Sprite* grass = nullptr;
    engine::Sprite* babyShadow = nullptr;
    engine::SkeletonAnimation* baby = nullptr;
    engine::Sprite* thumbShadows[play_room::kDoorCount] = {};
    engine::Sprite* miniGameThumbs[play_room::kDoorCount] = {};
    engine::Sprite* toys[play_room::kToyCount] = {};

  protected:
    bool init() override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_play_room_elements.cpp).
    void buildElements();
    void addBaby();
    void startDoorsAndToys();

    void announceCompletionIfBothPlayed();
    // door: 0 shape matching, 1 colour matching.
    void openDoorAt(int door, engine::Vec2 point);
    void playToyAt(int toy, engine::Vec2 point);

    OwnedGlobal<setting_panel> overlay_{BabyPlayRoom_setting};
    // A door has taken the room's one exit; a second door may still change the choice.
    bool doorTaken_ = false;
    int touchLogCount_ = 1;
};

}  // namespace game
