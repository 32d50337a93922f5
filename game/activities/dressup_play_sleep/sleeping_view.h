// Level 11, bedtime: the bed slides up, the pacifier, the milk and the eye mask go to the baby,
// the music player sings it to sleep, and the room darkens while notes float up for ever.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/core/tool_tray.h"

namespace game {
class setting_panel;
class Hand_Indication;
class SleepingView;
}  // namespace game

// Bedtime's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* Sleeping_setting;
extern game::Hand_Indication* Sleeping_Hint;

namespace game {

namespace sleeping {

// The tool held by the finger.
enum class Held : int32_t { None = 0, Pacifier = 1, MilkBottle = 2, EyeMask = 3 };

// A node that takes the child's touch now carries this tag; 0 means it does not.
constexpr int kActiveTag = 11;

// Bedtime keeps its overlay higher than the other activities do.
constexpr int kOverlayZ = 100;
constexpr int kHeldZ = 1;
constexpr int kDarkOverlayZ = 2;

// Homes of the tools and where the bed slides to.
constexpr engine::Vec2 kPacifierHome{182, 356};
constexpr engine::Vec2 kMilkBottleHome{273, 380};
constexpr engine::Vec2 kEyeMaskHome{941, 312};
constexpr engine::Vec2 kBedUpAt{568, 133};
constexpr double kBedSlideSeconds = 0.5;
// The pacifier leaves the mouth when the bottle is taken.
constexpr engine::Vec2 kPacifierGoneAt{569, -1216};
constexpr double kPacifierLeavesSeconds = 0.2;

// Each step activates the next tool after a short wait.
constexpr double kNextToolWait = 0.5;
// The bottle empties frame by frame, rests, and goes back to the stone.
constexpr double kMilkFrameSeconds = 0.7;
constexpr double kMilkRestSeconds = 0.4;
constexpr engine::Vec2 kMilkBackAt{279, 373};
constexpr double kMilkBackSeconds = 0.2;
constexpr double kEyeMaskPulseWait = 1.5;

// The tapping hand: where it shows for each step and after what wait.
struct TapHint {
    engine::Vec2 at;
    float delay;
};
constexpr TapHint kBedHint{{554, 160}, 0};
constexpr TapHint kPacifierHint{{181, 320}, 0};
constexpr TapHint kMilkHint{{256, 342}, 1};
constexpr TapHint kEyeMaskHint{{945, 296}, 3.5f};
constexpr TapHint kMusicHint{{925, 398}, 0};
constexpr int kHintNodY = 10;

// Bedtime's own columns of a tool row: the face while the tool is held and once it is back
// (null: unchanged), what more the pick-up does, where the tool is dropped and what that does.
struct ToolExtra {
    const char* faceWhileHeld = nullptr;
    const char* faceOnRelease = nullptr;
    void (SleepingView::*alsoOnPick)() = nullptr;
    ToolRow<SleepingView>::NodeOf target = nullptr;
    void (SleepingView::*drop)() = nullptr;
};
using Tools = ToolKit<SleepingView, ToolExtra>;

// The end: the room darkens, the lullaby plays, notes rise from the player.
constexpr double kDarkenWait = 0.5;
constexpr double kDarkenSeconds = 0.5;
constexpr double kNoteInterval = 0.5;
constexpr int kNoteTextures = 7;
constexpr float kLullabyVolume = 0.1f;
// A note system whose file emits for ever still ends after this long.
constexpr float kNoteLongestSeconds = 1.0f;

inline constexpr const char* kFaceCalm = "FaceExpartion_1.png";
inline constexpr const char* kFaceSucking = "FaceExpartion_4.png";
inline constexpr const char* kPacifierThumb = "Sleeping_pacifierTHumb.png";
inline constexpr const char* kPacifierUse = "Sleeping_pacifierUse.png";
inline constexpr const char* kMilkThumb = "Sleeping_milk bottleThumb.png";
inline constexpr const char* kMilkUseFirst = "Sleeping_MilkUse1.png";
inline constexpr const char* kMilkUseFrame = "Sleeping_MilkUse%d.png";
constexpr int kMilkFrames = 5;
inline constexpr const char* kEyeMaskThumb = "EyeMaskThumb.png";
inline constexpr const char* kEyeMaskUse = "SleepingEyeMaskUse.png";
inline constexpr const char* kMaskSound = "sleeping_2.mp3";
inline constexpr const char* kLullaby = "rhymes_Sleeping.mp3";
inline constexpr const char* kNoteParticle = "NodsPlist.plist";
inline constexpr const char* kNoteTexture = "SleepingNodes%d.png";
// Which of the note pictures a new note system shows, 1 to 7, from one raw draw.
int notePicture(engine::Random& random);

}  // namespace sleeping

class SleepingView : public Activity {
  public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "SleepingView"; }

    // One rising note system at the music player, with one of the seven note pictures.
    void PlayPartical();

    void onExit() override;

    int touchCount = 1;
    int32_t heldTool = 0;

    // The pacifier, the milk and the eye mask, in the order a touch tries them.
    static const std::array<sleeping::Tools::Row, 3> kTools;
    static const sleeping::Tools kToolKit;

    engine::Sprite* leftStone = nullptr;
    engine::Sprite* rightStone = nullptr;
    engine::Sprite* bedPart1 = nullptr;
    engine::Sprite* bedPart3 = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* bedPart4 = nullptr;
    engine::Sprite* bedPart2 = nullptr;
    engine::Sprite* pacifier = nullptr;
    engine::Sprite* milkBottle = nullptr;
    engine::Sprite* musicPlayerShadow = nullptr;
    engine::Sprite* musicPlayer = nullptr;
    engine::Sprite* eyeMask = nullptr;
    engine::Sprite* milkInUse = nullptr;
    engine::Sprite* pacifierInUse = nullptr;
    engine::Sprite* eyeMaskInUse = nullptr;
    engine::ParticleSystem* mouthRing = nullptr;
    engine::ParticleSystem* eyeRing = nullptr;
    engine::Sprite* darkOverlay = nullptr;
    engine::ParticleSystem* noteParticles = nullptr;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    void buildElements();
    void startBlinking();
    void showTapHint(const sleeping::TapHint& hint);
    void activate(engine::Node* node, double wait);
    bool takesTouch(const engine::Node* node, engine::Vec2 at) const;

    // Touch began, in the order the steps come.
    void raiseBed();
    void pickUp(const sleeping::Tools::Row& row);
    void takePacifierOut();
    void startMaskLoop();
    void playLullaby();

    // Drops on the targets.
    void dropPacifier();
    void dropMilkBottle();
    void dropEyeMask();
    void returnHeldTool();

    OwnedGlobal<setting_panel> overlay_{Sleeping_setting};
    OwnedGlobal<Hand_Indication> hint_{Sleeping_Hint};
    // Every loop the mask's pick-ups started, so leaving bedtime can silence them.
    std::vector<uint32_t> maskLoops_;
};

}  // namespace game
