// Level 5, baby care, played with real taps and drags: which thumbnail calls a tool, the lotion
// poured and rubbed in, the paced powder, the bottle, the pacifiers and the end of the activity.
#include "game/activities/baby/baby_care.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/particle_system.h"
#include "engine/scroll_view.h"
#include "game/core/hand_indication.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using namespace baby_care;

constexpr Vec2 kAway{800, 520};  // no target of any tool lies under the finger or its box
constexpr Vec2 kOnPatch{537, 218};
constexpr Vec2 kOverBelly{600, 300};  // the lotion bottle's box meets the patch here
constexpr int kMovesToRubIn = 122;    // 255 down to 11 in steps of 2

// The finger that puts the powder's working area on `target`.
Vec2 powderFinger(Vec2 target) {
    return target - kTiltedToolHitOffset;
}

// Input goes through the harness as touches, while checks read the view's own fields. The helpers
// build on one another: finishLotion, finishPowder and feedMilk each start where the one before
// ended and assert the step they leave behind, so they must run in that order.
class BabyCareTest : public ActivityTest {
  protected:
    // Starts the view as level 5 and runs past the opening, so that a test begins with the lotion
    // thumbnail due. Audio calls and log lines made so far are dropped at the end, which lets
    // tests count sounds from zero.
    void SetUp() override {
        care_ = startActivity<BabyCareView>("BabyCareView", 5);
        ASSERT_NE(care_, nullptr);
        ASSERT_EQ(BabyCare_setting, harness_.find("setting_panel"));
        ASSERT_NE(BabyCare_hint, nullptr);
        // The step list scrolls to its top from 1.4 s to 2.4 s after Skip.
        harness_.advance(2.3);
        harness_.audio().clear();
        harness_.clearLog();
    }

    engine::Sprite* tool(int k) const { return care_->tools[k]; }
    // Steps count from 1 and the thumbnails from 0, hence the shift, whereas tools is indexed with
    // the step number itself.
    engine::Button* thumb(int step) const { return care_->sideThumbs[step - 1]; }
    bool thumbDue(int step) const { return thumb(step)->getOpacity() == kOpacityDue; }
    const std::string& faceShown() const { return care_->face->getTextureFile(); }

    void tapThumb(int step) { harness_.tap(harness_.centreOf(thumb(step)->getName())); }
    // Taps the due thumbnail and waits until its tool is in.
    void callTool(int step) {
        tapThumb(step);
        // Covers the pause after the tap and the flight in, plus a margin, so the tool rests at
        // kToolReadyAt, the spot where pickTool presses.
        harness_.advance(kToolCallDelay + kToolArrivalSeconds + 0.1);
    }
    // Needs a tool already waiting at kToolReadyAt, so callTool comes first.
    void pickTool() { harness_.touchDown(kToolReadyAt); }
    void move(Vec2 p) { harness_.touchMove(p); }
    void release() { harness_.touchUp(kAway); }
    // Alternates between two points one unit apart, both on the patch. The number of moves
    // matters, not the distance: each takes 2 off the patch's opacity, so ten moves bring 255 down
    // to 235.
    void rub(int moves) {
        for (int i = 0; i < moves; ++i) move(kOnPatch + Vec2{0, (i % 2) ? 1.0f : 0.0f});
    }

