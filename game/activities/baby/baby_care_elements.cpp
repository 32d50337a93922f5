// The baby care's elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/baby/baby_care.h"
#include "game/core/blink.h"
#include "game/core/element_table.h"
#include "game/core/scroll_list.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/core/tool_walk.h"
#include "game/screens/underwater_scene.h"

namespace game {
namespace baby_care {

using V = BabyCareView;

// Taking any tool stops the pulse of the tool whose step is due.
engine::Node* dueTool(V& screen) {
    // Tool n serves step n, so the step number is the index itself and slot 0 stays unused. The
    // array has four slots, so this holds for steps 1 to 3. The step is read at the moment of the
    // call, which lets one function serve all three rows.
    return screen.tools[screen.currentStep];
}

// clang-format off
constexpr Tools::Row kTools[] = {
    {.tool = kLotion, .held = inCopy<&V::tools, kLotion>, .rest = kToolReadyAt,
     .carriesHitBox = true, .hitBoxOffset = kTiltedToolHitOffset, .heldZ = kHeldToolZ,
     .pickSound = kClickSound, .pulsing = dueTool, .extra = {.tilt = kLotionTilt}},
    {.tool = kPowder, .held = inCopy<&V::tools, kPowder>, .rest = kToolReadyAt,
     .carriesHitBox = true, .hitBoxOffset = kTiltedToolHitOffset, .heldZ = kHeldToolZ,
     .pickSound = kClickSound, .pulsing = dueTool, .extra = {.tilt = kPowderTilt}},
    {.tool = kMilk, .held = inCopy<&V::tools, kMilk>, .rest = kToolReadyAt,
     .carriesHitBox = true, .hitBoxOffset = kBottleHitOffset, .heldZ = kHeldToolZ,
     .pickSound = kClickSound, .pulsing = dueTool},
};
// clang-format on
constexpr Tools kToolKit{kTools, in<&V::toolHitBox>};
// The bool is never read; initialising it is what runs the registration, before any scene is built
// from this table.
[[maybe_unused]] const bool kToolsRegistered = registerToolTable<kToolKit>("BabyCareView");

}  // namespace baby_care

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<BabyCareView>;
using namespace baby_care;

// Shared by the background and the sound gate, which use the same picture and so have to coincide.
constexpr Vec2 kBackdropAt{kCentreX, kCentreY};
constexpr Vec2 kBubblesAt{kCentreX, 0};
inline constexpr const char* kBackdrop = "BabyC_BG.png";
inline constexpr const char* kPanel = "Main_Penal.png";

constexpr int kPanelZ = 2;
constexpr int kHitBoxZ = 100;
// The powder points keep their boxes for hit tests but are drawn behind the backdrop, whereas the
// tool hit box is hidden through its visible flag.
constexpr int kBeneathBackdropZ = -10;
constexpr int kPacifierInMouthZ = 1;

// The order matters: kMouthPoint is 6, and entry 6 is {542, 315}, close to the pacifier picture at
// {542, 321}. Inserting or moving an entry before it would shift the mouth. Too many entries fail
// to compile, but too few would silently leave default positions at the end.
constexpr std::array<Vec2, kPowderPointCount> kPowderPointPositions = {{
    {487, 437}, {542, 445}, {600, 445}, {609, 392}, {544, 386}, {473, 343}, {542, 315}, {592, 325},
    {576, 261}, {528, 271}, {480, 258}, {443, 278}, {633, 282}, {506, 223}, {553, 230}, {490, 183},
    {535, 192}, {577, 196}, {558, 154}, {514, 147}, {546, 115}, {594, 115},
}};
// All three drops share one starting point; the delays in kDropDelays are what separate them.
constexpr std::array<Vec2, kLotionDropCount> kLotionDropPositions = {{
    {542, 342},
    {542, 342},
    {542, 342},
}};
// These spots lie 1500 to the right of kToolReadyAt at the same height (2424 - 924), so a called
// tool travels purely sideways.
constexpr std::array<Vec2, kToolCount> kToolParkedPositions = {{
    {2424, 240},
    {2424, 240},
    {2424, 240},
}};

// Tools are numbered from 1 like the steps they serve.
void keepTool(BabyCareView& screen, int copy, engine::Node* node) {
    // `copy` counts from 0, so copy 0 lands in tools[1], the lotion. The cast relies on the row
    // creating sprites. This row has to be built before the powder particles, whose parent is read
    // from tools[kPowder].
    screen.tools[copy + 1] = static_cast<engine::Sprite*>(node);
}

// Rows in build order; the waving grid goes in after the first row, the two lists after the
// last (they are scroll views and buttons, built below from their own tables).
// clang-format off
const Row kBabyCareElements[] = {
    {.name = "background", .file = kBackdrop, .position = kBackdropAt},
    {.name = "gridContainer", .kind = Kind::RipplingGrid, .keep = keep<&BabyCareView::gridContainer>},
    {.name = "soundGate", .file = kBackdrop, .position = kBackdropAt,
     .parent = in<&BabyCareView::gridContainer>, .keep = keep<&BabyCareView::soundGate>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .position = kBubblesAt},
    {.name = "bed", .file = "BabyC_Bad.png", .position = {558, 227},
     .keep = keep<&BabyCareView::bed>},
    {.name = "pillow", .file = "BabyC_pillow.png", .position = {531, 416},
     .keep = keep<&BabyCareView::pillow>},
    {.name = "baby", .file = "BabyC_Baby.png", .position = {551, 294},
     .keep = keep<&BabyCareView::baby>},
    {.name = "eyesClosed", .file = "CommanEye_Close.png", .position = {541, 374},
     .keep = keep<&BabyCareView::eyesClosed>},
    {.name = "face", .file = kFaceCalm, .position = {536, 324}, .keep = keep<&BabyCareView::face>},
    {.name = "sidePanel", .file = kPanel, .position = {106, 223}, .z = kPanelZ,
     .keep = keep<&BabyCareView::sidePanel>},
    {.name = "tools", .file = "BabyC_SideThumb%d.png", .positions = kToolParkedPositions,
     .firstIndex = 1, .offscreen = true, .keep = keepTool},
    // Placed at the bottle's nozzle once the bottle exists (its size sets the spot).
    {.name = "powderParticles", .kind = Kind::Particles, .file = "PowderBaby.plist",
     .parent = inCopy<&BabyCareView::tools, kPowder>, .z = 10,
     .rotation = kPowderStreamRotation, .keep = keep<&BabyCareView::powderParticles>},
    {.name = "lotionPatch", .file = "BabyC_Lotion.png", .position = {537, 218}, .opacity = 0,
     .keep = keep<&BabyCareView::lotionPatch>},
    {.name = "lotionDrops", .file = "BabyC_LotionDrop.png", .positions = kLotionDropPositions,
     .opacity = 0, .keep = keep<&BabyCareView::lotionDrops>},
    {.name = "toolHitBox", .file = kSelectedHitBoxImage, .position = {-1254, -7854}, .z = kHitBoxZ,
     .visible = false, .offscreen = true, .keep = keep<&BabyCareView::toolHitBox>},
    {.name = "powderPoints", .file = kSelectedHitBoxImage, .positions = kPowderPointPositions,
     .z = kBeneathBackdropZ, .keep = keep<&BabyCareView::powderPoints>},
    {.name = "bottomPanel", .file = kPanel, .position = {16462, 221}, .offscreen = true,
     .keep = keep<&BabyCareView::bottomPanel>},
    {.name = "pacifierOnBaby", .file = "BabyC_SideUse1.png", .position = {542, 321},
     .z = kPacifierInMouthZ, .visible = false, .keep = keep<&BabyCareView::pacifierOnBaby>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kBabyCareElements>("BabyCareView");

// A vertical list of image buttons in a scroll view, each with a separator line below it.
struct ListLayout {
    const char* name;
    Vec2 position;  // lower-left, in the parent's space
    engine::Size view;
    // The content is taller than the window, and the difference is the scrolling distance: 550 -
    // 350 = 200 for the steps, 650 - 370 = 280 for the pacifiers.
    engine::Size inner;
    const char* buttonFile;  // "%d" is the button's number, from 1
    const char* buttonName;
    Vec2 firstButtonAt;
    float buttonSpacing;  // downwards
    // Tags run upwards from here, one per button: 301 to 304 for the steps and 201 to 205 for the
    // pacifiers.
    int firstTag;
    // Given to every button of the list alike; a button that should differ is changed after the
    // list is built.
    int opacity;
};

// The four buttons sit at heights 480, 345, 210 and 75, all inside the inner height of 550. A
// fifth at this spacing would fall below the bottom edge.
constexpr ListLayout kStepList = {
    .name = "sideScroll",
    .position = {44, 50},
    .view = {150, 350},
    .inner = {200, 550},
    .buttonFile = "BabyC_SideThumb%d.png",
    .buttonName = "sideThumbs",
    .firstButtonAt = {65, 480},
    .buttonSpacing = 135,
    .firstTag = kFirstThumbTag,
    .opacity = kOpacityWaiting,
};
// The position is in the bottom panel's space. The buttons end at 600 - 4 * 130 = 80, still inside
// the inner area. They all start at the due opacity because the pacifiers have no order among
// themselves.
constexpr ListLayout kPacifierList = {
    .name = "pacifierScroll",
    .position = {12, 35},
    .view = {150, 370},
    .inner = {200, 650},
    .buttonFile = "BabyC_pacifier_Thumb%d.png",
    .buttonName = "pacifierThumbs",
    .firstButtonAt = {85, 600},
    .buttonSpacing = 130,
    .firstTag = kFirstPacifierTag,
    .opacity = kOpacityDue,
};
inline constexpr const char* kSeparator = "Line.png";
// In the step list, with 135 between buttons, the line falls 70 below one middle and 65 above the
// next. A change of spacing may need a change here.
constexpr float kSeparatorDrop = 70;  // below the middle of its button

// The parent decides both the space of `position` and what the list moves with: the step list
// hangs on the view, while the pacifier list hangs on the bottom panel and travels with it.
engine::ScrollView* addList(engine::Node* parent, int z, const ListLayout& list) {
    return addScrollList(parent, {.name = list.name,
                                  .corner = list.position,
                                  .view = list.view,
                                  .inner = list.inner,
                                  .z = z});
}

// N is deduced from the member array, so the number of buttons always matches the slots that keep
// them. All buttons of a list share one handler, which can tell them apart by tag.
template <size_t N>
void addListButtons(engine::ScrollView* view, const ListLayout& list, engine::Button* (&buttons)[N],
                    engine::ButtonTouchCallback handler) {
    for (size_t i = 0; i < N; ++i) {
        // Files are numbered from 1, names and tags from the zero-based index: in the step list i
        // = 0 loads BabyC_SideThumb1.png and gets tag 301.
        const int number = static_cast<int>(i) + 1;
        engine::Button* button =
            engine::Button::create(engine::formatString(list.buttonFile, number));
        button->setName(indexedName(list.buttonName, static_cast<int>(i)));
        // Subtracting moves each button further down, so the first is at the top; for i = 2 in the
        // step list the height is 480 - 270 = 210.
        button->setPosition(list.firstButtonAt -
                            Vec2{0, list.buttonSpacing * static_cast<float>(i)});
        button->setScale(1);
        button->setOpacity(list.opacity);
        button->setTag(list.firstTag + static_cast<int>(i));
        button->addTouchEventListener(handler);
        const engine::Size size = button->getContentSize();
        // The line is a child of its button, so it is placed in the button's own space and scrolls
        // with it. That is why the button's size is needed here.
        createSprite(button, kSeparator, {size.width * 0.5f, size.height * 0.5f - kSeparatorDrop},
                     1, 1, 0);
        view->addChild(button);
        buttons[i] = button;
    }
}

}  // namespace

// The table comes first because every later step reads pointers it fills: eyesClosed for the
// blinking, the powder bottle for the stream, bottomPanel for the pacifier list. The scroll is
// queued last, when both lists exist.
void BabyCareView::buildElements() {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function, and an unqualified call would not find it.
    game::buildElements(*this, kBabyCareElements);
    startBlinking();
    setUpPowderStream();
    addStepList();
    addPacifierPanel();
    runAction(
        engine::seq(engine::delay(kListsSettleDelay), engine::call([this] { ScrollRunAction(); })));
}

// Every cycle waits the same time, drawn once.
void BabyCareView::startBlinking() {
    // The division is done in doubles, so adding 1 cannot overflow an integer and the quotient
    // keeps its fraction instead of being truncated.
    const double open =
        babyEyesOpenSeconds(engine::sharedRandom().next() / (static_cast<double>(kForever) + 1.0));
    startBlinkCycle(eyesClosed, kBabyEyesShutSeconds, open);
}

// The stream is stopped until the powder touches the baby, then restarted for each burst, so
// it must outlive a finished emission (the table's particle rows never remove themselves).
void BabyCareView::setUpPowderStream() {
    // The stream is a child of the powder bottle, so this point is in the bottle's space and the
    // stream follows when the bottle is moved or tilted.
    powderParticles->setPosition(powderNozzle());
    powderParticles->setPositionType(engine::ParticlePositionType::Grouped);
    powderParticles->stopSystem();
    // This equals kPowderBurstSeconds, the pace of the bursts, so the two values belong together.
    powderParticles->setDuration(kPowderEmissionSeconds);
}

Vec2 BabyCareView::powderNozzle() const {
    // Needs the powder bottle to exist already. For a bottle of 100 by 200 the nozzle would be at
    // {50, 150}: centred across, 50 above the middle.
    const engine::Size bottle = tools[kPowder]->getContentSize();
    return {bottle.width * 0.5f, bottle.height * 0.5f + kPowderNozzleRise};
}

void BabyCareView::addStepList() {
    // The list is a child of the view, not of the side panel, and takes the panel's depth.
    sideScroll = addList(this, kPanelZ, kStepList);
    addListButtons(sideScroll, kStepList, sideThumbs,
                   [this](engine::Button* sender, engine::TouchEventType type) {
                       OnButtonThumbTap(sender, type);
                   });
    // Has to follow addListButtons, which has just dimmed all four thumbnails. Step 1 maps to
    // sideThumbs[0].
    thumbOfStep(kLotion)->setOpacity(kOpacityDue);
}

void BabyCareView::addPacifierPanel() {
    // As the bottom panel is built far to the right, the list stays out of sight until that panel
    // is moved in.
    pacifierScroll = addList(bottomPanel, 0, kPacifierList);
    addListButtons(pacifierScroll, kPacifierList, pacifierThumbs,
                   [this](engine::Button* sender, engine::TouchEventType type) {
                       OnButtonClickBottomTool(sender, type);
                   });
    for (engine::Button* pacifier : pacifierThumbs) {
        engine::log("item firat1 %d", pacifier->getTag());
    }
}

}  // namespace game
