// One-shot and repeating timers: timing, rescheduling while pending, death with the node.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

// Steps the engine frame by frame and checks on which frame timers set on a scene node call back.
// A timer's first frame only starts its clock, so a delay of 0.5 s fires 0.5 s plus one frame
// after it was asked for. Tests that measure timing therefore run one frame() before they advance.
class SchedulerTest : public testing::EngineTest {
  protected:
    Scheduler& scheduler() { return Director::get().scheduler(); }
    Node* addNode() {
        Node* n = Node::create<Node>();
        scene_->addChild(n);
        return n;
    }
};

TEST_F(SchedulerTest, OnceFiresOnTheSameFrameAsADelayOfTheSameLength) {
    Node* n = addNode();
    int timer = 0, action = 0;
    scheduler().scheduleOnce(n, "GotoNext", 0.5, [&] { ++timer; });
    n->runAction(seq(delay(0.5), call([&] { ++action; })));
    harness_.frame();
    // After the starting frame this runs 29 of the 30 frames in half a second, so both counters
    // must still be 0.
    harness_.advance(0.5 - Harness::kFrame);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(action, 0);
    harness_.frame();
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(action, 1);
    harness_.advance(2);
    EXPECT_EQ(timer, 1);
}

TEST_F(SchedulerTest, SchedulingAgainWhilePendingRunsOnce) {
    struct Case {
        Reschedule policy;
        double secondCallAt;
        double firesAt;  // after the first call
    };
    // Keep ignores the second call, so the timer is due at 0.5. Restart counts afresh from it: 0.3
    // + 0.5 = 0.8.
    const Case cases[] = {{Reschedule::Keep, 0.3, 0.5}, {Reschedule::Restart, 0.3, 0.8}};
    for (const Case& c : cases) {
        Node* n = addNode();
        int calls = 0;
        scheduler().scheduleOnce(
            n, "GOTONext", 0.5, [&] { ++calls; }, c.policy);
        harness_.frame();
        harness_.advance(c.secondCallAt - Harness::kFrame);
        scheduler().scheduleOnce(
            n, "GOTONext", 0.5, [&] { ++calls; }, c.policy);
        harness_.advance(c.firesAt - c.secondCallAt - Harness::kFrame);
        EXPECT_EQ(calls, 0) << "one frame early";
        // The first of these frames reaches firesAt, and the second makes up for the frame that
        // started the clock.
        harness_.advance(2 * Harness::kFrame);
        EXPECT_EQ(calls, 1);
        harness_.advance(1.0);
        EXPECT_EQ(calls, 1) << "never a second call";
    }
}

TEST_F(SchedulerTest, RepeatingTimerStaysOnItsGridAndStartsOneIntervalLater) {
    Node* n = addNode();
    std::vector<double> at;
    scheduler().schedule(n, "PlayPartical", 0.5, [&] { at.push_back(harness_.time()); });
    const double t0 = harness_.time();
    harness_.frame();
    harness_.advance(2.0);
    // The fourth firing, at 4 * 0.5 s, falls on the last frame advanced.
    ASSERT_EQ(at.size(), 4u);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - t0, 0.5 * (i + 1) + Harness::kFrame, 1e-6);
}

TEST_F(SchedulerTest, ARepeatKeepsItsOvershootSoAnIntervalOffTheFrameGridDoesNotDrift) {
    // 0.125 s is 7.5 frames: the firings alternate 8 and 7 frames apart, 8 in a second.
    Node* n = addNode();
    int calls = 0;
    scheduler().schedule(n, "PlayPartical", 0.125, [&] { ++calls; });
    harness_.frame();
    // Counted from the starting frame, the firings fall on frames 8, 15, 23, 30, 38, 45, 53 and
    // 60, and this stops at 59. Dropping the overshoot would cost 8 frames each time and give only
    // 7 firings by frame 60.
    harness_.advance(1.0 - Harness::kFrame);
    EXPECT_EQ(calls, 7) << "one frame before the second is up";
    harness_.frame();
    EXPECT_EQ(calls, 8);
}

TEST_F(SchedulerTest, TimersDieWithTheirNode) {
    Node* n = addNode();
    bool fired = false;
    scheduler().scheduleOnce(n, "k", 0.2, [&] { fired = true; });
    harness_.frame();
    n->removeFromParent();
    harness_.advance(1);
    EXPECT_FALSE(fired);
    // The entry itself must be gone, not just silent.
    EXPECT_EQ(scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, ACallbackMayScheduleItsOwnKeyAgain) {
    Node* n = addNode();
    int calls = 0;
    // The function has a name so that it can schedule itself, and it captures locals by reference,
    // so its timers must be finished before the test returns.
    std::function<void()> again = [&] {
        ++calls;
        // Runs while the timer with the same key is still firing. The new entry must survive the
        // end of that firing, or the count would stop at 1.
        if (calls < 3) scheduler().scheduleOnce(n, "k", 0.1, again);
    };
    scheduler().scheduleOnce(n, "k", 0.1, again);
    harness_.advance(1);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace engine
