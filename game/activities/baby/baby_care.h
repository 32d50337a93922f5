// Level 5, baby care: lotion, powder, milk and a pacifier for the newborn, in a fixed order.
#pragma once

#include <array>
#include <cstdint>

#include "engine/button.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/core/tool_tray.h"
#include "game/overlay/setting_panel.h"

namespace game {
class Hand_Indication;
}  // namespace game

// The baby care's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* BabyCare_setting;
extern game::Hand_Indication* BabyCare_hint;

namespace game {

class BabyCareView;

namespace baby_care {

// The steps in their order; steps 1 to 3 drag the tool of the same number.
constexpr int32_t kNoTool = 0;
constexpr int32_t kLotion = 1;
constexpr int32_t kPowder = 2;
constexpr int32_t kMilk = 3;
constexpr int32_t kPacifierStep = 4;
constexpr int kToolCount = 3;
constexpr int kStepCount = 4;
constexpr int kPacifierCount = 5;
constexpr int kLotionDropCount = 3;
constexpr int kPowderPointCount = 22;

// Tags of the buttons: thumbnail of step s is kFirstThumbTag + s - 1; pacifier j is
// kFirstPacifierTag + j, and its picture in the mouth is number tag - kPacifierPictureBase.
constexpr int kFirstThumbTag = 301;
constexpr int kFirstPacifierTag = 201;
constexpr int kPacifierPictureBase = 200;
// On the bottle: the baby has drunk. On soundGate: the completion is under way.
constexpr int kFinishedTag = 101;

// Where a called tool waits for the finger, where a finished one goes.
constexpr engine::Vec2 kToolReadyAt{924, 240};
constexpr engine::Vec2 kToolGoneAt{-15215, 240};
constexpr double kToolCallDelay = 0.5;
constexpr double kToolArrivalSeconds = 0.7;
constexpr double kToolGoneSeconds = 0.1;
// A called tool pulses while it waits (the tool pulse).
constexpr int kHeldToolZ = 2;
constexpr double kToolTurnSeconds = 0.1;

// The hit box follows the finger at these offsets.
constexpr engine::Vec2 kTiltedToolHitOffset{-40, 30};
constexpr engine::Vec2 kBottleHitOffset{0, 30};

// The care's own column of a tool row: the lotion and the powder tilt as they follow the finger.
struct ToolExtra {
    float tilt = 0;
};
// The three dragged tools: each waits at the ready spot and, taken, stops the pulse of the tool
// whose step is due.
using Tools = ToolKit<BabyCareView, ToolExtra>;
extern const Tools kToolKit;

// Lotion: tilted while held, poured from above the belly, then rubbed in.
constexpr float kLotionTilt = -130;
constexpr engine::Vec2 kLotionPourAt{584, 393};
constexpr double kDropDelays[kLotionDropCount] = {0.4, 1.4, 2.4};
constexpr engine::Vec2 kDropFall{0, -100};
constexpr double kDropFallSeconds = 1.0;
constexpr double kPatchFadeDelay = 0.4;
constexpr double kPatchFadeSeconds = 2.0;
constexpr double kBottleLeavesDelay = 3.0;
constexpr engine::Vec2 kBottleLeaves{1500, 0};
constexpr double kBottleLeavesSeconds = 1.0;
constexpr int kRubStep = 2;
constexpr int kRubbedFrom = 11;   // rubbing counts while the patch is more opaque than 10
constexpr int kRubbedBelow = 12;  // a patch fainter than this is rubbed in
constexpr float kPatchRubScale = 1.5f;
constexpr double kPatchRubScaleSeconds = 1.0;

// Powder: tilted while held; the puff sound and the burst are paced.
constexpr float kPowderTilt = -120;
constexpr double kPowderSoundSeconds = 1.01;
constexpr double kPowderBurstSeconds = 2.0;
constexpr float kPowderEmissionSeconds = 2.0f;
constexpr float kPowderStreamRotation = 90;
constexpr float kPowderNozzleRise = 50;  // above the middle of the powder bottle
constexpr int kPowderPointsNeeded = 20;  // of 22
constexpr double kPowderFaceDelay = 1.0;

// Milk: powderPoints[6] is also the mouth.
constexpr int kMouthPoint = 6;
constexpr engine::Vec2 kDrinkingBottleAt{537, 254};
constexpr double kMilkFrameSeconds = 0.5;
constexpr double kMilkAfterFramesSeconds = 0.3;
constexpr double kMilkLeavesSeconds = 0.2;
constexpr double kEndFunctionDelay = 2.3;

// Pacifiers: the panel slides in, a star flies to the mouth, the activity ends once.
constexpr engine::Vec2 kPacifierPanelAt{1021, 221};
constexpr double kPacifierPanelSeconds = 0.2;
constexpr double kListScrollSeconds = 1.0;
constexpr double kListsSettleDelay = 0.5;
constexpr double kStarFlightSeconds = 0.5;
constexpr int kStarZ = 500;
constexpr double kCompletionDelay = 1.0;

// Hints.
constexpr engine::Vec2 kPowderGlideFrom{491, 465};
constexpr engine::Vec2 kPowderGlideTo{592, 120};
constexpr engine::Vec2 kRubGlideFrom{516, 211};
constexpr engine::Vec2 kRubGlideTo{569, 235};

// The baby's faces.
inline constexpr const char* kFaceCalm = "FaceExpartion_1.png";
inline constexpr const char* kFacePowdered = "FaceExpartion_2.png";
inline constexpr const char* kFaceDrinking = "FaceExpartion_4.png";

// Sounds and files of the activity (the click and the step and level sounds are shared).
inline constexpr const char* kPowderSound = "Powdertoolselect.mp3";
inline constexpr const char* kStarParticle = "star_tails.plist";
inline constexpr const char* kPacifierInMouthFormat = "BabyC_SideUse%d.png";
inline constexpr const char* kMilkFrames[] = {
    "Sleeping_MilkUse1.png", "Sleeping_MilkUse2.png", "Sleeping_MilkUse3.png",
    "Sleeping_MilkUse4.png", "Sleeping_MilkUse5.png",
};

}  // namespace baby_care

class BabyCareView : public Activity, public StoryEntryTarget {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "BabyCareView"; }

