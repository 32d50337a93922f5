// The food screen's elements as data, and the build step that lays them out in order.
#include <span>
#include <string>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/baby/baby_food.h"
#include "game/core/blink.h"
#include "game/core/element_table.h"
#include "game/core/scroll_list.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game {

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<BabyFoodView>;

// clang-format off
const Row kFoodElements[] = {
    {.name = "background", .file = "Food_BG.png", .position = {kCentreX, kCentreY}},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle,
     .position = {kCentreX, 0}},
    {.name = "chair", .file = "FoodChair.png", .position = {549, 222},
     .keep = keep<&BabyFoodView::chair>},
    {.name = "baby", .file = "BabyC_Baby.png", .position = {565, 262},
     .keep = keep<&BabyFoodView::baby>},
    {.name = "face", .file = "FaceExpartion_1.png", .position = {554, 289},
     .keep = keep<&BabyFoodView::face>},
    {.name = "eyesClosed", .file = "CommanEye_Close.png", .position = {553, 343},
     .keep = keep<&BabyFoodView::eyesClosed>},
    {.name = "table", .file = "FoodEatTable.png", .position = {548, 157},
     .keep = keep<&BabyFoodView::table>},
    {.name = "foodPanel", .file = "Main_Penal.png", .position = {1019, 220},
     .keep = keep<&BabyFoodView::foodPanel>},
    {.name = "thoughtLayer", .kind = Kind::Container, .position = {61, 39},
     .keep = keep<&BabyFoodView::thoughtLayer>},
    {.name = "thoughtCloud", .file = "Food_popup1.png", .position = {263, 433},
     .parent = in<&BabyFoodView::thoughtLayer>, .keep = keep<&BabyFoodView::thoughtCloud>},
    {.name = "thoughtDotLarge", .file = "Food_popup2.png", .position = {379, 404},
     .parent = in<&BabyFoodView::thoughtLayer>, .visible = false,
     .keep = keep<&BabyFoodView::thoughtDotLarge>},
    {.name = "thoughtDotSmall", .file = "Food_popup3.png", .position = {409, 387},
     .parent = in<&BabyFoodView::thoughtLayer>, .visible = false,
     .keep = keep<&BabyFoodView::thoughtDotSmall>},
    {.name = "wantedPicture", .file = "Food_ThumbSidePanel_1.png", .position = {259, 428},
     .parent = in<&BabyFoodView::thoughtLayer>, .keep = keep<&BabyFoodView::wantedPicture>},
    {.name = "plate", .file = "Food_plate.png", .position = {550, 181},
     .keep = keep<&BabyFoodView::plate>},
    {.name = "servedFood", .file = "Food_ThumbSidePanel_1.png", .position = food::kPlateAt,
     .z = 2, .scaleX = 0, .scaleY = 0, .keep = keep<&BabyFoodView::servedFood>},
    {.name = "mouthPoint", .file = kSelectedHitBoxImage, .position = {555, 288},
     .visible = false, .keep = keep<&BabyFoodView::mouthPoint>},
    // The last row is built after the list, so the glass is drawn over it.
    {.name = "glass", .file = "GlassBack.png", .position = food::kGlassAt, .scaleX = 0,
     .scaleY = 0, .keep = keep<&BabyFoodView::glass>},
};
// clang-format on

// The list: a window of 150 x 350 onto a column of eight buttons, 150 points apart, each with a
// line 60 points below it.
constexpr Vec2 kListAt{940, 60};
// The window is 350 high over content 1150 high, so a little more than two button steps of 150
// show at a time and the rest is reached by scrolling.
constexpr engine::Size kListWindow{150, 350};
constexpr engine::Size kListContent{200, 1150};
constexpr float kButtonX = 85;
// Eight buttons fill the content exactly: the first sits at 1100, 50 below the top edge, and the
// eighth at 1100 - 7 * 150 = 50, as far above the bottom. A ninth food or another spacing needs a
// new content height and top position with it.
constexpr float kTopButtonY = 1100;
constexpr float kButtonSpacing = 150;
constexpr float kLineBelowButton = 60;
inline constexpr const char* kLineImage = "Line.png";

// The glass's parts, placed from its middle.
constexpr Vec2 kStrawFromMiddle{20, 16};
inline constexpr const char* kStrawImage = "StrawUse1.png";
inline constexpr const char* kJuiceImage = "Juice_use1.png";
inline constexpr const char* kGlassFrontImage = "GlassFront.png";
constexpr int kJuiceLevelZ = 2;

// The constant exists for its initialiser, which registers the table during static initialisation;
// nothing reads the value, hence the attribute. The key is the same string that typeName()
// returns.
[[maybe_unused]] const bool kRegistered = registerElementTable<kFoodElements>("BabyFoodView");

}  // namespace

// Puts the number in place of the "%d", so 3 gives "Food_ThumbSidePanel_3.png". The pattern must
// keep its "%d": without it find() returns npos and replace() throws. The number is not checked;
// callers pass 1 to 8.
std::string food::foodPicture(int n) {
    std::string name = kFoodPicture;
    name.replace(name.find("%d"), 2, std::to_string(n));
    return name;
}

