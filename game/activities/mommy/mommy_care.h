// Level 2, mommy care: a tablet, a glass of juice, three bites of food and a towel, one
// category after the other, each opened by its pulsing thumbnail on the side table.
#pragma once

#include <array>
#include <cstdint>

#include "engine/action.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/core/shared.h"
#include "game/core/tool_tray.h"

namespace game {
class setting_panel;
class Hand_Indication;
}  // namespace game

// Mommy care's overlay and hint layer while its scene runs (non-owning; the scene owns them).
extern game::setting_panel* MommyCare_setting;
extern game::Hand_Indication* Mommycare_hand;

namespace game {

class MommyCare;

namespace care {

constexpr int kCategoryCount = 4;
constexpr int kTabletCount = 4;
constexpr int kJuiceCount = 5;
constexpr int kJuicesPerPage = 3;
constexpr int kFoodCount = 4;

// What the finger holds, by the numbers the game gives them.
enum class DragKind : int32_t { None = 0, Tablet = 1, Juice = 2, Food = 3, Towel = 4 };

// The care's own columns of an item row: what the finger holds, and which of its kind.
struct ToolExtra {
    DragKind kind = DragKind::None;
    int index = 0;
};
// An item's row number: its kind's tens and its place among them.
constexpr int itemNumber(DragKind kind, int index) {
    return static_cast<int>(kind) * 10 + index;
}
// Every item a finger takes: let go, each goes back to where its icon (or itself) was as it was
// taken, and taking it stops no pulse or slide.
using Tools = ToolKit<MommyCare, ToolExtra>;
extern const Tools kToolKit;

// The categories in their fixed order; each one's thumbnail is careThumbs[category].
enum Category : int { Tablets = 0, Juice = 1, Food = 2, Towel = 3 };

// How a category opens and closes. The towel has no panel and closes with the activity.
struct CategoryEntry {
    double panelSlideSeconds = 0;  // the panel comes in this fast
    engine::Vec2 hintFrom = {};    // the gliding hand, from the panel to the mouth
    engine::Vec2 hintTo = {};
    engine::Vec2 itemsGoneAt = {};  // where the items leave to when the category closes
    engine::Vec2 thumbGoneAt = {};  // where its thumbnail jumps to then
    double nextThumbSeconds = 0;    // and how fast the next thumbnail comes to the table
};

extern const std::array<CategoryEntry, kCategoryCount> kCategories;

// Item places on the panel.
extern const std::array<engine::Vec2, kTabletCount> kTabletRests;
extern const std::array<engine::Vec2, kJuiceCount> kJuiceRests;
extern const std::array<engine::Vec2, kFoodCount> kFoodRests;
constexpr float kPanelItemsX = 1027.0f;
constexpr float kFoodRestX = 1029.0f;

// The table spot of the current category's thumbnail.
constexpr engine::Vec2 kThumbAt{148, 103};
constexpr engine::Vec2 kPanelAt{1027, 220};
constexpr engine::Vec2 kPanelParkedAt{13527, 220};
constexpr engine::Vec2 kUpButtonAt{909, 253};
constexpr engine::Vec2 kDownButtonAt{909, 185};
constexpr engine::Vec2 kUpButtonParkedAt{2232, 460};
constexpr engine::Vec2 kDownButtonParkedAt{2233, -13};
constexpr engine::Vec2 kTowelAt{948, 252};
constexpr double kTowelSlideSeconds = 0.2;
constexpr engine::Vec2 kTowelGoneAt{16148, 252};

// The gliding hand: over the face for the towel, and its common settings.
constexpr engine::Vec2 kTowelHintVia1{543, 265};
constexpr engine::Vec2 kTowelHintVia2{652, 317};
constexpr engine::Vec2 kTowelHintVia3{516, 400};
constexpr float kPanelHintDelay = 0.5f;
constexpr float kTowelHintDelay = 0.2f;
// After each bite the hand shows the way from the food panel again.
constexpr engine::Vec2 kBiteHintFrom{1028, 167};
constexpr engine::Vec2 kBiteHintTo{583, 279};

// Tablets: put into the mouth, swallowed, then the category closes.
constexpr float kIntoMouthRise = 10.0f;
constexpr double kSwallowWaitSeconds = 0.05;
constexpr double kSwallowSeconds = 0.5;
constexpr double kTabletSparkleSeconds = 0.5;
constexpr double kTabletExitSeconds = 1.2;

// Juice: the straw tip the mouth must meet, the glass at the lips, the drink.
constexpr engine::Vec2 kStrawTipOffset{30, 70};
constexpr engine::Vec2 kGlassAtLips{525, 226};
constexpr engine::Vec2 kJuiceLevelGoneAt{3034, 296};
constexpr double kDrinkSeconds = 3.0;
constexpr double kJuiceSparkleSeconds = 2.9;
constexpr double kJuiceExitSeconds = 3.1;
constexpr int kJuiceLevelZ = 2;
constexpr int kHeldGlassZ = 2;
constexpr engine::Vec2 kStrawOffset{20, 16};
constexpr int kGlassJuiceZ = 2;
constexpr int kGlassFrontZ = 3;
// Juice icons fade in a moment after the panel.
constexpr double kJuiceIconWaitSeconds = 0.1;
constexpr double kJuiceIconGrowSeconds = 0.2;
// The page buttons nod when pressed (the quick press), and answer again only after a short rest.
constexpr double kPageButtonRestSeconds = 0.2;

// Food: three bites, each smearing the face a little more.
constexpr int kBitesNeeded = 3;
constexpr int kBiteSmear = 100;
constexpr double kBiteToMouthSeconds = 0.1;
constexpr double kBiteSwallowSeconds = 0.5;
constexpr double kFoodSparkleSeconds = 0.4;
constexpr double kFoodExitSeconds = 0.65;

// Towel: 50 rubs over the mouth clean the face; its sound is paced so it does not stutter.
constexpr int kRubsNeeded = 50;
constexpr int kRubClean = 5;

// Held items lie over the others.
constexpr int kHeldZ = 1;
// Once a category's goal is met its first item carries this tag and nothing more is picked.
constexpr int kGoalMetTag = 101;
// A thumbnail that has been opened carries this tag; so does the towel once it is on the table.
constexpr int kOpenedTag = 1;

// Sounds of the activity (the click, the panel, towel, drink, step and level sounds are shared).
inline constexpr const char* kEatSound = "EatFood.mp3";
using game::kDrinkSound;
using game::kTowelSound;

}  // namespace care

class MommyCare : public Activity {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "MommyCare"; }

