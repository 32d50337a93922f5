// The level screen: the strip's first scroll, thumbnail taps and the level start, and its
// overlay's way back to the title screen.
#include "game/screens/level_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/particle_system.h"
#include "engine/scroll_view.h"
#include "game/core/globals.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

constexpr double kFrame = engine::Harness::kFrame;
// The strip's scrollable range with no side gaps: view 1500, content 4320.
constexpr float kRightEnd = 1500.0f - 4320.0f;

class LevelScreenTest : public OverlayTest {
  protected:
    void runLevelScreen(int arrivedFrom) {
        // The level must be set before the scene is built: the screen scrolls according to it and
        // then resets it to 1.
        CurrentNumber = arrivedFrom;
        run(LevelScreen::createScene());
    }
    float stripOffset() const {
        // 0 shows the strip's left end; values fall as it scrolls right, down to 1500 - 4320 =
        // -2820.
        return harness_.findAs<engine::ScrollView>("levelStrip")->getInnerContainerPosition().x;
    }
    // t counts on the harness clock and must not lie in the past, or the step would be negative.
    void advanceTo(double t) { harness_.advance(t - harness_.time()); }
    engine::Node* thumbnail(int k) const {
        return harness_.find("thumbnails[" + std::to_string(k) + "]");
    }
};

TEST_F(LevelScreenTest, FromTheTitleTheStripSweepsFromItsRightEnd) {
    // Set to 1 so that the 0 expected below proves the screen clears it.
    ISstory = 1;
    runLevelScreen(0);
    EXPECT_FLOAT_EQ(stripOffset(), kRightEnd);
    EXPECT_EQ(CurrentNumber, 1);
    EXPECT_EQ(Islevel, 1);
    EXPECT_EQ(ISstory, 0);

    // The strip holds still for 1 second and then sweeps for about 1.5, reaching 0 near 2.5.
    advanceTo(1.0 - kFrame);
    EXPECT_FLOAT_EQ(stripOffset(), kRightEnd);
    advanceTo(1.5);
    EXPECT_GT(stripOffset(), kRightEnd);
    EXPECT_LT(stripOffset(), 0);
    advanceTo(2.5 + 2 * kFrame);
    EXPECT_FLOAT_EQ(stripOffset(), 0);
}

TEST_F(LevelScreenTest, TheSceneryIsAddedInTheDesignsOrder) {
    runLevelScreen(0);
    std::vector<std::string> names;
    for (engine::Node* child : runningScene()->getChildByName("LevelScreen")->getChildren()) {
        names.push_back(child->getName());
    }
    const std::vector<std::string> expected = {
        "backdrop", "waveGrid", "leftShell", "rightShell", "leftShellBubbles", "rightShellBubbles"};
    auto first = std::find(names.begin(), names.end(), "backdrop");
    ASSERT_LE(std::distance(first, names.end()), static_cast<long>(names.size()));
    // If there is no backdrop, first is names.end() and the distance 0, so the test stops here
    // before the range below runs past the end. Children added ahead of the backdrop are not
    // looked at.
    ASSERT_GE(std::distance(first, names.end()), static_cast<long>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + expected.size()), expected);
}

struct ReturnCase {
    int level;
    float percent;
};

class ReturnScrollTest : public LevelScreenTest,
                         public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnScrollTest, ScrollsToTheLevelsPercentageInHalfASecond) {
    runLevelScreen(GetParam().level);
    // The percentage is a share of the scrollable range: for level 5, -2820 * 44.7 / 100 =
    // -1260.54.
    const float target = kRightEnd * GetParam().percent / 100.0f;
    advanceTo(0.5 - 2 * kFrame);
    // Without this, a strip placed at its target from the start would pass.
    EXPECT_GT(std::abs(stripOffset() - target), 1.0f);
    advanceTo(0.5 + kFrame);
    EXPECT_NEAR(stripOffset(), target, 0.01f);
    EXPECT_EQ(CurrentNumber, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReturnScrollTest,
                         ::testing::Values(ReturnCase{5, 44.7f}, ReturnCase{6, 44.2f},
                                           ReturnCase{4, 22.0f}, ReturnCase{1, 0.0f}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) {
                             return "level_" + std::to_string(info.param.level);
                         });

TEST_F(LevelScreenTest, BackFromTheLastLevelsTheStripBouncesBackToItsRightEnd) {
    runLevelScreen(11);
    advanceTo(0.5 + kFrame);
    // Level 11's target lies past the end of the strip, so the scroll overshoots -2820 before the
    // bounce brings it back.
    EXPECT_LT(stripOffset(), kRightEnd);
    advanceTo(2);
    EXPECT_FLOAT_EQ(stripOffset(), kRightEnd);
}

TEST_F(LevelScreenTest, TwoQuickTapsOnAThumbnailStartItsLevelOnce) {
    runLevelScreen(1);
    advanceTo(1);
    const engine::Vec2 thumb3 = harness_.centreOf("thumbnails[3]");
    harness_.tap(thumb3);
    EXPECT_EQ(CurrentNumber, 3);
    // 254 rather than 255 marks the thumbnail as taken; it goes back to 255 when the level cannot
    // be started.
    EXPECT_EQ(thumbnail(3)->getOpacity(), 254);
    // The second tap must be dropped: one sound here, one log line and one fade below.
    harness_.tap(thumb3);
    EXPECT_EQ(harness_.audio().countEffect("particle.mp3"), 1);

    harness_.advance(1.5);
    // The number in the log line is one below the level: log2 for level 3, log6 for level 7.
    EXPECT_EQ(harness_.countLogged("log2"), 1);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "MommyCheckup");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.5);
    EXPECT_EQ(runningName(), "MommyCheckup");
    EXPECT_EQ(CurrentNumber, 3);
    EXPECT_EQ(Islevel, 0);
}

