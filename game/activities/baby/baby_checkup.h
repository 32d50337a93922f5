// Level 6, the baby checkup: seven tools in a fixed order, from the running nose to the syrup.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/clipping_node.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/arrival.h"
#include "game/core/element_table.h"
#include "game/core/owned_global.h"
#include "game/core/shared.h"
#include "game/core/tool_tray.h"

namespace game {
class setting_panel;
class BabyCheckupView;
}  // namespace game

// The checkup's overlay while its scene runs (non-owning; the scene owns it).
extern game::setting_panel* BabyCheckup_setting;

namespace game {

namespace baby_checkup {

constexpr int kToolCount = 7;
constexpr int kDropCount = 5;
constexpr int kTabletCount = 4;
// The thumbnail pages: tools 1 to 3, 4 to 6, then 7 alone.
constexpr int kFirstPageEnd = 3;
constexpr int kSecondPageEnd = 6;

// The tools by the numbers the game gives them (`draggedTool`, `activeTool`); thumbnail k
// brings in tool k.
enum class Tool : int32_t {
    None = 0,
    Towel = 1,
    Cable,
    Thermometer,
    FeverTool,
    SecondTowel,
    Tablet,
    Spoon,
};

// Which node carries the tag that says a tool has done its work.
enum class UsedMark { None, HitBoxTag, OwnTag };

using NodeOf = engine::Node* (*)(BabyCheckupView&);

// The checkup's own columns of a tool row.
struct ToolExtra {
    UsedMark usedMark = UsedMark::None;
    bool ringToMouth = false;  // the spoon's ring marks the mouth, a little lower
    bool neutralFaceOnRelease = false;
};
// How a tool is picked up and how it goes back when it is let go before its work is done; the
// tablets (no picture in their row) have their own pick-up.
using Tools = ToolKit<BabyCheckupView, ToolExtra>;
extern const std::array<Tools::Row, kToolCount> kTools;
extern const Tools kToolKit;

inline const Tools::Row& toolEntry(Tool tool) {
    return kTools[static_cast<size_t>(tool) - 1];
}

// What each thumbnail brings in (index: thumbnail - 1): the tablets keep their own height, the
// spoon's props follow the right edge of wide screens, the monitor shows as it starts.
extern const std::array<std::span<const Arrival<BabyCheckupView>>, kToolCount> kEntrances;

// Targets, in design points.
constexpr engine::Vec2 kLowerFaceRingAt{545, 310};
constexpr engine::Vec2 kChestRingAt{561, 219};
constexpr engine::Vec2 kForeheadRingAt{542, 398};
constexpr float kMouthRingY = 300;
constexpr engine::Vec2 kMouthPointAt{544, 289};
extern const std::array<engine::Vec2, kDropCount> kDropPositions;
extern const std::array<engine::Vec2, kToolCount> kThumbPositions;

// Where finished or returned pieces are parked, far off screen.
constexpr engine::Vec2 kHitBoxParkedAt{-4521, -78854};
constexpr engine::Vec2 kHitBoxReleasedAt{-7844, -8569};
constexpr engine::Vec2 kHitBoxAfterHeartAt{-5451, -4554};
constexpr engine::Vec2 kHitBoxAfterFeverAt{-1545, -84545};
constexpr engine::Vec2 kTowelAwayAt{2484, 288};
constexpr engine::Vec2 kCableAwayAt{4126, 102};
constexpr engine::Vec2 kMonitorAwayAt{58554, 15486};
constexpr engine::Vec2 kThermometerAwayAt{5694, 484};
constexpr engine::Vec2 kFeverToolAwayAt{1483, 211};
constexpr engine::Vec2 kTabletPanelAwayAt{13527, 220};
constexpr engine::Vec2 kTabletsAwayAt{3027, 430};
constexpr engine::Vec2 kSpoonAwayAt{2873, 293};
constexpr engine::Vec2 kTrayAwayAt{16238, 171};

// Where a used tool rests while it works.
constexpr engine::Vec2 kCableOnChestAt{624, 106};
constexpr engine::Vec2 kThermometerReadAt{694, 321};
constexpr engine::Vec2 kSpoonAtMouthAt{583, 293};

// Offsets of the dragged pictures and working areas from the finger.
constexpr float kCableFollowsFromX = 500;  // left of this the cable stays where it is
constexpr engine::Vec2 kCableHitBoxOffset{-50, 100};
constexpr engine::Vec2 kSpoonOffset{-50, 0};
constexpr engine::Vec2 kSpoonHitBoxOffset{-100, 0};

// Step bursts.
constexpr int kBurstZ = 20;
constexpr engine::Vec2 kNoseBurstAt{546, 316};
constexpr engine::Vec2 kHeartBurstAt{570, 226};
constexpr engine::Vec2 kTemperatureBurstAt{539, 404};
constexpr engine::Vec2 kFeverBurstAt{543, 399};
constexpr engine::Vec2 kSweatBurstAt{539, 316};
constexpr engine::Vec2 kTabletBurstAt{545, 292};

// Opacity steps and the thresholds that end a step.
constexpr int kNoseWipeStep = 5;
constexpr int kNoseWipedAt = 51;  // a drip this faint is gone
constexpr int kFeverStep = 5;
constexpr int kFeverGoneBelow = 11;
constexpr int kSweatRiseStep = 5;
constexpr int kSweatFullAbove = 199;  // a drop past this shows fully
constexpr int kSweatWipeStep = 51;
constexpr int kSweatGoneBelow = 52;
constexpr int kUsedTag = 2;
constexpr int kTabletGivenTag = 101;

// Sounds paced by soundGate: each may start again once its length has passed.
constexpr double kDrinkSoundSeconds = 0.68;
constexpr int kHeartSoundCopies = 3;

// Timings of the panel and the steps.
constexpr double kPageInDelaySeconds = 0.3;
constexpr double kPageInSeconds = 0.2;
constexpr double kNextThumbWaitSeconds = 1.3;
constexpr double kPageTurnDelaySeconds = 2.5;
constexpr double kQuickNextToolSeconds = 0.2;
constexpr double kAfterHeartNextToolSeconds = 2.2;
constexpr double kAfterTemperatureNextToolSeconds = 1.0;
constexpr double kAfterTabletNextToolSeconds = 1.3;
constexpr double kAfterSyrupNextToolSeconds = 1.5;
constexpr double kToolSettleSeconds = 0.2;
constexpr double kHeartReadSeconds = 2.2;
constexpr engine::Vec2 kHeartTraceScroll{-300, 0};
constexpr double kHeartTraceSeconds = 2.0;
constexpr double kHeartTraceRestSeconds = 0.2;
constexpr double kThermometerReadSeconds = 3.0;
constexpr int kReadingFrames = 9;
constexpr double kReadingFrameSeconds = 0.2;
constexpr uint32_t kReadingPictureMask = 7;  // one of the eight pictures, at random
// One frame of the read-out: which of the pictures it shows, 1 to 8, from one raw draw.
int readingPicture(engine::Random& random);
constexpr double kTabletPanelStaysSeconds = 1.2;
constexpr double kTabletPanelLeavesSeconds = 0.3;
constexpr double kTabletSwallowDelaySeconds = 0.05;
constexpr double kTabletSwallowSeconds = 0.5;
constexpr double kTabletsStaySeconds = 0.7;
constexpr double kTabletsLeaveSeconds = 0.2;
constexpr double kSpoonStaysSeconds = 1.0;
constexpr double kSpoonLeavesSeconds = 0.3;
constexpr double kPropsStaySeconds = 1.2;
constexpr double kPropsLeaveSeconds = 0.3;
constexpr double kSyrupGoesDelaySeconds = 0.3;
constexpr double kSyrupGoesSeconds = 1.0;

// Sweat-drop cycles; the waits are drawn once when the screen is built.
constexpr float kDropScale = 0.3f;
constexpr float kDropGrowMinSeconds = 0.7f;
constexpr float kDropGrowMaxSeconds = 1.0f;
constexpr float kDropRestMinSeconds = 0.1f;
constexpr float kDropRestMaxSeconds = 0.3f;

// Pictures and sounds of the checkup.
inline constexpr const char* kBackdrop = "BabyChakupBG.png";
inline constexpr const char* kThumbLineImage = "Line.png";
inline constexpr const char* kReadingPicture = "TempImg%d.png";
inline constexpr const char* kFaceNeutral = "FaceExpartion_1.png";
inline constexpr const char* kFaceRelieved = "FaceExpartion_2.png";
inline constexpr const char* kFaceUneasy = "FaceExpartion_3.png";
inline constexpr const char* kFaceMouthOpen = "FaceExpartion_4.png";
using game::kDrinkSound;
using game::kTowelSound;
inline constexpr const char* kHeartSound = "heartcabelamchin.mp3";
inline constexpr const char* kThermometerSound = "Bip1.mp3";

// Offsets within a parent's picture: a thumbnail's line, the thermometer's read-out.
constexpr engine::Vec2 kThumbLineFromCentre{-10, -50};
constexpr engine::Vec2 kReadingFromCentre{45, 50};
constexpr engine::Vec2 kCableAnchor{0.1f, 0.5f};
constexpr engine::Vec2 kDropAnchor{1, 1};

}  // namespace baby_checkup

class BabyCheckupView : public Activity {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "BabyCheckupView"; }

