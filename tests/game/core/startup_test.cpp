// Launch, the screen fit, the stored settings and the background/foreground volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/store.h"
#include "game/core/app_delegate.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

// Tests the launch path of AppDelegate together with the screen-fit helpers it relies on. The fit
// tables feed window sizes to computeFit and the out-of-sight helpers, with no app running. The
// StartupTest cases start from the clean globals and empty store set up by GameTest, optionally
// seed the store, launch, then compare globals, recorded audio calls and the settings file.
// Seeding has to come before the launch, because the launch is what turns stored switches into
// volumes.
struct FitCase {
    const char* screen;
    engine::Size pixels;
    Fit expected;
    bool logged;  // a screen with no usable size is reported
};

class FitTable : public ::testing::TestWithParam<FitCase> {
  protected:
    engine::Harness harness_;  // captures the log
};

TEST_P(FitTable, GivesTheScalesAndGaps) {
    const FitCase& c = GetParam();
    const Fit fit = computeFit(c.pixels);
    // Checked in both directions: a usable size must log nothing, and a size with a zero side must
    // log something while still giving the neutral fit.
    EXPECT_EQ(!harness_.logLines().empty(), c.logged);
    EXPECT_NEAR(fit.xScale, c.expected.xScale, 1e-4);
    EXPECT_NEAR(fit.yScale, c.expected.yScale, 1e-4);
    EXPECT_NEAR(fit.xMaxGap, c.expected.xMaxGap, 0.01);
    EXPECT_NEAR(fit.yMaxGap, c.expected.yMaxGap, 0.01);
    EXPECT_NEAR(fit.xGap, c.expected.xGap, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitTable,
    ::testing::Values(FitCase{"design", {1136, 640}, {1, 1, 0, 0, 0}, false},
                      FitCase{"wide", {2340, 1080}, {0.8192f, 1, 125.33f, 0, 72.0f}, false},
                      FitCase{"four_by_three", {2048, 1536}, {1, 0.7512f, 0, 106.0f, 0}, false},
                      // 1140 x 640: 2 points of gap, less than 90 pixels, so the whole gap is kept.
                      FitCase{"just_wider", {1140, 640}, {0.99649f, 1, 2.0f, 0, 2.0f}, false},
                      FitCase{"zero", {0, 0}, {1, 1, 0, 0, 0}, true},
                      FitCase{"zero_width", {0, 1080}, {1, 1, 0, 0, 0}, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.screen); });

// A parked thing keeps its usual spot wherever the window does not reach it and otherwise
// waits just past the window's edge (plus a 10-point margin), on either side. The box here is
// 100 wide around its position: it reaches 50 to each side.
TEST(OutOfSight, KeepsTheDesignsSpotUnlessTheWindowReachesIt) {
    struct Case {
        const char* window;
        engine::Size pixels;
        float right, left;  // where spots at x 1483 and x -400 end up
    };
    // At 2.5:1 the window is 1600 points wide, 232 extra a side, so its right edge is 1368; adding
    // 60 (half the box plus the margin) gives 1428, still short of 1483, and the spot stays. At
    // 32:9 the edge is 1705.78 and 1765.78 passes 1483, so the spot moves out.
    const Case kCases[] = {
        {"design", {1136, 640}, 1483, -400},
        {"2340x1080", {2340, 1080}, 1483, -400},
        {"2.5:1", {2700, 1080}, 1483, -400},
        {"32:9", {3840, 1080}, 1136 + 569.78f + 60, -569.78f - 60},
        {"4:1", {4320, 1080}, 1136 + 712.0f + 60, -712.0f - 60},
    };
    engine::Harness harness;  // owns the node's pool
    engine::Node* node = engine::Node::create<engine::Node>();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.window);
        applyFit(computeFit(c.pixels));
        const engine::Vec2 right = outOfSightRight(node, {1483, 211});
        const engine::Vec2 left = outOfSightLeft(node, {-400, 211});
        EXPECT_NEAR(right.x, c.right, 0.01);
        EXPECT_NEAR(left.x, c.left, 0.01);
        EXPECT_EQ(right.y, 211);
        EXPECT_EQ(left.y, 211);
    }
    // The helpers take no fit argument, so the applied fit is shared state that outlives this
    // test. The loop ends on the 4:1 window; this puts the design fit back for whatever runs next.
    applyFit(computeFit({1136, 640}));
}

class StartupTest : public testing::GameTest {
  protected:
    explicit StartupTest(engine::Size frame = {1136, 640}) : GameTest(frame) {}

    std::vector<std::string> audioOps() {
        std::vector<std::string> ops;
        for (const engine::AudioCall& c : harness_.audio().calls()) ops.push_back(c.op);
        return ops;
    }
    // What a later launch finds in the store.
    void storeSettings(int soundValue, int musicValue) {
        // The first-launch flag is set too, so that the launch reads these values instead of
        // storing its defaults.
        engine::SettingsStore& store = engine::settingsStore();
        store.setBool("FirstTime_Enter", true);
        store.setInt("sound", soundValue);
        store.setInt("Music", musicValue);
        store.flush();
    }
    // A second store built from the same path shows what reached the file, not what the live store
    // holds in memory.
    engine::SettingsStore reread() {
        return engine::SettingsStore(engine::settingsStore().filePath());
    }

