// Level 7, baby food: the baby thinks of a food, the player picks it from the list, serves it
// and feeds it to her; the fifth right choice finishes the level and feeding goes on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/math.h"
#include "engine/progress_timer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/owned_global.h"
#include "game/overlay/setting_panel.h"

namespace game {
class Hand_Indication;
}  // namespace game

// The food screen's overlay and hint layer while its scene runs (non-owning; the scene owns
// them).
extern game::setting_panel* BabyFood_setting;
extern game::Hand_Indication* Food_Hint;

namespace game {

namespace food {

constexpr int kFoodCount = 8;
constexpr int kFirstButtonTag = 101;  // food n has tag 100 + n
constexpr int kButtonTagBase = 100;
constexpr int kLargestChoice = 100;    // a tag beyond 200 is no food button
constexpr int kJuice = 8;              // the eighth food comes as a glass of juice
constexpr uint32_t kFoodDrawMask = 7;  // the wanted food is (random AND 7) + 1

// What is held: the values of draggedItem.
constexpr int32_t kHoldingNothing = 0;
constexpr int32_t kHoldingFood = 1;
constexpr int32_t kHoldingGlass = 2;

// The glass's tag once it has been drunk; a new thought refills it (tag 0).
constexpr int kGlassDrunkTag = 2;

// The fifth right choice finishes the level; the count then jumps past it so that this
// happens once.
constexpr int32_t kRightChoicesToFinish = 5;
constexpr int32_t kFinishedCount = 10;

// Places on the table, in design points.
constexpr engine::Vec2 kPlateAt{550, 196};       // where the served food lands and comes back
constexpr engine::Vec2 kStarLandsAt{550, 181};   // the star trail ends on the plate
constexpr engine::Vec2 kGlassAt{551, 183};       // where the glass is served
constexpr engine::Vec2 kEatenAt{552, 283};       // the food slides into the mouth
constexpr engine::Vec2 kFoodWaitsAt{550, 191};   // the eaten food waits, shrunk, under the plate
constexpr engine::Vec2 kGlassDrinkAt{500, 218};  // the glass tilts to the mouth

// Thinking.
constexpr double kCloudGrowSeconds = 0.2;
constexpr double kThinkAfterFoodSeconds = 4.25;
constexpr double kThinkAfterJuiceSeconds = 3.2;

// A wrong food shakes its button.
constexpr float kShakeDegrees = 30;
constexpr double kShakeStepSeconds = 0.1;

// Serving: the food flies from the list to the plate while the star trail follows it.
constexpr double kServeGrowSeconds = 0.1;
constexpr double kServeFlySeconds = 0.5;
constexpr double kStarWaitSeconds = 0.1;
constexpr double kStarFlySeconds = 0.5;
constexpr int kStarZ = 500;
constexpr double kFeedingHintAfterSeconds = 0.65;
constexpr float kHintDelaySeconds = 1.0f;

// Eating.
constexpr double kEatSlideSeconds = 0.1;
constexpr double kEatShrinkSeconds = 0.3;
constexpr double kEatPauseSeconds = 0.1;
constexpr double kEatRestSeconds = 3.37;

// Drinking.
constexpr double kGlassTiltSeconds = 0.2;
constexpr double kGlassHeldSeconds = 3.0;
constexpr double kFoodParkDelaySeconds = 0.2;
constexpr double kJuiceDrainDelaySeconds = 0.1;
constexpr double kJuiceDrainSeconds = 3.0;
constexpr float kJuiceFull = 100;

// The list scrolls to its top when the story card has gone.
constexpr float kListScrollSeconds = 0.5f;

// Expressions.
inline constexpr const char* kThinkingFace = "FaceExpartion_2.png";
inline constexpr const char* kEatingFace = "FaceExpartion_4.png";
// Food n's picture in the list, in the cloud and on the plate.
inline constexpr const char* kFoodPicture = "Food_ThumbSidePanel_%d.png";
std::string foodPicture(int n);

inline constexpr const char* kEatSound = "EatBabySound.mp3";
inline constexpr const char* kStarTrail = "star_tails.plist";

}  // namespace food

class BabyFoodView : public Activity, public StoryEntryTarget {
  public:
    static engine::Scene* createScene();

    const char* typeName() const override { return "BabyFoodView"; }

    // The list scrolls to its top; the overlay calls this once the story card has left.
    void EntryEffect() override;
    // The baby thinks of a new food and the list can be used again.
    void ThinkingpopupOBJ();
    // The food buttons' handler; only a release on the button counts.
    void OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type);
    // The star has reached the plate: food 8 turns into the glass of juice.
    void BlstPlist(int food);
    // The hand glides from the plate to the mouth.
    void HandIndication();

    // Values (fields in the game's own order; nodes are non-owning references).
    engine::Vec2 touchPoint;
    int32_t touchEndCount = 1;
    engine::Sprite* chair = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* foodPanel = nullptr;
    engine::Node* thoughtLayer = nullptr;
    engine::Sprite* thoughtCloud = nullptr;
    engine::Sprite* thoughtDotLarge = nullptr;
    engine::Sprite* thoughtDotSmall = nullptr;
    engine::Sprite* wantedPicture = nullptr;
    engine::Sprite* servedFood = nullptr;
    engine::Sprite* mouthPoint = nullptr;
    engine::ScrollView* foodScroll = nullptr;
    engine::Button* foodButtons[food::kFoodCount] = {};
    engine::Sprite* glass = nullptr;
    engine::Sprite* straw = nullptr;
    engine::Sprite* glassFront = nullptr;
    engine::ProgressTimer* juiceLevel = nullptr;
    int32_t wantedFood = 0;
    int32_t chosenTag = 0;
    int32_t servedCount = 0;
    int32_t draggedItem = food::kHoldingNothing;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_food_elements.cpp).
    void buildElements();
    void buildFoodList();
    void buildGlass();
    void startBlinking();
    void startThoughtDots();

    // Choosing.
    void shakeButton(engine::Button* button);
    void serveWantedFood();
    void countRightChoice();
    void hideThought();

    // Feeding.
    void eat();
    void drink();
    void scheduleNextThought(double seconds);
    // The served food or the glass waits on the table, untouched, for the finger.
    bool servedItemWaits() const;

    OwnedGlobal<setting_panel> overlay_{BabyFood_setting};
    OwnedGlobal<Hand_Indication> hint_{Food_Hint};
};

}  // namespace game
