// Level 7, baby food, played with real taps and drags: the thought and its draw, wrong and
// right choices, serving, eating and drinking, the end of the level and feeding on after it.
#include "game/activities/baby/baby_food.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

constexpr Vec2 kMouth{555, 288};
// The story card leaves 1 s after Skip and the list is called 0.4 s later; it scrolls 0.5 s.
constexpr double kListInPlaceAfterSkip = 1.4 + 0.5 + 0.1;
// Food is seen landing just after 0.6 s and the glass is full size by 0.65 s, so a test that waits
// this long can start feeding at once.
constexpr double kServedAfter = 0.65;  // food on the plate, glass in place, hint armed

// The helpers read and drive the real view, so a test is mostly a sequence of want(), tapFood(), a
// wait and feed(). Waits are in harness time, and the tests check a moment by looking shortly
// before and shortly after it.
class BabyFoodTest : public ActivityTest {
  protected:
    // The order matters: the list has to finish scrolling in before sounds and log lines are
    // cleared, so that a test counts only what it causes itself.
    void SetUp() override {
        startWithOverlay(view_, "BabyFoodView", 7, BabyFood_setting);
        ASSERT_NE(Food_Hint, nullptr);
        harness_.advance(kListInPlaceAfterSkip);
        harness_.audio().clear();
        harness_.clearLog();
    }

    // Foods count from 1 and the array from 0, so food 3 is foodButtons[2].
    engine::Button* button(int food) const { return view_->foodButtons[food - 1]; }
    float cloudScale() const { return view_->thoughtLayer->getScale(); }

    // Scrolls the list so that the food's button is in its window, then taps it.
    void tapFood(int food) {
        engine::ScrollView* list = view_->foodScroll;
        const float inner = list->getInnerContainerSize().height;
        const float window = list->getViewSize().height;
        // Centres the button in the window, then limits the scroll to the list's ends. With the
        // 1150 high list and 350 window, y runs from -800 (top shown) to 0 (bottom shown): a
        // button at height 1000 gives 175 - 1000 = -825, which becomes -800.
        float y = window / 2 - button(food)->getPositionY();
        y = std::clamp(y, window - inner, 0.0f);
        list->setInnerContainerPosition({0, y});
        harness_.frame();
        // The centre is looked up only after the scroll, because the button moves with the list.
        harness_.tap(harness_.centreOf("foodButtons[" + std::to_string(food - 1) + "]"));
    }
    int wrongFood() const { return view_->wantedFood % food::kFoodCount + 1; }
    void chooseRight() { tapFood(view_->wantedFood); }

    // The scale tells which item is on the table: the glass is at 0 unless juice is served, and
    // then the food picture is at 0. The casts give both branches one common pointer type.
    Vec2 servedAt() const {
        engine::Node* item = view_->glass->getScale() > 0
                                 ? static_cast<engine::Node*>(view_->glass)
                                 : static_cast<engine::Node*>(view_->servedFood);
        return item->getPosition();
    }
    // Takes whatever is served to the mouth in one move; returns the time of the bite.
    double feed() {
        harness_.touchDown(servedAt());
        harness_.touchMove(kMouth);
        // The clock is read between the move and the release, and offsets such as bite + 4.3 in
        // the tests count from here.
        const double bite = harness_.time();
        harness_.touchUp(kMouth);
        return bite;
    }
    // Goes to an absolute harness time, so small steps made in between do not add up. t must not
    // lie behind the clock, as the step is the difference.
    void advanceTo(double t) { harness_.advance(t - harness_.time()); }
    // One whole meal: the right choice, the feeding and the wait for the next thought.
    void meal() {
        chooseRight();
        harness_.advance(kServedAfter);
        feed();
        // This wait also suits a drawn juice, which is over sooner: the list opens again by 3.25 s
        // after a sip, against 4.3 s after a bite.
        harness_.advance(food::kThinkAfterFoodSeconds + 0.1);
    }
    // Makes the baby want `food` now (the draw is tested on its own).
    void want(int food) {
        // The number and the picture's tag are kept equal, as they are after a real draw. The
        // texture stays as drawn, so the cloud may show another food.
        view_->wantedFood = food;
        view_->wantedPicture->setTag(food);
    }
    // Tells a pick-up by the click sound of the touch down alone, comparing counts so that earlier
    // clicks do not matter. The finger lifts where it went down, so the item is not carried to the
    // mouth.
    bool picksUp(Vec2 at) {
        const int clicks = effects("click_Selection.mp3");
        harness_.touchDown(at);
        const bool picked = effects("click_Selection.mp3") > clicks;
        harness_.touchUp(at);
        return picked;
    }
    size_t childCount() const { return view_->getChildren().size(); }

