// Action timings, composition, easing ends and concurrent writes.
#include "engine/action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ease.h"
#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

// Steps actions frame by frame on live nodes and checks what they have written at exact moments. A
// typical test hangs a node from scene_, queues actions with runAction, calls startActions to run
// the start frame, then advances the clock and reads the properties back. Actions begin in that
// start frame with no time elapsed, so zero-length steps at the head of a sequence have already
// run when startActions returns. Many checks look one frame before a deadline and again on it,
// which catches an early end as well as a late one.
class ActionTest : public testing::EngineTest {
  protected:
    Node* addNode() {
        Node* n = Node::create<Node>();
        scene_->addChild(n);
        return n;
    }
    // Seconds after the start frame, in whole frames.
    void after(double seconds) { harness_.advance(seconds); }
};

// Neither 1/60 s nor 0.3 s is exact in binary, so 18 summed frames may land a hair off 0.3 s. The
// move must still end on frame 18 and leave the node in that same frame.
TEST_F(ActionTest, DurationsEndOnTheirFrameNotOneLate) {
    struct Case {
        const char* what;
        double duration;
    };
    const Case cases[] = {{"0.5 s", 0.5}, {"1 s", 1.0}, {"0.3 s", 0.3}, {"7 s", 7.0}};
    for (const Case& c : cases) {
        Node* n = addNode();
        n->runAction(moveTo(c.duration, {100, 0}));
        startActions();
        after(c.duration - Harness::kFrame);
        EXPECT_LT(n->getPositionX(), 100) << c.what << ": just before the end";
        EXPECT_EQ(n->getNumberOfRunningActions(), 1) << c.what;
        after(Harness::kFrame);
        EXPECT_EQ(n->getPositionX(), 100) << c.what << ": exactly at the end";
        EXPECT_EQ(n->getNumberOfRunningActions(), 0) << c.what;
    }
}

TEST_F(ActionTest, SequencesCarryLeftoverTimeSoStepsDoNotDrift) {
    // Ten 0.25 s steps end at 2.5 s, not ten frames later.
    Node* n = addNode();
    std::vector<ActionPtr> steps;
    for (int i = 0; i < 10; ++i) steps.push_back(moveBy(0.25, {1, 0}));
    bool called = false;
    steps.push_back(call([&] { called = true; }));
    n->runAction(sequence(std::move(steps)));
    startActions();
    after(2.5 - Harness::kFrame);
    EXPECT_FALSE(called);
    after(Harness::kFrame);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, DelaysShorterThanTwoFramesPassTheirLeftoverOn) {
    // A 0.025 s step is 1.5 frames: each ends mid-frame, so ten end at 0.25 s (15 frames),
    // not at 20 frames as they would if every step began on a fresh frame.
    Node* n = addNode();
    std::vector<ActionPtr> steps;
    // The delays end at frames 1.5, 3, 4.5 and so on up to 15. The end at 1.5 is noticed on frame
    // 2, and the half frame left over must count towards the next delay.
    for (int i = 0; i < 10; ++i) steps.push_back(delay(0.025));
    bool called = false;
    steps.push_back(call([&] { called = true; }));
    n->runAction(sequence(std::move(steps)));
    startActions();
    after(0.25 - Harness::kFrame);
    EXPECT_FALSE(called);
    after(Harness::kFrame);
    EXPECT_TRUE(called);
}

TEST_F(ActionTest, InstantsInASequenceRunInTheFrameTheyAreReached) {
    Node* n = addNode();
    n->setVisible(false);
    int calls = 0;
    n->runAction(seq(show(), place({5, 6}), call([&] { ++calls; }), delay(0.5), hide()));
    startActions();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(calls, 1);
    after(0.5);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionTest, HintGlideParksFourSecondsAfterTheCall) {
    // wait 1; 2 x [opaque, move 1.0, fade 0.5, place back]; then transparent and far away.
    Node* hand = addNode();
    hand->setOpacity(0);
    // One round lasts 0 + 1.0 + 0.5 + 0 = 1.5 s, so the wait and two rounds end at 1 + 2 * 1.5 =
    // 4.0 s, where the two closing instants run at once.
    auto round = seq(fadeTo(0, 255), moveTo(1.0, {300, 100}), fadeOut(0.5), place({100, 100}));
    hand->runAction(
        seq(delay(1.0), repeat(std::move(round), 2), fadeTo(0, 0), place({1e8f, 1e8f})));
    startActions();
    after(1.0 - Harness::kFrame);
    EXPECT_EQ(hand->getOpacity(), 0);
    after(2 * Harness::kFrame);
    EXPECT_EQ(hand->getOpacity(), 255);
    // The clock stands one frame past 1.0 s, so adding 3.0 s less two frames stops it one frame
    // short of 4.0 s.
    after(3.0 - 2 * Harness::kFrame);
    EXPECT_NE(hand->getPositionX(), 1e8f) << "one frame before 4.0 s";
    after(Harness::kFrame);
    EXPECT_EQ(hand->getPositionX(), 1e8f);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatOfZeroTakesNoTimeAndTheSequenceGoesOn) {
    Node* n = addNode();
    bool after0 = false;
    // Zero rounds must leave the node untouched: running one round, or jumping to its end value,
    // would give a scale of 0.5 instead of 1.
    n->runAction(seq(repeat(scaleTo(0.3, 0.5f), 0), call([&] { after0 = true; })));
    startActions();
    EXPECT_TRUE(after0);
    EXPECT_EQ(n->getScale(), 1);
}