// The level table gives level 7 a factory that returns no scene. The tap has switched input off by
// then, so a failed start has to undo that, or the player would be stuck.
TEST_F(LevelScreenTest, ALevelNotInTheGameLeavesThePlayerHereWithInputOn) {
    runLevelScreen(7);
    advanceTo(1);
    const engine::Vec2 thumb7 = harness_.centreOf("thumbnails[7]");
    harness_.tap(thumb7);
    EXPECT_FALSE(engine::Director::get().eventDispatcher().isEnabled());

    harness_.advance(0.6);
    EXPECT_TRUE(
        harness_.logged("level 7 cannot be started: the level screen stays, input is on again"));
    EXPECT_TRUE(engine::Director::get().eventDispatcher().isEnabled());
    EXPECT_EQ(CurrentNumber, 1);
    EXPECT_EQ(Islevel, 1);
    EXPECT_EQ(thumbnail(7)->getOpacity(), 255);
    EXPECT_EQ(runningName(), "LevelScreen");

    // A second try reaches the start again, so input and thumbnail are really usable and not just
    // reported so.
    harness_.tap(thumb7);
    harness_.advance(0.6);
    EXPECT_EQ(harness_.countLogged("log6"), 2);
}

TEST_F(LevelScreenTest, OverlayHasNoNextButtonAndTheMusicButtonBesideHome) {
    runLevelScreen(0);
    EXPECT_FALSE(LevelScreen_setting->nextMenu->isVisible());
    EXPECT_EQ(LevelScreen_setting->musicMenu->getPosition(), engine::Vec2(170, 500));
    EXPECT_EQ(LevelScreen_setting->getParent()->getName(), "LevelScreen");
    EXPECT_EQ(LevelScreen_setting->getLocalZOrder(), 50);
    harness_.advance(1);
    // The button is hidden, so a tap where it would be must change nothing: no next level and no
    // log line.
    harness_.tap(kNextPoint);
    EXPECT_EQ(CurrentNumber, 1);
    EXPECT_FALSE(harness_.logged("log Print 2"));
}

struct TitleCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*press)(engine::Harness&);
    double fadeSeconds;
    // The home button clicks once; the back key makes no sound.
    int clicks;
};

class BackToTitleTest : public LevelScreenTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BackToTitleTest, GoesStraightToTheTitleScreen) {
    runLevelScreen(0);
    // Past the first two seconds, in which the back key is ignored.
    advanceTo(2.5);
    harness_.audio().clear();
    GetParam().press(harness_);
    EXPECT_FALSE(LevelScreen_setting->isExitQuestionShown());
    EXPECT_TRUE(harness_.logged("main Screen"));
    EXPECT_EQ(harness_.audio().countEffect("click_Selection.mp3"), GetParam().clicks);

    harness_.advance(1);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "MainScreen");
    EXPECT_DOUBLE_EQ(fades[0].seconds, GetParam().fadeSeconds);
    EXPECT_EQ(fades[0].colour, engine::Color3B::white());
    EXPECT_EQ(runningName(), "MainScreen");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BackToTitleTest,
    ::testing::Values(TitleCase{"home", [](engine::Harness& h) { h.tap(kHomePoint); }, 0.7, 1},
                      TitleCase{"back_key", [](engine::Harness& h) { h.keyBack(); }, 0.5, 0}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(LevelScreenTest, BackKeyDoesNothingInTheFirstTwoSeconds) {
    runLevelScreen(0);
    advanceTo(1.9);
    harness_.keyBack();
    // Goes on to 2.9, so a key press held back until the two seconds are over would show up too.
    harness_.advance(1);
    EXPECT_TRUE(fades.empty());
    EXPECT_FALSE(harness_.logged("main Screen"));
}

TEST_F(LevelScreenTest, ShellsOpenAfterSevenSecondsWithTheirBubbles) {
    runLevelScreen(0);
    auto* shell = harness_.findAs<engine::Sprite>("leftShell");
    auto* bubbles = harness_.findAs<engine::ParticleSystem>("leftShellBubbles");
    EXPECT_FALSE(bubbles->isActive());
    advanceTo(7.1);
    EXPECT_EQ(shell->getTextureFile(), "LevelScreen_Object2.png");
    EXPECT_TRUE(bubbles->isActive());
    // Seven seconds after the first check the shell has its other picture again and the bubbles
    // have stopped.
    advanceTo(14.1);
    EXPECT_EQ(shell->getTextureFile(), "LevelScreen_Object1.png");
    EXPECT_FALSE(bubbles->isActive());
}

}  // namespace
}  // namespace game::testing
