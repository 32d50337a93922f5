// The checkup's elements, tool entrances and pick-up order as data, and the build step.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/random.h"
#include "game/activities/mommy/mommy_checkup.h"
#include "game/core/element_table.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/scroll_list.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/core/tool_walk.h"

namespace game {

namespace checkup {

using engine::Vec2;
using M = MommyCheckup;

// clang-format off
// Every entrance takes 0.3 s; a tool pulses as it slides in.
constexpr double kIn = kSlideInSeconds;
// Given to the single tools held at the finger. The props that come with them (heart monitor,
// tray, syrup bottle), and the tablets with their panel, slide in without it.
constexpr ArrivalPulse kPulses = ArrivalPulse::WhileSliding;
// The thermometer, the fever tool and the tissue all wait at kHandToolAt, which is also their rest
// in kTools. Change the two together, or a tool let go early jumps to another place than the one
// it slid to.
constexpr Arrival<M> kThermometerIn[] = {
    {.node = in<&M::thermometer>, .to = kHandToolAt, .seconds = kIn, .pulse = kPulses}};
constexpr Arrival<M> kFeverToolIn[] = {
    {.node = in<&M::feverTool>, .to = kHandToolAt, .seconds = kIn, .pulse = kPulses}};
constexpr Arrival<M> kTissueIn[] = {
    {.node = in<&M::tissue>, .to = kHandToolAt, .seconds = kIn, .pulse = kPulses}};
// The monitor layer is built at scale 0, so a move alone would bring in nothing to see; this is
// the one row with showsFirst. The monitor is pinned to the right edge while the cable goes to a
// plain design point.
constexpr Arrival<M> kHeartCableIn[] = {
    {.node = in<&M::heartMonitor>, .to = kHeartMonitorAt, .seconds = kIn, .pin = Pin::RightEdge,
     .showsFirst = true},
    {.node = in<&M::heartCable>, .to = kHeartCableAt, .seconds = kIn, .pulse = kPulses},
};
// The four heights repeat those of kTabletPositions and the panel keeps its 220, so the whole
// group slides in level. A height changed in one table and not the other would make that tablet
// drift up or down on its way.
constexpr Arrival<M> kTabletsIn[] = {
    {.node = in<&M::tabletPanel>, .to = kTabletPanelAt, .seconds = kIn},
    {.node = inCopy<&M::tablets, 0>, .to = {kTabletsX, 370}, .seconds = kIn},
    {.node = inCopy<&M::tablets, 1>, .to = {kTabletsX, 270}, .seconds = kIn},
    {.node = inCopy<&M::tablets, 2>, .to = {kTabletsX, 170}, .seconds = kIn},
    {.node = inCopy<&M::tablets, 3>, .to = {kTabletsX, 70}, .seconds = kIn},
};
// The tray is listed here and again in kSpoonIn, with the same place and pin, because both the
// glass and the syrup step bring it in.
constexpr Arrival<M> kGlassIn[] = {
    {.node = in<&M::glass>, .to = kGlassAt, .seconds = kIn, .pin = Pin::RightEdge,
     .pulse = kPulses},
    {.node = in<&M::tray>, .to = kTrayAt, .seconds = kIn, .pin = Pin::RightEdge},
};
constexpr Arrival<M> kOxygenPipeIn[] = {
    {.node = in<&M::oxygenPipe>, .to = kOxygenPipeAt, .seconds = kIn, .pulse = kPulses}};
constexpr Arrival<M> kCreamTubeIn[] = {
    {.node = in<&M::creamTube>, .to = kCreamTubeAt, .seconds = kIn, .pulse = kPulses}};
// The probe slides in at height 276, but its row in kTools rests it at kUltrasoundRestAt, height
// 60. Let go early, it therefore goes lower than where it first arrived.
constexpr Arrival<M> kUltrasoundIn[] = {
    {.node = in<&M::ultrasoundProbe>, .to = kUltrasoundAt, .seconds = kIn, .pulse = kPulses}};
constexpr Arrival<M> kSpoonIn[] = {
    {.node = in<&M::spoon>, .to = kSpoonAt, .seconds = kIn, .pin = Pin::RightEdge,
     .pulse = kPulses},
    {.node = in<&M::tray>, .to = kTrayAt, .seconds = kIn, .pin = Pin::RightEdge},
    {.node = in<&M::syrupBottle>, .to = kSyrupBottleAt, .seconds = kIn, .pin = Pin::RightEdge},
};

// The order must follow the Tool enum, as bringIn() subtracts one from the tool's number:
// Ultrasound is 9 and reads index 8, Spoon is 11 and reads index 10. The empty span at index 9
// holds the place of the pressure monitor, which OnButtonThumbTap() sends to runPressureCheck()
// instead. Taking the empty entry out would leave the spoon without its entrance.
constexpr std::array<std::span<const Arrival<M>>, kToolCount> kEntrances = {{
    kThermometerIn, kFeverToolIn, kTissueIn, kHeartCableIn, kTabletsIn, kGlassIn, kOxygenPipeIn,
    kCreamTubeIn, kUltrasoundIn, {}, kSpoonIn,
}};

// The spoon is tested for its done mark like every other tool: the finger that just fed is
// usually still on it while it rests at the mouth.
constexpr int number(Tool tool) {
    return static_cast<int>(tool);
}

// A tool let go before its step is done jumps back to where it waits, without a sound. The
// cable, the oxygen pipe, the ultrasound probe and the spoon move the probe their own way.
constexpr std::array<Tools::Row, 10> kTools = {{
    {.tool = number(Tool::Thermometer), .held = in<&M::thermometer>, .rest = kHandToolAt,
     .ring = in<&M::ringHead>, .pickSound = kClickSound},
    // The fever pad's glide takes the place of the forehead ring, which it only hides.
    {.tool = number(Tool::FeverTool), .held = in<&M::feverTool>, .rest = kHandToolAt,
     .ring = in<&M::ringHead>, .carriesHitBox = true, .parksHitBox = true,
     .pickSound = kClickSound, .glides = true},
    {.tool = number(Tool::Tissue), .held = in<&M::tissue>, .rest = kHandToolAt,
     .carriesHitBox = true, .parksHitBox = true, .pickSound = kTissuePickSound, .glides = true,
     .extra = {.quietsOnRelease = true}},
    {.tool = number(Tool::HeartCable), .held = in<&M::heartCable>, .rest = kHeartCableAt,
     .ring = in<&M::ringChest>, .hitBoxOffset = kHeartProbeOffset, .parksHitBox = true,
     .pickSound = kClickSound},
    {.tool = number(Tool::Glass), .held = in<&M::glass>, .rest = kGlassAt, .pin = Pin::RightEdge,
     .ring = in<&M::ringMouth>, .carriesHitBox = true, .hitBoxOffset = kGlassProbeOffset,
     .pickSound = kClickSound},
    {.tool = number(Tool::OxygenPipe), .held = in<&M::oxygenPipe>, .rest = kOxygenPipeAt,
     .ring = in<&M::ringMouth>, .hitBoxOffset = kOxygenProbeOffset, .parksHitBox = true,
     .pickSound = kClickSound},
    {.tool = number(Tool::CreamTube), .held = in<&M::creamTube>, .rest = kCreamTubeAt,
     .ring = in<&M::ringBelly>, .hitBoxOffset = kTubeProbeOffset, .pickSound = kClickSound,
     .extra = {.silencesFirst = true, .keepsRubbing = true}},
    {.tool = number(Tool::Ultrasound), .held = in<&M::ultrasoundProbe>, .rest = kUltrasoundRestAt,
     .ring = in<&M::ringBelly>, .hitBoxOffset = kUltrasoundProbeOffset, .parksHitBox = true,
     .pickSound = kClickSound},
    {.tool = number(Tool::Spoon), .held = in<&M::spoon>, .rest = kSpoonAt, .pin = Pin::RightEdge,
     .ring = in<&M::ringMouth>, .hitBoxOffset = kSpoonProbeOffset, .parksHitBox = true,
     .pickSound = kSpoonPickSound},
    {.tool = number(Tool::Tablet), .ring = in<&M::ringMouth>, .parksHitBox = true},
}};
// Joins the pick-up rows to the one invisible probe they share and to the place where it is
// parked. The probe's element row starts it at the same kProbeParked, so it is out of reach before
// the first tool is picked up.
constexpr Tools kToolKit{kTools, in<&M::probe>, kProbeParked};
// The flag exists for its initialiser, which registers the table during static initialisation;
// nothing reads it, hence maybe_unused. The name is the one the element table registers under too.
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("MommyCheckup");
// clang-format on

}  // namespace checkup

namespace {

using engine::Vec2;
using Kind = ElementKind;
using M = MommyCheckup;
using Row = Element<MommyCheckup>;

constexpr Vec2 kBackdropAt{kCentreX, kCentreY};
// Shared by the mother, her closed eyes and her hair, which are separate pictures laid over each
// other. Moving one of them alone would pull the face apart.
constexpr Vec2 kMotherAt{560, 151};
// Used twice: for the backdrop itself and for soundGate, which lies at the same place inside the
// rippling grid.
inline constexpr const char* kBackdrop = "MommyCheckup_BG.png";

// One drop per position, so the count has to stay equal to kSweatDropCount. finishPlacement() sets
// the anchor to {1, 1}, which makes each point the upper right corner of its drop and not its
// middle.
constexpr Vec2 kSweatDropPositions[] = {{549, 485}, {562, 436}, {597, 406}, {525, 414}, {553, 384}};
// One tablet per position, kTabletCount in all. They start far to the right, and kTabletsIn
// changes their x alone.
constexpr Vec2 kTabletPositions[] = {{2567, 370}, {2567, 270}, {2567, 170}, {2567, 70}};

// clang-format off
const Row kCheckupElements[] = {
    {.name = "background", .file = kBackdrop, .position = kBackdropAt},
    {.name = "gridContainer", .kind = ElementKind::RipplingGrid, .keep = keep<&M::gridContainer>},
    {.name = "soundGate", .file = kBackdrop, .position = kBackdropAt,
     .parent = in<&M::gridContainer>, .keep = keep<&M::soundGate>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .atWindowCentre = true},
    {.name = "bed", .file = "Char_mommycarew.png", .position = {568, 110}, .keep = keep<&M::bed>},
    {.name = "mommy", .file = "MummyCareViweMommy.png", .position = kMotherAt,
     .keep = keep<&M::mommy>},
    {.name = "eyesClosed", .file = "MummyCareViweMommy_EB.png", .position = kMotherAt,
     .visible = false, .keep = keep<&M::eyesClosed>},
    {.name = "hair", .file = "MummyCareViweMommy_Hair.png", .position = kMotherAt,
     .keep = keep<&M::hair>},
    {.name = "fever", .file = "FivarImg1.png", .position = {560, 476}, .keep = keep<&M::fever>},
    {.name = "leftPanel", .file = "Main_Penal.png", .position = {106, 223}, .z = 2,
     .keep = keep<&M::leftPanel>},
    {.name = "ringHead", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {559, 455}, .visible = false, .keep = keep<&M::ringHead>},
    {.name = "ringChest", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {589, 264}, .visible = false, .keep = keep<&M::ringChest>},
    {.name = "ringMouth", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {560, 384}, .visible = false, .keep = keep<&M::ringMouth>},
    {.name = "ringBelly", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {559, 159}, .z = 20, .visible = false, .keep = keep<&M::ringBelly>},
    {.name = "sweatDrops", .file = "WaterDrop.png", .positions = kSweatDropPositions,
     .scaleX = checkup::kSweatScale, .scaleY = checkup::kSweatScale, .opacity = 0,
     .keep = keep<&M::sweatDrops>},
    {.name = "thermometer", .file = "Usethermometer.png", .position = {1483, 111},
     .offscreen = true, .keep = keep<&M::thermometer>},
    {.name = "thermometerDisplay", .file = "TempImg1.png", .parent = in<&M::thermometer>,
     .keep = keep<&M::thermometerDisplay>},
    {.name = "feverTool", .file = "UseFever.png", .position = {1483, 211}, .offscreen = true,
     .keep = keep<&M::feverTool>},
    {.name = "probe", .file = kSelectedHitBoxImage, .position = checkup::kProbeParked, .visible = false,
     .offscreen = true, .keep = keep<&M::probe>},
    {.name = "tissue", .file = "UseNepkeen.png", .position = {1483, 211}, .offscreen = true,
     .keep = keep<&M::tissue>},
    {.name = "heartFrameBack", .file = "BackFream.png", .position = {809, 468},
     .parent = in<&M::heartMonitor>, .keep = keep<&M::heartFrameBack>},
    {.name = "heartTrace", .file = "RtingOBJ.png", .position = {926, 468},
     .parent = in<&M::heartClip>, .keep = keep<&M::heartTrace>},
    {.name = "heartFrameTop", .file = "upeerFreamRting.png", .position = {909, 468},
     .parent = in<&M::heartMonitor>, .z = 2, .keep = keep<&M::heartFrameTop>},
    {.name = "tray", .file = "Tray.png", .position = {5522, 196}, .offscreen = true,
     .keep = keep<&M::tray>},
    {.name = "heartCable", .file = "UseHeartRatecabel.png", .position = {6300, 90},
     .offscreen = true, .keep = keep<&M::heartCable>},
    {.name = "glass", .file = "GlassBack.png", .position = {16149, 233}, .offscreen = true,
     .keep = keep<&M::glass>},
    {.name = "glassStraw", .file = "StrawUse1.png", .position = {16, 61},
     .parent = in<&M::glass>, .flippedX = true, .keep = keep<&M::glassStraw>},
    {.name = "glassFront", .file = "GlassFront.png", .position = {36, 41},
     .parent = in<&M::glass>, .keep = keep<&M::glassFront>},
    {.name = "oxygenMist", .file = "Oxygen_white_image.png", .position = {561, 392},
     .scaleX = 0.9f, .scaleY = 0.9f, .visible = false, .keep = keep<&M::oxygenMist>},
    {.name = "oxygenPipe", .file = "oxygenPiep.png", .position = {143800, 276},
     .offscreen = true, .keep = keep<&M::oxygenPipe>},
    {.name = "cream", .file = "MB_Cream1.png", .position = {565, 153}, .scaleX = 0,
     .scaleY = 0, .keep = keep<&M::cream>},
    {.name = "creamTube", .file = "Usetube.png", .position = {2489, 323}, .offscreen = true,
     .keep = keep<&M::creamTube>},
    {.name = "ultrasoundProbe", .file = "Use_Toolno9.png", .position = {59754, 276},
     .offscreen = true, .keep = keep<&M::ultrasoundProbe>},
    {.name = "sonoBack", .file = "Down.png", .position = {913, 303},
     .parent = in<&M::sonoScreen>, .keep = keep<&M::sonoBack>},
    {.name = "sonoImage", .file = "SonoGphybaby1.png", .position = {913, 303},
     .parent = in<&M::sonoScreen>, .opacity = 0, .keep = keep<&M::sonoImage>},
    {.name = "sonoFront", .file = "Frant.png", .position = {1010, 301},
     .parent = in<&M::sonoScreen>, .keep = keep<&M::sonoFront>},
    {.name = "pressureMonitor", .file = "MChekupBloodPressure.png", .position = {2443, 290},
     .offscreen = true, .keep = keep<&M::pressureMonitor>},
    {.name = "oxygenTarget", .file = kSelectedHitBoxImage, .position = {559, 412}, .visible = false,
     .keep = keep<&M::oxygenTarget>},
    {.name = "spoon", .file = "SpooneUse.png", .position = {2443, 390}, .offscreen = true,
     .keep = keep<&M::spoon>},
    {.name = "syrup", .file = "syrup.png", .position = {16, 12}, .parent = in<&M::spoon>,
     .z = 10, .keep = keep<&M::syrup>},
    {.name = "tabletPanel", .file = "Main_Penal.png", .position = {2579, 220},
     .offscreen = true, .keep = keep<&M::tabletPanel>},
    {.name = "tablets", .file = "TabThumb%d.png", .positions = kTabletPositions,
     .offscreen = true, .keep = keep<&M::tablets>},
    {.name = "mouthTarget", .file = kSelectedHitBoxImage, .position = {561, 387}, .visible = false,
     .keep = keep<&M::mouthTarget>},
    {.name = "syrupBottle", .file = "UseSyrap.png", .position = {2486, 221}, .offscreen = true,
     .keep = keep<&M::syrupBottle>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kCheckupElements>("MommyCheckup");

// The tool list: a window onto a tall column of buttons, one per tool.
constexpr Vec2 kToolListAt{44, 50};
// The window shows 350 of the column's 1450 points, which leaves 1100 to scroll. The percentages
// given to scrollListTo() are parts of that: kScrollAfterTissue, 36, is 396 points, close to three
// buttons of 135.
constexpr engine::Size kToolListSize{150, 350};
// The height fits eleven buttons exactly: the first sits at 1400, 50 below the top, and the last
// at 1400 - 10 * 135 = 50, 50 above the bottom. Another tool or a wider spacing needs a taller
// column and a higher first button, and it shifts what the scroll percentages show.
constexpr engine::Size kToolListInnerSize{200, 1450};
// The same z as leftPanel. The list still lies over the panel because it is added right after it,
// and nodes of equal z draw in the order they were added.
constexpr int kToolListZ = 2;
constexpr float kButtonX = 66;
constexpr float kFirstButtonY = 1400;
constexpr float kButtonSpacing = 135;
inline constexpr const char* kButtonPicture = "mommycareThumb%d.png";
inline constexpr const char* kLinePicture = "Line.png";
constexpr Vec2 kLineBelowCentre{0, -50};

// Nodes made in place from the layer's parts.
constexpr Vec2 kHeartMonitorParked{15500, -90};
// Below the 2 of heartFrameTop, so the frame's picture is drawn over the trace and its edges cover
// the trace's ends.
constexpr int kHeartClipZ = 1;
// With a threshold of 0, the parts of the stencil picture that have some opacity let the trace
// through and its fully transparent parts hide it. The clip thus follows the shape of the picture
// and not its rectangle.
constexpr float kHeartClipAlphaThreshold = 0;
inline constexpr const char* kWaterPicture = "Water_mommyCare.png";
inline constexpr const char* kGaugePicture = "MchekupBrightnessControler.png";
constexpr Vec2 kGaugeAt{308, 96};
// In percent, the scale of a progress timer. The glass starts full, while the pressure gauge
// starts at 0.
constexpr float kWaterFull = 100;
// Together with kFillUpwards this makes a bar that grows from its lower edge: a change rate of 0
// across keeps the full width, and 1 upwards lets the height follow the percentage. At 70 percent
// the lower 70 percent of the picture shows.
constexpr Vec2 kFillFromBottom{0, 0};
constexpr Vec2 kFillUpwards{0, 1};
// Measured from the middle of the thermometer's picture: 45 to the right and 50 up. The size is
// known once the picture is loaded, so the read-out's row gives no position and finishPlacement()
// sets it.
constexpr Vec2 kReadingBesideCentre{45, 50};

// Anchors other than the centre.
constexpr Vec2 kHangingDrop{1, 1};
// A tenth of the way in from the left end, halfway up. For the heart cable and the oxygen pipe,
// places such as kCableOnChest and kPipeOnNose therefore say where this end goes, with the rest of
// the picture trailing to the right.
constexpr Vec2 kHeldAtTheEnd{0.1f, 0.5f};

}  // namespace

// Each of these follows the row named, so the drawing order stays that of the element list.
const MommyCheckup::SpecialNode MommyCheckup::kSpecialNodes[] = {
    {"leftPanel", &MommyCheckup::addToolList},
    {"tissue", &MommyCheckup::addHeartMonitor},
    {"heartFrameBack", &MommyCheckup::addHeartClip},
    {"heartFrameTop", &MommyCheckup::clipTraceToFrame},
    {"glassStraw", &MommyCheckup::addWaterLevel},
    {"ultrasoundProbe", &MommyCheckup::addSonoScreen},
    {"oxygenTarget", &MommyCheckup::addPressureGauge},
};

// Builds the rows one at a time so that a special node can be made straight after the row it
// names. The order matters for more than drawing: later rows use these nodes as parents.
// heartMonitor must exist before the heartFrameBack row, heartClip before heartTrace, and
// sonoScreen before sonoBack. When a row is renamed, kSpecialNodes must follow; a name that
// matches no row makes nothing and raises no error, and the field stays null.
void MommyCheckup::buildElements() {
    const std::span<const Row> rows(kCheckupElements);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The game:: is needed, because inside the class the plain name finds this member function
        // and hides the free one.
        game::buildElements(*this, rows.subspan(i, 1));
        for (const SpecialNode& special : kSpecialNodes) {
            // The string_view makes this a comparison of the text; two plain char pointers would
            // be compared by address.
            if (std::string_view(special.afterRow) == rows[i].name) (this->*special.make)();
        }
    }
    // These three come after the loop because they use nodes from all over the table: the
    // read-out, the ultrasound parts, the closed eyes and the sweat drops all have to exist by
    // now.
    finishPlacement();
    EyeBlinking();
    startSweatCycles();
}

// Fills the scrolling column and sets up what the turn-taking relies on: the tag from which
// OnButtonThumbTap() works out the tool, and the toolButtons order by which NextTool() finds the
// button to retire and the one to wake.
void MommyCheckup::addToolList() {
    toolList = addScrollList(this, {.name = "toolList",
                                    .corner = kToolListAt,
                                    .view = kToolListSize,
                                    .inner = kToolListInnerSize,
                                    .z = kToolListZ,
                                    .start = ListStart::AsBuilt});
    for (int i = 0; i < checkup::kToolCount; ++i) {
        char picture[32];
        // Pictures are numbered from 1 while the loop counts from 0. The longest name,
        // mommycareThumb11.png, takes 21 bytes with its terminator, so 32 is enough; a longer
        // pattern would be cut off by snprintf and name a picture that isn't there.
        std::snprintf(picture, sizeof picture, kButtonPicture, i + 1);
        engine::Button* button = engine::Button::create(picture);
        button->setName("toolButtons[" + std::to_string(i) + "]");
        // Heights count up from the bottom of the column, so later tools get smaller ones: index 0
        // is at 1400, index 1 at 1265 and index 10 at 50.
        button->setPosition(kButtonX, kFirstButtonY - kButtonSpacing * static_cast<float>(i));
        // The thermometer's button alone starts as due. From there NextTool() passes the turn
        // down, one button at a time.
        button->setOpacity(i == 0 ? kOpacityDue : kOpacityWaiting);
        // Tags run from 301 to 311. The tap handler turns them back into tool numbers: tag 309
        // gives 309 - 301 + 1 = 9, the ultrasound.
        button->setTag(checkup::kFirstButtonTag + i);
        button->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            OnButtonThumbTap(sender, type);
        });
        toolList->addChild(button);
        toolButtons[i] = button;

