// The baby dress-up's categories and elements as data, and the build step that lays them out.
#include "engine/action.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/dressup_play_sleep/baby_dressup.h"
#include "game/core/blink.h"
#include "game/core/element_table.h"
#include "game/core/fit.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game {
namespace baby_dressup {

// The category pictures on the left panel, in category order.
constexpr engine::Vec2 kPictureSpots[kCategoryCount] = {{115, 343}, {114, 216}, {112, 100}};

// clang-format off
const std::array<CategoryEntry, kCategoryCount> kCategories = {{
    {.name = "cap", .pictureAt = kPictureSpots[0], .itemImages = "Dressup_CapThumb%d.png",
     .wornImages = "Dressup_CapUSE%d.png", .worn = &BabyDressup::wornCap, .target = {535, 464},
     .hiddenUntilWorn = false},
    {.name = "sunglasses", .pictureAt = kPictureSpots[1],
     .itemImages = "Dressup_SunGlassesThumb%d.png", .wornImages = "Dressup_SunGlassesUSE%d.png",
     .worn = &BabyDressup::wornSunglasses, .target = {539, 355}, .hiddenUntilWorn = true},
    {.name = "clothes", .pictureAt = kPictureSpots[2], .itemImages = "Dressup_ClothThumb%d.png",
     .wornImages = "Dressup_ClothUSE%d.png", .worn = &BabyDressup::wornClothes,
     .target = {540, 119}, .hiddenUntilWorn = false},
}};
// clang-format on

}  // namespace baby_dressup

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<BabyDressup>;
using namespace baby_dressup;

// This is the same centre that dressup::addRipple gives its rippling copy, so the still and the
// moving picture can line up; change both together.
constexpr Vec2 kBackdropAt{kCentreX, kCentreY};
// The rippling copy of the backdrop goes in after the first row.
constexpr size_t kRowsUnderRipple = 1;