    // Dims the finished thumbnail and, 1.3 s later, makes the next one due and pulsing.
    void NextTool();
    // Turns the thumbnail page by panelPage: 1 shows tools 4 to 6, 2 shows tool 7.
    void AutoNext();

    // Fields in the game's own order (nodes are non-owning references).
    engine::Vec2 touchPoint;
    int32_t touchEndCount = 1;
    engine::Vec2 tabletHome;
    engine::GridNode* gridContainer = nullptr;
    engine::Sprite* soundGate = nullptr;
    engine::Sprite* sidePanel = nullptr;
    engine::Sprite* thumbs[baby_checkup::kToolCount] = {};      // thumbs[1..7], named so
    engine::Sprite* thumbLines[baby_checkup::kToolCount] = {};  // thumbLines[1..7]
    int32_t panelPage = 1;
    engine::Sprite* bed = nullptr;
    engine::Sprite* bedTop = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* sweatDrops[baby_checkup::kDropCount] = {};  // sweatDrops[0..4]
    engine::Sprite* runningNose = nullptr;
    engine::Sprite* toolHitBox = nullptr;
    engine::Node* monitorLayer = nullptr;
    engine::ClippingNode* monitorWindow = nullptr;
    engine::Sprite* monitorTopFrame = nullptr;
    engine::Sprite* heartTrace = nullptr;
    engine::Sprite* cable = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* secondTowel = nullptr;
    engine::Sprite* thermometer = nullptr;
    engine::Sprite* thermometerReading = nullptr;
    engine::ParticleSystem* lowerFaceRing = nullptr;
    engine::ParticleSystem* chestRing = nullptr;
    engine::ParticleSystem* foreheadRing = nullptr;
    engine::Sprite* feverTool = nullptr;
    engine::Sprite* feverMarks = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* spoonSyrup = nullptr;
    engine::Sprite* syrupBottle = nullptr;
    engine::Sprite* tabletPanel = nullptr;
    engine::Sprite* tablets[baby_checkup::kTabletCount] = {};  // tablets[1..4], named so
    engine::Sprite* mouthPoint = nullptr;
    int32_t activeTool = 0;
    int32_t draggedTool = 0;
    int32_t chosenTablet = 0;
    int32_t dropCount = 0;

