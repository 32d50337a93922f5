// Level 9, the bath, played with real drags: toys into the tub, the side thumbnails, each
// tool's work over the baby, the endings that run once, and the sounds.
#include "game/activities/baby/baby_bath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/particle_system.h"
#include "engine/scene.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using namespace bath;

// Each test starts the bath activity through the fixture and drives it with touches, then reads
// the view's own counters, tags and opacities and the recorded sounds. The step helpers have to
// run in story order, toys, shampoo, head rinse, soap, body rinse, towel, because each one waits
// for or uses what the step before unlocked. A test that wants a late step alone sets the tags,
// counts or opacities by hand instead. Opacity marks whether a side thumbnail is due, and tags on
// the first drop, the first foam and the towel record which stage is over.
constexpr double kFrame = engine::Harness::kFrame;
constexpr Vec2 kAway{800, 560};

class BathTest : public ActivityTest {
  protected:
    void SetUp() override {
        startWithOverlay(view_, "BabyBathView", 9, BabyBath_setting);
        ASSERT_NE(Bath_Hint, nullptr);
    }

    Vec2 at(const std::string& name) { return harness_.centreOf(name); }
    // The window's point for a point of the screen's layer, which a wide window scales.
    Vec2 world(Vec2 p) const { return view_->convertToWorldSpace(p); }
    void placeToy(int k) {
        drag(at("toyThumbs[" + std::to_string(k) + "]"), world(kToyRingPositions[k - 1]));
    }
    void placeToys() {
        placeToy(1);
        harness_.advance(3.0);
        placeToy(2);
        harness_.advance(1.2);
    }
    // Moves the held tool over each finger in turn, round after round, until `done`.
    void workUntil(const std::function<bool()>& done, const std::vector<Vec2>& fingers,
                   int rounds) {
        for (int r = 0; r < rounds && !done(); ++r) {
            for (Vec2 f : fingers) {
                harness_.touchMove(world(f + Vec2{0, (r % 2) ? 1.0f : 0.0f}));
                if (done()) return;
            }
        }
    }
    template <size_t N>
    static std::vector<Vec2> fingers(const std::array<Vec2, N>& targets, Vec2 hitOffset) {
        std::vector<Vec2> out;
        for (Vec2 t : targets) out.push_back(t - hitOffset);
        return out;
    }
    void tapThumb(int i) {
        harness_.tap(at("sideThumbs[" + std::to_string(i) + "]"));
        harness_.advance(1.5);
    }
    void shampoo() {
        tapThumb(0);
        harness_.touchDown(at("shampooThumb"));
        workUntil([this] { return view_->headFoamCount >= kHeadFoamNeeded; },
                  fingers(kHeadFoamPositions, kShampooHitOffset), 40);
        harness_.touchUp(kAway);
        harness_.advance(1.2);
    }
    void rinseHead() {
        harness_.touchDown(at("shower"));
        workUntil([this] { return isDue(view_->sideThumbs[1]); },
                  fingers(kHeadFoamPositions, kShowerHitOffset), 40);
        harness_.touchUp(kAway);
    }
    void soapBody() {
        tapThumb(1);
        harness_.touchDown(at("soapThumb"));
        workUntil([this] { return view_->bodyFoamCount >= kBodyFoamNeeded; },
                  fingers(kBodyFoamPositions, {}), 40);
        harness_.touchUp(kAway);
        harness_.advance(1.2);
    }
    void rinseBody() {
        harness_.touchDown(at("shower"));
        std::vector<Vec2> over = fingers(kBodyFoamPositions, kShowerHitOffset);
        for (Vec2 d : fingers(kDropPositions, kShowerHitOffset)) over.push_back(d);
        workUntil([this] { return isDue(view_->sideThumbs[2]); }, over, 40);
        harness_.touchUp(kAway);
    }
    bool isDue(const engine::Node* n) const { return n->getOpacity() == kOpacityDue; }
    // Whether `node` swings between the pulse's two scales within one period.
    bool pulses(const engine::Node* node) {
        float low = node->getScale(), high = low;
        for (int frame = 0; frame < 40; ++frame) {
            harness_.advance(kFrame);
            low = std::min(low, node->getScale());
            high = std::max(high, node->getScale());
        }
        return low < kPulseLowScale + 0.01f && high > 0.99f;
    }
    int bursts() const {
        int n = 0;
        for (engine::Node* child : view_->getChildren()) n += child->getName() == "stepBurst";
        return n;
    }