// The order matters: buildGlass() hangs its parts on the glass from the last row, and
// ThinkingpopupOBJ() comes last because it uses the face, the thought layer, the list, the glass
// and the juice level straight away.
void BabyFoodView::buildElements() {
    const std::span<const Row> rows(kFoodElements);
    // The game:: prefix is needed, since the member of the same name hides the free function.
    game::buildElements(*this, rows.first(rows.size() - 1));
    startBlinking();
    startThoughtDots();
    buildFoodList();
    // This takes whichever row is last, so a row added below the glass in the table would leave
    // glass null when buildGlass() runs.
    game::buildElements(*this, rows.last(1));
    buildGlass();
    ThinkingpopupOBJ();
}

// Every blink waits the same d, drawn once for the screen from a raw 32-bit value.
void BabyFoodView::startBlinking() {
    // This is 2 to the power 32. Dividing by it as a double gives a fraction from 0 up to but
    // never reaching 1; a raw 2147483648 gives 0.5.
    constexpr double kRawValues = 4294967296.0;
    const double open = babyEyesOpenSeconds(engine::sharedRandom().next() / kRawValues);
    startBlinkCycle(eyesClosed, kBabyEyesShutSeconds, open);
}

// The two bubbles lead up to the cloud one after the other.
void BabyFoodView::startThoughtDots() {
    // Both loops use the same two delays in opposite order, so each lasts 1.6 seconds and they
    // stay in step. The large dot shows from 0.6 to 1.6, the small one from 1.0 to 1.6, and both
    // vanish together.
    constexpr double kShortSeconds = 0.6;
    constexpr double kLongSeconds = 1.0;
    thoughtDotLarge->runAction(
        engine::repeat(engine::seq(engine::delay(kShortSeconds), engine::show(),
                                   engine::delay(kLongSeconds), engine::hide()),
                       kForever));
    thoughtDotSmall->runAction(
        engine::repeat(engine::seq(engine::delay(kLongSeconds), engine::show(),
                                   engine::delay(kShortSeconds), engine::hide()),
                       kForever));
}

void BabyFoodView::buildFoodList() {
    foodScroll = addScrollList(
        this,
        {.name = "foodScroll", .corner = kListAt, .view = kListWindow, .inner = kListContent});

    for (int i = 0; i < food::kFoodCount; ++i) {
        const float y = kTopButtonY - kButtonSpacing * static_cast<float>(i);
        engine::Button* button = engine::Button::create(food::foodPicture(i + 1));
        // Names count from 0 while pictures and tags count from 1: foodButtons[2] shows picture 3
        // and has tag 103.
        button->setName("foodButtons[" + std::to_string(i) + "]");
        button->setPosition({kButtonX, y});
        // The handler subtracts 100 from this tag and compares the result with wantedFood, so tag
        // and picture must stay in step: i = 2 gives 103, which is food 3.
        button->setTag(food::kFirstButtonTag + i);
        button->setPressedActionEnabled(false);
        // The listener passes on every touch event; OnButtonClickBottomTool() itself drops all but
        // Ended.
        button->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            OnButtonClickBottomTool(sender, type);
        });
        foodScroll->addChild(button);
        engine::log("item firat1 %d", button->getTag());
        foodButtons[i] = button;

        engine::Sprite* line = engine::Sprite::create(kLineImage);
        line->setName("separators[" + std::to_string(i) + "]");
        // The first line lies at 1100 - 60 = 1040, which is 90 above the second button at 950.
        line->setPosition({kButtonX, y - kLineBelowButton});
        foodScroll->addChild(line);
    }
}

// The juice picture is only the source of the bar that drains while the baby drinks.
void BabyFoodView::buildGlass() {
    // The parts are children of the glass, placed in its own coordinates from its corner. They
    // move and scale with it, so the single setScale(1) in BlstPlist() brings up the whole drink.
    const engine::Size size = glass->getContentSize();
    const Vec2 middle{size.width / 2, size.height / 2};
    straw = createSprite(glass, kStrawImage, middle + kStrawFromMiddle, 1, 1, 0);
    straw->setName("straw");
    engine::Sprite* juice = createSprite(glass, kJuiceImage, middle, 1, 1, 0);
    juice->setName("juicePicture");
    juice->setVisible(false);
    glassFront = createSprite(glass, kGlassFrontImage, middle, 1, 1, 0);
    glassFront->setName("glassFront");
    juiceLevel = engine::ProgressTimer::create(juice);
    juiceLevel->setName("juiceLevel");
    // The bar is anchored at the bottom and changes only in height, so the juice sinks from the
    // top: at 50 percent the lower half is left.
    juiceLevel->setMidpoint({0, 0});
    juiceLevel->setBarChangeRate({0, 1});
    // The glass starts full; drink() runs the level down to 0 and each new thought sets it back to
    // 100.
    juiceLevel->setPercentage(food::kJuiceFull);
    juiceLevel->setPosition(middle);
    glass->addChild(juiceLevel, kJuiceLevelZ);
}

}  // namespace game