    // The design's own numbering of the field arrays.
    engine::Sprite* thumb(int k) const { return thumbs[k - 1]; }
    engine::Sprite* tablet(int j) const { return tablets[j - 1]; }

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_checkup_elements.cpp).
    void buildElements();
    void placeOnParents();
    void startBlinking();
    void startSweatCycles();
    void bringInFirstPage();
    void setPageScale(int first, int last, float scale);

    // Touch began: a thumbnail, then a tool, then a tablet.
    void chooseThumbnail(int k);
    void bringInTool(int k);
    void pickUpToolAt(engine::Vec2 at);
    void pickUpTablet(int j);

    // Work on every move, one method per tool.
    void wipeNose();
    void connectCable();
    void takeTemperature();
    void coolFever();
    void wipeSweat();
    void giveTablet();
    void giveSyrup();

    // Step endings.
    void heartRateTaken();
    void temperatureTaken();
    void feverDown();
    void sweatWiped();
    void tabletGiven();
    void syrupGiven();
    void celebrate();

    // Release before the step is done.
    void putBack(baby_checkup::Tool tool);

    void showFace(const char* picture);
    void nextToolAfter(double seconds);
    void turnPageAfter(int page, double seconds);
    bool hitBoxMeets(const engine::Node* target) const;

    OwnedGlobal<setting_panel> overlay_{BabyCheckup_setting};
};

}  // namespace game