TEST_F(ActionTest, RepeatOfAnInstantRunsEveryRoundAtOnce) {
    Node* n = addNode();
    int plays = 0;
    n->runAction(repeat(call([&] { ++plays; }), 3));
    startActions();
    EXPECT_EQ(plays, 3);
}

TEST_F(ActionTest, NearlyEndlessRepeatKeepsItsPhaseAndNeverOverflows) {
    // A pulse of 0.3 s + 0.3 s repeated 4294967295 times after a 0.5 s wait.
    Node* n = addNode();
    // The count is the largest 32-bit unsigned value, so adding one to it wraps to 0, and the
    // whole repeat would last about 2.6e9 s.
    n->runAction(seq(delay(0.5), repeat(seq(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.0f)), 4294967295u)));
    startActions();
    after(0.5 + 600 * 0.6);  // 600 whole pulses later
    // The scale moves by 0.1 in 0.3 s, about 0.0056 a frame, so a drift of a single frame after
    // 360 s of pulses would exceed the 1e-4 tolerance.
    EXPECT_NEAR(n->getScale(), 1.0f, 1e-4);
    after(0.3);
    EXPECT_NEAR(n->getScale(), 0.9f, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, EndlessRepeatOfAnInstantDoesNotHangAFrame) {
    Node* n = addNode();
    long count = 0;
    // A round takes no time, so a loop that ran rounds until the frame's time was used up would
    // never return. How many rounds fit in a frame is left open; the action just has to stay
    // alive.
    n->runAction(repeatForever(call([&] { ++count; })));
    startActions();
    EXPECT_GT(count, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, CompletionWritesTheExactTarget) {
    Node* n = addNode();
    n->setScale(0.37f);
    n->setOpacity(13);
    // The shorter members finish first and their values must hold until 0.7 s. The comparisons are
    // exact because start + (target - start) in floats can miss the target by a rounding step.
    n->runAction(together(scaleTo(0.3, 1.0f), fadeTo(0.7, 254), rotateTo(0.2, -130)));
    startActions();
    after(0.7);
    EXPECT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->getOpacity(), 254);
    EXPECT_EQ(n->getRotation(), -130.0f);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestMember) {
    Node* n = addNode();
    bool done = false;
    n->runAction(
        seq(together(moveTo(0.5, {600, 307}), rotateTo(0.2, 0)), call([&] { done = true; })));
    startActions();
    after(0.5 - Harness::kFrame);
    EXPECT_FALSE(done);
    after(Harness::kFrame);
    EXPECT_TRUE(done);
}

TEST_F(ActionTest, IntermediateOpacityIsTheWholePartOfTheBlend) {
    Node* n = addNode();
    n->setOpacity(0);
    n->runAction(fadeTo(1.0, 255));
    startActions();
    after(0.5);
    EXPECT_EQ(n->getOpacity(), 127);  // 255 * 0.5 = 127.5
}

