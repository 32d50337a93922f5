// Level 2, mommy care, played with real touches: opening each category, what can be picked,
// the juice pages, the bites and the towel, the category endings and the end of the activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/menu.h"
#include "game/activities/mommy/mommy_care.h"
#include "game/core/globals.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using care::Category;
using engine::Vec2;

constexpr Vec2 kMouth{583, 281};
// The finger that puts a held glass's straw tip on the mouth.
constexpr Vec2 kGlassFinger = kMouth - care::kStrawTipOffset;
constexpr Vec2 kAway{400, 520};
// Where a tablet or bite that reached the mouth is put.
constexpr Vec2 kIntoMouth{583, 291};

// Items are driven by touches at the positions the game itself exports, while the results are read
// straight from the fields of care_. Each touch call also runs one frame, which the timed tests
// have to count.
class CareTest : public ActivityTest {
  protected:
    void SetUp() override {
        startWithOverlay(care_, "MommyCare", 2, MommyCare_setting);
        ASSERT_NE(Mommycare_hand, nullptr);
    }

    // The view's dragKind is cast to the enum here, so the tests can compare it by name. None
    // means that the finger carries nothing.
    care::DragKind held() const { return static_cast<care::DragKind>(care_->dragKind); }
    // The thumbnail on the table opens its category.
    void tapThumb() { harness_.tap(care::kThumbAt); }
    int soundsPlayed() {
        int n = 0;
        // Counts effects of every kind, so a test for silence also catches a sound it does not
        // know by name. Stops and music calls are not counted.
        for (const auto& call : harness_.audio().calls()) n += call.op == "playEffect";
        return n;
    }
    void release(Vec2 at = kAway) { harness_.touchUp(at); }
    // Picks the item at `rest`, takes it to `finger` and lets go there.
    void dragTo(Vec2 rest, Vec2 finger) {
        harness_.touchDown(rest);
        // Reaching the mouth is noticed during the move. By the time of the release an item that
        // got there has already left the finger.
        harness_.touchMove(finger);
        release(finger);
    }
    // Rubs the held towel over the mouth `times` times, a point apart each move.
    void rub(int times) {
        // The finger goes to x 583, 584, 583 and so on, starting at 583 on every call. Two calls
        // of rub(1) therefore touch the same point, and the tests rely on both being counted.
        for (int i = 0; i < times; ++i) harness_.touchMove(kMouth + Vec2{i % 2 ? 1.0f : 0.0f, 0});
    }

    // Plays every category before `until`, leaving its thumbnail on the table.
    void playUntil(Category until) {
        // Relies on the enum running in playing order: Tablets, Juice, Food, Towel. For Food, the
        // tablet and juice blocks run and the food block is skipped; for Tablets nothing is
        // played.
        if (until > care::Tablets) {
            tapThumb();
            // A tablet cannot be picked while it slides in, so the drag has to wait until the
            // slide is over.
            harness_.advance(0.3);
            dragTo(care::kTabletRests[0], kMouth);
            // The next thumbnail reaches the table about 1.5 s after the swallow. A shorter wait
            // would leave the following tapThumb with nothing to open.
            harness_.advance(1.6);
        }
        if (until > care::Juice) {
            tapThumb();
            harness_.advance(0.4);
            dragTo(care::kJuiceRests[0], kGlassFinger);
            // The drink, the sparkle and the handover together take about 3.5 s from the moment
            // the straw touches the mouth.
            harness_.advance(3.5);
        }
        if (until > care::Food) {
            tapThumb();
            // Takes a different food for each bite, with no pause between them, since a bite still
            // at the mouth does not block the next pick-up.
            for (int k = 0; k < care::kBitesNeeded; ++k) dragTo(care::kFoodRests[k], kMouth);
            harness_.advance(1.0);
        }
        // A failed ASSERT leaves only this helper and not the test that called it, so the checks
        // after the call still run.
        ASSERT_EQ(care_->careThumbs[until]->getPosition(), care::kThumbAt);
        // Drops the sounds of the categories already played, so a test counts only its own.
        harness_.audio().clear();
    }

    int nextPulses() const { return MommyCare_setting->nextItem->getNumberOfRunningActions(); }
    int childrenNamed(const char* name) const {
        int n = 0;
        for (engine::Node* child : care_->getChildren()) n += child->getName() == name;
        return n;
    }

    MommyCare* care_ = nullptr;
};

