// The mommy dress-up's categories and elements as data, and the build step that lays them out.
#include "engine/log.h"
#include "game/activities/dressup_play_sleep/mummy_dressup.h"
#include "game/core/element_table.h"
#include "game/core/shared.h"

namespace game {
namespace mummy_dressup {

using engine::Vec2;

// The category table's spans point into these arrays instead of copying them, so the arrays have
// to outlive it at namespace scope. A target array needs at least one point, because sendTrails
// reads entry 0 without checking the size.
constexpr Vec2 kHairTarget[] = {{535, 464}};
// Hair bursts 51 to the right of and 14 below the point its lead trail flies to, so it needs two
// arrays where the other categories share one for both uses.
constexpr Vec2 kHairBurst[] = {{586, 450}};
// Two points, one per ear, make sendTrails fly the second trail as well. Order matters: the lead
// goes to {560, 433} and applies the earrings when it lands, while the second goes to {625, 439}
// with no callback. The same pair gives the bursts.
constexpr Vec2 kEarringSpots[] = {{560, 433}, {625, 439}};
constexpr Vec2 kDressSpot[] = {{540, 119}};
constexpr Vec2 kNecklaceSpot[] = {{588, 373}};

// clang-format off
const std::array<CategoryEntry, kCategoryCount> kCategories = {{
    {.name = "hair", .buttonTag = 2201, .buttonAt = {85, 460},
     .itemImages = "MDressUPHThumb%d.png", .firstItemAt = {85, 800}, .itemStep = 180,
     .itemListInner = {200, 900}, .wornImages = "MDressUPHairUse%d.png",
     .worn = &MummyDressup::wornHair, .trailTargets = kHairTarget, .burstsAt = kHairBurst},
    {.name = "earrings", .buttonTag = 2202, .buttonAt = {85, 330},
     .itemImages = "MDressUPEThumb%d.png", .firstItemAt = {85, 580}, .itemStep = 130,
     .itemListInner = {200, 650}, .wornImages = "MDressUPEarringsUse%d.png",
     .worn = &MummyDressup::wornEarrings, .trailTargets = kEarringSpots,
     .burstsAt = kEarringSpots},
    {.name = "dress", .buttonTag = 2203, .buttonAt = {85, 200},
     .itemImages = "MDressUPDThumb%d.png", .firstItemAt = {100, 620}, .itemStep = 140,
     .itemListInner = {200, 680}, .wornImages = "MDressUPDressUse%d.png",
     .worn = &MummyDressup::wornDress, .trailTargets = kDressSpot, .burstsAt = kDressSpot},
    {.name = "necklace", .buttonTag = 2204, .buttonAt = {85, 70},
     .itemImages = "MDressUPNThumb%d.png", .firstItemAt = {95, 620}, .itemStep = 140,
     .itemListInner = {200, 680}, .wornImages = "MDressUPNecklessUse%d.png",
     .worn = &MummyDressup::wornNecklace, .trailTargets = kNecklaceSpot,
     .burstsAt = kNecklaceSpot},
}};
// clang-format on

}  // namespace mummy_dressup

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<MummyDressup>;
using namespace mummy_dressup;

constexpr Vec2 kBackdropAt{kCentreX, kCentreY};
// Named once because the background row and the ripple both load it; the ripple has to show the
// same picture as the backdrop it copies.
constexpr const char* kBackdrop = "MommyCheckup_BG.png";

// The rippling copy of the backdrop goes in after the first row.
constexpr size_t kRowsUnderRipple = 1;

// clang-format off
const Row kMummyDressupElements[] = {
    {.name = "background", .file = kBackdrop, .position = kBackdropAt,
     .keep = dressup::keepShared<MummyDressup, &MummyDressup::background>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle,
     .position = {kCentreX, 0},
     .keep = dressup::keepShared<MummyDressup, &MummyDressup::bubbles>},
    {.name = "chair", .file = "MDressUPChair.png", .position = {580, 99},
     .keep = keep<&MummyDressup::chair>},
    {.name = "leftPanel", .file = "Main_Penal.png", .position = {116, 218},
     .keep = dressup::keepShared<MummyDressup, &MummyDressup::leftPanel>},
    {.name = "rightPanel", .file = "Main_Penal.png", .position = {1024, 223}, .z = 2,
     .keep = dressup::keepShared<MummyDressup, &MummyDressup::rightPanel>},
    {.name = "eyeWhite", .file = "MDressWhitePart.png", .position = {588, 462},
     .keep = keep<&MummyDressup::eyeWhite>},
    {.name = "eyeball", .file = "MDressEyeball.png", .position = {588, 461},
     .keep = keep<&MummyDressup::eyeball>},
    {.name = "mother", .file = "MDressUPMom.png", .position = {598, 360},
     .keep = keep<&MummyDressup::mother>},
    {.name = "wornDress", .file = "MDressUPDressUse1.png", .position = {606, 201},
     .keep = keep<&MummyDressup::wornDress>},
    {.name = "wornNecklace", .file = "MDressUPNecklessUse1.png", .position = {591, 362},
     .keep = keep<&MummyDressup::wornNecklace>},
    {.name = "wornHair", .file = "MDressUPHairUse1.png", .position = {586, 412},
     .keep = keep<&MummyDressup::wornHair>},
    {.name = "wornEarrings", .file = "MDressUPEarringsUse1.png", .position = {588, 436},
     .keep = keep<&MummyDressup::wornEarrings>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered =
    registerElementTable<kMummyDressupElements>("MummyDressup");

}  // namespace

// The table is built in two parts so that the ripple can go in between. The lists come last, since
// they are added to leftPanel and rightPanel, which are null until the second part has run.
void MummyDressup::buildElements() {
    const std::span<const Row> rows(kMummyDressupElements);
    // The game:: prefix is required: inside this method the plain name finds the member
    // buildElements, which takes no arguments and hides the free function.
    game::buildElements(*this, rows.first(kRowsUnderRipple));
    const dressup::Ripple ripple = dressup::addRipple(this, kBackdrop, 0);
    rippleGrid = ripple.grid;
    rippleBackdrop = ripple.backdrop;
    // Continues from row 1, the bubbles, to the end of the table, so no row is built twice or left
    // out when kRowsUnderRipple changes.
    game::buildElements(*this, rows.subspan(kRowsUnderRipple));
    buildCategoryList();
    buildItemLists();
}

// Every button shares one handler, which learns the category from the sender's tag alone.
void MummyDressup::buildCategoryList() {
    categoryList = dressup::addVerticalList(leftPanel, kListCorner, kListView, 0, "categoryList");
    // The content is 525 high in a view of 395, so 130 of it is out of sight, exactly the distance
    // between two buttons.
    categoryList->setInnerContainerSize(kCategoryListInner);
    for (int c = 1; c <= kCategoryCount; ++c) {
        const CategoryEntry& entry = category(c);
        engine::Button* button =
            engine::Button::create(engine::formatString(kCategoryButtonImages, c));
        button->setName("categoryButtons[" + std::to_string(c) + "]");
        button->setPosition(entry.buttonAt);
        // The tag must equal kCategoryTagBase + c, as the handler subtracts the base: 2203 - 2200
        // = 3, the dress. A result outside 1 to 4 is ignored there.
        button->setTag(entry.buttonTag);
        button->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            OnButtonClickBottomMainThumb(sender, type);
        });
        categoryList->addChild(button);
        categoryButtons[c - 1] = button;
        engine::log("item firat1 %d", entry.buttonTag);
    }
    // Hair starts as the current category without a tap, so its button gets the chosen tint here.
    // This has to follow the loop, because categoryButton reads the array the loop fills.
    categoryButton(currentCategory)->setColor(dressup::kChosenTint);
}