        const engine::Size size = button->getContentSize();
        // The line is a child of its button, so its place is counted from the button's lower left
        // corner, hence the half sizes, and it scrolls along with the button.
        engine::Sprite* line =
            createSprite(button, kLinePicture,
                         Vec2{size.width / 2, size.height / 2} + kLineBelowCentre, 1, 1, 0);
        line->setName("toolLines[" + std::to_string(i) + "]");
        toolLines[i] = line;
    }
    // Leaves the last tools in view, which gives EntryEffect() the whole column to scroll back up
    // to the first one.
    toolList->jumpToBottom();
}

void MommyCheckup::addHeartMonitor() {
    heartMonitor = engine::Node::create<engine::Layer>();
    heartMonitor->setName("heartMonitor");
    heartMonitor->setPosition(kHeartMonitorParked);
    // Scale 0 hides the layer together with everything later put in it: both frames, the clip and
    // the trace.
    heartMonitor->setScale(0);
    addChild(heartMonitor);
}

void MommyCheckup::addHeartClip() {
    heartClip = engine::ClippingNode::create();
    heartClip->setName("heartClip");
    heartClip->setAlphaThreshold(kHeartClipAlphaThreshold);
    heartMonitor->addChild(heartClip, kHeartClipZ);
}

// The trace shows only inside the monitor's top frame.
void MommyCheckup::clipTraceToFrame() {
    // The same sprite serves as the visible frame and as the stencil. It has to be built already,
    // which is why this step follows the heartFrameTop row. The clip node is given no position of
    // its own, so the stencil falls exactly on the drawn frame; moving the clip would part the
    // two.
    heartClip->setStencil(heartFrameTop);
}