    // The bottle pours as soon as it meets the patch and is no longer dragged by the time the
    // finger lifts. On return the patch has not faded in yet; a test that needs it at full opacity
    // has to wait.
    void pourLotion() {
        callTool(kLotion);
        pickTool();
        move(kOverBelly);
        release();
    }
    void finishLotion() {
        pourLotion();
        // The patch must be back at 255 before the rubbing starts, because kMovesToRubIn is
        // counted from there. The same wait sees the bottle off the screen.
        harness_.advance(4.5);
        harness_.touchDown(kOnPatch);
        rub(kMovesToRubIn);
        release();
        // A failed ASSERT leaves this helper but not the test that called it, so the first failure
        // reported is the one to look at.
        ASSERT_EQ(care_->currentStep, kPowder);
    }
    // A finger whose powder box meets `target` and no other point still unpowdered.
    std::optional<Vec2> isolatedPowderFinger(int target) const {
        // Tries box centres on a grid around the target, 2 units apart and at most 62 away on
        // either axis, and returns the first that keeps clear of the other unpowdered points.
        // Points already powdered are no obstacle.
        const Vec2 p = care_->powderPoints[target]->getPosition();
        for (int dy = -62; dy <= 62; dy += 2) {
            for (int dx = -62; dx <= 62; dx += 2) {
                const Vec2 box = p + Vec2{float(dx), float(dy)};
                bool alone = true;
                for (int j = 0; j < kPowderPointCount && alone; ++j) {
                    if (j == target || care_->powderPoints[j]->getOpacity() != kOpacityDue) {
                        continue;
                    }
                    const Vec2 d = care_->powderPoints[j]->getPosition() - box;
                    // A point is clear when it is more than 65 away on at least one axis. With the
                    // box at 62 left of the target, a neighbour 10 right of the target is 72 away
                    // and clear. The gap between 62 and 65 leaves room to shift the finger by one
                    // unit without changing which points are met.
                    alone = std::abs(d.x) > 65 || std::abs(d.y) > 65;
                }
                if (alone) return powderFinger(box);
            }
        }
        return std::nullopt;
    }
    // Some unpowdered point that a finger can reach alone, with that finger.
    std::optional<Vec2> nextIsolatedPowderFinger() const {
        // Starts again from point 0 on each call, since a point that was hemmed in earlier may be
        // reachable once its neighbours are powdered.
        for (int k = 0; k < kPowderPointCount; ++k) {
            if (care_->powderPoints[k]->getOpacity() != kOpacityDue) continue;
            if (auto finger = isolatedPowderFinger(k)) return finger;
        }
        return std::nullopt;
    }
    void finishPowder() {
        callTool(kPowder);
        pickTool();
        // Sweeps straight over the points without caring how many a move catches. The second round
        // runs only if the first did not end the step; moves left over in a round after the step
        // has ended are still sent.
        for (int round = 0; round < 2 && care_->currentStep == kPowder; ++round) {
            for (engine::Sprite* point : care_->powderPoints) {
                move(powderFinger(point->getPosition()));
            }
        }
        release();
        ASSERT_EQ(care_->currentStep, kMilk);
    }
    Vec2 mouthFinger() const {
        // The mouth has no node of its own here: its place is read from one of the powder points.
        // The bottle's offset is taken off because the finger, not the bottle's working area, is
        // what the touch sets.
        return care_->powderPoints[kMouthPoint]->getPosition() - kBottleHitOffset;
    }
    // The step number changes the moment the bottle meets the mouth, well before the pacifier
    // thumbnail becomes due, so a caller that wants to tap that thumbnail has to wait about three
    // seconds more.
    void feedMilk() {
        callTool(kMilk);
        pickTool();
        move(mouthFinger());
        release();
        ASSERT_EQ(care_->currentStep, kPacifierStep);
    }
    // The pacifier thumbnail is due once the bottle's animation is over.
    void reachPacifiers() {
        finishLotion();
        finishPowder();
        feedMilk();
        harness_.advance(3.1);
        ASSERT_TRUE(thumbDue(kPacifierStep));
        openPacifierPanel();
        // Sounds from the earlier steps would otherwise be included in the counts of the pacifier
        // tests.
        harness_.audio().clear();
    }
    void openPacifierPanel() {
        // The last thumbnail lies below the list's window until the list is scrolled up.
        care_->sideScroll->jumpToBottom();
        harness_.frame();
        tapThumb(kPacifierStep);
        // Long enough for the panel to slide in and for its list to scroll, so the pacifier
        // thumbnails are at rest when choosePacifier looks up their centres.
        harness_.advance(kPacifierPanelSeconds + kListScrollSeconds + 0.1);
    }
    void choosePacifier(int j) {
        harness_.tap(harness_.centreOf(care_->pacifierThumbs[j]->getName()));
    }
    // Counts direct children of the view only; a match deeper in the tree is not found. Each
    // comparison adds 0 or 1.
    int namedChildren(const char* name) const {
        int n = 0;
        for (engine::Node* child : care_->getChildren()) n += child->getName() == name;
        return n;
    }

    BabyCareView* care_ = nullptr;
};

