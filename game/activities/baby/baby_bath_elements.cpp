// The bath's elements and target positions as data, and the build step that lays them out.
#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/grid_node.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/baby/baby_bath.h"
#include "game/core/blink.h"
#include "game/core/element_table.h"
#include "game/core/hand_indication.h"
#include "game/core/scroll_list.h"
#include "game/core/shared.h"
#include "game/core/tool_walk.h"
#include "game/screens/underwater_scene.h"

namespace game {
namespace bath {

using engine::Vec2;
using V = BabyBathView;

// Tool is a scoped enum and doesn't turn into an integer by itself, while the rows and draggedTool
// hold plain numbers. Tool::Soap, for example, gives 3.
constexpr int number(Tool tool) {
    return static_cast<int>(tool);
}

// Let go, a tool goes back at once: the tray's to their thumbnails, the shower to its hook.
// clang-format off
constexpr std::array<Tools::Row, 4> kTools = {{
    {.tool = number(Tool::Shampoo), .held = in<&V::shampooInUse>, .icon = in<&V::shampooThumb>,
     .rest = kInUseRest, .carriesHitBox = true, .hitBoxOffset = kShampooHitOffset,
     .hidesIcon = true, .hidesAtRest = true, .heldZ = kHeldZ, .pickSound = kClickSound,
     .glides = true,
     .extra = {.glide = &kShampooGlide, .rinse = Rinse::Head, .alsoSound = kItemBackSound}},
    {.tool = number(Tool::Shower), .held = in<&V::shower>, .rest = kShowerHome,
     .hitBoxOffset = kShowerHitOffset, .heldZ = kHeldZ, .parksHitBox = true,
     .pickSound = kClickSound, .glides = true, .extra = {.glide = &kShowerGlide}},
    {.tool = number(Tool::Soap), .held = in<&V::soapInUse>, .icon = in<&V::soapThumb>,
     .rest = kInUseRest, .carriesHitBox = true, .hidesIcon = true, .hidesAtRest = true,
     .heldZ = kHeldZ, .pickSound = kClickSound, .glides = true,
     .extra = {.glide = &kBodyGlide, .rinse = Rinse::Body}},
    {.tool = number(Tool::Towel), .held = in<&V::towelInUse>, .icon = in<&V::towelThumb>,
     .rest = kInUseRest, .carriesHitBox = true, .hidesIcon = true, .hidesAtRest = true,
     .heldZ = kHeldZ, .pickSound = kClickSound, .glides = true,
     .extra = {.glide = &kBodyGlide}},
}};
// clang-format on
constexpr Tools kToolKit{kTools, in<&V::toolHitBox>, kHitBoxParked};
// Registration is a side effect of initialising this constant at program start. Nothing here reads
// the value, hence maybe_unused; the call itself must stay.
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("BabyBathView");

// clang-format off
constexpr std::array<Vec2, kHeadFoamCount> kHeadFoamPositions = {{
    {542, 410}, {532, 411}, {550, 434}, {568, 446}, {596, 449}, {546, 387}, {575, 386},
    {600, 383}, {528, 371}, {564, 365}, {626, 387}, {651, 388}, {670, 388}, {596, 360},
    {623, 361}, {654, 364}, {619, 445}, {566, 415}, {589, 426}, {598, 410}, {619, 425},
    {632, 410}, {664, 412}, {645, 439}, {563, 457}, {588, 463}, {620, 467}, {573, 474},
    {504, 372}, {677, 364}, {610, 402}, {516, 401}, {504, 357},
}};

// Each point is the top centre of a drop, not its middle, because buildElements moves the drops'
// anchor to {0.5, 1}. The order matters for entry 0: its sprite also carries the rinse progress in
// its tag.
constexpr std::array<Vec2, kDropCount> kDropPositions = {{
    {524, 381}, {575, 395}, {591, 338}, {648, 393}, {664, 291}, {542, 267}, {591, 243},
    {553, 183}, {588, 148}, {595, 194}, {627, 195}, {625, 153}, {668, 190}, {691, 221},
    {524, 195}, {491, 217}, {567, 216}, {598, 377}, {581, 170}, {629, 278}, {624, 399},
    {544, 203},
}};

// The array's length is fixed by kBodyFoamCount, which also sizes the bodyFoam sprites. Surplus
// entries don't compile, but a missing one does: the last point is then silently a default one.
// Change the list and the constant together, and check kBodyFoamNeeded (45 of the 52) with them.
constexpr std::array<Vec2, kBodyFoamCount> kBodyFoamPositions = {{
    {512, 323}, {536, 346}, {569, 342}, {590, 321}, {605, 335}, {630, 351}, {661, 344},
    {673, 317}, {594, 300}, {617, 281}, {649, 275}, {670, 288}, {505, 295}, {527, 276},
    {553, 273}, {577, 281}, {525, 258}, {548, 242}, {567, 237}, {594, 235}, {615, 237},
    {638, 253}, {603, 273}, {489, 218}, {501, 192}, {522, 183}, {542, 203}, {563, 212},
    {586, 207}, {616, 207}, {641, 205}, {656, 187}, {676, 200}, {688, 222}, {546, 174},
    {572, 182}, {602, 181}, {634, 179}, {552, 150}, {583, 152}, {612, 154}, {630, 143},
    {544, 128}, {576, 125}, {603, 125}, {675, 177}, {501, 176}, {512, 346}, {562, 353},
    {598, 353}, {672, 346}, {688, 307},
}};

// Entry 0 belongs to toyRings[1] and entry 1 to toyRings[2], since the toys are counted from 1 and
// slot 0 of their arrays stays empty.
constexpr std::array<Vec2, kToyCount> kToyRingPositions = {{{402, 145}, {762, 128}}};
// clang-format on

}  // namespace bath

namespace {

using namespace bath;
using engine::Vec2;
using Row = Element<BabyBathView>;
using Kind = ElementKind;

// Shared by the background and by soundGate, which shows the same picture inside the rippling
// grid, so that the two stay aligned.
constexpr Vec2 kBackdropAt{kCentreX, kCentreY};
// Measured within the scroll list, from the top thumbnail down, 135 apart. The index decides the
// picture, the name and the tag, so reordering the points reorders the tools on the panel.
constexpr Vec2 kSideThumbPositions[] = {{65, 320}, {65, 185}, {65, 50}};
// Both toys use the same spot on the tray, so one thumbnail has to be hidden before the other is
// shown. kToyBurstAt repeats these numbers and has to follow if they change.
constexpr Vec2 kToyThumbPositions[] = {{134, 75}, {134, 75}};
// The pictures start hidden, so this corner is merely a starting value; a picture needs a real
// position before it is made visible.
constexpr Vec2 kToyPicturePositions[] = {{0, 0}, {0, 0}};

// clang-format off
const Row kBathScenery[] = {
    {.name = "background", .file = "Bath_BG.png", .position = kBackdropAt},
    {.name = "gridContainer", .kind = Kind::RipplingGrid, .keep = keep<&BabyBathView::gridContainer>},
    {.name = "soundGate", .file = "Bath_BG.png", .position = kBackdropAt,
     .parent = in<&BabyBathView::gridContainer>, .keep = keep<&BabyBathView::soundGate>},
};

// The rows run from back to front. The baby, eyes and face stand between tubBack and the two front
// pieces, which is what makes the baby appear to sit in the tub.
const Row kBathElements[] = {
    {.name = "tubBack", .file = "Bath_Tab_back.png", .position = {593, 186},
     .keep = keep<&BabyBathView::tubBack>},
    {.name = "baby", .file = "BabyC_Baby.png", .position = {601, 236},
     .keep = keep<&BabyBathView::baby>},
    {.name = "eyesClosed", .file = "CommanEye_Close.png", .position = {590, 307},
     .keep = keep<&BabyBathView::eyesClosed>},
    {.name = "face", .file = kFaceCalm, .position = {588, 259}, .keep = keep<&BabyBathView::face>},
    {.name = "tubFront", .file = "Bath_Tab_front.png", .position = {595, 95},
     .keep = keep<&BabyBathView::tubFront>},
    {.name = "tubFrontLower", .file = "Bath_Tab_front1.png", .position = {593, 42},
     .keep = keep<&BabyBathView::tubFrontLower>},
    {.name = "sidePanel", .file = "Main_Penal.png", .position = {106, 223}, .z = 2,
     .keep = keep<&BabyBathView::sidePanel>},
};

// The tray's row has to come before the thumbnails' rows, because their parent is read from the
// tray member that its row fills. Thumbnail positions are in the tray's own space, so they slide
// along with it. Foam and drops start at opacity 0: with steps of 10, foam first exceeds
// kFoamFullAbove (199) at 200, after twenty steps, and a drop with steps of 50 after four.
const Row kBathTools[] = {
    {.name = "shower", .file = "Bath_Shawer.png", .position = kShowerHome,
     .opacity = kOpacityWaiting, .keep = keep<&BabyBathView::shower>},
    {.name = "tray", .file = "Bath_ThumbPlat.png", .position = kTrayOut, .offscreen = true,
     .keep = keep<&BabyBathView::tray>},
    {.name = "shampooThumb", .file = "Bath_ShampooThumb.png", .position = {151, 93},
     .parent = in<&BabyBathView::tray>, .scaleX = 0.9f, .scaleY = 0.9f, .visible = false,
     .keep = keep<&BabyBathView::shampooThumb>},
    {.name = "soapThumb", .file = "Bath_SoapThumb.png", .position = {139, 63},
     .parent = in<&BabyBathView::tray>, .visible = false, .keep = keep<&BabyBathView::soapThumb>},
    {.name = "soapInUse", .file = "Bath_SoapUse.png", .position = kTowelGoneAt, .visible = false,
     .offscreen = true, .keep = keep<&BabyBathView::soapInUse>},
    {.name = "towelThumb", .file = "Bath_Towel_Thumb.png", .position = {143, 60},
     .parent = in<&BabyBathView::tray>, .visible = false, .keep = keep<&BabyBathView::towelThumb>},
    {.name = "towelInUse", .file = "Bath_TowelUse.png", .position = kTowelGoneAt, .visible = false,
     .offscreen = true, .keep = keep<&BabyBathView::towelInUse>},
    {.name = "toyThumbs", .file = "Bath_Toy_%d_Thumb.png", .positions = kToyThumbPositions,
     .parent = in<&BabyBathView::tray>, .visible = false, .firstIndex = 1,
     .keep = keepFrom<&BabyBathView::toyThumbs, 1>},
    {.name = "toyPictures", .file = "Bath_Toy_%d_Thumb.png", .positions = kToyPicturePositions,
     .visible = false, .firstIndex = 1, .keep = keepFrom<&BabyBathView::toyPictures, 1>},
    {.name = "toyRings", .kind = Kind::Particles, .file = kRingHintParticle,
     .positions = kToyRingPositions, .visible = false, .firstIndex = 1,
     .keep = keepFrom<&BabyBathView::toyRings, 1>},
    {.name = "shampooInUse", .file = "Main_ShampooUSe.png", .position = kInUseRest,
     .visible = false, .flippedX = true, .keep = keep<&BabyBathView::shampooInUse>},
    {.name = "toolHitBox", .file = kSelectedHitBoxImage, .position = {-1254, -7854}, .z = 100,
     .visible = false, .offscreen = true, .keep = keep<&BabyBathView::toolHitBox>},
    {.name = "headFoam", .file = "BabyC_Babble.png", .positions = kHeadFoamPositions,
     .scaleX = 0.3f, .scaleY = 0.3f, .opacity = 0, .keep = keep<&BabyBathView::headFoam>},
    {.name = "drops", .file = "WaterDrop.png", .positions = kDropPositions, .scaleX = kDropScale,
     .scaleY = kDropScale, .opacity = 0, .keep = keep<&BabyBathView::drops>},
    {.name = "bodyFoam", .file = "BabyC_Babble.png", .positions = kBodyFoamPositions,
     .scaleX = 0.3f, .scaleY = 0.3f, .opacity = 0, .keep = keep<&BabyBathView::bodyFoam>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered =
    registerElementTables<kBathScenery, kBathElements, kBathTools>("BabyBathView");

// View size of the side list.
constexpr float kSideScrollWidth = 150, kSideScrollHeight = 370;
// The inner area is 20 lower than the view, so the three thumbnails fit without scrolling up or
// down.
constexpr float kSideInnerWidth = 200, kSideInnerHeight = 350;
constexpr Vec2 kSideScrollAt{44, 30};
// The same z as the sidePanel row. The list is added after the panel, and that order is what puts
// the thumbnails above it.
constexpr int kSideZ = 2;
// A point a tenth of the way up the picture. Positions given to the shower, such as kShowerHome,
// place this point and not the picture's middle.
constexpr Vec2 kShowerAnchor{0.5f, 0.1f};
// How far below the middle of the shower's picture the water starts. For a picture 200 high, the
// emitter's y would be 100 - 290 = -190, in the shower's own space.
constexpr float kShowerWaterDrop = 290;

}  // namespace

// Builds from back to front: backdrop, bubbles, tub and baby, side panel list, then tools, foam
// and drops. The adjustments and animations after that use members the tables have filled, so they
// can't move ahead of the table that creates their sprite.
void BabyBathView::buildElements() {
    game::buildElements(*this, kBathScenery);
    addBubbles(this);
    game::buildElements(*this, kBathElements);
    buildSidePanel();
    game::buildElements(*this, kBathTools);
    // The table's kTrayOut is just a first value; trayOutAt has the final word on where the tray
    // waits.
    tray->setPosition(trayOutAt());
    // The position set by the table is kept while the anchor changes, so the picture itself shifts
    // relative to that point.
    shower->setAnchorPoint(kShowerAnchor);
    const engine::Size showerSize = shower->getContentSize();
    showerParticles = engine::ParticleSystem::create("Shaowerplist.plist");
    showerParticles->setName("showerParticles");
    // The water is started and stopped repeatedly. If the system removed itself on finishing,
    // showerParticles would point to a node that is gone.
    showerParticles->setAutoRemoveOnFinish(false);
    // Grouped particles travel with their emitter, so water already falling moves along when the
    // shower is dragged.
    showerParticles->setPositionType(engine::ParticlePositionType::Grouped);
    showerParticles->setPosition(showerSize.width / 2, showerSize.height / 2 - kShowerWaterDrop);
    showerParticles->setVisible(false);
    shower->addChild(showerParticles);
    // With the anchor on the top edge, a drop that changes scale grows downwards from a fixed
    // point, instead of swelling around its middle.
    for (engine::Sprite* drop : drops) drop->setAnchorPoint({0.5f, 1.0f});
    pulseShampooThumb();
    startBlinking();
    startDropCycles();
    bringInFirstToy();
}

void BabyBathView::buildSidePanel() {
    sideScroll = addScrollList(this, {.name = "sideScroll",
                                      .corner = kSideScrollAt,
                                      .view = {kSideScrollWidth, kSideScrollHeight},
                                      .inner = {kSideInnerWidth, kSideInnerHeight},
                                      .z = kSideZ,
                                      .start = ListStart::Top});
    // The index is zero-based but the picture files count from 1: i = 0 loads
    // Bath_Thumb_SidePenal1.png and gets tag 301, i = 2 loads number 3 and gets tag 303.
    for (int i = 0; i < kSideThumbCount; ++i) {
        engine::Button* thumb =
            engine::Button::create(engine::formatString("Bath_Thumb_SidePenal%d.png", i + 1));
        thumb->setName(indexedName("sideThumbs", i));
        thumb->setPosition(kSideThumbPositions[i]);
        thumb->setScale(1);
        // All three start out waiting, as the toys come before any tool from this panel.
        thumb->setOpacity(kOpacityWaiting);
        // One handler serves all the thumbnails and tells them apart by this tag, so the tags have
        // to stay consecutive from kFirstThumbTag.
        thumb->setTag(kFirstThumbTag + i);
        // The listener holds a bare pointer to the view, so a thumbnail must not outlive it.
        // Adding the thumbnails to the view's own list ties them together.
        thumb->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            OnButtonThumbTap(sender, type);
        });
        sideScroll->addChild(thumb);
        sideThumbs[i] = thumb;
    }
}

// The eyes close for a moment every 2 to 4 s; the pause is drawn once for the whole bath.
void BabyBathView::startBlinking() {
    const double open = babyEyesOpenSeconds(engine::sharedRandom().uniformReal(0, 1));
    startBlinkCycle(eyesClosed, kBabyEyesShutSeconds, open);
}

// Each drop swells and vanishes at its own pace; its opacity says whether it shows.
void BabyBathView::startDropCycles() {
    for (engine::Sprite* drop : drops) {
        // kForever serves here as a divisor that scales the random integer down to a fraction. The
        // cast to double matters: integer division would turn nearly every result into 0.
        auto spread = [] { return engine::sharedRandom().next() / static_cast<double>(kForever); };
        // Drawn once per drop, before its action is built, so a drop keeps its rhythm. A spread of
        // 0.5 gives 0.3 + 0.4 * 0.5 = 0.5 s of growing; the rest is drawn separately, and the same
        // spread there gives 0.3 s.
        const double grow = kDropGrowMin + kDropGrowSpread * spread();
        const double rest = kDropRestMin + kDropRestSpread * spread();
        // With those numbers one round lasts 0.5 + 0.3 + 0.1 = 0.9 s. The drops are created at
        // kDropScale already, so the first round shows no growth; later ones start from 0. The
        // cycle also runs while a drop is transparent, so showing one takes no more than raising
        // its opacity.
        drop->runAction(
            engine::repeat(engine::seq(engine::scaleTo(grow, kDropScale), engine::delay(rest),
                                       engine::scaleTo(kDropVanishSeconds, 0.0f)),
                           kForever));
    }
}

// The thumbnail is made visible before the tray moves, so it rides in with it. The hint is the
// last part of the sequence and appears after 0.4 + 0.7 = 1.1 s, once the tray stands at kTrayIn,
// the place the hint's starting point is meant for.
void BabyBathView::bringInFirstToy() {
    toyThumbs[1]->setVisible(true);
    tray->runAction(engine::seq(engine::delay(kTrayInWaitAtStart),
                                engine::moveTo(kTraySlideSeconds, kTrayIn),
                                engine::call([this] { showToyHint(); })));
}

}  // namespace game
