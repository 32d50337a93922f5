// Level 3, the mother's checkup: eleven tools, one after the other, from a vertical list.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/arrival.h"
#include "game/core/owned_global.h"
#include "game/core/shared.h"
#include "game/core/tool_tray.h"
#include "game/overlay/setting_panel.h"

namespace game {
class Hand_Indication;
class MommyCheckup;
}  // namespace game

// The checkup's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* MommyCheckup_setting;
extern game::Hand_Indication* MommyCheckup_Hint;

namespace game {

namespace checkup {

constexpr int kToolCount = 11;
constexpr int kSweatDropCount = 5;
constexpr int kTabletCount = 4;

// The tool being dragged, by the numbers of the tool list; the pressure monitor is never
// dragged (it runs by itself).
enum class Tool : int32_t {
    None = 0,
    Thermometer = 1,
    FeverTool,
    Tissue,
    HeartCable,
    Tablet,
    Glass,
    OxygenPipe,
    CreamTube,
    Ultrasound,
    PressureMonitor,
    Spoon,
};

// A node of the screen, picked from one of its fields.
using NodeOf = engine::Node* (*)(MommyCheckup&);

// The checkup's own columns of a tool row. A gliding tool's hand glides over the forehead.
struct ToolExtra {
    bool silencesFirst = false;    // hint and sounds stop before the click
    bool quietsOnRelease = false;  // letting go stops its sound and frees the sound gate
    bool keepsRubbing = false;     // let go, any drag still rubs the cream in
};
using Tools = ToolKit<MommyCheckup, ToolExtra>;

// Each button's entrance (index: tool number - 1); the pressure monitor's is its whole step.
extern const std::array<std::span<const Arrival<MommyCheckup>>, kToolCount> kEntrances;
// In the order they are tried; the first that holds wins, the tablets (whose row has no
// picture) are tried after them.
extern const std::array<Tools::Row, 10> kTools;
extern const Tools kToolKit;

// Tag values kept in the nodes.
constexpr int kFirstButtonTag = 301;
constexpr int kToolDoneTag = 2;       // a tool whose step is done can no longer be picked up
constexpr int kTabletTakenTag = 101;  // on tablets[0] once a tablet has gone
constexpr int kOxygenOnTag = 1;       // on oxygenTarget once the pipe is on
constexpr int kRubHintShownTag = 1;   // on probe after the first release of the cream tube

// Where things rest and go, in design points (gap-shifted ones marked at their use).
constexpr engine::Vec2 kProbeParked{-1545, -84545};
constexpr engine::Vec2 kHandToolAt{983, 211};  // thermometer, fever tool, tissue
constexpr engine::Vec2 kHandToolGone{1483, 211};
constexpr engine::Vec2 kHeartCableAt{1031, 71};
constexpr engine::Vec2 kTabletPanelAt{1027, 220};
constexpr float kTabletsX = 1027;
constexpr engine::Vec2 kGlassAt{949, 233};  // + gap
constexpr engine::Vec2 kTrayAt{1000, 196};  // + gap
constexpr engine::Vec2 kOxygenPipeAt{1024, 276};
constexpr engine::Vec2 kCreamTubeAt{947, 323};
constexpr engine::Vec2 kUltrasoundAt{1300, 276};
constexpr engine::Vec2 kUltrasoundRestAt{1300, 60};
constexpr engine::Vec2 kSpoonAt{954, 203};         // + gap
constexpr engine::Vec2 kSyrupBottleAt{986, 221};   // + gap
constexpr engine::Vec2 kHeartMonitorAt{50, -150};  // + gap
constexpr double kSlideInSeconds = 0.3;

// Hints.
constexpr engine::Vec2 kForeheadGlide[] = {{512, 364}, {640, 432}, {477, 495}};
constexpr float kGlideDelay = 0.3f;
constexpr engine::Vec2 kRubFrom{498, 130};
constexpr engine::Vec2 kRubTo{615, 195};
constexpr int kRubRotation = -60;

// Where the invisible probe lies from the finger, per tool.
constexpr engine::Vec2 kHeartProbeOffset{-50, 100};
constexpr engine::Vec2 kGlassProbeOffset{-40, 70};
constexpr engine::Vec2 kOxygenProbeOffset{-50, 150};
constexpr engine::Vec2 kTubeProbeOffset{-100, 0};
constexpr engine::Vec2 kUltrasoundOffset{350, 0};  // the picture, right of the finger
constexpr engine::Vec2 kUltrasoundProbeOffset{0, 100};
constexpr engine::Vec2 kSpoonOffset{-50, 0};
constexpr engine::Vec2 kSpoonProbeOffset{-100, 0};
// Left of these the heart cable and the oxygen pipe hold their x; the ultrasound ignores moves.
constexpr float kCableFollowsFromX = 500;
constexpr float kUltrasoundFollowsFromX = 400;

// Step 1: the thermometer reads for 3 s at the head.
constexpr engine::Vec2 kThermometerReadsAt{694, 384};
constexpr engine::Vec2 kThermometerGone{5694, 484};
constexpr double kThermometerReadSeconds = 3.0;
constexpr int kReadingFrames = 9;
constexpr int kReadingPictures = 8;
// One frame of the read-out: which of the pictures it shows, 1 to 8.
int readingPicture(engine::Random& random);
constexpr double kReadingFrameSeconds = 0.2;
constexpr double kThermometerSparkleAfter = 3.5;
constexpr double kThermometerNextAfter = 4.0;

// Step 2: each effective move cools the fever by 5 and brings the sweat out by 5.
constexpr int kFeverStep = 5;
constexpr int kFeverGoneBelow = 11;
constexpr int kSweatStep = 5;
constexpr int kSweatFullFrom = 200;
constexpr double kFeverSparkleAfter = 0.1;
constexpr double kFeverNextAfter = 0.5;

// Step 3: each drop goes after five wipes.
constexpr int kWipeStep = 50;
constexpr int kWipedAt = 50;
constexpr double kTissueNextAfter = 0.5;

// Step 4: the trace runs across the monitor while the cable is on the chest.
constexpr engine::Vec2 kCableOnChest{641, 174};
constexpr engine::Vec2 kCableGone{1939, 174};
constexpr double kCableOnSeconds = 2.0;
constexpr engine::Vec2 kTraceRun{-300, 0};
constexpr double kTraceRunSeconds = 2.0;
constexpr double kTraceRestSeconds = 0.2;
constexpr double kMonitorShownSeconds = 2.2;
constexpr engine::Vec2 kMonitorGone{58554, 15486};
constexpr engine::Vec2 kHeartProbeGone{-5451, -4554};
constexpr double kHeartNextAfter = 2.5;
constexpr int kHeartBeeps = 3;

// Step 5: the tablet is swallowed, then the panel leaves.
constexpr double kTabletPanelWaitSeconds = 1.2;
constexpr engine::Vec2 kTabletPanelGone{13527, 220};
constexpr double kTabletSwallowWait = 0.05;
constexpr double kTabletSwallowSeconds = 0.5;
constexpr double kTabletsLeaveAfter = 0.7;
constexpr engine::Vec2 kTabletsGone{3027, 430};
constexpr double kTabletsLeaveSeconds = 0.3;
constexpr double kTabletPanelLeaveSeconds = 0.2;
constexpr double kTabletNextAfter = 1.3;

// Step 6: three seconds of drinking.
constexpr int kDrinkSounds = 3;
constexpr double kDrinkSeconds = 3.0;
constexpr engine::Vec2 kGlassAtMouth{617, 316};
constexpr engine::Vec2 kGlassGone{15817, 416};
constexpr double kTrayWaitSeconds = 3.2;
constexpr double kGlassNextAfter = 3.4;

// Step 7: two seconds of oxygen with the mist.
constexpr engine::Vec2 kPipeOnNose{621, 278};
constexpr engine::Vec2 kPipeGone{152559, 290};
constexpr double kPipeOnSeconds = 2.0;
constexpr int kOxygenSounds = 2;
constexpr int kMistHalfOpacity = 150;
constexpr double kMistFadeSeconds = 0.5;
constexpr double kMistHoldSeconds = 1.0;
constexpr double kOxygenNextAfter = 2.5;

// Step 8: fifty rubs, the picture changing on the way.
constexpr double kRubSoundSeconds = 0.42;
struct CreamPicture {
    int afterRubs;  // the count before the move that shows it
    const char* file;
};
constexpr CreamPicture kCreamPictures[] = {
    {9, "MB_Cream1.png"}, {19, "MB_Cream2.png"}, {29, "MB_Cream3.png"}};
constexpr int kLastRub = 49;
inline constexpr const char* kCreamDonePicture = "MB_Cream4.png";
constexpr engine::Vec2 kTubeGone{13469, 223};
constexpr double kCreamNextAfter = 1.0;

// Step 9: five moves over the belly show the babies.
constexpr int kScanMoves = 5;
constexpr double kSonoFadeSeconds = 1.0;
constexpr double kSonoFrameSeconds = 0.5;
inline constexpr const char* kSonoFrames[] = {"SonoGphybaby1.png", "SonoGphybaby2.png",
                                              "SonoGphybaby3.png", "SonoGphybaby4.png"};
constexpr double kCreamFadeSeconds = 2.0;
constexpr double kSonoShownSeconds = 3.0;
constexpr engine::Vec2 kUltrasoundGone{585884, 276};
constexpr double kUltrasoundNextAfter = 0.6;

// Step 10: the pressure monitor measures by itself.
constexpr engine::Vec2 kPressureAt{943, 290};
constexpr engine::Vec2 kPressureGone{2443, 390};
constexpr double kPressureShownSeconds = 3.7;
constexpr double kPressureLeaveSeconds = 0.1;
constexpr double kGaugeStartSeconds = 1.0;
struct GaugeStep {
    float percent;
    double seconds;
};
constexpr GaugeStep kGaugeSteps[] = {{70, 0.5}, {30, 0.5}, {70, 0.5}, {100, 1.0}};
constexpr double kPressureNextAfter = 3.0;
constexpr double kPressureSparkleAfter = 0.1;  // after the monitor leaves

// Step 11: the spoon at the mouth, then the end.
constexpr engine::Vec2 kSpoonAtMouth{601, 391};
constexpr engine::Vec2 kSpoonGone{2101, 391};
constexpr double kSpoonAtMouthSeconds = 1.0;
constexpr double kPropsWaitSeconds = 1.2;
constexpr engine::Vec2 kTrayGoneAfterSyrup{13500, 196};
constexpr engine::Vec2 kBottleGone{2508, 221};
constexpr double kSyrupWaitSeconds = 0.3;
constexpr double kSyrupSeconds = 1.0;

// The list scrolls itself so the next active button is in view.
constexpr float kScrollAfterTissue = 36;
constexpr float kScrollAfterGlass = 74;
constexpr float kScrollAfterUltrasound = 100;
constexpr float kListScrollSeconds = 1.0f;

// Common timings of the tools' moves.
constexpr double kToMouthSeconds = 0.2;
constexpr double kAwaySeconds = 0.2;
constexpr double kAwayLaterSeconds = 0.3;
constexpr double kSnapSeconds = 0.1;

// Sweat cycles.
constexpr double kSweatGrowMin = 0.7;
constexpr double kSweatGrowSpread = 0.3;
constexpr double kSweatRestMin = 0.1;
constexpr double kSweatRestSpread = 0.2;
constexpr float kSweatScale = 0.3f;

// Step sparkle at the window centre.
constexpr int kSparkleZ = 20;

// Sounds of the activity (the click, the slide-in, towel, drink, step and level sounds are
// shared).
inline constexpr const char* kTissuePickSound = "pick_up_tissue.mp3";
inline constexpr const char* kSpoonPickSound = "vitamin_picking.mp3";
inline constexpr const char* kBeepSound = "Bip1.mp3";
using game::kTowelSound;
inline constexpr const char* kHeartSound = "heartcabelamchin.mp3";
inline constexpr const char* kOxygenSound = "OxygenSound.mp3";
inline constexpr const char* kRubSound = "RubSound.mp3";

}  // namespace checkup

class MommyCheckup : public Activity, public StoryEntryTarget {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "MommyCheckup"; }