// ---- the step list ----

TEST_F(BabyCareTest, OnlyTheDueThumbnailCallsItsToolHalfASecondLaterAndAgainOnEveryTap) {
    // None of these three is due at the start. After two seconds, far longer than the call delay,
    // there must be no sound, the tools must still be at their waiting place and the pacifier
    // panel still parked.
    for (int step : {kPowder, kMilk, kPacifierStep}) {
        SCOPED_TRACE(step);
        tapThumb(step);
    }
    harness_.advance(2.0);
    EXPECT_EQ(effects(kItemBackSound), 0);
    for (int k : {kPowder, kMilk}) EXPECT_EQ(tool(k)->getPositionX(), 2424);
    EXPECT_GT(care_->bottomPanel->getPositionX(), 10000);

    tapThumb(kLotion);
    // The two checks at 0.45 s and about 0.55 s bracket the half second between the tap and the
    // tool's call.
    harness_.advance(0.45);
    EXPECT_EQ(effects(kItemBackSound), 0);
    harness_.advance(0.1);
    EXPECT_EQ(effects(kItemBackSound), 1);
    harness_.advance(kToolArrivalSeconds);
    EXPECT_EQ(tool(kLotion)->getPosition(), kToolReadyAt);
    EXPECT_LT(tool(kLotion)->getScale(), 1.0f) << "the called tool pulses";

    // The thumbnail stays due while its tool is already in, and a second tap calls the tool again,
    // sound included.
    tapThumb(kLotion);
    harness_.advance(0.6);
    EXPECT_EQ(effects(kItemBackSound), 2);
    EXPECT_TRUE(harness_.logged("taggg buny 301"));
    EXPECT_TRUE(harness_.logged("taggg buny 302"));
}

TEST_F(BabyCareTest, TheStoryEndsWithTheStepListScrolledToItsTop) {
    const engine::ScrollView* list = care_->sideScroll;
    // The container's position is its lower edge, with y pointing up. Its top meets the window's
    // top when the edge lies below by the surplus height: a window 400 high with a content of 600
    // would give -200.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y,
                    list->getViewSize().height - list->getInnerContainerSize().height);
}

// ---- releasing a tool before its step is done ----

TEST_F(BabyCareTest, AToolLetGoAwayFromItsTargetGoesBackUprightAndPulses) {
    // One run of the game serves all three tools. Before the powder and the milk the step before
    // is finished, and that works because a tool let go early can be called again from its
    // thumbnail.
    for (int k : {kLotion, kPowder, kMilk}) {
        SCOPED_TRACE(k);
        if (k == kPowder) finishLotion();
        if (k == kMilk) finishPowder();
        callTool(k);
        pickTool();
        move(kAway);
        move(kAway + Vec2(3, 0));
        EXPECT_EQ(tool(k)->getPosition(), kAway + Vec2(3, 0));
        release();
        // The return is quick but not immediate, hence the short wait before the resting position
        // and the new pulse are checked.
        harness_.advance(0.15);
        EXPECT_EQ(care_->draggedTool, kNoTool);
        EXPECT_EQ(tool(k)->getPosition(), kToolReadyAt);
        EXPECT_FLOAT_EQ(tool(k)->getRotation(), 0);
        EXPECT_LT(tool(k)->getScale(), 1.0f) << "pulses again";
        EXPECT_EQ(faceShown(), kFaceCalm);
        EXPECT_EQ(care_->currentStep, k);
        EXPECT_EQ(BabyCare_hint->arrow->getPosition(), Hand_Indication::kFarAway);
        EXPECT_EQ(BabyCare_hint->ring->getPosition(), Hand_Indication::kFarAway);
    }
}

TEST_F(BabyCareTest, ThePowderLetGoStopsItsStreamAndHidesIt) {
    finishLotion();
    callTool(kPowder);
    pickTool();
    move(powderFinger(care_->powderPoints[0]->getPosition()));
    ASSERT_TRUE(care_->powderParticles->isActive());
    release();
    // Checked with no further waiting: the stream has to stop with the release itself. It stays a
    // child of the tool so that the next pick-up can use it again.
    EXPECT_FALSE(care_->powderParticles->isActive());
    EXPECT_EQ(care_->powderParticles->getPosition(), Hand_Indication::kFarAway);
    EXPECT_EQ(care_->powderParticles->getParent(), tool(kPowder));
    EXPECT_GT(care_->powderCount, 0) << "powdered points stay powdered";
}