// All four lists sit on the same corner of the right panel, so only one may be visible at a time.
// Each is built hidden, the current one is shown at the end, and from then on hideCategory and
// showCategory swap them.
void MummyDressup::buildItemLists() {
    for (int c = 1; c <= kCategoryCount; ++c) {
        const CategoryEntry& entry = category(c);
        engine::ScrollView* list = dressup::addVerticalList(
            rightPanel, kListCorner, kListView, kItemListZ, "itemLists[" + std::to_string(c) + "]");
        list->setVisible(false);
        list->setInnerContainerSize(kItemListFirstInner);
        // This second size is the one that stays, for example 200 by 650 for the earrings. Keep it
        // in step with firstItemAt and itemStep when items move.
        list->setInnerContainerSize(entry.itemListInner);
        itemLists[c - 1] = list;
        for (int n = 1; n <= dressup::kItemsPerCategory; ++n) {
            // The tag carries both category and item, and choiceOf splits it again. BlstPlist
            // relies on that: it reads only chosenItemTag, so an item still reaches its own
            // category after the child has switched lists.
            const int tag = dressup::itemTag(c, n);
            // Items run downwards from the first one, which is itself not shifted. The third
            // earring sits at 580 - 130 * 2 = 320, with x staying at 85.
            const Vec2 at = entry.firstItemAt - Vec2{0, entry.itemStep * static_cast<float>(n - 1)};
            dressup::addListButton(list, engine::formatString(entry.itemImages, n), at, tag,
                                   dressup::itemButtonName(tag),
                                   [this](engine::Button* sender, engine::TouchEventType type) {
                                       OnButtonClickBottomTool(sender, type);
                                   });
            engine::log("item firat1 %d", tag);
        }
    }
    // Only visibility is set here; the scroll to the top waits for EntryEffect, when the story
    // card has gone.
    itemList(currentCategory)->setVisible(true);
}

}  // namespace game
