// Mommy care's categories and elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "game/activities/mommy/mommy_care.h"
#include "game/core/element_table.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/core/tool_walk.h"
#include "game/screens/underwater_scene.h"

namespace game {
namespace care {

using engine::Vec2;
using M = MommyCare;

// Nothing pulses while an item waits, and a juice icon still growing in keeps growing.
engine::Node* noPulse(M&) {
    return nullptr;
}

// Item K of a kind: the held picture, the icon a finger takes it by (none: the picture itself).
template <DragKind Kind, size_t K, Tools::Row::NodeOf Held, Tools::Row::NodeOf Icon = nullptr>
constexpr Tools::Row item(int heldZ, bool shrinks, bool carriesProbe, Vec2 probeOffset = {}) {
    return {.tool = itemNumber(Kind, static_cast<int>(K)),
            .held = Held,
            .icon = Icon,
            .carriesHitBox = carriesProbe,
            .hitBoxOffset = probeOffset,
            .heldZ = heldZ,
            .pickSound = kClickSound,
            .pulsing = noPulse,
            .restSpot = &M::dragOrigin,
            .shrinksAtRest = shrinks,
            .lowersAtRest = heldZ != 0,
            .extra = {.kind = Kind, .index = static_cast<int>(K)}};
}
template <size_t K>
constexpr Tools::Row tablet() {
    return item<DragKind::Tablet, K, inCopy<&M::tablets, K>>(kHeldZ, false, false);
}
// The straw's tip, not the glass, must meet the mouth: the probe goes with it.
template <size_t K>
constexpr Tools::Row juice() {
    return item<DragKind::Juice, K, inCopy<&M::glasses, K>, inCopy<&M::juiceThumbs, K>>(
        kHeldGlassZ, true, true, kStrawTipOffset);
}
template <size_t K>
constexpr Tools::Row food() {
    return item<DragKind::Food, K, inCopy<&M::foodBites, K>, inCopy<&M::foodThumbs, K>>(
        kHeldZ, true, false);
}

// clang-format off
constexpr Tools::Row kItems[] = {
    tablet<0>(), tablet<1>(), tablet<2>(), tablet<3>(),
    juice<0>(), juice<1>(), juice<2>(), juice<3>(), juice<4>(),
    food<0>(), food<1>(), food<2>(), food<3>(),
    // The towel rubs with the probe under the finger.
    item<DragKind::Towel, 0, in<&M::towel>>(0, false, true),
};
// clang-format on
constexpr Tools kToolKit{kItems, in<&M::strawProbe>};
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("MommyCare");

// clang-format off
constexpr std::array<CategoryEntry, kCategoryCount> kCategories = {{
    {.panelSlideSeconds = 0.2, .hintFrom = {1027, 175}, .hintTo = {583, 278},
     .itemsGoneAt = {3027, 430}, .thumbGoneAt = {-15264, 103}, .nextThumbSeconds = 0.2},
    {.panelSlideSeconds = 0.0, .hintFrom = {1038, 208}, .hintTo = {584, 279},
     .itemsGoneAt = {2914, 430}, .thumbGoneAt = {-25263, 103}, .nextThumbSeconds = 0.3},
    {.panelSlideSeconds = 0.0, .hintFrom = {1028, 167}, .hintTo = {582, 280},
     .itemsGoneAt = {3529, 371}, .thumbGoneAt = {-2414, 103}, .nextThumbSeconds = 0.3},
    {},
}};

// Listed from top to bottom, 100 points apart. Each row has the same y as its entry in
// kTabletsParked, so the way from the waiting place to the panel is purely horizontal: 3027 to
// 1027, 2000 points to the left. Keep both tables in step when a row moves.
constexpr std::array<Vec2, kTabletCount> kTabletRests = {{
    {kPanelItemsX, 370}, {kPanelItemsX, 270}, {kPanelItemsX, 170}, {kPanelItemsX, 70},
}};
// Juices 1 to 3 are the first page, 4 and 5 the second.
constexpr std::array<Vec2, kJuiceCount> kJuiceRests = {{
    {1028, 347}, {1028, 215}, {1028, 83}, {1028, 277}, {1028, 145},
}};
// The same rule as for the tablets: row for row the y equals that of kFoodParked, and only x
// differs, 2529 against 1029.
constexpr std::array<Vec2, kFoodCount> kFoodRests = {{
    {kFoodRestX, 371}, {kFoodRestX, 271}, {kFoodRestX, 171}, {kFoodRestX, 71},
}};

// Where the items wait before their category opens.
constexpr std::array<Vec2, kTabletCount> kTabletsParked = {{
    {3027, 370}, {3027, 270}, {3027, 170}, {3027, 70},
}};
// Both foodThumbs and foodBites start from this table, so thumbnail i and bite i wait on the same
// point; the bites are told apart by their scale of 0.
constexpr std::array<Vec2, kFoodCount> kFoodParked = {{
    {2529, 371}, {2529, 271}, {2529, 171}, {2529, 71},
}};
// clang-format on

}  // namespace care

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<MommyCare>;

constexpr const char* kBackdropFile = "MommyCareBG.png";
// Shared by the body, the closed eyes and the hair, which must lie exactly over each other. The
// face dirt and the mouth target have their own points near the mouth and do not follow a change
// made here.
constexpr Vec2 kMotherAt{583, 156};

// The backdrop and its waving copy (soundGate) come first, from the shared waving-backdrop
// helper; these rows follow them.
// clang-format off
const Row kCareElements[] = {
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .atWindowCentre = true},
    {.name = "stand", .file = "Stand_mommycare.png", .position = {583, -10},
     .keep = keep<&MommyCare::stand>},
    {.name = "tableSide", .file = "TableSide.png", .position = {134, -10},
     .keep = keep<&MommyCare::tableSide>},
    {.name = "itemPanel", .file = "Main_Penal.png", .position = care::kPanelParkedAt,
     .offscreen = true, .keep = keep<&MommyCare::itemPanel>},
    {.name = "upButton", .file = "Up_Bt_Penal.png", .position = care::kUpButtonParkedAt,
     .opacity = kOpacityWaiting, .offscreen = true, .keep = keep<&MommyCare::upButton>},
    {.name = "downButton", .file = "Down_Bt_Penal.png", .position = care::kDownButtonParkedAt,
     .offscreen = true, .keep = keep<&MommyCare::downButton>},
    {.name = "mommy", .file = "Mummy_care.png", .position = kMotherAt,
     .keep = keep<&MommyCare::mommy>},
    {.name = "eyesClosed", .file = "Mummy_careEB.png", .position = kMotherAt, .visible = false,
     .keep = keep<&MommyCare::eyesClosed>},
    {.name = "hair", .file = "Mummy_careHair.png", .position = kMotherAt,
     .keep = keep<&MommyCare::hair>},
    {.name = "faceDirt", .file = "FaceDirt.png", .position = {585, 282}, .opacity = 0,
     .keep = keep<&MommyCare::faceDirt>},
    {.name = "tablets", .file = "TabThumb%d.png", .positions = care::kTabletsParked,
     .offscreen = true, .keep = keep<&MommyCare::tablets>},
    {.name = "careThumbs", .file = "CareMainThumb%d.png", .position = {-15052, 103},
     .scaleX = 0.8f, .scaleY = 0.8f, .copies = care::kCategoryCount, .offscreen = true,
     .keep = keep<&MommyCare::careThumbs>},
    {.name = "mouthTarget", .file = kSelectedHitBoxImage, .position = {583, 281}, .visible = false,
     .keep = keep<&MommyCare::mouthTarget>},
    {.name = "strawProbe", .file = kSelectedHitBoxImage, .position = {-5121, -54545},
     .visible = false, .offscreen = true, .keep = keep<&MommyCare::strawProbe>},
    {.name = "glasses", .file = "GlassBack.png", .positions = care::kJuiceRests, .scaleX = 0,
     .scaleY = 0, .keep = keep<&MommyCare::glasses>},
    {.name = "juiceThumbs", .file = "JuiseThumb%d.png", .positions = care::kJuiceRests,
     .scaleX = 0, .scaleY = 0, .keep = keep<&MommyCare::juiceThumbs>},
    {.name = "foodThumbs", .file = "Food_Thumb_%d.png", .positions = care::kFoodParked,
     .offscreen = true, .keep = keep<&MommyCare::foodThumbs>},
    {.name = "foodBites", .file = "Main_FoodUse%d.png", .positions = care::kFoodParked,
     .scaleX = 0, .scaleY = 0, .offscreen = true, .keep = keep<&MommyCare::foodBites>},
    {.name = "towel", .file = "useTowel.png", .position = {2502, 346}, .offscreen = true,
     .keep = keep<&MommyCare::towel>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kCareElements>("MommyCare");

}  // namespace

// The order matters: the table rows fill the node fields that the later steps use without a null
// check. The glasses must exist before they are dressed, the closed eyes before the blink starts,
// and the thumbnails before the first one is placed.
void MommyCare::buildElements() {
    buildWavingBackdrop();
    // The namespace is spelled out because this method has the same name and would hide the shared
    // function that builds the rows.
    game::buildElements(*this, kCareElements);
    dressGlasses();
    buildJuiceLevel();
    EyeBlinking();
    bringFirstThumbToTable();
}

void MommyCare::buildWavingBackdrop() {
    const WavingBackdrop waving = addWavingBackdrop(this, kBackdropFile);
    waving.backdrop->setName("background");
    gridContainer = waving.waveGrid;
    gridContainer->setName("gridContainer");
    // The field holds the waving copy of the backdrop, while the plain backdrop is not kept in a
    // field and can be reached only by its name.
    soundGate = waving.wavingBackdrop;
    soundGate->setName("soundGate");
}

// Each glass is a back picture holding its straw, its juice and its front, placed by the
// glass's own size so another picture set still lines up.
void MommyCare::dressGlasses() {
    for (int k = 0; k < care::kJuiceCount; ++k) {
        engine::Sprite* glass = glasses[k];
        // The content size ignores scale, so the middle comes out right although the glasses are
        // built at scale 0. The parts added below inherit that scale and stay unseen until their
        // glass grows.
        const engine::Size size = glass->getContentSize();
        const Vec2 middle{size.width * 0.5f, size.height * 0.5f};
        // Picture files count from 1 and the arrays from 0, so glasses[0] gets StrawUse1.png and
        // Juice_use1.png.
        const std::string number = std::to_string(k + 1);
        // Positions are in the glass's own space. A glass of 100 by 200 has its middle at {50,
        // 100}, which puts the straw at {70, 116}. Depth 0 keeps the straw behind the juice at 2
        // and the front at 3.
        straws[k] =
            createSprite(glass, "StrawUse" + number + ".png", middle + care::kStrawOffset, 1, 1, 0);
        straws[k]->setName(indexedName("straws", k));
        glassJuice[k] =
            createSprite(glass, "Juice_use" + number + ".png", middle, 1, 1, care::kGlassJuiceZ);
        glassJuice[k]->setName(indexedName("glassJuice", k));
        // All glasses share one front picture, and it has the highest depth of the three parts so
        // that juice and straw appear inside the glass.
        glassFronts[k] = createSprite(glass, "GlassFront.png", middle, 1, 1, care::kGlassFrontZ);
        glassFronts[k]->setName(indexedName("glassFronts", k));
    }
}

// The juice that drains while the mother drinks: filled from the bottom, hidden until then.
void MommyCare::buildJuiceLevel() {
    engine::Sprite* picture = engine::Sprite::create("Juice_use1.png");
    juiceLevel = engine::ProgressTimer::create(picture);
    juiceLevel->setName("juiceLevel");
    juiceLevel->setMidpoint({0, 0});
    // Only the height follows the percentage and the width stays full. With the midpoint at y 0, a
    // level of 40 shows the lowest 40 percent of the picture.
    juiceLevel->setBarChangeRate({0, 1});
    juiceLevel->setPercentage(100);
    // The level is a child of the activity and not of a glass, so it does not follow a dragged
    // one. It waits where the glass is held for drinking.
    juiceLevel->setPosition(care::kGlassAtLips);
    juiceLevel->setVisible(false);
    addChild(juiceLevel, care::kJuiceLevelZ);
}

void MommyCare::bringFirstThumbToTable() {
    engine::Sprite* thumb = careThumbs[care::Tablets];
    thumb->setPosition(care::kThumbAt);
    thumb->runAction(pulseNow());  // the due pulse, straight away
}

}  // namespace game