    // The button tap: acts when the touch ends on the button that is due.
    void OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type);
    // The turn passes from the button of currentTool to the one below it.
    void NextTool();
    // The list, shown at its bottom during the story, scrolls up to the first tool.
    void EntryEffect() override;
    // A finished step's sparkle.
    void EndPartical();
    void EyeBlinking();

    // Values (fields in the game's own order; nodes are non-owning references).
    engine::Sprite* soundGate = nullptr;
    engine::Vec2 dragOrigin;
    engine::Sprite* mommy = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* bed = nullptr;
    engine::Sprite* fever = nullptr;
    engine::Sprite* thermometerDisplay = nullptr;
    engine::Sprite* probe = nullptr;
    engine::Sprite* sweatDrops[checkup::kSweatDropCount] = {};
    engine::Sprite* heartCable = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Sprite* glassFront = nullptr;
    engine::Sprite* glassStraw = nullptr;
    engine::Sprite* oxygenPipe = nullptr;
    engine::Sprite* cream = nullptr;
    engine::Sprite* creamTube = nullptr;
    engine::Sprite* ultrasoundProbe = nullptr;
    engine::Sprite* heartTrace = nullptr;
    engine::Sprite* heartFrameTop = nullptr;
    engine::Sprite* heartFrameBack = nullptr;
    engine::Sprite* pressureMonitor = nullptr;
    engine::ProgressTimer* pressureGauge = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* syrup = nullptr;
    engine::Sprite* leftPanel = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* oxygenMist = nullptr;
    engine::ScrollView* toolList = nullptr;
    engine::Button* toolButtons[checkup::kToolCount] = {};
    engine::Sprite* toolLines[checkup::kToolCount] = {};
    engine::Layer* heartMonitor = nullptr;
    engine::GridNode* gridContainer = nullptr;
    engine::Sprite* sonoBack = nullptr;
    engine::Sprite* sonoImage = nullptr;
    engine::Sprite* sonoFront = nullptr;
    engine::Sprite* tabletPanel = nullptr;
    engine::Sprite* tablets[checkup::kTabletCount] = {};
    engine::Sprite* mouthTarget = nullptr;
    engine::ClippingNode* heartClip = nullptr;
    engine::Layer* sonoScreen = nullptr;
    engine::ProgressTimer* waterLevel = nullptr;
    engine::ParticleSystem* ringHead = nullptr;
    engine::ParticleSystem* ringChest = nullptr;
    engine::ParticleSystem* ringMouth = nullptr;
    engine::ParticleSystem* ringBelly = nullptr;
    int32_t dragKind = 0;
    int32_t currentTool = 0;
    int32_t sweatWipeCount = 0;
    int32_t creamRubCount = 0;
    int32_t sonoMoveCount = 0;
    int32_t selectedTablet = 0;
    engine::Sprite* thermometer = nullptr;
    engine::Sprite* feverTool = nullptr;
    engine::Sprite* tissue = nullptr;
    engine::Sprite* oxygenTarget = nullptr;
    engine::Sprite* syrupBottle = nullptr;
    engine::Vec2 touchPoint;

    // The build steps that make what the element rows cannot (mommy_checkup_elements.cpp).
    struct SpecialNode {
        const char* afterRow;
        void (MommyCheckup::*make)();
    };

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mommy_checkup_elements.cpp).
    void buildElements();
    void addToolList();
    void addHeartMonitor();
    void addHeartClip();
    void clipTraceToFrame();
    void addWaterLevel();
    void addSonoScreen();
    void addPressureGauge();
    void finishPlacement();
    void startSweatCycles();
    static const SpecialNode kSpecialNodes[];

    // The tool list (mommy_checkup.cpp).
    void bringIn(checkup::Tool tool);
    void runPressureCheck();
    void scrollListTo(float percent);
    void scheduleNextTool(double after);
    void scheduleEndPartical(double after);

    // Picking up, working, letting go (mommy_checkup_steps.cpp).
    bool mayPick(const checkup::Tools::Row& row);
    void pickUp(const checkup::Tools::Row& row);
    void pickTabletAt(engine::Vec2 point);
    void takeTemperature();
    void coolFever();
    void wipeSweat();
    void attachHeartCable();
    void giveTablet();
    void giveWater();
    void putOnOxygen();
    void rubCream();
    void scanBelly();
    void feedSyrup();
    void endThermometer();
    void endFever();
    void endTissue();
    void endHeartCable();
    void endTablet();
    void endGlass();
    void endOxygen();
    void endCream();
    void showBabies();
    void endUltrasound();
    void endSpoon();
    void endActivity();
    void releaseTool(checkup::Tool tool);
    void showRubHintOnce();
    // The tool and the probe it carries at the finger.
    void follow(checkup::Tool tool);
    void parkProbe();

    OwnedGlobal<setting_panel> overlay_{MommyCheckup_setting};
    OwnedGlobal<Hand_Indication> hint_{MommyCheckup_Hint};
    int touchLogCount_ = 0;
};

}  // namespace game