    BabyFoodView* view_ = nullptr;
};

TEST_F(BabyFoodTest, TheBabyThinksOfAFoodAndTheListScrollsInAfterTheStory) {
    EXPECT_EQ(cloudScale(), 1.0f);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_2.png");
    EXPECT_GE(view_->wantedFood, 1);
    EXPECT_LE(view_->wantedFood, 8);
    EXPECT_EQ(view_->wantedPicture->getTag(), view_->wantedFood);
    EXPECT_EQ(view_->wantedPicture->getTextureFile(),
              "Food_ThumbSidePanel_" + std::to_string(view_->wantedFood) + ".png");
    EXPECT_EQ(view_->servedFood->getScale(), 0.0f);
    EXPECT_EQ(view_->glass->getScale(), 0.0f);
    EXPECT_EQ(view_->juiceLevel->getPercentage(), 100.0f);
    EXPECT_TRUE(view_->foodScroll->isEnabled());
    for (int i = 0; i < food::kFoodCount; ++i) {
        // Button tags start at 101, so food n has tag 100 + n; the wrong choice test finds the
        // same number in chosenTag.
        EXPECT_EQ(view_->foodButtons[i]->getTag(), 101 + i);
        EXPECT_EQ(view_->foodButtons[i]->getName(), "foodButtons[" + std::to_string(i) + "]");
    }
    // After the card the list shows its top.
    EXPECT_EQ(view_->foodScroll->getInnerContainerPosition().y, 350.0f - 1150.0f);
}

TEST_F(BabyFoodTest, TheListScrollsFromItsBottomToItsTopInHalfASecond) {
    view_->foodScroll->jumpToBottom();
    view_->EntryEffect();
    // At 0.45 s the list must still be on its way from 0 to -800, and at 0.55 s exactly at its
    // end, which pins the scroll to about half a second.
    harness_.advance(0.45);
    EXPECT_GT(view_->foodScroll->getInnerContainerPosition().y, -800.0f);
    harness_.advance(0.1);
    EXPECT_EQ(view_->foodScroll->getInnerContainerPosition().y, -800.0f);
}

TEST_F(BabyFoodTest, TheWantedFoodIsTheRandomValueAndSevenPlusOneAndMayComeAgain) {
    // Find a seed whose next two values want the same food twice in a row.
    uint32_t seed = 1;
    for (;; ++seed) {
        engine::Random probe(seed);
        // The two calls may run in either order, which does not matter because only their equality
        // is tested.
        if ((probe.next() & 7u) == (probe.next() & 7u)) break;
    }
    engine::Random probe(seed);
    // The lowest three bits give 0 to 7 and the added one makes it a food from 1 to 8: a value of
    // 13 gives 5, so food 6.
    const int expected = static_cast<int>(probe.next() & 7u) + 1;
    // Seeded right before the draws, since any other use of the shared generator in between would
    // shift the sequence away from the probe's.
    engine::sharedRandom().seed(seed);
    view_->ThinkingpopupOBJ();
    EXPECT_EQ(view_->wantedFood, expected);
    view_->ThinkingpopupOBJ();
    EXPECT_EQ(view_->wantedFood, expected) << "the last food is not left out";
}

TEST_F(BabyFoodTest, AWrongFoodOnlyShakesItsButton) {
    const int wanted = view_->wantedFood;
    for (int food = 1; food <= food::kFoodCount; ++food) {
        if (food == wanted) continue;
        SCOPED_TRACE(food);
        tapFood(food);
        // The log line holds the tapped food first and the wanted one second, such as "item tag
        // 3__5".
        EXPECT_TRUE(
            harness_.logged("item tag " + std::to_string(food) + "__" + std::to_string(wanted)));
        EXPECT_TRUE(harness_.logged("Wrong Iteam"));
        // The three looks follow one shake: turned one way at 0.07 s, the other way at 0.17 s and
        // upright again by 0.32 s.
        harness_.advance(0.07);
        EXPECT_GT(button(food)->getRotation(), 0.0f) << "it shakes";
        harness_.advance(0.1);
        EXPECT_LT(button(food)->getRotation(), 0.0f);
        harness_.advance(0.15);
        EXPECT_EQ(button(food)->getRotation(), 0.0f);
        EXPECT_EQ(cloudScale(), 1.0f);
        EXPECT_EQ(view_->wantedFood, wanted);
        EXPECT_EQ(view_->servedCount, 0);
        EXPECT_EQ(view_->chosenTag, 100 + food);
        EXPECT_TRUE(view_->foodScroll->isEnabled());
        EXPECT_EQ(view_->servedFood->getScale(), 0.0f);
        // Without this, the next food would find the "Wrong Iteam" line left by this one.
        harness_.clearLog();
    }
    EXPECT_EQ(harness_.find("star"), nullptr);
}

