// Scene changes: fades, which scene runs when, input during a change, the end of the app.
#include "engine/director.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/action.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

// Drives the shared Director one harness frame at a time and checks which scene runs, which one
// hears input and which clocks move. The base fixture has already put scene_ on stage, so a scene
// change here starts from a running scene: makeScene builds the second one, replaceScene only
// files the request, and the following frames carry it out. Observers and input listeners are set
// on the same Director before the frames that should reach them. The last tests need no second
// scene and check the background pause, the end of the app and the mapping from screen to design
// points.
class DirectorTest : public testing::EngineTest {
  protected:
    Scene* makeScene(const char* name) {
        Scene* s = Node::create<Scene>();
        s->setName(name);
        return s;
    }
};

// The observer notes each event as one word and the scene's name, so the closing comparison checks
// the order as well as the set: the fade begins before the new scene starts.
TEST_F(DirectorTest, ReplaceWaitsForTheNextFrameAndBothScenesLiveDuringTheFade) {
    Scene* next = makeScene("Next");
    std::vector<std::string> events;
    Director::get().setSceneObserver([&](const SceneEvent& e) {
        events.push_back(std::string(e.kind == SceneEvent::Started     ? "start "
                                     : e.kind == SceneEvent::FadeBegan ? "fade "
                                                                       : "faded ") +
                         e.scene->getName());
    });
    Director::get().replaceScene(next, {0.5, Color3B::black()});
    EXPECT_EQ(Director::get().getRunningScene(), scene_) << "not inside the caller";
    harness_.frame();
    EXPECT_EQ(Director::get().getRunningScene(), next);
    EXPECT_EQ(Director::get().getOutgoingScene(), scene_);
    EXPECT_TRUE(scene_->isRunning());
    // One frame has already run, so this stops a frame short of the 0.5 s. The fade must still be
    // on here and gone after one more frame.
    harness_.advance(0.5 - 2 * Harness::kFrame);
    EXPECT_TRUE(Director::get().isTransitionRunning());
    harness_.frame();
    EXPECT_FALSE(Director::get().isTransitionRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"fade Next", "start Next", "faded Next"}));
}

TEST_F(DirectorTest, NoTouchOrKeyReachesEitherSceneDuringTheFadeAndTheSwitchStays) {
    int heard = 0;
    TouchListener l;
    l.onTouchBegan = [&](Touch&) {
        ++heard;
        return true;
    };
    // Both scenes get the same listener and so share one counter, which shows a tap that reaches
    // either of them.
    Director::get().eventDispatcher().addTouchListener(scene_, l);
    Scene* next = makeScene("Next");
    Director::get().eventDispatcher().addTouchListener(next, l);

    Director::get().eventDispatcher().setEnabled(false);  // as a Next tap does
    Director::get().replaceScene(next, {0.5, Color3B::white()});
    Director::get().eventDispatcher().setEnabled(true);  // the new overlay's build switches it on
    harness_.tap({5, 5});
    harness_.advance(0.3);
    harness_.tap({5, 5});
    EXPECT_EQ(heard, 0);
    // Together with the 0.3 s before, this makes 0.6 s and so passes the end of the 0.5 s fade.
    harness_.advance(0.3);
    harness_.tap({5, 5});
    EXPECT_EQ(heard, 1) << "after the fade the game's switch applies";
}

TEST_F(DirectorTest, ActionsOfTheNewSceneStartWhenItsFadeStarts) {
    Scene* next = makeScene("Next");
    Node* n = Node::create<Node>();
    next->addChild(n);
    // The -1 stands for an action that has not fired, which the closing comparison would reject.
    double firedAt = -1;
    n->runAction(seq(delay(0.2), call([&] { firedAt = harness_.time(); })));
    Director::get().replaceScene(next, {0.5, Color3B::white()});
    const double requested = harness_.time();
    harness_.advance(1.0);
    // The change starts in the next frame, which is also the action's first step.
    EXPECT_NEAR(firedAt - requested, Harness::kFrame + 0.2, 1e-6);
}

TEST_F(DirectorTest, ASecondReplaceDuringAFadeWaitsForItToEnd) {
    Scene* a = makeScene("A");
    Director::get().replaceScene(a, {0.5, Color3B::white()});
    harness_.frame();
    Scene* b = makeScene("B");
    Director::get().replaceScene(b, {0.5, Color3B::white()});
    // Scene A's fade is about half done here, so B must still wait. Another 0.5 s takes the clock
    // past A's end and into B's fade, during which B already counts as the running scene.
    harness_.advance(0.25);
    EXPECT_EQ(Director::get().getRunningScene(), a);
    harness_.advance(0.5);
    EXPECT_EQ(Director::get().getRunningScene(), b);
}

TEST_F(DirectorTest, BackgroundFreezesTheClocksAndTheFirstFrameBackHasNoDelta) {
    Node* n = Node::create<Node>();
    scene_->addChild(n);
    n->runAction(moveTo(1, {100, 0}));
    // This frame only captures the start position. The next 0.5 s is then exactly half of the 1 s
    // move, which puts x at 50.
    startActions();
    harness_.advance(0.5);
    Director::get().enterBackground();
    harness_.advance(5);
    Director::get().enterForeground();
    // The five seconds away and this first frame back must both add nothing, so x is still 50.
    // Half a second more completes the move.
    harness_.frame();
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    harness_.advance(0.5);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(DirectorTest, EndIsIdempotentAndReportedOnce) {
    int ended = 0;
    Director::get().setEndObserver([&] { ++ended; });
    Director::get().end();
    Director::get().end();
    // Two frames are run so that a second report in a later frame would be counted too.
    harness_.frame();
    harness_.frame();
    EXPECT_TRUE(Director::get().isEnding());
    EXPECT_EQ(ended, 1);
}

TEST_F(DirectorTest, ExactFitMapsScreenPixelsToDesignPoints) {
    // Each axis has its own scale: 1170 * 1136 / 2340 = 568 and 540 * 640 / 1080 = 320. Screen y
    // grows downwards and design y upwards, so the screen's top row is y 640.
    Director::get().setFrameSize({2340, 1080});
    const Vec2 centre = Director::get().screenToDesign({1170, 540});
    EXPECT_NEAR(centre.x, 568, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
    const Vec2 topLeft = Director::get().screenToDesign({0, 0});
    EXPECT_NEAR(topLeft.y, 640, 1e-3);
    EXPECT_EQ(Director::get().getWinSize(), Size(1136, 640));
}

}  // namespace
}  // namespace engine