namespace {
// Makes the bar for both the water and the pressure gauge. It comes back without a name, a place
// or a parent, and the caller has to supply all three.
engine::ProgressTimer* makeFillingBar(const char* picture, float percent) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
    bar->setMidpoint(kFillFromBottom);
    bar->setBarChangeRate(kFillUpwards);
    bar->setPercentage(percent);
    return bar;
}
}  // namespace

// Runs between the glassStraw and glassFront rows, so the layers inside the glass draw from back
// to front as straw, water, front wall. As a child of the glass, the water moves with it when it
// is dragged.
void MommyCheckup::addWaterLevel() {
    waterLevel = makeFillingBar(kWaterPicture, kWaterFull);
    waterLevel->setName("waterLevel");
    const engine::Size size = glass->getContentSize();
    waterLevel->setPosition(size.width / 2, size.height / 2);
    glass->addChild(waterLevel);
}

void MommyCheckup::addSonoScreen() {
    sonoScreen = engine::Node::create<engine::Layer>();
    sonoScreen->setName("sonoScreen");
    // With the layer at the origin, its children's positions read as plain screen points once it
    // is at full scale. Until then scale 0 keeps all three parts hidden.
    sonoScreen->setPosition(0, 0);
    sonoScreen->setScale(0);
    addChild(sonoScreen);
}