    BabyBathView* view_ = nullptr;
};

TEST_F(BathTest, TheTraySlidesInWithTheFirstToy) {
    // Nothing is advanced here: this is the state startActivity leaves behind.
    EXPECT_EQ(view_->tray->getPosition(), kTrayIn);
    EXPECT_TRUE(view_->toyThumbs[1]->isVisible());
    EXPECT_FALSE(view_->toyThumbs[2]->isVisible());
    EXPECT_EQ(view_->touchEndCount, 1) << "Skip's tap is the button's alone";
}

TEST_F(BathTest, AToyLetGoAwayReturnsAndThePlacedOneStaysWobbling) {
    drag(at("toyThumbs[1]"), kAway);
    EXPECT_TRUE(view_->toyThumbs[1]->isVisible());
    EXPECT_FALSE(view_->toyPictures[1]->isVisible());
    EXPECT_FALSE(view_->toyRings[1]->isVisible());
    EXPECT_EQ(view_->toysPlaced, 0);
    EXPECT_GT(Bath_Hint->hand->getNumberOfRunningActions(), 0) << "the hint shows the way again";
    placeToy(1);
    EXPECT_EQ(view_->toysPlaced, 1);
    EXPECT_EQ(view_->toyThumbs[1]->getTag(), kToyPlacedTag);
    EXPECT_EQ(view_->toyPictures[1]->getPosition(), kToyRingPositions[0]);
    EXPECT_EQ(view_->toyPictures[1]->getTextureFile(), "Bath_Water_Toy_1.png");
    // The sounds were not cleared after the failed drag, so a count of one also shows that letting
    // go away from the ring played none.
    EXPECT_EQ(effects(kStepDoneSound), 1);
    harness_.advance(3.0);
    EXPECT_FALSE(view_->toyThumbs[1]->isVisible());
    EXPECT_TRUE(view_->toyThumbs[2]->isVisible());
    EXPECT_EQ(view_->tray->getPosition(), kTrayIn);
    EXPECT_GT(view_->toyPictures[1]->getNumberOfRunningActions(), 0);
    placeToy(2);
    EXPECT_EQ(view_->toysPlaced, 2);
    // The second toy is what unlocks the first side thumbnail.
    EXPECT_TRUE(isDue(view_->sideThumbs[0]));
}

// The toy hint glides from its start to the ring of the toy that is due: the first toy's ring
// until it is placed, then the second's, each time a toy is let go away from its ring too.
TEST_F(BathTest, TheToyHintGlidesToTheDueToysRing) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Vec2 from;
        int ring;
    };
    const Case kCases[] = {
        {"the first toy let go", [this] { drag(at("toyThumbs[1]"), world(kAway)); },
         kFirstToyHintFrom, 1},
        {"the first toy placed", [this] { placeToy(1); }, kSecondToyHintFrom, 2},
        {"the second toy let go",
         [this] {
             harness_.advance(3.0);
             drag(at("toyThumbs[2]"), world(kAway));
         },
         kSecondToyHintFrom, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        c.act();
        // A frame or two into its glide.
        EXPECT_LT(Bath_Hint->hand->getPosition().distance(c.from), 20.0f);
        // The glide takes 1 s; the hand then fades out where it arrived.
        harness_.advance(1.25);
        EXPECT_EQ(Bath_Hint->hand->getPosition(), view_->toyRings[c.ring]->getPosition());
    }
}