    // Destroyed before the harness_ of the base class, which matters because the app's destruction
    // still makes an audio call.
    AppDelegate app_;
};

class WideStartupTest : public StartupTest {
  protected:
    WideStartupTest() : StartupTest({2340, 1080}) {}
};

// Both sizes must hold at once: SCREEN_SIZE in device pixels and the director's size in design
// points. Were the fit computed from 1136 x 640, mrXscale would be 1 and both gaps 0.
TEST_F(WideStartupTest, ReadsTheDeviceSizeBeforeTheDesignResolution) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    const engine::Director& director = engine::Director::get();
    EXPECT_EQ(SCREEN_SIZE, engine::Size(2340, 1080));
    EXPECT_EQ(director.getWinSize(), engine::Size(1136, 640));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_NEAR(mrXscale, 0.8192f, 1e-4);
    EXPECT_FLOAT_EQ(mrYscale, 1.0f);
    EXPECT_NEAR(mrXMaxGap, 125.33f, 0.01);
    EXPECT_NEAR(mrXGap, 72.0f, 0.01);
    EXPECT_EQ(runningName(), "SplashScreen");
}

TEST_F(StartupTest, AddsFontsThenImagesInFront) {
    app_.applicationDidFinishLaunching();
    const std::vector<std::string>& paths = engine::fileUtils().searchPaths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], "images");
    EXPECT_EQ(paths[1], "fonts");
}

TEST_F(StartupTest, FirstLaunchStoresBothSwitchesOn) {
    app_.applicationDidFinishLaunching();
    // The fixture's store begins empty, which is what makes this a first launch.
    const engine::SettingsStore onDisk = reread();
    EXPECT_TRUE(onDisk.getBool("FirstTime_Enter"));
    EXPECT_EQ(onDisk.getInt("sound"), 1);
    EXPECT_EQ(onDisk.getInt("Music"), 1);
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(Music, 1);
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.1f);
}

TEST_F(StartupTest, StartsTheMusicWithoutReleasingIt) {
    app_.applicationDidFinishLaunching();
    const auto& calls = harness_.audio().calls();
    // Stops the test before the indexing below could run past the end. The positions are exact, so
    // an audio call made ahead of stopMusic would fail the test.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "stopMusic");
    EXPECT_FLOAT_EQ(calls[0].value, 0.0f);
    EXPECT_EQ(calls[1].op, "playMusic");
    EXPECT_EQ(calls[1].file, "BabyBG.mp3");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].op, "musicVolume");
    EXPECT_FLOAT_EQ(calls[2].value, 0.1f);
}

TEST_F(StartupTest, LaterLaunchWithSoundOffKeepsTheStore) {
    storeSettings(0, 1);
    app_.applicationDidFinishLaunching();
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(Music, 1);
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 0.0001f);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.1f);
    // Had the first-launch defaults been written again, this would read 1.
    EXPECT_EQ(reread().getInt("sound"), 0);
}

// One value above the range and one below it, so a plain non-zero or greater-than-zero check would
// not pass for both.
TEST_F(StartupTest, DamagedStoredSwitchesCountAsOff) {
    storeSettings(7, -1);
    app_.applicationDidFinishLaunching();
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(Music, 0);
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 0.0001f);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.0001f);
    EXPECT_TRUE(harness_.logged("stored \"sound\" is 7, neither 0 nor 1: treated as off"));
    EXPECT_TRUE(harness_.logged("stored \"Music\" is -1, neither 0 nor 1: treated as off"));
}

// The last two fields are the levels expected after returning to the foreground; in the background
// both are 0.0001 whatever the switches say.
struct VolumeCase {
    int soundValue;
    int musicValue;
    float effectsBack;
    float musicBack;
};

// Only the parameter interface is added, since StartupTest already derives from ::testing::Test
// and TestWithParam would bring in a second copy of it.
class BackgroundVolumes : public StartupTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(BackgroundVolumes, GoQuietAndComeBackOnlyWhenOn) {
    const VolumeCase& c = GetParam();
    storeSettings(c.soundValue, c.musicValue);
    app_.applicationDidFinishLaunching();
    app_.applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 0.0001f);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.0001f);
    app_.applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), c.effectsBack);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), c.musicBack);
}

INSTANTIATE_TEST_SUITE_P(Settings, BackgroundVolumes,
                         ::testing::Values(VolumeCase{1, 1, 1.0f, 0.1f},
                                           VolumeCase{0, 1, 0.0001f, 0.1f},
                                           VolumeCase{1, 0, 1.0f, 0.0001f},
                                           VolumeCase{0, 0, 0.0001f, 0.0001f}));

TEST_F(StartupTest, BackgroundStopsNothing) {
    app_.applicationDidFinishLaunching();
    // Drops the launch's own stopMusic and playMusic, which the loop below would otherwise reject.
    harness_.audio().clear();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    for (const std::string& op : audioOps()) {
        EXPECT_TRUE(op == "effectsVolume" || op == "musicVolume") << op;
    }
}

TEST(AppDelegateLife, DestructionEndsTheAudio) {
    // Outlives the app in the inner scope, so the call made by its destructor is still recorded
    // and can be read afterwards.
    engine::Harness harness;
    { AppDelegate app; }
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(harness.audio().calls().empty());
    EXPECT_EQ(harness.audio().calls().back().op, "end");
}

}  // namespace
}  // namespace game