// The gauge is a child of the monitor, so it slides in and out with it and kGaugeAt is counted
// from the monitor's own corner. runPressureCheck() drives it: it waits 1 s, then moves for 0.5 +
// 0.5 + 0.5 + 1.0 s and is full at 3.5 s, before the monitor leaves at 0.3 + 3.7 = 4 s.
void MommyCheckup::addPressureGauge() {
    pressureGauge = makeFillingBar(kGaugePicture, 0);
    pressureGauge->setName("pressureGauge");
    pressureGauge->setPosition(kGaugeAt);
    pressureMonitor->addChild(pressureGauge);
}

// What the rows cannot say: anchors, a place measured from the parent's middle, and the
// ultrasound screen kept at the right edge of a wide screen.
void MommyCheckup::finishPlacement() {
    // A sprite scales about its anchor, so the upper right corner stays put on the skin while the
    // drop swells down and to the left.
    for (engine::Sprite* drop : sweatDrops) drop->setAnchorPoint(kHangingDrop);
    heartCable->setAnchorPoint(kHeldAtTheEnd);
    oxygenPipe->setAnchorPoint(kHeldAtTheEnd);
    const engine::Size size = thermometer->getContentSize();
    thermometerDisplay->setPosition(Vec2{size.width / 2, size.height / 2} + kReadingBesideCentre);
    for (engine::Sprite* part : {sonoBack, sonoImage, sonoFront}) {
        // The gap is added to the x from the row, so this must run once per build; a second run
        // would push the screen further out. With a gap of 60, sonoBack goes from 913 to 973, and
        // with none it stays.
        part->setPositionX(part->getPositionX() + mrXMaxGap);
    }
    // The hand tools wait beyond the right edge, out of sight however wide the window.
    for (engine::Node* tool : {thermometer, feverTool, tissue}) {
        tool->setPosition(outOfSightRight(tool, tool->getPosition()));
    }
}

// Each drop swells at its own pace; whether it shows is its opacity's business.
void MommyCheckup::startSweatCycles() {
    using namespace checkup;
    for (engine::Sprite* drop : sweatDrops) {
        const double max = static_cast<double>(kForever);
        // Dividing by max turns the random draw into a share of the spread, and max is a double so
        // that the fraction survives. A draw of half of max gives 0.7 + 0.15 = 0.85 s of growing
        // and, for the rest below, 0.1 + 0.1 = 0.2 s.
        const double grow = kSweatGrowMin + kSweatGrowSpread * engine::sharedRandom().next() / max;
        const double rest = kSweatRestMin + kSweatRestSpread * engine::sharedRandom().next() / max;
        // Grow, hold, then drop back to nothing in zero seconds, so that the next round starts
        // from an empty spot. In the first round the drop is already at kSweatScale from its row
        // and doesn't visibly grow, but its opacity starts at 0 anyway.
        drop->runAction(engine::repeat(engine::seq(engine::scaleTo(grow, kSweatScale),
                                                   engine::delay(rest), engine::scaleTo(0, 0.0f)),
                                       kForever));
    }
}

}  // namespace game
