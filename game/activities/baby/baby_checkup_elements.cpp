// The checkup's tools and elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "engine/random.h"
#include "game/activities/baby/baby_checkup.h"
#include "game/core/blink.h"
#include "game/core/fit.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/tool_walk.h"
#include "game/screens/underwater_scene.h"

namespace game {
namespace baby_checkup {

using engine::Vec2;
using V = BabyCheckupView;

// clang-format off
constexpr int number(Tool tool) {
    // A row stores its tool as a plain int, while the enum is scoped and does not convert by
    // itself.
    return static_cast<int>(tool);
}

// Rows must stay in the order of the Tool enum, because toolEntry finds them by number minus one:
// Cable is 2 and reads row 1. Tool::None has no row; its 0 would wrap round to a huge index, so a
// caller must rule it out first. Apart from the second towel, each rest place equals the target of
// the tool's entrance in kEntrances, so change the two together or a returned tool lands beside
// the spot where it first arrived.
constexpr std::array<Tools::Row, kToolCount> kTools = {{
    {.tool = number(Tool::Towel), .held = in<&V::towel>, .rest = {984, 288},
     .ring = in<&V::lowerFaceRing>, .carriesHitBox = true, .parksHitBox = true,
     .pickSound = kClickSound},
    // The cable only reaches so far to the left; its working area still follows the finger.
    {.tool = number(Tool::Cable), .held = in<&V::cable>, .rest = {1034, 27},
     .ring = in<&V::chestRing>, .carriesHitBox = true, .hitBoxOffset = kCableHitBoxOffset,
     .parksHitBox = true, .pickSound = kClickSound,
     .extra = {.usedMark = UsedMark::HitBoxTag}},
    {.tool = number(Tool::Thermometer), .held = in<&V::thermometer>, .rest = {983, 211},
     .ring = in<&V::foreheadRing>, .pickSound = kClickSound,
     .extra = {.usedMark = UsedMark::OwnTag}},
    // The fever pad and the second towel are parked beyond the right edge once used; used, they
    // stay put.
    {.tool = number(Tool::FeverTool), .held = in<&V::feverTool>, .rest = {983, 211},
     .ring = in<&V::foreheadRing>, .carriesHitBox = true, .pickSound = kClickSound,
     .extra = {.usedMark = UsedMark::OwnTag, .neutralFaceOnRelease = true}},
    // The second towel comes in at x 984 and goes back to x 983.
    {.tool = number(Tool::SecondTowel), .held = in<&V::secondTowel>, .rest = {983, 211},
     .ring = in<&V::foreheadRing>, .carriesHitBox = true, .pickSound = kClickSound,
     .extra = {.usedMark = UsedMark::OwnTag}},
    {.tool = number(Tool::Tablet), .ring = in<&V::lowerFaceRing>},
    {.tool = number(Tool::Spoon), .held = in<&V::spoon>, .rest = {937, 181},
     .pin = Pin::RightEdge, .ring = in<&V::lowerFaceRing>, .pickSound = kClickSound,
     .extra = {.usedMark = UsedMark::OwnTag, .ringToMouth = true}},
}};
// One toolHitBox node serves all the tools that carry it, so only one tool can own it at a time.
constexpr Tools kToolKit{kTools, in<&V::toolHitBox>, kHitBoxReleasedAt};
// Only the call matters: initialising this variable at namespace scope runs the registration
// during static initialisation. The string must match what typeName() returns.
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("BabyCheckupView");

// Given only to pieces the player picks up. The props that come along, such as the monitor, tray
// and bottle, arrive without it.
constexpr ArrivalPulse kThenPulses = ArrivalPulse::OnceThere;
constexpr Arrival<V> kTowelIn[] = {
    {.node = in<&V::towel>, .to = {984, 288}, .seconds = 0.5, .pulse = kThenPulses},
};
// The frame, the clipped trace and the top frame are all children of monitorLayer, so this one row
// brings in the whole monitor.
constexpr Arrival<V> kCableIn[] = {
    {.node = in<&V::cable>, .to = {1034, 27}, .seconds = 0.3, .pulse = kThenPulses},
    {.node = in<&V::monitorLayer>, .to = {170, -200}, .seconds = 0.3, .showsFirst = true},
};
// The read-out is a child of the thermometer and needs no row of its own.
constexpr Arrival<V> kThermometerIn[] = {
    {.node = in<&V::thermometer>, .to = {983, 211}, .seconds = 0.3, .pulse = kThenPulses},
};
// The start is not the table's x but the one buildElements sets after the rows are built; only the
// height, 211, matches the table.
constexpr Arrival<V> kFeverToolIn[] = {
    {.node = in<&V::feverTool>, .to = {983, 211}, .seconds = 0.3, .pulse = kThenPulses},
};
// This towel is built at the same place as the first, at y 288, but settles at 211, so it drops 77
// points on its way in.
constexpr Arrival<V> kSecondTowelIn[] = {
    {.node = in<&V::secondTowel>, .to = {984, 211}, .seconds = 0.5, .pulse = kThenPulses},
};
// With keepsOwnY the 0 in a tablet's target is not used as a height: tablet 1 goes from {2567,
// 370} to {1027, 370}. The four rows need the same x and time to keep the column straight.
constexpr Arrival<V> kTabletsIn[] = {
    {.node = in<&V::tabletPanel>, .to = {1027, 220}, .seconds = 0.3},
    {.node = inCopy<&V::tablets, 0>, .to = {1027, 0}, .seconds = 0.3, .keepsOwnY = true},
    {.node = inCopy<&V::tablets, 1>, .to = {1027, 0}, .seconds = 0.3, .keepsOwnY = true},
    {.node = inCopy<&V::tablets, 2>, .to = {1027, 0}, .seconds = 0.3, .keepsOwnY = true},
    {.node = inCopy<&V::tablets, 3>, .to = {1027, 0}, .seconds = 0.3, .keepsOwnY = true},
};
// All three pieces are built exactly 15200 points to the right of their targets (the spoon goes
// from 16137 to 937, the tray from 16238 to 1038, the bottle from 16207 to 1007). With equal times
// and the same pin they travel as one group; changing one start, target or time pulls them apart.
// The syrup rides along as the spoon's child.
constexpr Arrival<V> kSpoonIn[] = {
    {.node = in<&V::spoon>, .to = {937, 181}, .seconds = 0.5, .pin = Pin::RightEdge,
     .pulse = kThenPulses},
    {.node = in<&V::tray>, .to = {1038, 171}, .seconds = 0.5, .pin = Pin::RightEdge},
    {.node = in<&V::syrupBottle>, .to = {1007, 195}, .seconds = 0.5, .pin = Pin::RightEdge},
};
// The spans own nothing and point into the arrays above, which live as long as the program. Each
// carries its own length, two rows for the cable and five for the tablets, so adding a row needs
// no change here. The order is that of the Tool enum.
constexpr std::array<std::span<const Arrival<V>>, kToolCount> kEntrances = {{
    kTowelIn, kCableIn, kThermometerIn, kFeverToolIn, kSecondTowelIn, kTabletsIn, kSpoonIn,
}};

// These are the drops' top right corners, not their centres, since placeOnParents sets their
// anchor to {1, 1}.
constexpr std::array<Vec2, kDropCount> kDropPositions = {{
    {544, 379}, {583, 309}, {499, 294}, {478, 399}, {601, 408},
}};

// Three pages of three: tools 1 to 3, 4 to 6, then 7 alone.
constexpr std::array<Vec2, kToolCount> kThumbPositions = {{
    {135, 340}, {135, 210}, {135, 80}, {135, 340}, {135, 210}, {135, 80}, {135, 340},
}};

// The x is only the waiting place off screen. The heights are final, because the entrance keeps
// them.
constexpr std::array<Vec2, kTabletCount> kTabletPositions = {{
    {2567, 370}, {2567, 270}, {2567, 170}, {2567, 70},
}};
// clang-format on

}  // namespace baby_checkup

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<BabyCheckupView>;
using V = BabyCheckupView;

// Stores a node in one element of an array field, for rows that build one copy each.
template <auto Field, int Copy>
void keepCopy(V& screen, int, engine::Node* node) {
    (screen.*Field)[Copy] = static_cast<engine::Sprite*>(node);
}

// The monitor window is a clipping node, which a row cannot build: it is made in the monitor
// layer (z 1) when the trace, its only child, is built. Its stencil is the top frame, set once
// that exists.
engine::Node* monitorWindowOf(V& screen) {
    // The first call makes the window and later calls return the same one, so further rows could
    // share it as their parent.
    if (!screen.monitorWindow) {
        screen.monitorWindow = engine::ClippingNode::create();
        screen.monitorWindow->setName("monitorWindow");
        // At 0, every stencil pixel that is not fully transparent lets the trace through, so the
        // opening follows the picture's shape instead of its rectangle.
        screen.monitorWindow->setAlphaThreshold(0);
        // monitorLayer is used without a check, so its row must come before the trace's row in the
        // table. At z 1 the trace lies beneath the top frame, which has z 2.
        screen.monitorLayer->addChild(screen.monitorWindow, 1);
    }
    return screen.monitorWindow;
}

// K counts from 0 while names count from 1, so K = 2 is thumbnail 3 and K = 5 is thumbnail 6.
// Their lines are hidden but still built, because placeOnParents goes through all of thumbLines
// and uses each pointer unchecked. As a child, a line also takes its thumbnail's scale and stays
// unseen while that is 0. The thumbs row has to come earlier in the table.
template <int K>
constexpr Row thumbLineRow() {
    // The lines under the last thumbnail of pages 1 and 2 are not shown.
    return {.name = "thumbLines",
            .file = baby_checkup::kThumbLineImage,
            .parent = inCopy<&V::thumbs, K>,
            .visible = K != 2 && K != 5,
            .firstIndex = K + 1,
            .keep = keepCopy<&V::thumbLines, K>};
}

// clang-format off
const Row kCheckupElements[] = {
    {.name = "sidePanel", .file = "Main_Penal.png", .position = {124, 220},
     .keep = keep<&V::sidePanel>},
    {.name = "thumbs", .file = "BabyChakupThumb%d.png", .positions = baby_checkup::kThumbPositions,
     .scaleX = 0, .scaleY = 0, .opacity = kOpacityWaiting, .firstIndex = 1,
     .keep = keep<&V::thumbs>},
    thumbLineRow<0>(), thumbLineRow<1>(), thumbLineRow<2>(), thumbLineRow<3>(),
    thumbLineRow<4>(), thumbLineRow<5>(), thumbLineRow<6>(),
    {.name = "bed", .file = "BabyChekupBed.png", .position = {552, 269}, .keep = keep<&V::bed>},
    {.name = "bedTop", .file = "BedUpperpart.png", .position = {544, 302},
     .keep = keep<&V::bedTop>},
    {.name = "shadow", .file = "BabyChakupShadow.png", .position = {554, 268},
     .keep = keep<&V::shadow>},
    {.name = "baby", .file = "Babychakeup_baby.png", .position = {554, 268},
     .keep = keep<&V::baby>},
    {.name = "eyesClosed", .file = "CommanEye_Close.png", .position = {542, 339},
     .keep = keep<&V::eyesClosed>},
    {.name = "face", .file = baby_checkup::kFaceNeutral, .position = {542, 293},
     .keep = keep<&V::face>},
    {.name = "sweatDrops", .file = "WaterDrop.png", .positions = baby_checkup::kDropPositions,
     .scaleX = baby_checkup::kDropScale, .scaleY = baby_checkup::kDropScale, .opacity = 0,
     .keep = keep<&V::sweatDrops>},
    {.name = "runningNose", .file = "BabyChakupwaterdrop.png", .position = {555, 298},
     .keep = keep<&V::runningNose>},
    {.name = "toolHitBox", .file = kSelectedHitBoxImage, .position = baby_checkup::kHitBoxParkedAt,
     .z = 10, .visible = false, .offscreen = true, .keep = keep<&V::toolHitBox>},
    {.name = "monitorLayer", .kind = Kind::Container, .position = {35370, -200},
     .offscreen = true, .keep = keep<&V::monitorLayer>},
    {.name = "monitorFrame", .file = "BackFream.png", .position = {809, 468},
     .parent = in<&V::monitorLayer>},
    {.name = "heartTrace", .file = "RtingOBJ.png", .position = {926, 468},
     .parent = monitorWindowOf, .keep = keep<&V::heartTrace>},
    {.name = "monitorTopFrame", .file = "upeerFreamRting.png", .position = {909, 468},
     .parent = in<&V::monitorLayer>, .z = 2, .keep = keep<&V::monitorTopFrame>},
    {.name = "cable", .file = "UseHeartRatecabel.png", .position = {4496, 10},
     .offscreen = true, .keep = keep<&V::cable>},
    {.name = "towel", .file = "useTowel.png", .position = baby_checkup::kTowelAwayAt, .z = 1,
     .offscreen = true, .keep = keep<&V::towel>},
    {.name = "thermometer", .file = "Usethermometer.png", .position = {2503, 211},
     .offscreen = true, .keep = keep<&V::thermometer>},
    {.name = "thermometerReading", .file = "TempImg1.png", .parent = in<&V::thermometer>,
     .keep = keep<&V::thermometerReading>},
    {.name = "lowerFaceRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = baby_checkup::kLowerFaceRingAt, .visible = false, .keep = keep<&V::lowerFaceRing>},
    {.name = "chestRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = baby_checkup::kChestRingAt, .visible = false, .keep = keep<&V::chestRing>},
    {.name = "foreheadRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = baby_checkup::kForeheadRingAt, .visible = false, .keep = keep<&V::foreheadRing>},
    {.name = "feverTool", .file = "UseFever.png", .position = baby_checkup::kFeverToolAwayAt,
     .offscreen = true, .keep = keep<&V::feverTool>},
    {.name = "secondTowel", .file = "useTowel.png", .position = baby_checkup::kTowelAwayAt,
     .offscreen = true, .keep = keep<&V::secondTowel>},
    {.name = "feverMarks", .file = "FivarImg.png", .position = {549, 399},
     .keep = keep<&V::feverMarks>},
    {.name = "tray", .file = "Tray.png", .position = baby_checkup::kTrayAwayAt, .offscreen = true,
     .keep = keep<&V::tray>},
    {.name = "spoon", .file = "SpooneUse.png", .position = {16137, 181}, .offscreen = true,
     .keep = keep<&V::spoon>},
    {.name = "spoonSyrup", .file = "syrup.png", .position = {16, 12}, .parent = in<&V::spoon>,
     .z = 10, .keep = keep<&V::spoonSyrup>},
    {.name = "syrupBottle", .file = "UseSyrap.png", .position = {16207, 195}, .offscreen = true,
     .keep = keep<&V::syrupBottle>},
    {.name = "tabletPanel", .file = "Main_Penal.png", .position = {2579, 220},
     .offscreen = true, .keep = keep<&V::tabletPanel>},
    {.name = "tablets", .file = "TabThumb%d.png", .positions = baby_checkup::kTabletPositions,
     .firstIndex = 1, .offscreen = true, .keep = keep<&V::tablets>},
    {.name = "mouthPoint", .file = kSelectedHitBoxImage, .position = baby_checkup::kMouthPointAt,
     .visible = false, .keep = keep<&V::mouthPoint>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kCheckupElements>("BabyCheckupView");

}  // namespace

// The order matters: the table's rows fill the node fields, and the steps after them use those
// fields without checking for null.
void BabyCheckupView::buildElements() {
    // The backdrop, and its copy that ripples in the grid and paces the sounds.
    const WavingBackdrop backdrop = addWavingBackdrop(this, baby_checkup::kBackdrop);
    // These nodes do not come from the element table, whose rows carry a name, so they get theirs
    // by hand.
    backdrop.backdrop->setName("background");
    gridContainer = backdrop.waveGrid;
    gridContainer->setName("gridContainer");
    soundGate = backdrop.wavingBackdrop;
    soundGate->setName("soundGate");

    // The game:: prefix is needed, since the plain name would find this method and not the free
    // function.
    game::buildElements(*this, kCheckupElements);
    placeOnParents();
    // The fever pad waits beyond the right edge, out of sight however wide the window.
    feverTool->setPosition(outOfSightRight(feverTool, feverTool->getPosition()));
    bringInFirstPage();
    startBlinking();
    startSweatCycles();
}

// Pieces placed by their parent's picture, and the anchors the table does not carry.
void BabyCheckupView::placeOnParents() {
    // A child's position counts from its parent's lower left corner, so half the size is the
    // centre. For a picture of 120 by 100 the line goes to {60 - 10, 50 - 50} = {50, 0}. The
    // content size ignores scale, so this works although the thumbnails are still at scale 0.
    for (engine::Sprite* line : thumbLines) {
        const engine::Size size = line->getParent()->getContentSize();
        line->setPosition(Vec2{size.width * 0.5f, size.height * 0.5f} +
                          baby_checkup::kThumbLineFromCentre);
    }
    const engine::Size thermometerSize = thermometer->getContentSize();
    thermometerReading->setPosition(
        Vec2{thermometerSize.width * 0.5f, thermometerSize.height * 0.5f} +
        baby_checkup::kReadingFromCentre);
    // The top frame also remains a child of monitorLayer, so one sprite is both the visible frame
    // and the shape of the opening. The window is given no position of its own, which keeps the
    // two lined up.
    monitorWindow->setStencil(monitorTopFrame);
    // The cable's position now means a point a tenth of the way in from its left end, at half
    // height. Its rest and entrance places are measured to that point.
    cable->setAnchorPoint(baby_checkup::kCableAnchor);
    // A drop scales about its anchor, so it grows down and to the left while its top right corner
    // stays put.
    for (engine::Sprite* drop : sweatDrops) drop->setAnchorPoint(baby_checkup::kDropAnchor);
}

// Thumbnails 4 to 7 stay at the scale of 0 they were built with. They share places with the first
// page, 4 and 7 with thumbnail 1 at {135, 340}, so showing them now would stack them on top of it.
void BabyCheckupView::bringInFirstPage() {
    markDue(thumb(1));
    startPulse(thumb(1));
    for (int k = 1; k <= baby_checkup::kFirstPageEnd; ++k) {
        // All three run the same timing and reach full size together, 0.5 s after the start.
        thumb(k)->runAction(engine::seq(engine::delay(baby_checkup::kPageInDelaySeconds),
                                        engine::scaleTo(baby_checkup::kPageInSeconds, 1.0f)));
    }
}

// The eyes stay open for the same while in every cycle, drawn once.
void BabyCheckupView::startBlinking() {
    // The division turns a raw 32-bit draw into a fraction from 0 up to but not including 1:
    // 2147483648 gives 0.5. The divisor is a double, so nothing is cut off to a whole number.
    const double open = babyEyesOpenSeconds(engine::sharedRandom().next() / 4294967296.0);
    startBlinkCycle(eyesClosed, kBabyEyesShutSeconds, open);
}

// Each drop swells at its own pace, so the sweat never beads in step.
void BabyCheckupView::startSweatCycles() {
    engine::Random& random = engine::sharedRandom();
    for (engine::Sprite* drop : sweatDrops) {
        // The two draws are separate statements, which fixes their order; as arguments of one call
        // they could be evaluated in either order.
        const float grow = random.uniformReal(baby_checkup::kDropGrowMinSeconds,
                                              baby_checkup::kDropGrowMaxSeconds);
        const float rest = random.uniformReal(baby_checkup::kDropRestMinSeconds,
                                              baby_checkup::kDropRestMaxSeconds);
        // One cycle swells to 0.3, holds, then drops to 0 in no time: a grow of 0.8 s and a rest
        // of 0.2 s repeat every second. Only the scale is touched. The drops are built with
        // opacity 0, so the cycles run unseen until the opacity is raised, and can then be faded
        // without disturbing them.
        drop->runAction(engine::repeat(engine::seq(engine::scaleTo(grow, baby_checkup::kDropScale),
                                                   engine::delay(rest), engine::scaleTo(0, 0.0f)),
                                       kForever));
    }
}

}  // namespace game
