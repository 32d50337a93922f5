// The spa's tools and elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "engine/director.h"
#include "engine/random.h"
#include "game/activities/mommy/mommy_spa.h"
#include "game/core/element_table.h"
#include "game/core/fit.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/core/tool_walk.h"

namespace game {
namespace spa {

using engine::Vec2;

using S = MommySpa;

// Tool K + 1: its icon and picture are copy K. Every tool clicks as it is taken, shows its picture
// at the first move, pulses with its icon, carries the working area and goes back to its icon.
template <size_t K>
constexpr ToolEntry tool(ToolEntry row, Vec2 panelAt, ToolExtra extra) {
    // The template index counts from 0 and the tool number from 1, so tool<0> becomes number 1,
    // the FaceMask, and tool<9> becomes 10, the RightEyeMask. toolEntry() takes the 1 off again to
    // find the row.
    row.tool = static_cast<int>(K) + 1;
    // Both bindings come from K, while toolEntry() and buildElements() find a row by its place in
    // kTools. The K of a row must therefore equal its index in the table: with two rows swapped,
    // one tool's settings would be paired with another tool's sprites.
    row.held = inCopy<&S::toolInUse, K>;
    row.icon = inCopy<&S::toolIcons, K>;
    // These shared settings are assigned after the row's own initialisers have been read, so a
    // value that a table row gave for one of them would be overwritten here. What differs between
    // tools, such as hitBoxOffset or hidesAtRest, passes through untouched.
    row.carriesHitBox = true;
    row.pickSound = kClickSound;
    row.showsOnMove = true;
    row.heldPulses = true;
    row.returnsIcon = true;
    row.iconRest = panelAt;
    // The table writes rest as an offset from the icon, and after this line it is a point on the
    // panel. Tool 9 has {-20, 20} beside an icon at {908, 76} and ends up at {888, 96}; tool 10
    // has {20, 0} and ends up at {928, 76}.
    row.rest = panelAt + row.rest;  // the picture rests this far from its icon
    row.extra = extra;
    return row;
}

// clang-format off
constexpr std::array<ToolEntry, kToolCount> kTools = {{
    tool<0>({.hitBoxOffset = {-200, 60}, .heldOffset = {-100, 30}}, {286, 74},
            {.iconFile = "Panel_Tool1.png", .inUseFile = "SpaView_UseTool1.png",
             .pickUp = PickUp::GlidingHand, .hideHandAtEnd = true}),
    tool<1>({.hitBoxOffset = {-50, 100}, .hidesIcon = true, .hidesAtRest = true,
             .heldOffset = {0, 100}}, {588, 78},
            {.iconFile = "Panel_Tool2.png", .inUseFile = "SpaView_UseTool2.png",
             .pickUp = PickUp::ShowerOn, .hideHandAtEnd = true, .dropsAtEnd = Drops::Wet}),
    tool<2>({.hidesIcon = true, .hidesAtRest = true}, {905, 67},
            {.iconFile = "Panel_Tool3.png", .inUseFile = "SpaView_UseTool3.png",
             .pickUp = PickUp::GlidingHand, .hideHandAtEnd = true, .dropsAtEnd = Drops::Dry,
             .nextToolPhase = 1, .nextToolDelay = 0.2}),
    tool<3>({.hitBoxOffset = {0, 50}, .hidesIcon = true, .hidesAtRest = true}, {284, 110},
            {.iconFile = "Panel_Tool4.png", .inUseFile = "SpaView_UseTool4.png",
             .pickUp = PickUp::GlidingHand, .hideHandAtEnd = true, .dropsAtEnd = Drops::Wet}),
    tool<4>({.hidesIcon = true, .hidesAtRest = true}, {583, 65},
            {.iconFile = "Panel_Tool5.png", .inUseFile = "SpaView_UseTool3.png",
             .pickUp = PickUp::GlidingHand, .hideHandAtEnd = true, .dropsAtEnd = Drops::Dry}),
    // The strip's icon shows the strip while held; let go, it stays in the panel and only its
    // held picture goes.
    tool<5>({.hidesAtRest = true, .iconHeldPicture = kNoseStripHeldIcon,
             .iconRestPicture = "Panel_Tool6.png", .leftWhereLetGo = true}, {908, 76},
            {.iconFile = "Panel_Tool6.png", .inUseFile = "SpaView_UseTool6.png",
             .pickUp = PickUp::NoseRing, .nextToolPhase = 2, .nextToolDelay = 0.5}),
    tool<6>({.hitBoxOffset = {-60, 130}, .hidesIcon = true, .hidesAtRest = true}, {292, 61},
            {.iconFile = "Panel_Tool7.png", .inUseFile = "SpaView_UseTool7.png",
             .pickUp = PickUp::PimpleRings, .hitBoxScale = 0.5f}),
    tool<7>({.hitBoxOffset = {-60, 45}, .hidesIcon = true, .hidesAtRest = true}, {587, 62},
            {.iconFile = "Panel_Tool8.png", .inUseFile = "SpaView_UseTool8.png",
             .pickUp = PickUp::EyebrowArrows, .hitBoxScale = 0.3f}),
    tool<8>({.rest = {-20, 20}}, {908, 76},
            {.iconFile = "Panel_Tool6_1.png", .inUseFile = "SpaView_UseTool9.png",
             .pickUp = PickUp::EyeArrow, .arrowAt = {532, 332}}),
    tool<9>({.rest = {20, 0}}, {908, 76},
            {.iconFile = "SpaView_UseTool9_1.png", .inUseFile = "SpaView_UseTool9_1.png",
             .pickUp = PickUp::EyeArrow, .arrowAt = {623, 338}, .iconShownAtRest = false}),
}};
// clang-format on
constexpr Tools kToolKit{kTools, in<&S::toolHitBox>};
// The flag exists for the call in its initialiser, which registers the table at namespace scope
// without a scene being created. Nothing reads it, hence maybe_unused. The string matches
// typeName() and the name the element table is registered under, so a rename has to cover the
// three places.
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("MommySpa");

// The tool table's columns, for the element rows that build one copy per tool.
template <typename Column>
constexpr auto column(Column value) {
    // The element type is whatever the given function returns for a row; decltype does not run the
    // call. Entry i belongs to tool i + 1, which keeps the columns lined up with the toolIcons and
    // toolInUse arrays.
    std::array<decltype(value(kTools[0])), kToolCount> values{};
    for (size_t i = 0; i < kToolCount; ++i) values[i] = value(kTools[i]);
    return values;
}
constexpr auto kToolIconFiles = column([](const ToolEntry& t) { return t.extra.iconFile; });
// Two tools may share a picture: the Towel and the SecondTowel both use SpaView_UseTool3.png, so
// replacing that image changes both.
constexpr auto kToolInUseFiles = column([](const ToolEntry& t) { return t.extra.inUseFile; });
// This column feeds the icons and the in-use pictures alike, so both are built from the icon's
// place and the rest offset of the eye masks plays no part yet. Tools 6, 9 and 10 have the same
// place, {908, 76}; tool 6 belongs to the second page, the other two to the third.
constexpr auto kToolPanelPositions = column([](const ToolEntry& t) { return t.iconRest; });

// clang-format off
constexpr std::array<Vec2, kDropCount> kDropPositions = {{
    {539, 416}, {571, 405}, {588, 421}, {519, 324}, {543, 318}, {532, 297},
    {601, 321}, {624, 323}, {621, 293}, {594, 272}, {556, 270},
}};

// kSteamHitsNeeded is 22, one less than the points here, so the two numbers need to be changed
// together. A list shorter than its count still compiles, with the missing entries
// value-initialised, whereas a longer one is rejected.
constexpr std::array<Vec2, kSteamPointCount> kSteamPointPositions = {{
    {535, 416}, {561, 427}, {580, 405}, {598, 425}, {519, 336}, {530, 314},
    {550, 329}, {541, 292}, {560, 274}, {587, 268}, {594, 332}, {618, 330},
    {638, 337}, {605, 311}, {629, 314}, {617, 296}, {605, 287}, {575, 332},
    {576, 366}, {577, 384}, {622, 411}, {518, 402}, {557, 404},
}};

// The pimples and pimpleRings rows both read this list, so ring i lies on pimple i and moving a
// point moves both.
constexpr std::array<Vec2, kPimpleCount> kPimplePositions = {{
    {551, 417}, {582, 408}, {608, 419}, {518, 328}, {542, 323},
    {532, 307}, {537, 287}, {587, 266}, {618, 294},
}};

// Pieces run from the nose outwards on both sides, so piece i here is the rough mirror of piece i
// on the right: x 548 and 602 are each 27 from the nose strip's x of 575. Both sides draw from the
// same numbered files, with this side flipped, so the order has to match.
constexpr std::array<Vec2, kEyebrowPieceCount> kEyebrowLeftPositions = {{
    {548, 397}, {537, 398}, {520, 402}, {501, 392},
}};
// Four pieces here and four on the left make up the 8 of kEyebrowPiecesTotal.
constexpr std::array<Vec2, kEyebrowPieceCount> kEyebrowRightPositions = {{
    {602, 395}, {617, 399}, {630, 401}, {647, 393},
}};
// clang-format on

}  // namespace spa

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<MommySpa>;

// Shared by the background and soundGate rows, which also name the same picture.
constexpr Vec2 kBackdropAt{kCentreX, kCentreY};

// clang-format off
const Row kSpaElements[] = {
    {.name = "background", .kind = Kind::Sprite, .file = "Spa_BG.png", .position = kBackdropAt},
    {.name = "gridContainer", .kind = Kind::Container, .keep = keep<&MommySpa::gridContainer>},
    {.name = "soundGate", .kind = Kind::Sprite, .file = "Spa_BG.png", .position = kBackdropAt,
     .parent = in<&MommySpa::gridContainer>, .keep = keep<&MommySpa::soundGate>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .atWindowCentre = true},
    {.name = "mommy", .kind = Kind::Sprite, .file = "Spa_mommy.png", .position = {581, 26},
     .keep = keep<&MommySpa::mommy>},
    {.name = "eyesClosed", .kind = Kind::Sprite, .file = "Mommy_Eyeblink.png",
     .position = {575, 362}, .visible = false, .keep = keep<&MommySpa::eyesClosed>},
    {.name = "eyebrowDirtLeft", .kind = Kind::Sprite, .file = "SpaView_EyebrowDirt%d.png",
     .positions = spa::kEyebrowLeftPositions, .flippedX = true,
     .keep = keep<&MommySpa::eyebrowDirtLeft>},
    {.name = "eyebrowDirtRight", .kind = Kind::Sprite, .file = "SpaView_EyebrowDirt%d.png",
     .positions = spa::kEyebrowRightPositions, .keep = keep<&MommySpa::eyebrowDirtRight>},
    {.name = "noseDirt", .kind = Kind::Sprite, .file = "SpaView_NoseDirt.png",
     .position = {574, 325}, .keep = keep<&MommySpa::noseDirt>},
    {.name = "faceDirt", .kind = Kind::Sprite, .file = "SpaView_FaceDirt.png",
     .position = {574, 347}, .keep = keep<&MommySpa::faceDirt>},
    {.name = "eyeDirtLeft", .kind = Kind::Sprite, .file = "SpaView_EyeDirtL.png",
     .position = {534, 340}, .keep = keep<&MommySpa::eyeDirtLeft>},
    {.name = "eyeDirtRight", .kind = Kind::Sprite, .file = "SpaView_EyeDirtR.png",
     .position = {612, 342}, .keep = keep<&MommySpa::eyeDirtRight>},
    {.name = "eyeMaskLeft", .kind = Kind::Sprite, .file = "SpaView_EyeMaskL.png",
     .position = spa::kEyeMaskLeftAt, .visible = false, .keep = keep<&MommySpa::eyeMaskLeft>},
    {.name = "eyeMaskRight", .kind = Kind::Sprite, .file = "SpaView_EyeMaskR.png",
     .position = spa::kEyeMaskRightAt, .visible = false, .keep = keep<&MommySpa::eyeMaskRight>},
    {.name = "faceMask", .kind = Kind::Sprite, .file = "SpaUse_Mask1.png", .position = {572, 341},
     .opacity = 0, .keep = keep<&MommySpa::faceMask>},
    {.name = "pimples", .kind = Kind::Sprite, .file = "SpaView_Pimple1.png",
     .positions = spa::kPimplePositions, .keep = keep<&MommySpa::pimples>},
    {.name = "pimpleRings", .kind = Kind::Particles, .file = kRingHintParticle,
     .positions = spa::kPimplePositions, .scaleX = 0.5f, .scaleY = 0.5f, .visible = false,
     .keep = keep<&MommySpa::pimpleRings>},
    {.name = "toolPanel", .kind = Kind::Sprite, .file = "SpaView_Penal.png", .position = {568, -5},
     .scaleX = 1.5f, .scaleY = 1.0f, .keep = keep<&MommySpa::toolPanel>},
    {.name = "toolIcons", .kind = Kind::Sprite, .files = spa::kToolIconFiles,
     .positions = spa::kToolPanelPositions, .shift = {spa::kParkedOffset, 0}, .z = 5,
     .opacity = kOpacityWaiting, .offscreen = true,
     .keep = keep<&MommySpa::toolIcons>},
    {.name = "toolInUse", .kind = Kind::Sprite, .files = spa::kToolInUseFiles,
     .positions = spa::kToolPanelPositions, .shift = {spa::kParkedOffset, 0}, .z = 10,
     .offscreen = true,
     .keep = keep<&MommySpa::toolInUse>},
    {.name = "showerParticles", .kind = Kind::Particles, .file = "shower_view1_particle 2.plist",
     .position = {45, 171}, .parent = inCopy<&MommySpa::toolInUse, 1>, .z = -1, .rotation = 20,
     .keep = keep<&MommySpa::showerParticles>},
    {.name = "steamParticles", .kind = Kind::Particles, .file = "Steam.plist",
     .position = {50, 119}, .parent = inCopy<&MommySpa::toolInUse, 3>,
     .keep = keep<&MommySpa::steamParticles>},
    {.name = "steamPoints", .kind = Kind::Sprite, .file = kHitBoxImage,
     .positions = spa::kSteamPointPositions, .z = -10, .scaleX = 0.7f, .scaleY = 0.7f,
     .visible = false, .keep = keep<&MommySpa::steamPoints>},
    {.name = "waterDrops", .kind = Kind::Sprite, .file = "water_drop.png",
     .positions = spa::kDropPositions, .opacity = 0, .keep = keep<&MommySpa::waterDrops>},
    {.name = "toolHitBox", .kind = Kind::Sprite, .file = kHitBoxImage, .z = -10,
     .visible = false, .keep = keep<&MommySpa::toolHitBox>},
    {.name = "noseStrip", .kind = Kind::Sprite, .file = "SpaView_UseTool6.png",
     .position = spa::kNoseStripAt, .scaleX = 1.1f, .scaleY = 1.1f, .visible = false,
     .keep = keep<&MommySpa::noseStrip>},
    {.name = "noseRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {577, 323}, .visible = false, .keep = keep<&MommySpa::noseRing>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kSpaElements>("MommySpa");

}  // namespace

// Fills the scene's node pointers, then arranges the tools for the first step. The order matters,
// since each later step works on nodes that the first call has created.
void MommySpa::buildElements() {
    // The game:: prefix is needed because the member of the same name hides the free function.
    // Table order counts too: gridContainer stands ahead of its child soundGate, and toolInUse
    // ahead of the shower and steam particles attached to its copies 1 and 3.
    game::buildElements(*this, kSpaElements);
    for (int i = 0; i < spa::kToolCount; ++i) {
        // Tools are added in table order to agree with the page lists, which name tray slots as
        // tool number - 1. The tray is given the place on the panel, not where the icon is now:
        // tool 1 belongs at x 286 but was built at 286 + 1200 = 1486.
        tray_.add(toolIcons[i], toolInUse[i], spa::kTools[i].iconRest);
        // The later pages wait beyond the right edge, out of sight however wide the window.
        for (engine::Node* tool :
             {static_cast<engine::Node*>(toolIcons[i]), static_cast<engine::Node*>(toolInUse[i])}) {
            // The position handed in already includes the kParkedOffset shift from the element
            // table, so tool 3 starts from x 905 + 1200 = 2105.
            tool->setPosition(outOfSightRight(tool, tool->getPosition()));
        }
    }
    EyeBlinking();
    // Has to follow the loop above, which moves the ten tools out to the right, the first page
    // among them.
    bringInFirstPanel();
    startDropCycles();
}

// Puts the first page in place at once, without a slide, and marks tool 1 as the one due. The
// other seven icons stay parked on the right.
void MommySpa::bringInFirstPanel() {
    // The same three tools as kFirstPage, slots 0 to 2, so a change to that page has to be made
    // here as well.
    for (spa::Tool tool : {spa::Tool::FaceMask, spa::Tool::Shower, spa::Tool::Towel}) {
        icon(tool)->setPosition(spa::toolEntry(tool).iconRest);
    }
    // The icons were built at kOpacityWaiting; raising this one alone leaves the Shower and the
    // Towel looking not yet due.
    icon(spa::Tool::FaceMask)->setOpacity(kOpacityDue);
    startPulse(icon(spa::Tool::FaceMask));
    // Tool 1's row does not set hidesAtRest, unlike those of tools 2 and 3, whose pictures stay
    // parked. The point is iconRest, not rest, so a rest offset added to tool 1's row would have
    // no effect here.
    inUse(spa::Tool::FaceMask)->setPosition(spa::toolEntry(spa::Tool::FaceMask).iconRest);
    // Started together with the icon's pulse, so that picture and icon beat in step.
    startPulse(inUse(spa::Tool::FaceMask));
}

// Each drop swells at its own pace, so the face never glistens in step.
void MommySpa::startDropCycles() {
    // The drops are built with opacity 0, so these cycles run unseen from the start, and showing
    // the drops later is a matter of opacity alone.
    for (engine::Sprite* drop : waterDrops) {
        // Drawn once per drop, outside the repeat, so a drop keeps its pace from round to round.
        // The constants are doubles, so the division keeps its fraction: a draw of a quarter of
        // kForever gives 0.3 + 0.4 * 0.25 = 0.4 seconds. kForever is the divisor here and the
        // repeat count below, so changing it affects both.
        const double grow = spa::kDropGrowMin + spa::kDropGrowSpread *
                                                    engine::sharedRandom().next() /
                                                    static_cast<double>(kForever);
        // The last action takes no time and drops the scale to 0, so the next round can swell
        // again; without it the drop would stay at 0.5 after the first round. A drop that grows in
        // 0.4 seconds repeats about every 1.4.
        drop->runAction(engine::repeat(
            engine::seq(engine::scaleTo(grow, spa::kDropFullScale),
                        engine::delay(spa::kDropRestSeconds), engine::scaleTo(0, 0.0f)),
            kForever));
    }
}

}  // namespace game