// ---- lotion ----

TEST_F(BabyCareTest, TheLotionPoursWhenTheBottleMeetsThePatchAndFadesIn) {
    callTool(kLotion);
    pickTool();
    EXPECT_EQ(BabyCare_hint->arrow->getPosition(), care_->lotionPatch->getPosition());
    move(kOverBelly);
    EXPECT_EQ(tool(kLotion)->getOpacity(), kOpacityUsed);
    EXPECT_EQ(tool(kLotion)->getPosition(), kLotionPourAt);
    EXPECT_FALSE(thumbDue(kLotion));
    // Pouring ends the drag by itself, while the finger is still down; the release that follows
    // has nothing to send back.
    EXPECT_EQ(care_->draggedTool, kNoTool);
    release();
    harness_.advance(2.9);
    EXPECT_EQ(care_->lotionPatch->getOpacity(), kOpacityDue);
    // The used bottle cannot be taken again.
    harness_.touchDown(tool(kLotion)->getPosition());
    EXPECT_EQ(care_->draggedTool, kNoTool);
    release();
    harness_.advance(1.5);
    EXPECT_GT(tool(kLotion)->getPositionX(), 2000) << "the bottle has left";
}

TEST_F(BabyCareTest, RubbingCountsOnlyInsideThePatchAndEndsAtTheHundredAndTwentySecondMove) {
    pourLotion();
    harness_.advance(4.5);
    harness_.touchDown(kOnPatch);
    for (int i = 0; i < 30; ++i) move(kOnPatch + Vec2{0, 200});
    EXPECT_EQ(care_->lotionPatch->getOpacity(), kOpacityDue) << "outside the patch";
    // 121 moves leave 255 - 242 = 13, one move short of the limit of 11. The next move reaches 11,
    // and the patch is then cleared to 0 at once.
    rub(kMovesToRubIn - 1);
    EXPECT_EQ(care_->currentStep, kLotion);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    rub(1);
    EXPECT_EQ(care_->currentStep, kPowder);
    EXPECT_EQ(care_->lotionPatch->getOpacity(), 0);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_TRUE(thumbDue(kPowder));
    EXPECT_FALSE(thumbDue(kLotion));
    EXPECT_NE(harness_.find("stepBurst"), nullptr);
}

TEST_F(BabyCareTest, ARubEndedEarlyShowsTheHintAgainAndNeedsANewTouchOnThePatch) {
    pourLotion();
    harness_.advance(4.5);
    harness_.touchDown(kOnPatch);
    rub(10);
    release();
    const int left = care_->lotionPatch->getOpacity();
    EXPECT_EQ(left, 255 - 2 * 10);
    EXPECT_FALSE(care_->rubbing);
    harness_.advance(0.5);
    EXPECT_NE(BabyCare_hint->hand->getPosition(), Hand_Indication::kFarAway) << "rub hint";

    // These moves do cross the patch, but the touch began beside it, so no rubbing is under way
    // and the opacity must not change.
    harness_.touchDown(kOnPatch + Vec2{0, 200});
    rub(20);
    release();
    EXPECT_EQ(care_->lotionPatch->getOpacity(), left) << "a touch begun off the patch";

    harness_.touchDown(kOnPatch);
    EXPECT_EQ(BabyCare_hint->hand->getPosition(), Hand_Indication::kFarAway);
    rub(20);
    // The earlier work is kept: 235 less 40 is 195.
    EXPECT_EQ(care_->lotionPatch->getOpacity(), left - 40);
}