TEST_F(BabyFoodTest, ARightFoodFliesOntoThePlateWithTheStarAndTheListWaits) {
    want(3);
    tapFood(3);
    EXPECT_EQ(cloudScale(), 0.0f);
    EXPECT_EQ(view_->servedCount, 1);
    EXPECT_FALSE(view_->foodScroll->isEnabled());
    EXPECT_EQ(view_->servedFood->getTextureFile(), "Food_ThumbSidePanel_3.png");
    engine::Node* star = harness_.find("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getLocalZOrder(), 500);

    // It grows where it was tapped, then flies, and lands with the star at 0.6 s.
    const Vec2 tappedAt = view_->servedFood->getPosition();
    harness_.advance(0.05);
    EXPECT_EQ(view_->servedFood->getPosition(), tappedAt);
    EXPECT_GT(view_->servedFood->getScale(), 0.0f);
    EXPECT_LT(view_->servedFood->getScale(), 1.0f);
    harness_.advance(0.5);
    EXPECT_EQ(view_->servedFood->getScale(), 1.0f);
    EXPECT_NE(view_->servedFood->getPosition(), food::kPlateAt) << "still flying at 0.55 s";
    // The extra frame carries the clock past 0.6 s, so that the flight's last step has surely run.
    harness_.advance(0.05 + engine::Harness::kFrame);
    EXPECT_EQ(view_->servedFood->getPosition(), food::kPlateAt);
    EXPECT_EQ(view_->glass->getScale(), 0.0f) << "only the juice comes as a glass";

    // While the food is served no button answers.
    harness_.clearLog();
    // The loop includes food 3, still the wanted one: a live button would raise servedCount to 2,
    // and any other would log a wrong choice.
    for (int food = 1; food <= food::kFoodCount; ++food) tapFood(food);
    EXPECT_EQ(harness_.countLogged("Wrong Iteam"), 0);
    EXPECT_EQ(view_->servedCount, 1);

    // The hand glides from the plate to the mouth a second after it is armed.
    harness_.advance(1.2);
    EXPECT_EQ(Food_Hint->hand->getOpacity(), 255);
}

TEST_F(BabyFoodTest, TheServedFoodCanBePickedOnlyWhileItRestsOnThePlate) {
    want(2);
    tapFood(2);
    harness_.advance(0.3);
    EXPECT_FALSE(picksUp(view_->servedFood->getPosition())) << "still flying";
    // Now 0.55 s after the tap: the food has its full size but is not yet on the plate, so size
    // alone must not make it ready to pick.
    harness_.advance(0.25);
    EXPECT_FALSE(picksUp(view_->servedFood->getPosition())) << "0.05 s before it lands";
    harness_.advance(0.05 + engine::Harness::kFrame);
    // picksUp() lets go over the plate, so the food is still there for feed() to take.
    ASSERT_TRUE(picksUp(food::kPlateAt)) << "landed";
    feed();
    EXPECT_EQ(effects("EatBabySound.mp3"), 1);
    harness_.advance(0.05);
    EXPECT_FALSE(picksUp(view_->servedFood->getPosition())) << "being eaten";
    EXPECT_EQ(effects("EatBabySound.mp3"), 1);
}

TEST_F(BabyFoodTest, EatingShrinksTheFoodAndTheNextThoughtComesAfterTheMeal) {
    want(5);
    tapFood(5);
    harness_.advance(kServedAfter);
    harness_.audio().clear();
    const double bite = feed();
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_4.png");
    EXPECT_EQ(effects("EatBabySound.mp3"), 1);
    const auto& calls = harness_.audio().calls();
    // The size is unsigned, so with fewer than two calls the index size() - 2 would wrap round;
    // the assert stops the test first.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].op, "stopAllEffects") << "the bite silences the rest";
    EXPECT_EQ(calls.back().file, "EatBabySound.mp3");
    EXPECT_EQ(view_->draggedItem, food::kHoldingNothing);
    advanceTo(bite + 0.55);
    EXPECT_EQ(view_->servedFood->getScale(), 0.0f);
    EXPECT_EQ(view_->servedFood->getPosition(), food::kFoodWaitsAt);
    // The looks at 4.2 s and 4.3 s bracket the next thought: until then the list stays shut and
    // the face keeps its eating picture. The cloud gets 0.2 s more to grow.
    advanceTo(bite + 4.2);
    EXPECT_EQ(cloudScale(), 0.0f);
    EXPECT_FALSE(view_->foodScroll->isEnabled());
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_4.png");
    advanceTo(bite + 4.3);
    EXPECT_TRUE(view_->foodScroll->isEnabled());
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_2.png");
    advanceTo(bite + 4.5);
    EXPECT_EQ(cloudScale(), 1.0f);
}

TEST_F(BabyFoodTest, LetGoShortOfTheMouthTheItemGoesBackOntoThePlate) {
    // One plain food and the juice, because they are carried by different nodes; held is the node
    // name given to find().
    const struct {
        int food;
        const char* held;
    } cases[] = {{4, "servedFood"}, {8, "glass"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        want(c.food);
        tapFood(c.food);
        harness_.advance(kServedAfter);
        harness_.drag(servedAt(), {300, 150}, 0.2);
        EXPECT_EQ(harness_.find(c.held)->getPosition(), food::kPlateAt);
        EXPECT_EQ(view_->draggedItem, food::kHoldingNothing);
        // The item must be eaten before the next case, because no button answers while something
        // is served.
        feed();
        harness_.advance(food::kThinkAfterFoodSeconds + 0.1);
    }
}

TEST_F(BabyFoodTest, TheJuiceIsDrunkOncePerServingAndRefilledAtTheNextThought) {
    want(food::kJuice);
    tapFood(food::kJuice);
    harness_.advance(0.55);
    EXPECT_EQ(view_->glass->getScale(), 0.0f);
    harness_.advance(0.1);
    EXPECT_EQ(view_->glass->getScale(), 1.0f);
    EXPECT_EQ(view_->servedFood->getScale(), 0.0f);

    harness_.audio().clear();
    const double sip = feed();
    EXPECT_EQ(effects("drinkJuies.mp3"), 1);
    // The tag marks this serving as drunk, so the glass cannot be picked up again although it
    // stays in sight while it empties. It is back to 0 once the glass is put away.
    EXPECT_EQ(view_->glass->getTag(), food::kGlassDrunkTag);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_4.png");
    advanceTo(sip + 0.3);
    EXPECT_EQ(view_->glass->getPosition(), food::kGlassDrinkAt);
    EXPECT_FALSE(picksUp(view_->glass->getPosition())) << "drunk already";
    harness_.drag(view_->glass->getPosition(), kMouth, 0.2);
    EXPECT_EQ(effects("drinkJuies.mp3"), 1);

    advanceTo(sip + 1.6);
    EXPECT_GT(view_->juiceLevel->getPercentage(), 0.0f);
    EXPECT_LT(view_->juiceLevel->getPercentage(), 100.0f);
    advanceTo(sip + 3.15);
    EXPECT_EQ(view_->juiceLevel->getPercentage(), 0.0f);
    EXPECT_EQ(view_->glass->getScale(), 1.0f);
    EXPECT_FALSE(view_->foodScroll->isEnabled());
    advanceTo(sip + 3.25);
    EXPECT_EQ(view_->glass->getScale(), 0.0f);
    EXPECT_EQ(view_->glass->getTag(), 0);
    EXPECT_EQ(view_->glass->getPosition(), food::kGlassAt);
    EXPECT_TRUE(view_->foodScroll->isEnabled());
    // The level is refilled only after the glass has shrunk to nothing, and it takes one more
    // frame to read 100.
    harness_.frame();
    EXPECT_EQ(view_->juiceLevel->getPercentage(), 100.0f);
}

TEST_F(BabyFoodTest, TheLevelIsDoneAtTheFifthRightChoiceBeforeThatFoodIsEatenAndOnlyOnce) {
    auto nextPulses = [] { return BabyFood_setting->nextItem->getNumberOfRunningActions() > 0; };
    for (int m = 0; m < 4; ++m) meal();
    EXPECT_EQ(view_->servedCount, 4);
    EXPECT_EQ(effects("FinalPartical.mp3"), 0);
    EXPECT_FALSE(nextPulses());
    EXPECT_EQ(harness_.find("celebration"), nullptr);

    // Cleared so that front() below is the first sound call of the fifth choice, and the count of
    // the finishing sound covers that choice and everything after it.
    harness_.audio().clear();
    chooseRight();
    EXPECT_EQ(effects("FinalPartical.mp3"), 1);
    EXPECT_EQ(harness_.audio().calls().front().op, "stopAllEffects");
    EXPECT_EQ(view_->servedCount, food::kFinishedCount);
    EXPECT_TRUE(nextPulses());
    engine::Node* celebration = harness_.find("celebration");
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->getLocalZOrder(), 20);
    EXPECT_EQ(celebration->getPosition(), Vec2(568, 320));

    harness_.advance(kServedAfter);
    feed();
    harness_.advance(food::kThinkAfterFoodSeconds + 0.1);
    // The count runs on past kFinishedCount, from 5 to 11, and the finishing sound must still have
    // been played only once.
    for (int m = 0; m < 6; ++m) meal();
    EXPECT_EQ(effects("FinalPartical.mp3"), 1);
    EXPECT_EQ(view_->servedCount, food::kFinishedCount + 6);
}

TEST_F(BabyFoodTest, FiftyMealsLeaveTheScreenNoBigger) {
    meal();
    harness_.advance(2);
    // The baseline is taken after one meal and a pause, so that its star trail has gone and is not
    // counted as part of the resting screen.
    const size_t afterOne = childCount();
    for (int m = 1; m < 50; ++m) meal();
    harness_.advance(2);
    // kFinishedCount is 5, so this is the 50 meals, written as the 5 that finish the level and 45
    // after it.
    EXPECT_EQ(view_->servedCount, food::kFinishedCount + 45);
    // The celebration may still be there; every star trail has burnt out and gone.
    EXPECT_LE(childCount(), afterOne + 1);
    EXPECT_EQ(harness_.find("star"), nullptr);
}

// A picture shrunk to nothing keeps a box of no size at its position; a finger exactly there
// must not pick the invisible food or glass up.
TEST_F(BabyFoodTest, AnItemShrunkToNothingCannotBePickedUpEvenAtItsVeryPoint) {
    // The meal leaves both items at scale 0 whichever food was drawn; the asserts below make sure
    // of that before the touches.
    meal();
    ASSERT_EQ(view_->servedFood->getScale(), 0.0f);
    ASSERT_EQ(view_->glass->getScale(), 0.0f);
    for (Vec2 at : {view_->servedFood->getPosition(), view_->glass->getPosition()}) {
        SCOPED_TRACE(at.x);
        harness_.audio().clear();
        harness_.touchDown(at);
        EXPECT_EQ(effects("click_Selection.mp3"), 0);
        harness_.touchMove(kMouth);
        harness_.touchUp(kMouth);
        EXPECT_EQ(effects("EatBabySound.mp3") + effects("drinkJuies.mp3"), 0);
    }
    EXPECT_EQ(cloudScale(), 1.0f);
}

// The cloud grows in over 0.2 s; a right choice made while it grows hides it for good.
TEST_F(BabyFoodTest, ARightChoiceWhileTheCloudStillGrowsHidesItAll) {
    view_->thoughtLayer->setScale(0);
    view_->ThinkingpopupOBJ();
    harness_.frame();
    chooseRight();
    // Longer than the 0.2 s of growth, so a growth still running would have brought the cloud back
    // to full size by now.
    harness_.advance(0.3);
    EXPECT_EQ(cloudScale(), 0.0f);
}

// The feeding hand is for an item still waiting on the table.
TEST_F(BabyFoodTest, NoFeedingHandForAFoodTakenBeforeTheHandWasDue) {
    want(6);
    tapFood(6);
    const double served = harness_.time();
    // Falls between the landing at 0.6 s and the arming of the hand at 0.65 s, so the food is
    // already held when the hint is due. The finger then stays down until 0.75 s, past that
    // moment.
    advanceTo(served + 0.62);
    harness_.touchDown(food::kPlateAt);
    ASSERT_EQ(view_->draggedItem, food::kHoldingFood);
    advanceTo(served + 0.75);
    harness_.touchMove(kMouth);
    harness_.touchUp(kMouth);
    ASSERT_EQ(effects("EatBabySound.mp3"), 1);
    // Armed at 0.65 s with a 1 s delay, the hand would glide from 1.65 s on.
    for (double t : {1.8, 2.5, 4.0}) {
        advanceTo(served + t);
        EXPECT_EQ(Food_Hint->hand->getOpacity(), 0) << t;
    }
}

}  // namespace
}  // namespace game::testing