    // Hides the closed eyes and starts the blink cycle again, with a new wait.
    void EyeBlinking();
    // A finished category: sparkle, sound and praise.
    void EndPartical();
    // Each closes its category and brings the next thumbnail to the table.
    void TabExit();
    void JuiseExit();
    void FoodExit();

    // Values (fields in the game's own order; nodes are non-owning references).
    engine::Sprite* soundGate = nullptr;
    engine::Vec2 dragOrigin;
    engine::Sprite* stand = nullptr;
    engine::Sprite* tableSide = nullptr;
    engine::Sprite* itemPanel = nullptr;
    engine::Sprite* upButton = nullptr;
    engine::Sprite* downButton = nullptr;
    engine::Sprite* tablets[care::kTabletCount] = {};
    engine::Sprite* mommy = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* mouthTarget = nullptr;
    engine::Sprite* faceDirt = nullptr;
    engine::Sprite* juiceThumbs[care::kJuiceCount] = {};
    engine::Sprite* glassJuice[care::kJuiceCount] = {};
    engine::Sprite* glasses[care::kJuiceCount] = {};
    engine::Sprite* glassFronts[care::kJuiceCount] = {};
    engine::Sprite* straws[care::kJuiceCount] = {};
    engine::Sprite* strawProbe = nullptr;
    engine::ProgressTimer* juiceLevel = nullptr;
    engine::Sprite* foodThumbs[care::kFoodCount] = {};
    engine::Sprite* foodBites[care::kFoodCount] = {};
    engine::Sprite* towel = nullptr;
    engine::GridNode* gridContainer = nullptr;
    int32_t dragKind = 0;
    int32_t selectedIndex = 0;
    int32_t rubCount = 0;
    int32_t biteCount = 0;
    engine::Sprite* careThumbs[care::kCategoryCount] = {};
    engine::Vec2 touchPoint;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mommy_care_elements.cpp).
    void buildElements();
    void buildWavingBackdrop();
    void dressGlasses();
    void buildJuiceLevel();
    void bringFirstThumbToTable();

    // Opening a category from its thumbnail.
    bool thumbTapped(care::Category category);
    void openTablets();
    void openJuice();
    void openFood();
    bool openTowel();
    void slidePanelIn(care::Category category);
    void showPanelHint(care::Category category);

    // Picking an item up.
    void pickTablet();
    void pickJuice();
    void pickFood();
    void pickTowel();
    void pick(care::DragKind kind, bool (*mayPick)(MommyCare&, const care::Tools::Row&));
    void startDrag(const care::Tools::Row& row);

    // Every move of a held item.
    void moveTablet(int i);
    void moveGlass(int i);
    void moveBite(int i);
    void rubWithTowel();
    bool reachesMouth(const engine::Node* item) const;

    // Successes.
    void swallowTablet(int i);
    void drinkJuice(int i);
    void eatBite(int i);
    void endActivity();

    // Letting go.
    void releaseTowel();
    void pressPageButton();
    void showJuicePage(bool first);

    // Category endings.
    void scheduleOnce(const char* key, double delay, void (MommyCare::*step)());
    void bringThumbToTable(care::Category category, double seconds);

    OwnedGlobal<setting_panel> overlay_{MommyCare_setting};
    OwnedGlobal<Hand_Indication> hint_{Mommycare_hand};
    int touchLogCount_ = 0;
};

}  // namespace game
