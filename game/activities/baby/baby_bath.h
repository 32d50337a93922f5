// Level 9, the bath: two toys into the tub, then shampoo, a rinse, soap, a second rinse and the
// towel, with foam and drops drawn as many small sprites that fill and clear under the tools.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/button.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/core/tool_tray.h"

namespace game {
class setting_panel;
class Hand_Indication;
class BabyBathView;
}  // namespace game

// The bath's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* BabyBath_setting;
extern game::Hand_Indication* Bath_Hint;

namespace game {

namespace bath {

constexpr int kSideThumbCount = 3;
constexpr int kToyCount = 2;
constexpr int kHeadFoamCount = 33;
constexpr int kBodyFoamCount = 52;
constexpr int kDropCount = 22;

// The tool held, by the numbers the game gives them.
enum class Tool : int32_t { None = 0, Shampoo = 1, Shower = 2, Soap = 3, Towel = 4 };
// The bath's steps after the toys, each ending once.
enum class Step { Shampoo, HeadRinse, Soap, BodyRinse, Towel };
constexpr size_t kStepCount = 5;
// What the shower rinses.
enum class Rinse : int32_t { Nothing = 0, Head = 1, Body = 2 };

constexpr int kHeldZ = 2;
constexpr int kBurstZ = 20;
constexpr int kFirstThumbTag = 301;

// The tray slides in from the right and out again.
constexpr engine::Vec2 kTrayOut{1600, 265};
constexpr engine::Vec2 kTrayIn{1022, 265};
constexpr double kTraySlideSeconds = 0.7;
constexpr double kTrayOutWait = 0.4;
constexpr double kTrayInWaitAtStart = 0.4;
constexpr double kTrayInWaitAfterThumb = 0.7;
constexpr double kTraySwapWait = 1.0;

// Homes of the dragged pictures and the shower.
constexpr engine::Vec2 kShowerHome{333, 523};
constexpr engine::Vec2 kInUseRest{984, 280};
constexpr engine::Vec2 kTowelGoneAt{2484, 280};
constexpr engine::Vec2 kHitBoxParked{-15515, -1510};

// Toys: the hint glides from the tray to the ring; a placed toy wobbles in the water.
constexpr engine::Vec2 kFirstToyHintFrom{969, 278};
constexpr engine::Vec2 kSecondToyHintFrom{962, 304};
// The toy's sparkle bursts where its thumbnail sits on the tray, read as a layer point.
constexpr engine::Vec2 kToyBurstAt{134, 75};
constexpr double kToyWobbleSeconds = 0.3;

// The gliding hand of each tool.
struct Glide {
    engine::Vec2 p1, p2, p3;
};
constexpr Glide kShampooGlide{{466, 449}, {550, 518}, {639, 457}};
constexpr Glide kShowerGlide{{466, 449}, {550, 449}, {639, 449}};
constexpr Glide kBodyGlide{{480, 400}, {645, 306}, {492, 216}};
constexpr int kGlideRotation = 1;
constexpr float kGlideDelay = 0.2f;

// Where each tool's working area lies from the finger.
constexpr engine::Vec2 kShampooHitOffset{-70, 40};
constexpr engine::Vec2 kShowerHitOffset{0, -70};
// The shower follows the finger only above these heights.
constexpr float kHeadRinseLowest = 370;
constexpr float kBodyRinseLowest = 180;

// Opacity steps and the counts that end each step.
constexpr int kFoamStep = 10;
constexpr int kFoamFullAbove = 199;
constexpr int kFoamGoneBelow = 11;
constexpr int kDropFillStep = 50;
constexpr int kDropFullAbove = 199;
constexpr int kDropDryStep = 51;
constexpr int kDropDryBelow = 52;
constexpr int kHeadFoamNeeded = 25;
constexpr int kHeadRinseNeeded = 25;
constexpr int kHeadRinseDropsNeeded = 5;
constexpr int kBodyFoamNeeded = 45;
constexpr int kBodyRinseNeeded = 25;
constexpr int kBodyRinseDropsNeeded = 15;
constexpr int kDryNeeded = 15;

// drops[0] and bodyFoam[0] carry the rinses' progress in their tags.
constexpr int kDropsHeadRinsed = 2;
constexpr int kDropsBodyRinsed = 1;
constexpr int kDropsDried = 2;
constexpr int kFoamRinsed = 1;
constexpr int kToyPlacedTag = 1;
constexpr int kTowelReadyTag = 3;

// Sounds paced by soundGate.
constexpr double kLatherSoundSeconds = 1.73;

// Where each step's sparkle bursts.
constexpr engine::Vec2 kHeadBurstAt{593, 415};
constexpr engine::Vec2 kRinseBurstAt{590, 357};
constexpr engine::Vec2 kBodyBurstAt{588, 228};

// Drop cycles.
constexpr float kDropScale = 0.3f;
constexpr double kDropGrowMin = 0.3, kDropGrowSpread = 0.4;
constexpr double kDropRestMin = 0.1, kDropRestSpread = 0.4;
constexpr double kDropVanishSeconds = 0.1;

inline constexpr const char* kFaceCalm = "FaceExpartion_1.png";
inline constexpr const char* kFaceFoamed = "FaceExpartion_2.png";
inline constexpr const char* kFaceSoaped = "FaceExpartion_3.png";
inline constexpr const char* kFaceWet = "FaceExpartion_4.png";
inline constexpr const char* kShowerSound = "Shower_Sound.mp3";
inline constexpr const char* kShampooSound = "shampooPour.mp3";
inline constexpr const char* kSoapSound = "SoapRub.mp3";
inline constexpr const char* kFloatingToy = "Bath_Water_Toy_%d.png";

extern const std::array<engine::Vec2, kHeadFoamCount> kHeadFoamPositions;
extern const std::array<engine::Vec2, kBodyFoamCount> kBodyFoamPositions;
extern const std::array<engine::Vec2, kDropCount> kDropPositions;
extern const std::array<engine::Vec2, kToyCount> kToyRingPositions;

// The bath's own columns of a tool row: the glide the hand shows while the tool is held, what
// the shower rinses after it, and a second sound as it is taken.
struct ToolExtra {
    const Glide* glide = nullptr;
    Rinse rinse = Rinse::Nothing;
    const char* alsoSound = nullptr;
};
// Every tool glides and raises its picture; the tray's tools are taken by their thumbnails.
using Tools = ToolKit<BabyBathView, ToolExtra>;
extern const std::array<Tools::Row, 4> kTools;
extern const Tools kToolKit;

}  // namespace bath

class BabyBathView : public Activity {
  public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "BabyBathView"; }

