// Bedtime's elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "engine/random.h"
#include "game/activities/dressup_play_sleep/sleeping_view.h"
#include "game/core/blink.h"
#include "game/core/element_table.h"
#include "game/core/shared.h"
#include "game/core/tool_walk.h"
#include "game/screens/underwater_scene.h"

namespace game {

// Each picture turns into its "in use" one while held and back to its thumbnail once home.
const std::array<sleeping::Tools::Row, 3> SleepingView::kTools = {{
    {.tool = static_cast<int>(sleeping::Held::Pacifier),
     .held = in<&SleepingView::pacifier>,
     .rest = sleeping::kPacifierHome,
     .ring = in<&SleepingView::mouthRing>,
     .heldZ = sleeping::kHeldZ,
     .pickSound = kClickSound,
     .heldPicture = sleeping::kPacifierUse,
     .restPicture = sleeping::kPacifierThumb,
     .extra = {.faceWhileHeld = sleeping::kFaceSucking,
               .faceOnRelease = sleeping::kFaceCalm,
               .target = in<&SleepingView::pacifierInUse>,
               .drop = &SleepingView::dropPacifier}},
    {.tool = static_cast<int>(sleeping::Held::MilkBottle),
     .held = in<&SleepingView::milkBottle>,
     .rest = sleeping::kMilkBottleHome,
     .ring = in<&SleepingView::mouthRing>,
     .heldZ = sleeping::kHeldZ,
     .pickSound = kClickSound,
     .heldPicture = sleeping::kMilkUseFirst,
     .restPicture = sleeping::kMilkThumb,
     .extra = {.faceWhileHeld = sleeping::kFaceSucking,
               .faceOnRelease = sleeping::kFaceCalm,
               .alsoOnPick = &SleepingView::takePacifierOut,
               .target = in<&SleepingView::milkInUse>,
               .drop = &SleepingView::dropMilkBottle}},
    {.tool = static_cast<int>(sleeping::Held::EyeMask),
     .held = in<&SleepingView::eyeMask>,
     .rest = sleeping::kEyeMaskHome,
     .ring = in<&SleepingView::eyeRing>,
     .heldZ = sleeping::kHeldZ,
     .pickSound = kClickSound,
     .heldPicture = sleeping::kEyeMaskUse,
     .restPicture = sleeping::kEyeMaskThumb,
     .extra = {.faceWhileHeld = sleeping::kFaceCalm,
               .alsoOnPick = &SleepingView::startMaskLoop,
               .target = in<&SleepingView::eyeMaskInUse>,
               .drop = &SleepingView::dropEyeMask}},
}};
// Defined below kTools because statics in one source file are initialised from top to bottom and
// the kit is built from that table. The kit is shared by the class, so each call is handed the
// view it works on. onTouchBegan asks it for a row whose tool carries kActiveTag, and later
// touches find the row again through heldTool; with nothing held there is no row and they do
// nothing. The eye mask's row leaves faceOnRelease null, so letting the mask go early keeps the
// face it was given at pick-up.
const sleeping::Tools SleepingView::kToolKit{kTools};
// The call matters for its effect at start-up, not for its result, which is why the constant may
// go unused. The name matches typeName().
[[maybe_unused]] const bool kToolsRegistered =
    registerToolTable<SleepingView::kToolKit>("SleepingView");

namespace {

using Row = Element<SleepingView>;
using Kind = ElementKind;
using namespace sleeping;

// clang-format off
const Row kSleepingElements[] = {
    {.name = "leftStone", .file = "SleepingLeftSton.png", .position = {215, 311},
     .keep = keep<&SleepingView::leftStone>},
    {.name = "rightStone", .file = "SleepingRightSton.png", .position = {908, 308},
     .keep = keep<&SleepingView::rightStone>},
    {.name = "bedPart1", .file = "Sleeping_bedpart1.png", .position = {559, 213},
     .keep = keep<&SleepingView::bedPart1>},
    {.name = "bedPart3", .file = "Sleeping_bedpart3.png", .position = {565, 373},
     .keep = keep<&SleepingView::bedPart3>},
    {.name = "baby", .file = "BabyC_Baby.png", .position = {582, 256},
     .keep = keep<&SleepingView::baby>},
    {.name = "face", .file = kFaceCalm, .position = {569, 283}, .keep = keep<&SleepingView::face>},
    {.name = "closedEyes", .file = "CommanEye_Close.png", .position = {571, 335},
     .keep = keep<&SleepingView::closedEyes>},
    {.name = "bedPart4", .file = "Sleeping_bedpart4.png", .position = {568, 83},
     .tag = kActiveTag, .keep = keep<&SleepingView::bedPart4>},
    {.name = "bedPart2", .file = "Sleeping_bedpart2.png", .position = {559, 41},
     .keep = keep<&SleepingView::bedPart2>},
    {.name = "pacifier", .file = kPacifierThumb, .position = kPacifierHome,
     .keep = keep<&SleepingView::pacifier>},
    {.name = "milkBottle", .file = kMilkThumb, .position = kMilkBottleHome,
     .keep = keep<&SleepingView::milkBottle>},
    {.name = "musicPlayerShadow", .file = "Sleeping_MusicPlay_Shadow.png", .position = {931, 422},
     .keep = keep<&SleepingView::musicPlayerShadow>},
    {.name = "musicPlayer", .file = "Sleeping_MusicPlay.png", .position = {937, 419},
     .keep = keep<&SleepingView::musicPlayer>},
    {.name = "eyeMask", .file = kEyeMaskThumb, .position = kEyeMaskHome,
     .keep = keep<&SleepingView::eyeMask>},
    {.name = "milkInUse", .file = kMilkUseFirst, .position = {573, 220}, .visible = false,
     .keep = keep<&SleepingView::milkInUse>},
    {.name = "pacifierInUse", .file = kPacifierUse, .position = {569, 284}, .visible = false,
     .keep = keep<&SleepingView::pacifierInUse>},
    {.name = "eyeMaskInUse", .file = kEyeMaskUse, .position = {569, 346}, .visible = false,
     .keep = keep<&SleepingView::eyeMaskInUse>},
    {.name = "mouthRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {571, 282}, .visible = false, .keep = keep<&SleepingView::mouthRing>},
    {.name = "eyeRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {571, 338}, .visible = false, .keep = keep<&SleepingView::eyeRing>},
    {.name = "darkOverlay", .file = "Sleeping_blackBG.png", .atWindowCentre = true,
     .z = kDarkOverlayZ, .opacity = 0, .keep = keep<&SleepingView::darkOverlay>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kSleepingElements>("SleepingView");

}  // namespace

// Leaves the scene ready for the first step. Only bedPart4's row sets kActiveTag, so the bed alone
// answers a touch at first; each step then activates the next: pacifier, milk, eye mask, music
// player. A tool given the tag in its row could be picked up out of turn.
void SleepingView::buildElements() {
    addWavingBackdrop(this, "Sleeping_BG.png");
    addBubbles(this);
    // The game:: prefix is needed because the member of the same name hides the free function. The
    // rows fill the node pointers the handlers use without null checks, so this must run before
    // any touch or hint. The "in use" sprites start invisible yet already serve as drop targets:
    // onTouchMoved compares the held tool's box with theirs, and the drop then reveals them.
    // Moving one therefore moves the place where its tool is accepted. The dark overlay is also
    // present from the start, at opacity 0, until playLullaby fades it in.
    game::buildElements(*this, kSleepingElements);
    // Has to come after the table, since closedEyes is null until its row is built.
    startBlinking();
}

// The eyes close for a moment every 2 to 4 s; the pause is drawn once for the whole stay.
void SleepingView::startBlinking() {
    // The draw is a fraction between 0 and 1, which babyEyesOpenSeconds turns into the pause in
    // seconds. It uses the shared generator that also picks the note pictures.
    const double open = babyEyesOpenSeconds(engine::sharedRandom().uniformReal(0, 1));
    // The cycle works on the separate closedEyes sprite and not on the face's texture, so the
    // pick-ups and drops that change the face do not disturb the blinking.
    startBlinkCycle(closedEyes, kBabyEyesShutSeconds, open);
}

}  // namespace game