// A touch that holds no toy leaves the toys and their hint alone.
TEST_F(BathTest, ATouchEndWithoutAToyDoesNotRestartTheToyHint) {
    placeToys();
    // With the hand hidden first, an action running on it afterwards would have to come from the
    // tap.
    Bath_Hint->HideHand();
    harness_.tap(kAway);
    EXPECT_EQ(Bath_Hint->hand->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(view_->toyPictures[1]->isVisible());
}

TEST_F(BathTest, ASideThumbnailReactsOnce) {
    placeToys();
    harness_.audio().clear();
    harness_.tap(at("sideThumbs[0]"));
    EXPECT_EQ(view_->sideThumbs[0]->getOpacity(), kOpacityUsed);
    EXPECT_TRUE(view_->shampooThumb->isVisible());
    harness_.tap(at("sideThumbs[0]"));
    // One sound for two taps shows that the second was ignored; the thumbnail is no longer due
    // after the first.
    EXPECT_EQ(effects(kItemBackSound), 1);
    // The soap's thumbnail is not due yet.
    harness_.tap(at("sideThumbs[1]"));
    EXPECT_FALSE(view_->soapThumb->isVisible());
    harness_.advance(1.4 + kFrame);
    EXPECT_EQ(view_->tray->getPosition(), kTrayIn);
}

// The shampoo on the tray pulses until it is picked, and again whenever it comes back: let go
// half-way, or once its step is done.
TEST_F(BathTest, TheShampooThumbnailPulsesWheneverItIsOnTheTray) {
    placeToys();
    tapThumb(0);
    EXPECT_TRUE(pulses(view_->shampooThumb));
    harness_.touchDown(at("shampooThumb"));
    ASSERT_EQ(view_->draggedTool, static_cast<int>(Tool::Shampoo));
    EXPECT_EQ(view_->shampooThumb->getNumberOfRunningActions(), 0);
    harness_.touchMove(kHeadFoamPositions[0] - kShampooHitOffset);
    harness_.touchUp(kAway);
    EXPECT_TRUE(view_->shampooThumb->isVisible());
    EXPECT_TRUE(pulses(view_->shampooThumb)) << "let go, the shampoo pulses again";
    harness_.touchDown(at("shampooThumb"));
    workUntil([this] { return view_->headFoamCount >= kHeadFoamNeeded; },
              fingers(kHeadFoamPositions, kShampooHitOffset), 40);
    ASSERT_TRUE(isDue(view_->shower));
    EXPECT_EQ(view_->shampooThumb->getNumberOfRunningActions(), 1) << "its step's end, once";
    EXPECT_TRUE(pulses(view_->shampooThumb)) << "its step done, it pulses on the tray";
}

// However wide the window, the tray slides out of sight and out of reach, with the finished
// shampoo on it; where the window does not reach its usual spot (2340x1080) it goes there.
class BathWideWindowTest : public InWindowOf<BathTest> {
  protected:
};

TEST_P(BathWideWindowTest, TheTrayWaitsOutOfSightWithTheFinishedShampooOutOfReach) {
    placeToys();
    EXPECT_FALSE(showsInWindow(view_->tray));
    if (GetParam().width == 2340) {
        EXPECT_EQ(view_->tray->getPosition(), kTrayOut);
    }
    shampoo();
    ASSERT_TRUE(isDue(view_->shower)) << "the shampoo step ended";
    ASSERT_TRUE(view_->shampooThumb->isVisible());
    EXPECT_FALSE(showsInWindow(view_->tray));
    // Where the shampoo would show on a tray parked at its usual spot.
    const engine::Rect box = view_->shampooThumb->getWorldBoundingBox();
    const Vec2 spot = view_->convertToNodeSpace(
                          {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}) +
                      (kTrayOut - view_->tray->getPosition());
    if (windowShows(view_, spot)) {
        harness_.audio().clear();
        harness_.touchDown(world(spot));
        EXPECT_EQ(view_->draggedTool, static_cast<int>(Tool::None));
        EXPECT_EQ(effects(kClickSound), 0);
        harness_.touchUp(world(spot));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BathWideWindowTest, ::testing::ValuesIn(kWideWindows),
                         windowName);

TEST_F(BathTest, TheShampooSoundIsPacedAndTheShowerStaysAboveTheHead) {
    placeToys();
    tapThumb(0);
    harness_.audio().clear();
    harness_.touchDown(at("shampooThumb"));
    const Vec2 finger = kHeadFoamPositions[0] - kShampooHitOffset;
    // Every move is one frame and a delay first counts in the frame after the one it starts
    // in: 1.73 s is 103.8 frames, so the gate opens for the 106th move.
    for (int frame = 0; frame < 105; ++frame) {
        harness_.touchMove(finger + Vec2{0, static_cast<float>(frame % 2)});
    }
    EXPECT_EQ(effects(kShampooSound), 1);
    harness_.touchMove(finger);
    EXPECT_EQ(effects(kShampooSound), 2);
    workUntil([this] { return view_->headFoamCount >= kHeadFoamNeeded; },
              fingers(kHeadFoamPositions, kShampooHitOffset), 40);
    harness_.touchUp(kAway);
    EXPECT_TRUE(isDue(view_->shower));
    EXPECT_EQ(view_->rinseMode, static_cast<int>(Rinse::Head));
    harness_.advance(1.2);
    harness_.touchDown(at("shower"));
    EXPECT_EQ(view_->draggedTool, static_cast<int>(Tool::Shower));
    EXPECT_EQ(harness_.audio().activeLoops().size(), 1u);
    // The limit includes 370: one unit lower the shower stays at home, and at 370 it follows the
    // finger.
    harness_.touchMove({600, 369});
    EXPECT_EQ(view_->shower->getPosition(), kShowerHome) << "below the head the shower stays put";
    harness_.touchMove({600, 370});
    EXPECT_EQ(view_->shower->getPosition(), Vec2(600, 370));
    harness_.touchUp(kAway);
    // Letting go both stops the looping water sound and sends the shower home.
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    EXPECT_EQ(view_->shower->getPosition(), kShowerHome);
}

// Picking the shampoo again while the tray slides out and rubbing on does not end the step a
// second time: one sparkle, one pulse on the shower.
TEST_F(BathTest, AFinishedToolPickedAgainFromTheSlidingTrayEndsNothingTwice) {
    placeToys();
    tapThumb(0);
    harness_.audio().clear();
    // Taken before rubbing, because a burst from placing the toys may still be on the view.
    const int burstsBefore = bursts();
    harness_.touchDown(at("shampooThumb"));
    workUntil([this] { return view_->headFoamCount >= kHeadFoamNeeded; },
              fingers(kHeadFoamPositions, kShampooHitOffset), 40);
    harness_.touchUp(kAway);
    ASSERT_TRUE(isDue(view_->shower));
    EXPECT_EQ(effects(kStepDoneSound), 1);
    const int pulses = view_->shower->getNumberOfRunningActions();
    // The tray waits 0.4 s before it slides out, with the shampoo back on it.
    harness_.touchDown(at("shampooThumb"));
    ASSERT_EQ(view_->draggedTool, static_cast<int>(Tool::Shampoo));
    // The foam count has already reached its mark, so without a guard each of these five moves
    // would end the step again.
    for (int k = 0; k < 5; ++k) harness_.touchMove(kHeadFoamPositions[k] - kShampooHitOffset);
    harness_.touchUp(kAway);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(bursts(), burstsBefore + 1);
    EXPECT_EQ(view_->shower->getNumberOfRunningActions(), pulses);
}

TEST_F(BathTest, TwoDropsDriedInOneMovePastTheMarkStillEndTheBathOnce) {
    placeToys();
    // Puts the view where the earlier steps would have left it: towel ready, the first thumbnail
    // used up and the third one due.
    view_->towelInUse->setTag(kTowelReadyTag);
    markWaiting(view_->sideThumbs[0]);
    markDue(view_->sideThumbs[2]);
    tapThumb(2);
    // Two drops that dry in one pass, side by side under the towel, and 14 already dried.
    view_->dryCount = 14;
    // Both drops are faint enough for a single pass to dry them. The count then goes from 14 to 16
    // with no move ending on 15, so a check for that exact number would miss the ending.
    view_->drops[7]->setOpacity(52);
    view_->drops[18]->setOpacity(52);
    harness_.audio().clear();
    harness_.touchDown(at("towelThumb"));
    ASSERT_EQ(view_->draggedTool, static_cast<int>(Tool::Towel));
    const Vec2 between = (kDropPositions[7] + kDropPositions[18]) * 0.5f;
    harness_.touchMove(between);
    EXPECT_EQ(view_->dryCount, 16);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(view_->drops[0]->getTag(), kDropsDried);
    // One more move with the towel still held must not bring a second sound or a second pulse on
    // the next button.
    harness_.touchMove(between + Vec2{1, 0});
    harness_.touchUp(kAway);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(BabyBath_setting->nextItem->getNumberOfRunningActions(), 1);
    harness_.advance(0.1);
    EXPECT_NE(harness_.find("celebration"), nullptr);
}

// The body rinse ends when the foam is off and the drops are full, whichever comes first, and
// only once; counts stepping past their marks still count.
class BodyRinseOrderTest : public BathTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Moves the shower where it hits no foam or drop, so the move only checks the counts the test
    // has set. The mode and tool are set on each call because an ending may have changed them. A
    // touch must already be down.
    void holdShowerOverNothing() {
        view_->rinseMode = static_cast<int>(Rinse::Body);
        view_->draggedTool = static_cast<int>(Tool::Shower);
        harness_.touchMove({300, 500});
    }
};

TEST_P(BodyRinseOrderTest, EndsOnBothConditionsInEitherOrderAndOnce) {
    const bool dropsFirst = GetParam();
    placeToys();
    harness_.touchDown(kAway);
    // One count starts past its mark and the other at zero, so the first move may finish only that
    // half, which shows in its own tag while the thumbnail stays not due.
    view_->bodyRinseCount = dropsFirst ? 0 : kBodyRinseNeeded + 1;
    view_->bodyRinseDropCount = dropsFirst ? kBodyRinseDropsNeeded + 1 : 0;
    holdShowerOverNothing();
    EXPECT_FALSE(isDue(view_->sideThumbs[2]));
    EXPECT_EQ(view_->drops[0]->getTag(), dropsFirst ? kDropsBodyRinsed : 0);
    EXPECT_EQ(view_->bodyFoam[0]->getTag(), dropsFirst ? 0 : kFoamRinsed);
    (dropsFirst ? view_->bodyRinseCount : view_->bodyRinseDropCount) += kBodyRinseNeeded + 2;
    holdShowerOverNothing();
    EXPECT_TRUE(isDue(view_->sideThumbs[2]));
    EXPECT_EQ(bursts(), 1);
    // Taking the due mark away by hand makes a second ending visible, as it would set the mark
    // again.
    markWaiting(view_->sideThumbs[2]);
    holdShowerOverNothing();
    EXPECT_FALSE(isDue(view_->sideThumbs[2])) << "the body rinse ended twice";
    EXPECT_EQ(bursts(), 1);
}

// Runs the test twice: foam finished first for false, drops finished first for true.
INSTANTIATE_TEST_SUITE_P(Bath, BodyRinseOrderTest, ::testing::Bool());

// The shower's loop ends with each rinse, though the finger still holds the shower, and no
// loop plays through the soap step between them.
TEST_F(BathTest, TheShowerLoopStopsWithEachRinseWhileTheShowerIsStillHeld) {
    placeToys();
    shampoo();
    harness_.touchDown(at("shower"));
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    workUntil([this] { return isDue(view_->sideThumbs[1]); },
              fingers(kHeadFoamPositions, kShowerHitOffset), 40);
    ASSERT_TRUE(isDue(view_->sideThumbs[1])) << "the head rinse ended";
    EXPECT_TRUE(harness_.audio().activeLoops().empty()) << "held past the head rinse";
    harness_.touchUp(world(kAway));
    tapThumb(1);
    harness_.touchDown(at("soapThumb"));
    for (int k = 0; k < 10 && view_->bodyFoamCount < kBodyFoamNeeded; ++k) {
        workUntil([this] { return view_->bodyFoamCount >= kBodyFoamNeeded; },
                  fingers(kBodyFoamPositions, {}), 1);
        EXPECT_TRUE(harness_.audio().activeLoops().empty()) << "during the soap step";
    }
    harness_.touchUp(world(kAway));
    harness_.advance(1.2);
    harness_.touchDown(at("shower"));
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    std::vector<Vec2> over = fingers(kBodyFoamPositions, kShowerHitOffset);
    for (Vec2 d : fingers(kDropPositions, kShowerHitOffset)) over.push_back(d);
    workUntil([this] { return isDue(view_->sideThumbs[2]); }, over, 40);
    ASSERT_TRUE(isDue(view_->sideThumbs[2])) << "the body rinse ended";
    EXPECT_TRUE(harness_.audio().activeLoops().empty()) << "held past the body rinse";
    harness_.touchUp(world(kAway));
}

// The shower picked up between Yes and the screen's leaving takes no loop to the level screen.
TEST_F(BathTest, AShowerPickedAsTheScreenLeavesTakesNoLoopAlong) {
    placeToys();
    shampoo();
    harness_.tap(kHomePoint);
    harness_.advance(0.5);
    harness_.tap(kYesPoint);
    harness_.touchDown(at("shower"));
    ASSERT_EQ(view_->draggedTool, static_cast<int>(Tool::Shower));
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    harness_.advance(0.2 + 0.5 + 0.2);
    ASSERT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
}

TEST_F(BathTest, TheTowelSoundIsPacedAtEveryZeroPointSixEight) {
    placeToys();
    view_->towelInUse->setTag(kTowelReadyTag);
    markDue(view_->sideThumbs[2]);
    tapThumb(2);
    // The body rinse that would fill the drops is skipped here, so they are made fully visible by
    // hand.
    for (engine::Sprite* drop : view_->drops) drop->setOpacity(255);
    harness_.audio().clear();
    harness_.touchDown(at("towelThumb"));
    // 0.68 s is 40.8 frames: the gate opens for the 43rd move.
    for (int frame = 0; frame < 42; ++frame) {
        harness_.touchMove(kDropPositions[1] + Vec2{static_cast<float>(frame % 2), 0});
    }
    EXPECT_EQ(effects(kTowelSound), 1);
    harness_.touchMove(kDropPositions[1]);
    EXPECT_EQ(effects(kTowelSound), 2);
}

TEST_F(BathTest, TheWholeBathPlaysToThePulsingNextOnce) {
    placeToys();
    shampoo();
    rinseHead();
    EXPECT_TRUE(isDue(view_->sideThumbs[1]));
    EXPECT_EQ(view_->drops[0]->getTag(), kDropsHeadRinsed);
    soapBody();
    EXPECT_EQ(view_->towelInUse->getTag(), kTowelReadyTag);
    // The drops are still invisible after soaping; the body rinse is what brings them out for the
    // towel to dry.
    for (engine::Sprite* drop : view_->drops) EXPECT_EQ(drop->getOpacity(), 0);
    rinseBody();
    EXPECT_TRUE(isDue(view_->sideThumbs[2]));
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    tapThumb(2);
    // Cleared so that the count below covers the drying alone.
    harness_.audio().clear();
    harness_.touchDown(at("towelThumb"));
    workUntil([this] { return view_->dryCount >= kDryNeeded; }, fingers(kDropPositions, {}), 20);
    harness_.touchUp(kAway);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(BabyBath_setting->nextItem->getNumberOfRunningActions(), 1);
    // No time passes after the release, so the towel has to be at its final place already.
    EXPECT_EQ(view_->towelThumb->getPosition(), kTowelGoneAt);
}

}  // namespace
}  // namespace game::testing