    // The side thumbnails' handler: a due thumbnail brings its tool in on the tray, once.
    void OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type);

    void onExit() override;

    engine::Vec2 touchPoint;
    engine::Vec2 trayPoint;
    int touchEndCount = 1;
    engine::GridNode* gridContainer = nullptr;
    engine::Sprite* soundGate = nullptr;
    engine::Sprite* tubBack = nullptr;
    engine::Sprite* tubFront = nullptr;
    engine::Sprite* tubFrontLower = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* sidePanel = nullptr;
    engine::ScrollView* sideScroll = nullptr;
    engine::Button* sideThumbs[bath::kSideThumbCount] = {};
    engine::Sprite* shower = nullptr;
    engine::ParticleSystem* showerParticles = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* shampooThumb = nullptr;
    engine::Sprite* soapThumb = nullptr;
    engine::Sprite* towelThumb = nullptr;
    engine::Sprite* toyThumbs[bath::kToyCount + 1] = {};  // [1] and [2]
    engine::Sprite* shampooInUse = nullptr;
    engine::Sprite* soapInUse = nullptr;
    engine::Sprite* towelInUse = nullptr;
    engine::Sprite* toyPictures[bath::kToyCount + 1] = {};       // [1] and [2]
    engine::ParticleSystem* toyRings[bath::kToyCount + 1] = {};  // [1] and [2]
    engine::Sprite* toolHitBox = nullptr;
    engine::Sprite* headFoam[bath::kHeadFoamCount] = {};
    engine::Sprite* bodyFoam[bath::kBodyFoamCount] = {};
    engine::Sprite* drops[bath::kDropCount] = {};
    int32_t toysPlaced = 0;
    int32_t draggedToy = 0;
    int32_t draggedTool = 0;
    int32_t rinseMode = 0;
    int32_t headFoamCount = 0;
    int32_t headRinseCount = 0;
    int32_t bodyFoamCount = 0;
    int32_t bodyRinseCount = 0;
    int32_t headRinseDropCount = 0;
    int32_t bodyRinseDropCount = 0;
    int32_t dryCount = 0;
    uint32_t showerSoundId = 0;  // 0 while no shower loop plays

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_bath_elements.cpp).
    void buildElements();
    void buildSidePanel();
    void startBlinking();
    void startDropCycles();
    void bringInFirstToy();

    // Toys.
    bool pickToy();
    void releaseToy();
    void placeToy(int k);
    void showToyHint();

    // Tools.
    void pickTool();
    bool mayPick(const bath::Tools::Row& row) const;
    void follow(bath::Tool tool);
    void lather();
    void rinseHead();
    void soap();
    void rinseBody();
    void dry();
    void endShampoo();
    void endHeadRinse();
    void endSoap();
    void endBodyRinse();
    void endBath();
    void releaseTool();

    // Foam and drops under the tool: how many it touched, and how many it made full or clear.
    struct Pass {
        int touched = 0;
        int finished = 0;
    };
    bool anyUnderTool(std::span<engine::Sprite* const> sprites) const;
    Pass fillUnderTool(std::span<engine::Sprite* const> sprites, int step, int fullAbove);
    Pass clearUnderTool(std::span<engine::Sprite* const> sprites, int step, int goneBelow);

    // Helpers.
    void trayOut();
    engine::Vec2 trayOutAt() const;
    void trayIn(double wait);
    void showGlide(const bath::Glide& glide);
    void burst(engine::Vec2 at);
    void pulseShower();
    void pulseShampooThumb();
    void parkShower();
    void startShowerSound();
    void stopShowerSound();
    bool hits(const engine::Node* target) const;
    bool gateIdle() const;
    void paceSound(const char* sound, double seconds);
    template <size_t N>
    void setAll(engine::Sprite* const (&sprites)[N], int opacity);

    OwnedGlobal<setting_panel> overlay_{BabyBath_setting};
    OwnedGlobal<Hand_Indication> hint_{Bath_Hint};
    // Each step's ending runs once, however often its count is passed again (a finished tool
    // can still be picked from the tray while it slides out).
    bool once(bath::Step step);
    std::array<bool, bath::kStepCount> ended_ = {};
};

}  // namespace game