// A touch during the fade-in, while the patch is nearly clear, ends the step at once; the
// fade must not bring the patch back to be rubbed in a second time from a later step.
TEST_F(BabyCareTest, ALotionRubbedInDuringItsFadeInStaysGone) {
    pourLotion();
    // Waits frame by frame for the first visible trace of the patch. The limit of 120 frames keeps
    // a patch that never appears from hanging the test; the assertion below then fails.
    for (int i = 0; i < 120 && care_->lotionPatch->getOpacity() == 0; ++i) harness_.frame();
    ASSERT_GE(care_->lotionPatch->getOpacity(), 1);
    // One move must be enough to end the step: 13 - 2 = 11 reaches the limit, while 14 would stop
    // at 12.
    ASSERT_LE(care_->lotionPatch->getOpacity(), 13);
    harness_.touchDown(kOnPatch);
    rub(1);
    release();
    ASSERT_EQ(care_->currentStep, kPowder);
    // Longer than the rest of the fade-in, so a fade still running would have brought the patch
    // back by now.
    harness_.advance(3.0);
    EXPECT_EQ(care_->lotionPatch->getOpacity(), 0);

    harness_.touchDown(kOnPatch);
    rub(kMovesToRubIn);
    release();
    EXPECT_EQ(care_->currentStep, kPowder);
    EXPECT_TRUE(thumbDue(kPowder));
    EXPECT_EQ(effects(kStepDoneSound), 1);
}

// ---- powder ----

TEST_F(BabyCareTest, PowderEndsItsStepAtTwentyOfTheTwentyTwoPoints) {
    finishLotion();
    callTool(kPowder);
    harness_.audio().clear();
    pickTool();
    EXPECT_EQ(care_->powderParticles->getParent(), tool(kPowder));
    // Each pass must powder exactly one point. The assertions leave the test when that fails,
    // which also keeps the loop from running for ever.
    while (care_->currentStep == kPowder) {
        const std::optional<Vec2> finger = nextIsolatedPowderFinger();
        ASSERT_TRUE(finger) << "at " << care_->powderCount;
        const int before = care_->powderCount;
        move(*finger);
        // Moves one unit aside, still over the same point and clear of the others, to show that a
        // powdered point is not counted twice.
        move(*finger + Vec2{1, 0});
        ASSERT_EQ(care_->powderCount, before + 1) << "one point, counted once";
        // Compares two truths: the step must change on the very point that reaches the needed
        // count, neither earlier nor later.
        EXPECT_EQ(care_->currentStep == kMilk, care_->powderCount >= kPowderPointsNeeded)
            << care_->powderCount;
    }
    EXPECT_EQ(care_->powderCount, kPowderPointsNeeded);
    EXPECT_EQ(care_->currentStep, kMilk);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_TRUE(harness_.logged("pow count 20"));
    EXPECT_TRUE(thumbDue(kMilk));
    EXPECT_FALSE(thumbDue(kPowder));
    // The step number changes at once, but the face follows a second later; 0.95 s and 1.05 s
    // bracket that change.
    harness_.advance(0.95);
    EXPECT_EQ(faceShown(), kFaceCalm);
    harness_.advance(0.1);
    EXPECT_EQ(faceShown(), kFacePowdered);
    EXPECT_LT(tool(kPowder)->getPositionX(), -10000);
}

TEST_F(BabyCareTest, ThePowderSoundStartsAtMostOncePerOneSecondAndAHundredth) {
    finishLotion();
    callTool(kPowder);
    pickTool();
    harness_.audio().clear();
    const Vec2 finger = powderFinger(care_->powderPoints[0]->getPosition());
    // Each touch move runs a frame and so moves the clock on, which is what ends the loop below.
    const double start = harness_.time();
    while (harness_.time() - start < 3.5) move(finger);
    std::vector<double> starts;
    for (const engine::AudioCall& call : harness_.audio().calls()) {
        if (call.op == "playEffect" && call.file == kPowderSound) starts.push_back(call.time);
    }
    // With a gap of 1.01 s, starts fall near 0, 1.01, 2.02 and 3.03 s; a fifth would come near
    // 4.04 s, after the 3.5 s are over.
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], kPowderSoundSeconds - 1e-6);
        // A start has to wait for the next move, so it may come slightly late; two frames are
        // allowed for that. The tiny tolerance above absorbs rounding in the clock.
        EXPECT_LT(starts[i] - starts[i - 1], kPowderSoundSeconds + engine::Harness::kFrame * 2);
    }
}