TEST_F(ActionTest, JumpInPlaceHopsAndLands) {
    Node* n = addNode();
    n->setPosition({50, 50});
    n->runAction(jumpBy(0.6, {0, 0}, 5, 2));
    startActions();
    // Two hops share 0.6 s, so each takes 0.3 s and peaks halfway, 5 above the starting y of 50.
    after(0.15);  // the top of the first hop
    EXPECT_NEAR(n->getPositionY(), 55, 1e-3);
    after(0.45);
    EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

TEST_F(ActionTest, ShakeByMovesLeavesTheNetDisplacement) {
    Node* n = addNode();
    n->runAction(seq(moveBy(0.2, {5, 0}), moveBy(0.2, {-5, 0}), moveBy(0.1, {5, 0})));
    startActions();
    after(0.5);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
}

TEST_F(ActionTest, BlinkEndsWithTheVisibilityItStartedWith) {
    // Both starting states are tried, since a blink that simply ended visible would pass with the
    // first one alone.
    for (bool startVisible : {true, false}) {
        Node* n = addNode();
        n->setVisible(startVisible);
        n->runAction(blink(0.5, 1));
        startActions();
        after(0.1);
        EXPECT_NE(n->isVisible(), startVisible);
        after(0.4);
        EXPECT_EQ(n->isVisible(), startVisible);
    }
}

TEST_F(ActionTest, EaseCurvesKeepTheirEndsAndTheirShape) {
    for (Ease e : {Ease::Linear, Ease::BackIn, Ease::BackOut, Ease::SineOut}) {
        EXPECT_EQ(applyEase(e, 0), 0);
        EXPECT_EQ(applyEase(e, 1), 1);
    }
    EXPECT_LT(applyEase(Ease::BackIn, 0.2f), 0);      // pulls back first
    EXPECT_GT(applyEase(Ease::BackOut, 0.8f), 1);     // overshoots, then settles
    EXPECT_GT(applyEase(Ease::SineOut, 0.5f), 0.5f);  // decelerates
}

TEST_F(ActionTest, EasedMoveOvershootsAndSettlesOnTarget) {
    Node* n = addNode();
    n->setPosition({0, 1200});
    n->runAction(seq(delay(0.2), easeBackOut(moveTo(1.0, {0, 0}))));
    startActions();
    after(1.0);
    // Taking off the 0.2 s delay, the move is at 0.8 of its length. The curve is above 1 there, so
    // 1200 * (1 - eased) falls below 0.
    EXPECT_LT(n->getPositionY(), 0);  // past the end
    after(0.2);
    EXPECT_EQ(n->getPositionY(), 0);
}

TEST_F(ActionTest, LaterActionWinsOnTheSamePropertyAndStartValuesAreReadAtStart) {
    // A second squeeze started mid-way reads the partly shrunk scale as its base.
    Node* n = addNode();
    n->runAction(seq(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.0f)));
    startActions();
    after(0.15);
    // Halfway through the first shrink the scale is about 1 - 0.1 * 0.5 = 0.95, so the second
    // sequence goes to 0.85 and back to 0.95. The first still has 0.45 s to run, so both write the
    // scale in the same frames.
    const float base = n->getScale();
    n->runAction(seq(scaleTo(0.3, base - 0.1f), scaleTo(0.3, base)));
    after(1.0);
    EXPECT_NEAR(n->getScale(), base, 1e-5);
}

TEST_F(ActionTest, StopAllStopsOnlyTheNodesOwnActions) {
    Node* parent = addNode();
    Node* child = Node::create<Node>();
    parent->addChild(child);
    Node* other = addNode();
    parent->runAction(moveTo(1, {10, 0}));
    child->runAction(moveTo(1, {10, 0}));
    // The parent runs a fade on another node: it is the parent's action, not the other's.
    other->setOpacity(0);
    parent->runAction(targeted(other, fadeIn(1)));
    startActions();
    // Stopping straight after the start frame, at zero progress, is what makes the exact zeros
    // below possible. The fade stops because parent ran it, although it writes to other.
    parent->stopAllActions();
    after(1);
    EXPECT_EQ(parent->getPositionX(), 0);
    EXPECT_EQ(child->getPositionX(), 10);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ACallbackThatStopsItsOwnerEndsTheSequence) {
    Node* n = addNode();
    bool second = false;
    // The stop arrives while the sequence is being stepped. The second callback would run in the
    // same frame, so the sequence must notice the stop before going on to its next member.
    n->runAction(seq(call([n] { n->stopAllActions(); }), call([&] { second = true; })));
    startActions();
    frames(2);
    EXPECT_FALSE(second);
}

TEST_F(ActionTest, ActionsDieWithTheirNode) {
    Node* n = addNode();
    bool fired = false;
    n->runAction(seq(delay(0.5), call([&] { fired = true; })));
    startActions();
    // From here on n must not be used, as a removed node may be freed once the frame ends.
    n->removeFromParent();
    after(1.0);
    EXPECT_FALSE(fired);
}

TEST_F(ActionTest, ANodeMovedWithinAFrameKeepsRunning) {
    Node* n = Node::create<Node>();
    scene_->addChild(n);
    Node* moved = Node::create<Node>();
    n->addChild(moved);
    moved->runAction(moveTo(0.1, {9, 9}));
    // Detaching with false must leave the pending action on the node. No frame is stepped before
    // the node gets its new parent.
    n->removeChild(moved, false);
    scene_->addChild(moved);
    EXPECT_TRUE(moved->isRunning());
    startActions();
    harness_.advance(0.1);
    EXPECT_EQ(moved->getPositionX(), 9);
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameInTurnAndKeepsTheLast) {
    Sprite* s = Sprite::createEmpty();
    scene_->addChild(s);
    // Three images at 0.1 s each take 0.3 s. A boundary belongs to the new image, so b.png shows
    // at exactly 0.1 s, and c.png gets its full turn before the action ends.
    s->runAction(animate({"a.png", "b.png", "c.png"}, 0.1));
    startActions();
    EXPECT_EQ(s->getTextureFile(), "a.png");
    harness_.advance(0.1);
    EXPECT_EQ(s->getTextureFile(), "b.png");
    harness_.advance(0.2);
    EXPECT_EQ(s->getTextureFile(), "c.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace engine