// clang-format off
const Row kBabyDressupElements[] = {
    {.name = "background", .file = "DressupBG.png", .position = kBackdropAt,
     .keep = dressup::keepShared<BabyDressup, &BabyDressup::background>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle,
     .position = {kCentreX, 0}, .z = kSceneryZ,
     .keep = dressup::keepShared<BabyDressup, &BabyDressup::bubbles>},
    {.name = "babyLayer", .kind = Kind::Container, .position = {35, -20}, .z = kSceneryZ,
     .keep = keep<&BabyDressup::babyLayer>},
    {.name = "baby", .file = "Baby_Dressup.png", .position = {537, 317},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ, .keep = keep<&BabyDressup::baby>},
    {.name = "faceExpression", .file = kFirstFace, .position = {537, 295},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ,
     .keep = keep<&BabyDressup::faceExpression>},
    {.name = "eyesClosed", .file = "Eye_Close_dressup.png", .position = {542, 347},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ,
     .keep = keep<&BabyDressup::eyesClosed>},
    {.name = "wornCap", .file = "Dressup_CapUSE1.png", .position = {537, 438},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ, .keep = keep<&BabyDressup::wornCap>},
    {.name = "wornSunglasses", .file = "Dressup_SunGlassesUSE3.png", .position = {539, 363},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ, .visible = false,
     .keep = keep<&BabyDressup::wornSunglasses>},
    {.name = "wornClothes", .file = "Dressup_ClothUSE1.png", .position = {575, 100},
     .parent = in<&BabyDressup::babyLayer>, .z = kSceneryZ,
     .keep = keep<&BabyDressup::wornClothes>},
    {.name = "leftPanel", .file = "Main_Penal.png", .position = {106, 223}, .z = kSceneryZ,
     .keep = dressup::keepShared<BabyDressup, &BabyDressup::leftPanel>},
    {.name = "rightPanel", .file = "Main_Penal.png", .position = {1024, 223}, .z = kSceneryZ,
     .keep = dressup::keepShared<BabyDressup, &BabyDressup::rightPanel>},
    {.name = "categoryPictures", .file = "MainThumb%d.png", .positions = kPictureSpots,
     .z = kSceneryZ, .firstIndex = 1, .keep = keep<&BabyDressup::categoryPictures>},
    {.name = "saveButton", .file = "Button_Save_to_gallery.png", .position = {280, 64},
     .z = kSceneryZ, .keep = keep<&BabyDressup::saveButton>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kBabyDressupElements>("BabyDressup");

// A random value in [0, 1], as the blink draws it.
double unitRandom() {
    // The cast keeps the division in floating point, so the fraction survives. kForever, elsewhere
    // a repeat count, serves here as the divisor, so changing it would also change the blink
    // waits.
    return engine::sharedRandom().next() / static_cast<double>(kForever);
}

}  // namespace

// The order matters: rows build from the top, so babyLayer exists before the rows that name it as
// parent, and the steps after the table use nodes its rows have stored in the screen's fields.
void BabyDressup::buildElements() {
    const std::span<const Row> rows(kBabyDressupElements);
    game::buildElements(*this, rows.first(kRowsUnderRipple));
    WaveEffect();
    // Takes up where first() stopped: row 0 is built before the ripple and rows 1 onwards after
    // it, so no row is built twice or left out.
    game::buildElements(*this, rows.subspan(kRowsUnderRipple));
    buildItemLists();
    // currentCategory starts as Cap, which is 1, so this tints categoryPictures[0]. The table must
    // have filled that array by now.
    categoryPicture(currentCategory)->setColor(dressup::kChosenTint);
    startBreathing();
    startBlinking();
}

// Builds one list per category and five buttons in each, 15 buttons in all. The loop sends every
// list out of sight, and the last line brings back the current one.
void BabyDressup::buildItemLists() {
    // Categories count from 1 in tags, node names and category(), while itemLists counts from 0;
    // hence the c - 1 below.
    for (int c = 1; c <= kCategoryCount; ++c) {
        engine::ScrollView* list = dressup::addVerticalList(this, kListParked, kListView, kSceneryZ,
                                                            "itemLists[" + std::to_string(c) + "]");
        // The inner area is 800 high in a view of 320, which leaves 480 to scroll. The button
        // positions run from 700 down to 100 in steps of 150, so a sixth item would need a taller
        // area.
        list->setInnerContainerSize(kListInner);
        list->setPosition(outOfSightRight(list, kListParked));
        itemLists[c - 1] = list;
        for (int n = 1; n <= dressup::kItemsPerCategory; ++n) {
            // Category 2, item 3 gets tag 203, and choiceOf turns 203 back into that pair. The tag
            // is also part of the button's name.
            const int tag = dressup::itemTag(c, n);
            engine::Button* button =
                dressup::addListButton(list, engine::formatString(category(c).itemImages, n),
                                       kItemPositions[n - 1], tag, dressup::itemButtonName(tag),
                                       [this](engine::Button* sender, engine::TouchEventType type) {
                                           // The handler keeps a plain pointer to this screen. The
                                           // button sits in a list that is a child of the screen,
                                           // so do not move it to a parent that may outlive the
                                           // screen.
                                           OnButtonClickBottomTool(sender, type);
                                       });
            const engine::Size size = button->getContentSize();
            // The position is in the button's own space: half its width, and 60 below half its
            // height. For a button 120 high that gives y = 60 - 60 = 0.
            createSprite(button, kSeparator, {size.width / 2, size.height / 2 - kSeparatorBelow}, 1,
                         1, 0)
                ->setName("separator");
            engine::log("item firat1 %d", tag);
        }
    }
    // This must follow the loop, which moves the current list away with the others. At the start
    // it is list 1, the caps.
    itemList(currentCategory)->setPosition(kListShown);
}

// Scales the layer and not the baby sprite, so the face, eyes and worn items, all children of
// babyLayer, move with the body. The height goes from 1 to 0.98 and back, 1.4 s a breath, and the
// width stays at 1.
void BabyDressup::startBreathing() {
    babyLayer->runAction(
        engine::repeat(engine::seq(engine::scaleTo(kBreathSeconds, 1.0f, kBreathInScaleY),
                                   engine::scaleTo(kBreathSeconds, 1.0f, 1.0f)),
                       kForever));
}

// The two waits are drawn once, so this baby keeps its own rhythm.
void BabyDressup::startBlinking() {
    // Gives 0.1 to 0.3 s; a draw of 0.5 gives 0.1 + 0.2 x 0.5 = 0.2 s.
    const double shut = kEyesShutMin + kEyesShutSpread * unitRandom();
    // A second draw, independent of the first, gives 1.0 to 1.2 s, so the eyes stay open far
    // longer than shut.
    const double open = kEyesOpenMin + kEyesOpenSpread * unitRandom();
    // Both waits are doubles, so swapping them would still compile.
    startBlinkCycle(eyesClosed, shut, open);
}

}  // namespace game