// The burst is started only with a puff sound, so each case starts from a quiet gate.
TEST_F(BabyCareTest, ThePowderBurstRestartsOnlyTwoSecondsAfterTheLastOne) {
    finishLotion();
    callTool(kPowder);
    const Vec2 finger = powderFinger(care_->powderPoints[0]->getPosition());
    struct Case {
        double after;
        bool bursts;
    };
    // Both times exceed the puff sound's gap of 1.01 s, so the sound starts in either case and
    // only the burst's own two seconds decide the outcome.
    for (const Case c : {Case{1.9, false}, Case{2.05, true}}) {
        SCOPED_TRACE(c.after);
        // Lets both the sound's and the burst's waiting times from the previous case run out.
        harness_.advance(3.0);
        pickTool();
        move(finger);
        ASSERT_TRUE(care_->powderParticles->isActive());
        release();
        // The release, the new touch and the move take a frame each. Taking three frames off puts
        // the second move c.after seconds behind the first.
        harness_.advance(c.after - 3 * engine::Harness::kFrame);
        const int puffs = effects(kPowderSound);
        pickTool();
        move(finger);
        EXPECT_EQ(effects(kPowderSound), puffs + 1) << "the puff may start again";
        // The release stopped the stream, so finding it active here means that this move restarted
        // it.
        EXPECT_EQ(care_->powderParticles->isActive(), c.bursts);
        release();
    }
    // The stream is used again and again: a finished emission does not remove it.
    harness_.advance(5.0);
    EXPECT_EQ(care_->powderParticles->getParent(), tool(kPowder));
}

// ---- milk ----

TEST_F(BabyCareTest, TheBottleCountsOnceAndThePacifierIsDueWhenItsAnimationEnds) {
    finishLotion();
    finishPowder();
    callTool(kMilk);
    harness_.audio().clear();
    pickTool();
    EXPECT_EQ(BabyCare_hint->ring->getPosition(), care_->face->getPosition());
    move(mouthFinger());
    const double drank = harness_.time();
    EXPECT_EQ(effects(kDrinkSound), 1);
    EXPECT_EQ(tool(kMilk)->getTag(), kFinishedTag);
    EXPECT_EQ(faceShown(), kFaceDrinking);
    EXPECT_EQ(care_->currentStep, kPacifierStep);
    EXPECT_EQ(BabyCare_hint->ring->getPosition(), Hand_Indication::kFarAway);
    // Further moves over the mouth must not make the baby drink again, although the finger is
    // still down.
    for (int i = 1; i < 10; ++i) move(mouthFinger() + Vec2{float(i % 2), 0});
    release();
    EXPECT_EQ(effects(kDrinkSound), 1);
    EXPECT_EQ(tool(kMilk)->getPosition(), kDrinkingBottleAt) << "no return after drinking";

    // Measures from the moment of drinking rather than from the last wait, so the frames used by
    // touches do not add up to a drift. The times passed in must rise, since each call waits for
    // the difference from now.
    const auto advanceTo = [&](double since) { harness_.advance(drank + since - harness_.time()); };
    advanceTo(kEndFunctionDelay - 0.05);
    EXPECT_EQ(faceShown(), kFaceDrinking);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    advanceTo(kEndFunctionDelay + 0.05);
    EXPECT_EQ(faceShown(), kFaceCalm);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    // The step's praise has already sounded, yet the thumbnails change over only at three seconds,
    // when the bottle's animation ends.
    advanceTo(2.95);
    EXPECT_FALSE(thumbDue(kPacifierStep));
    EXPECT_TRUE(thumbDue(kMilk));
    advanceTo(3.05);
    EXPECT_TRUE(thumbDue(kPacifierStep));
    EXPECT_FALSE(thumbDue(kMilk));
    EXPECT_LT(tool(kMilk)->getPositionX(), -10000);
}