    // Called once by the overlay after the story card: the step list scrolls to its top.
    void EntryEffect() override;
    // Once, 0.5 s after the build: both lists scroll to their bottom.
    void ScrollRunAction();
    void OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type);
    // Brings the tool of the step that is due in from the right.
    void BabbleRunAction();
    void OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type);
    // The pacifier chosen last goes into the mouth (whatever `tag` says).
    void BlstPlist(int tag);
    // The closing flourish of the milk step.
    void EndFunction();

    // Fields (nodes are non-owning references). Arrays keep the game's own numbering:
    // tools from 1, the others from 0.
    engine::Vec2 touchPoint;
    int32_t touchEndCount = 1;
    engine::GridNode* gridContainer = nullptr;
    engine::Sprite* soundGate = nullptr;
    engine::Sprite* bed = nullptr;
    engine::Sprite* pillow = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* tools[baby_care::kToolCount + 1] = {};  // [0] unused
    engine::Sprite* sidePanel = nullptr;
    engine::ScrollView* sideScroll = nullptr;
    engine::Button* sideThumbs[baby_care::kStepCount] = {};
    engine::Sprite* bottomPanel = nullptr;
    engine::ScrollView* pacifierScroll = nullptr;
    engine::Button* pacifierThumbs[baby_care::kPacifierCount] = {};
    engine::ParticleSystem* powderParticles = nullptr;
    engine::Sprite* lotionPatch = nullptr;
    engine::Sprite* lotionDrops[baby_care::kLotionDropCount] = {};
    engine::Sprite* toolHitBox = nullptr;
    engine::Sprite* powderPoints[baby_care::kPowderPointCount] = {};
    engine::Sprite* pacifierOnBaby = nullptr;
    bool rubbing = false;
    int32_t draggedTool = baby_care::kNoTool;
    int32_t currentStep = baby_care::kLotion;
    int32_t powderCount = 0;
    int32_t chosenPacifier = 0;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_care_elements.cpp).
    void buildElements();
    void addStepList();
    void addPacifierPanel();
    void setUpPowderStream();
    void startBlinking();
    engine::Vec2 powderNozzle() const;

    // Calling tools in and picking them up.
    void callToolLater(int32_t step);
    void openPacifierPanel();
    void startToolPulse(engine::Sprite* tool);
    void pickUp(int32_t tool);
    void showRubHint();

    // Work on every move.
    void tiltAndFollow(int32_t tool);
    void pourIfOverPatch();
    void pourLotion();
    void rubLotion();
    void finishLotion();
    void powderBaby();
    void finishPowder();
    void feedIfAtMouth();
    void feedMilk();

    // Releasing a tool before its step is done.
    void returnTool();

    // The pacifiers and the end.
    void flyStarToMouth(int tag);
    void completeActivity();

    void handOverStep(int32_t next);
    void sendToolAway();
    bool hitBoxMeets(const engine::Node* target) const;
    engine::Button* thumbOfStep(int32_t step) const { return sideThumbs[step - 1]; }

    OwnedGlobal<Hand_Indication> hint_{BabyCare_hint};
    OwnedGlobal<setting_panel> overlay_{BabyCare_setting};
};

}  // namespace game
