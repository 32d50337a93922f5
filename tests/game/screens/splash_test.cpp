// The splash screen: the loading bar leads to the title through black; touches only log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/progress_timer.h"
#include "game/screens/splash_screen.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

using engine::SceneEvent;

// Runs the splash screen without touching it further, then checks its timing, touch log and fish
// from outside. The constructor installs the scene observer before run(), so even events of the
// first scene end up in events_. Tests then drive simulated time through harness_ and look up what
// was recorded.
class SplashTest : public testing::GameTest {
  protected:
    struct Seen {
        SceneEvent::Kind kind;
        std::string scene;
        engine::Transition transition;
        double time;
    };

    SplashTest() {
        useDesignResolution();
        engine::Director::get().setSceneObserver([this](const SceneEvent& e) {
            // The scene can be null in an event, and the name is kept as a string so that a record
            // stays readable after its scene is gone.
            events_.push_back({e.kind, e.scene ? e.scene->getName() : "", e.transition,
                               engine::Director::get().getTotalTime()});
        });
        run(SplashScreen::createScene());
    }

    // Returns the earliest match, or null. The pointer leads into events_, so it must be read
    // before more frames run, as a new event can move the vector's storage.
    const Seen* firstEvent(SceneEvent::Kind kind, const std::string& scene) const {
        for (const Seen& e : events_) {
            if (e.kind == kind && e.scene == scene) return &e;
        }
        return nullptr;
    }

    std::vector<Seen> events_;
};

TEST_F(SplashTest, IsTheRunningSceneNamedAfterItsClass) {
    EXPECT_EQ(runningName(), "SplashScreen");
    EXPECT_NE(harness_.find("SplashScreen"), nullptr);
}

// Checkpoints by total time: 0% at 0.5 s, about 50% at 4.0 s, 100% at 7.5 s.
TEST_F(SplashTest, FillsItsBarAndFadesThroughBlackToTheTitleAtEightSeconds) {
    auto* bar = harness_.findAs<engine::ProgressTimer>("barFill");
    ASSERT_NE(bar, nullptr);
    harness_.advance(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    harness_.advance(3.5);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 0.5f);
    harness_.advance(3.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);

    // The first frame started the bar; 8.0 s later it asks for the title.
    harness_.advance(0.5 - engine::Harness::kFrame);
    // The advances add up to one frame short of 8.0 s, so the request must not exist yet. The next
    // frame makes it, and the one after that carries it out and begins the fade.
    EXPECT_FALSE(engine::Director::get().isChangePending());
    EXPECT_EQ(firstEvent(SceneEvent::FadeBegan, "MainScreen"), nullptr);
    harness_.frame();
    EXPECT_TRUE(engine::Director::get().isChangePending());
    harness_.frame();
    const Seen* fade = firstEvent(SceneEvent::FadeBegan, "MainScreen");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->transition.duration, 0.5);
    EXPECT_EQ(fade->transition.color, engine::Color3B::black());
    EXPECT_EQ(runningName(), "MainScreen");

    harness_.advance(0.5);
    EXPECT_NE(firstEvent(SceneEvent::FadeEnded, "MainScreen"), nullptr);
    EXPECT_EQ(engine::Director::get().getOutgoingScene(), nullptr);
}

// Rounding is to the nearest point: 99.6 gives 100 and 520.7 gives 521. The drag logs one line,
// for its end point.
TEST_F(SplashTest, ReleasedTouchesAreLoggedInTurnWithWholePoints) {
    harness_.tap({100.4f, 99.6f});
    harness_.drag({300, 300}, {520.7f, 410.2f}, 0.2);
    harness_.tap({1000, 600});
    const std::vector<std::string> expected = {"1=Vec2(100,100);", "2=Vec2(521,410);",
                                               "3=Vec2(1000,600);"};
    std::vector<std::string> touchLines;
    for (const std::string& line : harness_.logLines()) {
        if (line.find("=Vec2(") != std::string::npos) touchLines.push_back(line);
    }
    EXPECT_EQ(touchLines, expected);
}

TEST_F(SplashTest, TouchesAndTheBackKeyDoNotShortenIt) {
    harness_.keyBack();
    for (int i = 0; i < 5; ++i) harness_.tap({568, 320});
    harness_.advance(7.5);
    EXPECT_EQ(runningName(), "SplashScreen");
    EXPECT_FALSE(engine::Director::get().isChangePending());
    EXPECT_EQ(harness_.audio().calls().size(), 0u);
}

TEST_F(SplashTest, FishCrossInTwentySecondsAndOnlyTheFourthDoesNotWiggle) {
    struct Crossing {
        const char* name;
        float xAtFourAndAHalf;
        bool wiggles;
    };
    const Crossing crossings[] = {{"fish[1]", 215, true},
                                  {"fish[2]", 985, true},
                                  {"fish[3]", 985, true},
                                  {"fish[4]", 215, false}};
    // 4.5 s is 0.225 of a 20 s crossing, and two 2 s wiggles plus 0.5 s.
    harness_.advance(4.5);
    for (const Crossing& c : crossings) {
        engine::Node* fish = harness_.find(c.name);
        ASSERT_NE(fish, nullptr) << c.name;
        EXPECT_NEAR(fish->getPositionX(), c.xAtFourAndAHalf, 0.01f) << c.name;
        // Two whole 2 s wiggles and the first step of the third.
        EXPECT_FLOAT_EQ(fish->getRotation(), c.wiggles ? -10.0f : 0.0f) << c.name;
    }
}

}  // namespace
}  // namespace game
