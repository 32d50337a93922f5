// Level 1, the spa: ten tools in a fixed order clean and pamper the mother's face.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/core/tool_tray.h"

namespace game {
class setting_panel;
class Hand_Indication;
}  // namespace game

// The spa's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* Spa_Setting;
extern game::Hand_Indication* Spa_hint;

namespace game {

class MommySpa;

namespace spa {

constexpr int kToolCount = 10;
constexpr int kDropCount = 11;
constexpr int kSteamPointCount = 23;
constexpr int kPimpleCount = 9;
constexpr int kEyebrowPieceCount = 4;

// The tools by the numbers the game gives them; a tool's arrays are indexed by number - 1.
enum class Tool : int32_t {
    None = 0,
    FaceMask = 1,
    Shower,
    Towel,
    Steamer,
    SecondTowel,
    NoseStrip,
    PimpleTool,
    EyebrowTool,
    LeftEyeMask,
    RightEyeMask,
};

// What picking a tool up shows besides the closed eyes.
enum class PickUp {
    GlidingHand,    // the hand glides over the face
    ShowerOn,       // the gliding hand, the looping shower sound and the spray
    NoseRing,       // the ring on the nose, and the icon turns into the strip
    PimpleRings,    // rings on the pimples still there
    EyebrowArrows,  // arrows at the first pieces of eyebrow dirt left
    EyeArrow,       // an arrow at the eye, while its mask is not on
};

// What the water drops show once a step is done.
enum class Drops { Unchanged, Dry, Wet };

// The spa's own columns of a tool row.
struct ToolExtra {
    const char* iconFile = nullptr;
    const char* inUseFile = nullptr;
    PickUp pickUp = PickUp::GlidingHand;
    engine::Vec2 arrowAt = {};  // for the eye masks
    float hitBoxScale = 1.0f;   // the working area's size while held
    // Tool 10's icon, inside tool 9's, stays hidden once its turn comes.
    bool iconShownAtRest = true;
    // Step ending: the gliding hand goes, the drops are set, the panel changes.
    bool hideHandAtEnd = false;
    Drops dropsAtEnd = Drops::Unchanged;
    int32_t nextToolPhase = 0;  // 0: the panel stays
    double nextToolDelay = 0;
};
// Every icon on the panel and the picture that follows the finger; at rest the in-use pictures
// of tool 1 and the eye masks stay in view, the eye masks' beside their icon.
using Tools = ToolKit<MommySpa, ToolExtra>;
using ToolEntry = Tools::Row;

extern const std::array<ToolEntry, kToolCount> kTools;
extern const Tools kToolKit;

// The panel's three pages, by tray slot (tool number - 1).
constexpr int kFirstPage[] = {0, 1, 2};
constexpr int kSecondPage[] = {3, 4, 5};
constexpr int kThirdPage[] = {6, 7, 8, 9};

inline const ToolEntry& toolEntry(Tool tool) {
    return kTools[static_cast<size_t>(tool) - 1];
}

// Targets on the face, in design points.
extern const std::array<engine::Vec2, kDropCount> kDropPositions;
extern const std::array<engine::Vec2, kSteamPointCount> kSteamPointPositions;
extern const std::array<engine::Vec2, kPimpleCount> kPimplePositions;
extern const std::array<engine::Vec2, kEyebrowPieceCount> kEyebrowLeftPositions;
extern const std::array<engine::Vec2, kEyebrowPieceCount> kEyebrowRightPositions;
constexpr engine::Vec2 kEyeMaskLeftAt{530, 342};
constexpr engine::Vec2 kEyeMaskRightAt{620, 341};
constexpr engine::Vec2 kNoseStripAt{575, 322};

// The gliding hand of the face tools.
constexpr engine::Vec2 kGlideFrom{531, 284};
constexpr engine::Vec2 kGlideVia{638, 331};
constexpr engine::Vec2 kGlideTo{511, 404};
constexpr int kEyeArrowRotation = 180;

// A step's praise bursts from the middle of the face.
constexpr engine::Vec2 kStepBurstAt{577, 325};
constexpr int kStepBurstZ = 500;

// Opacity steps of the rubbing tools and the thresholds that end a step.
constexpr int kMaskSpreadStep = 2;
constexpr int kMaskSpreadUntil = 251;  // spreading works while the mask is at most this
constexpr int kMaskSpreadDone = 252;
constexpr int kMaskRinseStep = 5;
constexpr int kMaskRinseFrom = 11;  // rinsing works while the mask is at least this
constexpr int kMaskRinseDone = 10;
constexpr int kDropWetStep = 10;
constexpr int kDropWipeStep = 20;
constexpr int kDropWipedAt = 40;  // a drop this faint is gone
constexpr int kDropsToWipe = 10;  // 10 of the 11 drops suffice
constexpr int kSteamHitsNeeded = 22;
constexpr int kSteamedOpacity = 245;
constexpr double kSteamSettleSeconds = 5.0;
constexpr int kEyebrowPiecesTotal = 8;
constexpr float kEyeMaskReach = 20.0f;

// Sounds paced by soundGate: each may start again once its length has passed. The spa's towel
// rubs with its own, longer sound, not the towel the other screens dry with.
constexpr double kMaskSpreadSoundSeconds = 1.1;
constexpr double kTowelRubSoundSeconds = 1.37;
constexpr double kSteamSoundSeconds = 6.27;

// The nose strip sits, is peeled off and flies away.
constexpr double kNoseDirtGoesSeconds = 1.0;
constexpr double kStripSitsSeconds = 2.0;
constexpr double kStripPeelSeconds = 0.2;
constexpr engine::Vec2 kStripGoneAt{5076, 322};
constexpr double kStripAfterSoundSeconds = 0.1;

// A removed eyebrow piece falls away.
constexpr engine::Vec2 kEyebrowFall{0, -1200};
constexpr double kEyebrowFallSeconds = 3.0;
constexpr double kTweezerFrameSeconds = 0.1;

// The activity's end: the masks rest, then slide away; the celebration follows.
constexpr double kMasksRestSeconds = 1.0;
constexpr double kMasksLeaveSeconds = 0.7;
constexpr float kMasksLeaveDrop = 2000.0f;
constexpr double kCelebrationDelaySeconds = 2.0;

// Panel: icons wait this far to the right; a finished group leaves this far to the left.
constexpr float kParkedOffset = 1200.0f;
constexpr float kLeftPanelOffset = -1200.0f;
constexpr engine::Vec2 kFirstInUseGoneAt{-1714, 74};

// Water-drop cycles.
constexpr double kDropGrowMin = 0.3;
constexpr double kDropGrowSpread = 0.4;
constexpr float kDropFullScale = 0.5f;
constexpr double kDropRestSeconds = 1.0;

// Sounds of the activity (the click and the step and level sounds are shared).
inline constexpr const char* kShowerSound = "Spa_shower.mp3";
inline constexpr const char* kMaskSpreadSound = "Mask Spread.mp3";
inline constexpr const char* kTowelRubSound = "towel rub.mp3";
inline constexpr const char* kSteamSound = "SteamSound.mp3";
inline constexpr const char* kBandageSound = "Bandage.mp3";
inline constexpr const char* kEyebrowSound = "pimple remove.mp3";

// The nose-strip icon shows the strip while it is held; tool 8 nips twice per piece.
inline constexpr const char* kNoseStripHeldIcon = "Panel_Tool6_1.png";
inline constexpr const char* kTweezerOpen = "SpaView_UseTool8.png";
inline constexpr const char* kTweezerShut = "SpaView_UseTool8_1.png";

}  // namespace spa

class MommySpa : public Activity {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "MommySpa"; }

