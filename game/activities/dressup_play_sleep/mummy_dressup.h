// Level 4, the mommy dress-up: hair, earrings, dress and necklace picked from two lists fly to
// the mother as sparkle trails; one item in each category finishes the level.
#pragma once

#include <array>
#include <span>

#include "game/activities/dressup_play_sleep/dressup_kit.h"

// The mommy dress-up's overlay while its scene runs (non-owning; the scene owns it).
extern game::setting_panel* MommyDressup_setting;

namespace game {

class MummyDressup;

namespace mummy_dressup {

constexpr int kCategoryCount = 4;
enum Category : int { Hair = 1, Earrings, Dress, Necklace };

// One row per category, in category order.
struct CategoryEntry {
    const char* name;
    int buttonTag;
    engine::Vec2 buttonAt;  // in the category list
    const char* itemImages;
    engine::Vec2 firstItemAt;  // in the item list; the others follow `itemStep` lower each
    float itemStep;
    engine::Size itemListInner;
    const char* wornImages;
    engine::Sprite* MummyDressup::*worn;
    std::span<const engine::Vec2> trailTargets;  // the lead trail's, then the second's
    std::span<const engine::Vec2> burstsAt;
};

extern const std::array<CategoryEntry, kCategoryCount> kCategories;

inline const CategoryEntry& category(int number) {
    return kCategories[static_cast<size_t>(number) - 1];
}

inline constexpr const char* kCategoryButtonImages = "MDressUPThumb%d.png";
constexpr int kCategoryTagBase = 2200;

// Both panels hold their list with its lower-left corner here.
constexpr engine::Vec2 kListCorner{12, 25};
constexpr engine::Size kListView{150, 395};
constexpr engine::Size kCategoryListInner{200, 525};
// The item lists get this inner size first, then their category's.
constexpr engine::Size kItemListFirstInner{200, 800};
constexpr int kItemListZ = 2;

// The eyeball glances aside and back: a category choice one way, an item choice the other.
constexpr engine::Vec2 kCategoryGlance{-2, -1};
constexpr engine::Vec2 kItemGlance{2, -1};
constexpr double kGlanceMoveSeconds = 0.2;
constexpr double kGlanceHoldSeconds = 1.0;

// The chair's tag once completion has been announced.
constexpr int kAnnouncedTag = 1;

}  // namespace mummy_dressup

class MummyDressup : public DressupScreen {
  public:
    MummyDressup() : DressupScreen(MommyDressup_setting, mummy_dressup::kCategoryCount) {}

    static engine::Scene* createScene();

    const char* typeName() const override { return "MummyDressup"; }

    // Called by the overlay when the story card has gone: both lists scroll in.
    void EntryEffect() override;
    void Tap_Sound() override;

    void OnButtonClickBottomMainThumb(engine::Button* sender, engine::TouchEventType type);
    void OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type);
    // Applies the last chosen item; the arguments are not used (the tag decides).
    void BlstPlist(int category, int item);

    // Values.
    int currentCategory = mummy_dressup::Hair;

    // Nodes (non-owning). Copy k of an array is named "name[k + 1]".
    engine::Sprite* chair = nullptr;
    engine::ScrollView* categoryList = nullptr;
    engine::Button* categoryButtons[mummy_dressup::kCategoryCount] = {};
    engine::Sprite* eyeWhite = nullptr;
    engine::Sprite* eyeball = nullptr;
    engine::Sprite* mother = nullptr;
    engine::Sprite* wornDress = nullptr;
    engine::Sprite* wornNecklace = nullptr;
    engine::Sprite* wornHair = nullptr;
    engine::Sprite* wornEarrings = nullptr;

    engine::Button* categoryButton(int number) const { return categoryButtons[number - 1]; }

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mummy_dressup_elements.cpp).
    void buildElements();
    void buildCategoryList();
    void buildItemLists();

    void showCategory(int number);
    void hideCategory(int number);
    void sendTrails(const mummy_dressup::CategoryEntry& entry, engine::Vec2 from);
    void glance(engine::Vec2 aside);
};

}  // namespace game