// ---- build ----

TEST_F(CareTest, OnlyTheTabletThumbnailIsOnTheTableAndTheNodesCarryTheirFieldNames) {
    EXPECT_EQ(care_->careThumbs[0]->getPosition(), care::kThumbAt);
    EXPECT_GT(care_->careThumbs[0]->getNumberOfRunningActions(), 0) << "it pulses";
    for (int k = 1; k < care::kCategoryCount; ++k) {
        // The thumbnails not yet due are parked far off the left edge, where no tap can reach
        // them.
        EXPECT_EQ(care_->careThumbs[k]->getPosition(), (Vec2{-15052, 103}));
    }
    for (const char* name : {"careThumbs[1]", "juiceThumbs[4]", "faceDirt", "towel", "mouthTarget",
                             "strawProbe", "straws[4]", "juiceLevel"}) {
        EXPECT_NE(harness_.find(name), nullptr) << name;
    }
    EXPECT_EQ(care_->soundGate->getParent(), care_->gridContainer);
    EXPECT_GT(care_->gridContainer->getNumberOfRunningActions(), 0) << "the backdrop waves";
    // The straw is a child of its glass, so it moves and scales along with it and the tip keeps
    // its offset from the finger.
    EXPECT_EQ(care_->straws[2]->getParent(), care_->glasses[2]);
    EXPECT_EQ(care_->glassFronts[2]->getLocalZOrder(), 3);
    EXPECT_FALSE(care_->juiceLevel->isVisible());
    EXPECT_EQ(care_->faceDirt->getOpacity(), 0);
    // The juices open on their first page, so there is nothing to go up to and the button starts
    // dim.
    EXPECT_EQ(care_->upButton->getOpacity(), kOpacityWaiting);
}

// Each next category's thumbnail comes to the table pulsing, as the first one does.
class CareNextThumbTest : public CareTest, public ::testing::WithParamInterface<Category> {};