    // Hides the closed eyes and starts the blink cycle again, with a new wait.
    void EyeBlinking();
    // The eyes stay shut while a tool is held.
    void EyeClose();
    // The panel change after steps 3 and 6, by nextToolPhase.
    void NextToolEntry();

    void onExit() override;

    // Values (fields in the game's own order; nodes are non-owning references).
    engine::Sprite* soundGate = nullptr;
    int32_t selectedTool = 0;
    uint32_t showerSoundId = 0;  // 0 while no shower loop plays
    int32_t dropWipeCount = 0;
    int32_t nextToolPhase = 0;
    int32_t steamCount = 0;
    int32_t secondDropWipeCount = 0;
    int32_t pimpleCount = 0;
    int32_t eyebrowCount = 0;
    int32_t eyeMaskCount = 0;
    engine::Vec2 touchPoint;

    engine::Node* gridContainer = nullptr;
    engine::Sprite* mommy = nullptr;
    engine::Sprite* eyebrowDirtLeft[spa::kEyebrowPieceCount] = {};
    engine::Sprite* eyebrowDirtRight[spa::kEyebrowPieceCount] = {};
    engine::Sprite* noseDirt = nullptr;
    engine::Sprite* faceDirt = nullptr;
    engine::Sprite* eyeDirtLeft = nullptr;
    engine::Sprite* eyeDirtRight = nullptr;
    engine::Sprite* eyeMaskLeft = nullptr;
    engine::Sprite* eyeMaskRight = nullptr;
    engine::Sprite* pimples[spa::kPimpleCount] = {};
    engine::Sprite* toolPanel = nullptr;
    engine::Sprite* toolIcons[spa::kToolCount] = {};
    engine::Sprite* toolInUse[spa::kToolCount] = {};
    engine::Sprite* steamPoints[spa::kSteamPointCount] = {};
    engine::Sprite* toolHitBox = nullptr;
    engine::Sprite* waterDrops[spa::kDropCount] = {};
    engine::Sprite* noseStrip = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::ParticleSystem* showerParticles = nullptr;
    engine::ParticleSystem* steamParticles = nullptr;
    engine::ParticleSystem* noseRing = nullptr;
    engine::ParticleSystem* pimpleRings[spa::kPimpleCount] = {};
    engine::Sprite* faceMask = nullptr;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mommy_spa_elements.cpp).
    void buildElements();
    void bringInFirstPanel();
    void startDropCycles();

    // Picking up.
    void pickUp(spa::Tool tool);
    void showGlidingHand();
    void pointAtFirstPiece(std::span<engine::Sprite* const> pieces);

    // Work on every move, one method per tool.
    void placeTool(spa::Tool tool);
    void spreadMask();
    void rinseMask();
    void wipeDrops(int32_t& wipeCount, spa::Tool tool);
    void steamFace();
    void applyStripIfOnNose();
    void removePimples();
    void cleanEyebrows();
    void removeEyebrowPiece(engine::Sprite* piece);
    void placeEyeMask(engine::Sprite* mask, engine::Sprite* eyeDirt, spa::Tool tool);

    // Step endings.
    void endStep(spa::Tool tool);
    void applyStrip();
    void peelStrip();
    void scheduleNextToolEntry(const spa::ToolEntry& entry);
    void parkLeftOutOfSight(std::span<const int> slots);
    void handOver(spa::Tool finished, std::span<const spa::Tool> next);
    void endActivity();
    void celebrate();
    void stepDone();

    // Release before the step is done.
    void releaseTool(spa::Tool tool);

    void setDropOpacity(int opacity);
    bool boxesMeet(const engine::Node* target) const;
    void startShowerSound();
    void stopShowerSound();
    static spa::Tool toolOf(const spa::ToolEntry& row);
    engine::Sprite* icon(spa::Tool tool) const;
    engine::Sprite* inUse(spa::Tool tool) const;
    engine::Sprite* eyeMask(spa::Tool tool) const;

    OwnedGlobal<setting_panel> overlay_{Spa_Setting};
    OwnedGlobal<Hand_Indication> hint_{Spa_hint};
    ToolTray tray_;
    int touchLogCount_ = 0;
};

}  // namespace game