// The milk thumbnail stays due through the bottle's animation, and the call it makes comes
// half a second late: neither may call in a tool for the pacifier step, which has none.
TEST_F(BabyCareTest, AMilkCallThatArrivesAfterTheBabyDrankBringsNothing) {
    finishLotion();
    finishPowder();
    const Vec2 panelAt = care_->sidePanel->getPosition();
    harness_.audio().clear();

    callTool(kMilk);
    // Tapped just before the baby drinks: this call comes due after the step has moved on to the
    // pacifiers.
    tapThumb(kMilk);
    pickTool();
    move(mouthFinger());
    release();
    harness_.advance(1.0);
    // The second late tap falls after the drinking, while the milk thumbnail is still due.
    tapThumb(kMilk);
    harness_.advance(1.0);

    // The one sound belongs to the first, regular call of the bottle; the two late taps add none.
    EXPECT_EQ(effects(kItemBackSound), 1);
    EXPECT_EQ(care_->sidePanel->getPosition(), panelAt);
    EXPECT_EQ(care_->currentStep, kPacifierStep);
}

// ---- pacifiers and the end ----

TEST_F(BabyCareTest, ThePacifierPanelSlidesInAndScrollsToItsTop) {
    reachPacifiers();
    EXPECT_EQ(care_->bottomPanel->getPosition(), kPacifierPanelAt);
    const engine::ScrollView* list = care_->pacifierScroll;
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y,
                    list->getViewSize().height - list->getInnerContainerSize().height);
}

TEST_F(BabyCareTest, EveryPacifierChoiceShowsItsPictureAndTheActivityEndsOnceASecondAfterTheFirst) {
    reachPacifiers();
    EXPECT_FALSE(care_->pacifierOnBaby->isVisible());
    choosePacifier(2);
    harness_.advance(0.55);
    EXPECT_TRUE(care_->pacifierOnBaby->isVisible());
    // Pictures are numbered from 1 and choices from 0, so choice 2 shows picture 3.
    EXPECT_EQ(care_->pacifierOnBaby->getTextureFile(), "BabyC_SideUse3.png");
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    // Brings the time since the tap to just over one second, when the activity ends; at 0.55 s it
    // had not.
    harness_.advance(0.5);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(namedChildren("celebration"), 1);

    // Choosing again after the end still changes the picture, but must not set off a second
    // ending.
    choosePacifier(0);
    harness_.advance(0.6);
    EXPECT_EQ(care_->pacifierOnBaby->getTextureFile(), "BabyC_SideUse1.png");
    harness_.advance(2.0);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_TRUE(harness_.logged("item tag 203"));
    EXPECT_TRUE(harness_.logged("item tag 201"));
    int voices = 0;
    for (const engine::AudioCall& call : harness_.audio().calls()) {
        // Searching backwards from position 0 can match only at the start of the name, so this
        // counts files that begin with the prefix: one voice for each of the two choices.
        voices += call.op == "playEffect" && call.file.rfind("Vocal_S_", 0) == 0;
    }
    EXPECT_EQ(voices, 2);
}

TEST_F(BabyCareTest, TwoChoicesWithinTheStarsFlightBothEndShowingTheSecond) {
    reachPacifiers();
    choosePacifier(1);
    harness_.advance(0.2);
    choosePacifier(0);
    harness_.advance(0.1);
    EXPECT_FALSE(care_->pacifierOnBaby->isVisible());
    // About 0.6 s after the first tap its star has landed, yet the picture is already that of the
    // second choice: a landing star shows the latest choice, not the one it was sent for.
    harness_.advance(0.3);
    EXPECT_EQ(care_->pacifierOnBaby->getTextureFile(), "BabyC_SideUse1.png");
    harness_.advance(0.3);
    // The second star has landed too by now, and the picture stays the same.
    EXPECT_EQ(care_->pacifierOnBaby->getTextureFile(), "BabyC_SideUse1.png");
    harness_.advance(1.0);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
}

TEST_F(BabyCareTest, StarsAndBurstsOfManyChoicesRemoveThemselves) {
    reachPacifiers();
    for (int i = 0; i < 12; ++i) {
        choosePacifier(i % 3);
        // Shorter than a star's flight, so several stars are under way together.
        harness_.advance(0.25);
    }
    // Makes sure that stars were there to be counted; without this the zeros below would prove
    // nothing.
    EXPECT_GT(namedChildren("star"), 0);
    harness_.advance(3.0);
    EXPECT_EQ(namedChildren("star"), 0);
    EXPECT_EQ(namedChildren("stepBurst"), 0);
    EXPECT_EQ(namedChildren("celebration"), 0);
}

}  // namespace
}  // namespace game::testing