TEST_P(CareNextThumbTest, TheNextCategorysThumbnailPulsesOnTheTable) {
    playUntil(GetParam());
    engine::Sprite* thumb = care_->careThumbs[GetParam()];
    // Both extremes start from the current scale and widen over 60 frames. A thumbnail standing
    // still would keep them equal and fail one of the two limits below.
    float low = thumb->getScale(), high = low;
    for (int frame = 0; frame < 60; ++frame) {
        harness_.frame();
        low = std::min(low, thumb->getScale());
        high = std::max(high, thumb->getScale());
    }
    // The limits lie a little inside the pulse's range, because sampling once a frame may miss its
    // exact turning points.
    EXPECT_LT(low, 0.95f);
    EXPECT_GT(high, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Care, CareNextThumbTest,
                         ::testing::Values(care::Juice, care::Food, care::Towel));

// ---- tablets ----

TEST_F(CareTest, ATabletStillSlidingInCannotBePicked) {
    tapThumb();
    EXPECT_EQ(effects(kClickSound), 1);
    // Long enough for the tablet to be on its way but not to have arrived. The two ASSERTs below
    // stop the test if the slide's timing changes and this is no longer the middle of it.
    harness_.advance(0.12);
    // Touched where it is on its way, not where it will rest.
    ASSERT_GT(care_->tablets[1]->getNumberOfRunningActions(), 0);
    ASSERT_NE(care_->tablets[1]->getPosition(), care::kTabletRests[1]);
    harness_.touchDown(care_->tablets[1]->getPosition());
    EXPECT_EQ(held(), care::DragKind::None);
    release();
    harness_.advance(0.1);
    EXPECT_EQ(care_->tablets[1]->getPosition(), care::kTabletRests[1]);
    harness_.touchDown(care::kTabletRests[1]);
    EXPECT_EQ(held(), care::DragKind::Tablet);
    // selectedIndex counts from 1, so tablets[1] gives 2. It also leaves the pick-up tests needing
    // to subtract 1 before using it as an array index.
    EXPECT_EQ(care_->selectedIndex, 2);
    release();
}

// A category already open does not open again: no click, the panel and its items stay.
TEST_F(CareTest, ASecondTapOnTheOpenCategoryThumbnailDoesNothing) {
    tapThumb();
    // Lets the first slide finish, so that any action found after the second tap must have been
    // started by that tap.
    harness_.advance(1.0);
    ASSERT_EQ(care_->itemPanel->getNumberOfRunningActions(), 0);
    harness_.audio().clear();
    tapThumb();
    EXPECT_EQ(effects(kClickSound), 0);
    EXPECT_EQ(care_->itemPanel->getNumberOfRunningActions(), 0) << "the panel slid in again";
    for (int k = 0; k < care::kTabletCount; ++k) {
        EXPECT_EQ(care_->tablets[k]->getNumberOfRunningActions(), 0) << k;
    }
}

TEST_F(CareTest, ASwallowedTabletSparklesThenHandsOverToTheJuice) {
    tapThumb();
    harness_.advance(0.3);
    harness_.audio().clear();
    harness_.touchDown(care::kTabletRests[0]);
    harness_.touchMove(kMouth);
    // The tablet is swallowed during the move, while the finger is still down. The release that
    // follows must not send it back to its rest.
    EXPECT_EQ(held(), care::DragKind::None);
    EXPECT_EQ(care_->tablets[0]->getTag(), care::kGoalMetTag);
    EXPECT_EQ(care_->tablets[0]->getPosition(), kIntoMouth);
    release();
    // No other tablet answers now.
    harness_.touchDown(care::kTabletRests[2]);
    EXPECT_EQ(held(), care::DragKind::None);
    release();
    // Every touch step above ran one frame: 0.45 s have passed after this.
    harness_.advance(0.4);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    EXPECT_GT(care_->tablets[0]->getScale(), 0);
    // Goes from 0.45 s to 0.55 s after the swallow. The sparkle, its sound and the tablet's
    // vanishing all fall between the two.
    harness_.advance(0.1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(care_->tablets[0]->getScale(), 0);
    EXPECT_EQ(childrenNamed("stepBurst"), 1);
    harness_.advance(0.6);
    // At about 1.15 s the next thumbnail is still parked. By 1.25 s the old one has left and by
    // 1.5 s the new one is in place, so the two are not on the table together.
    EXPECT_EQ(care_->careThumbs[1]->getPosition(), (Vec2{-15052, 103}));
    harness_.advance(0.1);
    EXPECT_EQ(care_->careThumbs[0]->getPosition(), (Vec2{-15264, 103}));
    harness_.advance(0.25);
    EXPECT_EQ(care_->careThumbs[1]->getPosition(), care::kThumbAt);
    EXPECT_EQ(care_->itemPanel->getPosition(), care::kPanelParkedAt);
}

// ---- released away from the mouth ----

struct ReturnCase {
    // Tells the test which categories to play first, and which field to look at once the item is
    // back.
    Category category;
    // Both the point where the item is picked and the one it must return to.
    Vec2 rest;
};

class CareReturnTest : public CareTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(CareReturnTest, AnItemReleasedAwayFromTheMouthReturnsAtOnceWithoutSound) {
    const ReturnCase c = GetParam();
    playUntil(c.category);
    tapThumb();
    harness_.advance(0.4);
    harness_.touchDown(c.rest);
    ASSERT_NE(held(), care::DragKind::None);
    // Cleared after the pick-up, which may make a sound of its own. Only the move and the release
    // have to be silent.
    harness_.audio().clear();
    harness_.touchMove(kAway);
    release();
    EXPECT_EQ(soundsPlayed(), 0);
    EXPECT_EQ(held(), care::DragKind::None);
    // The index is still set after the release. The towel is a single item, so its case does not
    // use it.
    const int i = care_->selectedIndex - 1;
    switch (c.category) {
        case care::Tablets:
            // No time is advanced after the release, so an item that glided back instead of
            // jumping would still be on its way here and fail.
            EXPECT_EQ(care_->tablets[i]->getPosition(), c.rest);
            EXPECT_EQ(care_->tablets[i]->getLocalZOrder(), 0);
            break;
        case care::Juice:
            EXPECT_EQ(care_->glasses[i]->getPosition(), c.rest);
            // The glass shows only while it is in use. Back at rest it shrinks to nothing and its
            // icon stands for it again; a food bite does the same.
            EXPECT_EQ(care_->glasses[i]->getScale(), 0);
            break;
        case care::Food:
            EXPECT_EQ(care_->foodBites[i]->getPosition(), c.rest);
            EXPECT_EQ(care_->foodBites[i]->getScale(), 0);
            break;
        case care::Towel:
            EXPECT_EQ(care_->towel->getPosition(), c.rest);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Care, CareReturnTest,
                         ::testing::Values(ReturnCase{care::Tablets, care::kTabletRests[3]},
                                           ReturnCase{care::Juice, care::kJuiceRests[1]},
                                           ReturnCase{care::Food, care::kFoodRests[2]},
                                           ReturnCase{care::Towel, care::kTowelAt}));

// ---- juice ----

class CareJuiceTest : public CareTest {
  protected:
    void SetUp() override {
        CareTest::SetUp();
        playUntil(care::Juice);
        tapThumb();
        // Waits until the icons have grown in, so that expectPage can compare exact scales.
        harness_.advance(0.35);
        harness_.audio().clear();
    }
    void expectPage(bool first) {
        for (int k = 0; k < care::kJuiceCount; ++k) {
            // Comparing two truths covers both pages. With three juices a page, first picks
            // indexes 0 to 2, and otherwise 3 and 4 are the ones shown.
            const bool shown = (k < care::kJuicesPerPage) == first;
            EXPECT_EQ(care_->juiceThumbs[k]->getScale(), shown ? 1.0f : 0.0f) << k;
        }
        // The bright button is the one that can be pressed: down on the first page, up on the
        // second.
        EXPECT_EQ(care_->upButton->getOpacity(), first ? kOpacityWaiting : kOpacityDue);
        EXPECT_EQ(care_->downButton->getOpacity(), first ? kOpacityDue : kOpacityWaiting);
    }
};

TEST_F(CareJuiceTest, DownShowsJuicesFourAndFiveUpBringsBackOneToThreeTheDimButtonDoesNothing) {
    expectPage(true);
    harness_.tap(care::kUpButtonAt);
    EXPECT_EQ(effects(kClickSound), 0);
    expectPage(true);
    harness_.tap(care::kDownButtonAt);
    EXPECT_EQ(effects(kClickSound), 1);
    expectPage(false);
    // Lets the rest after the first press run out, so the next press on the down button is refused
    // for being dim and not for coming too soon.
    harness_.advance(0.3);
    harness_.tap(care::kDownButtonAt);
    EXPECT_EQ(effects(kClickSound), 1);
    expectPage(false);
    // Taken straight after the refused press, which shows that a press without effect starts no
    // rest.
    harness_.tap(care::kUpButtonAt);
    EXPECT_EQ(effects(kClickSound), 2);
    expectPage(true);
}

TEST_F(CareJuiceTest, APagePressIsNotTakenAgainWithinItsRest) {
    harness_.tap(care::kDownButtonAt);  // the press ends one frame after it began
    harness_.advance(0.15);
    // Comes about 0.17 s after the first press and is refused. The next one, at about 0.25 s, is
    // taken although the refused press was only about 0.08 s before it, so a refusal does not
    // start the rest again.
    harness_.tap(care::kUpButtonAt);
    expectPage(false);
    harness_.advance(0.05);
    harness_.tap(care::kUpButtonAt);
    expectPage(true);
    EXPECT_EQ(effects(kClickSound), 2);
}

// A page turned while the icons are still growing in stays turned.
TEST_F(CareTest, APageTurnedWhileTheJuiceIconsGrowInLeavesOnlyThatPage) {
    playUntil(care::Juice);
    tapThumb();
    // Pressed before the icons have finished growing. The wait that follows gives any growth left
    // running the time to bring the first page back, which would fail the check.
    harness_.tap(care::kDownButtonAt);
    harness_.advance(0.5);
    for (int k = 0; k < care::kJuiceCount; ++k) {
        EXPECT_EQ(care_->juiceThumbs[k]->getScale(), k < care::kJuicesPerPage ? 0.0f : 1.0f) << k;
    }
}

// A hidden icon's box has no size, yet contains its own centre.
TEST_F(CareJuiceTest, AnIconOfTheHiddenPageCannotBePicked) {
    harness_.touchDown(care::kJuiceRests[3]);
    EXPECT_EQ(held(), care::DragKind::None);
    EXPECT_EQ(care_->glasses[3]->getScale(), 0);
    release();
}

TEST_F(CareJuiceTest, TheStrawAtTheMouthDrainsTheGlassThenTheFoodComes) {
    harness_.tap(care::kDownButtonAt);
    harness_.advance(0.3);
    harness_.touchDown(care::kJuiceRests[3]);
    // The fourth juice is at index 3 in the arrays but is number 4 here, and the same number
    // appears in the texture name checked below.
    ASSERT_EQ(care_->selectedIndex, 4);
    EXPECT_EQ(care_->glasses[3]->getScale(), 1);
    EXPECT_EQ(care_->glasses[3]->getLocalZOrder(), 2);
    // The glass itself at the mouth is not enough: the straw tip must reach it.
    harness_.touchMove(kMouth);
    // The glass is still held with the finger itself on the mouth, because the test for drinking
    // follows the straw tip, which lies away from the finger by kStrawTipOffset.
    EXPECT_EQ(held(), care::DragKind::Juice);
    harness_.touchMove(kGlassFinger);
    EXPECT_EQ(held(), care::DragKind::None);
    EXPECT_EQ(effects(care::kDrinkSound), 1);
    EXPECT_EQ(care_->glasses[3]->getPosition(), care::kGlassAtLips);
    // The juice drawn in the glass gives way to a level that can sink. If both were shown, the
    // glass would go on looking full.
    EXPECT_FALSE(care_->glassJuice[3]->isVisible());
    EXPECT_TRUE(care_->juiceLevel->isVisible());
    EXPECT_EQ(care_->juiceLevel->getSprite()->getTextureFile(), "Juice_use4.png");
    release(kGlassFinger);
    EXPECT_EQ(care_->glasses[3]->getPosition(), care::kGlassAtLips) << "it stays at the lips";
    // Juice five is on the page now open, so this pick-up can be refused only because a glass has
    // already been drunk.
    harness_.touchDown(care::kJuiceRests[4]);
    EXPECT_EQ(held(), care::DragKind::None) << "one glass is enough";
    release();
    // Every touch step above ran one frame: 1.55 s have passed after this.
    harness_.advance(1.5);
    // The level sinks evenly from 100 to 0 in 3 s: after 1.55 s it stands at 100 × (1 − 1.55 / 3),
    // about 48.3. The margin of 1 allows for a frame or two.
    EXPECT_NEAR(care_->juiceLevel->getPercentage(), 48.3, 1);
    harness_.advance(1.3);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    // Moves from 2.85 s to 2.95 s after the sip began. The sound comes between them, slightly
    // before the level is empty.
    harness_.advance(0.1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    harness_.advance(0.2);
    EXPECT_EQ(care_->juiceLevel->getPercentage(), 0);
    EXPECT_EQ(care_->juiceLevel->getPosition(), (Vec2{3034, 296}));
    EXPECT_EQ(care_->upButton->getPosition(), care::kUpButtonParkedAt);
    harness_.advance(0.35);
    EXPECT_EQ(care_->careThumbs[2]->getPosition(), care::kThumbAt);
}

// ---- food ----

TEST_F(CareTest, EachBiteSmearsTheFaceAndTheThirdEndsTheFood) {
    playUntil(care::Food);
    tapThumb();
    // Each bite adds 100, and the third would reach 300 but stops at 255, the highest opacity.
    const int expected[] = {100, 200, 255};
    for (int bite = 0; bite < care::kBitesNeeded; ++bite) {
        // The first food twice: its eaten bite waits at the mouth and is picked again there.
        const int k = bite == 1 ? 0 : bite;
        harness_.touchDown(care::kFoodRests[k]);
        EXPECT_EQ(care_->foodBites[k]->getScale(), 1);
        if (bite == 1) {
            // The pick-up makes the bite visible but does not move it, so it still stands where
            // the first bite ended until the finger moves.
            EXPECT_EQ(care_->foodBites[0]->getPosition(), kIntoMouth);
        }
        harness_.touchMove(kMouth);
        EXPECT_EQ(held(), care::DragKind::None);
        release(kMouth);
        EXPECT_EQ(care_->faceDirt->getOpacity(), expected[bite]) << "bite " << bite + 1;
        EXPECT_EQ(care_->biteCount, bite + 1);
        if (bite + 1 < care::kBitesNeeded) {
            // Gives the eaten bite time to vanish. After the third bite this is skipped, because
            // the timing of the ending is measured from there.
            harness_.advance(0.7);
            EXPECT_EQ(care_->foodBites[k]->getScale(), 0);
        }
    }
    EXPECT_EQ(effects(care::kEatSound), 3);
    EXPECT_EQ(care_->foodThumbs[0]->getTag(), care::kGoalMetTag);
    // This food has not been touched before, so the refusal comes from the number of bites and not
    // from the food being eaten.
    harness_.touchDown(care::kFoodRests[3]);
    EXPECT_EQ(held(), care::DragKind::None) << "three bites are enough";
    release();
    // Every touch step since the bite ran one frame: 0.35 s have passed after this.
    harness_.advance(0.3);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    // The step's sound falls between 0.35 s and 0.45 s after the third bite. By about 1.05 s the
    // towel's thumbnail is on the table and the foods are gone.
    harness_.advance(0.1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    harness_.advance(0.6);
    EXPECT_EQ(care_->careThumbs[3]->getPosition(), care::kThumbAt);
    EXPECT_EQ(care_->foodThumbs[0]->getPosition(), (Vec2{3529, 371}));
}

// ---- towel ----

TEST_F(CareTest, TheTowelCleansTheFaceAfterExactlyFiftyRubsAndEndsTheActivityOnce) {
    playUntil(care::Towel);
    tapThumb();
    harness_.advance(0.3);
    ASSERT_EQ(care_->towel->getPosition(), care::kTowelAt);
    const int pulsesBefore = nextPulses();
    harness_.touchDown(care::kTowelAt);
    ASSERT_EQ(held(), care::DragKind::Towel);
    harness_.touchMove(kAway);  // away from the mouth: no rub
    EXPECT_EQ(care_->rubCount, 0);
    rub(49);
    // At five a rub, 49 rubs take the dirt from 255 to 255 − 245 = 10. One more such step would
    // leave 5, so the 0 expected after the fiftieth means the last rub clears whatever is left.
    EXPECT_EQ(care_->faceDirt->getOpacity(), 10);
    EXPECT_EQ(nextPulses(), pulsesBefore);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    rub(1);
    EXPECT_EQ(care_->faceDirt->getOpacity(), 0);
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(childrenNamed("celebration"), 1);
    EXPECT_EQ(care_->towel->getPosition(), care::kTowelGoneAt);
    EXPECT_EQ(care_->careThumbs[3]->getScale(), 0);
    // The finger is still down and moves over the mouth, yet nothing more may be counted: a second
    // ending would add another pulse, sound and celebration.
    rub(5);
    release(kMouth);
    EXPECT_EQ(care_->rubCount, 50);
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(childrenNamed("celebration"), 1);
}

TEST_F(CareTest, TheTowelSoundIsPacedAndStopsTheMomentTheTowelIsLetGo) {
    playUntil(care::Towel);
    tapThumb();
    harness_.advance(0.3);
    harness_.touchDown(care::kTowelAt);
    rub(1);
    EXPECT_EQ(effects(care::kTowelSound), 1);
    // With the frame each rub runs, the second rub comes about 0.67 s after the sound and stays
    // silent. The third comes at about 0.73 s and sounds, so the pace lies between the two.
    harness_.advance(0.65);
    rub(1);
    EXPECT_EQ(effects(care::kTowelSound), 1);
    harness_.advance(0.05);
    rub(1);
    EXPECT_EQ(effects(care::kTowelSound), 2);
    harness_.audio().clear();
    release(kMouth);
    ASSERT_FALSE(harness_.audio().calls().empty());
    // Stopping the sound must be the first audio call of the release, so nothing is played ahead
    // of it.
    EXPECT_EQ(harness_.audio().calls().front().op, "stopAllEffects");
    EXPECT_EQ(care_->towel->getPosition(), care::kTowelAt);
    // Picked again at once, the towel sounds on its first rub.
    harness_.touchDown(care::kTowelAt);
    rub(1);
    // Only a frame or two has passed since the last rub, so this sound shows that letting go also
    // resets the pacing.
    EXPECT_EQ(effects(care::kTowelSound), 1);
    release();
}

TEST_F(CareTest, EveryTouchEndWritesItsDeveloperLine) {
    harness_.tap({100, 600});
    // The fraction checks that the line gives whole coordinates: 101.4 is written as 101.
    harness_.tap({101.4f, 600});
    const auto& lines = harness_.logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("=Vec2(100,600);")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("=Vec2(101,600);")) << lines[1];
    // Each line begins with a number, which stoi reads up to the first character that is not a
    // digit. Only the step of one is checked, so the test does not depend on where the count
    // starts.
    EXPECT_EQ(std::stoi(lines[1]), std::stoi(lines[0]) + 1);
}

}  // namespace
}  // namespace game::testing
