// The real game played through the headless driver: launch to the spa, checked on the event
// stream's scene changes and their times.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"
#include "tests/app/script_fixture.h"

namespace app {
namespace {

using EndToEndTest = testing::ScriptTest;
namespace fs = std::filesystem;

TEST_F(EndToEndTest, LaunchSplashTitlePlayLevelScreenThumbnailOneStartsTheSpa) {
    // The title follows 8 s after the splash; Play answers after its 0.7 s fly-in and the level
    // screen follows 0.5 s after the tap; the strip sweeps to its left end between 1 s and
    // 2.5 s; a thumbnail starts its level 0.5 s after the tap.
    ASSERT_EQ(play("wait 9\n"
                   "tapnode playButton\n"
                   "wait 4\n"
                   "tapnode thumbnails[1]\n"
                   "wait 2\n"),
              0)
        << error_;

    const auto scenes = sceneChanges();
    const struct {
        const char* change;
        double at;  // seconds, within one frame
    } expected[] = {
        {"start SplashScreen", 0.0},      {"fade-begin MainScreen", 8.0},
        {"start MainScreen", 8.0},        {"fade-end MainScreen", 8.5},
        {"fade-begin LevelScreen", 9.55}, {"start LevelScreen", 9.55},
        {"fade-end LevelScreen", 9.85},   {"fade-begin MommySpa", 13.55},
        {"start MommySpa", 13.55},        {"fade-end MommySpa", 14.05},
    };
    ASSERT_EQ(scenes.size(), std::size(expected));
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenes[i].first, expected[i].change);
        EXPECT_NEAR(scenes[i].second, expected[i].at, 2.5 / 60.0);
    }

    EXPECT_TRUE(logged("log0"));
    EXPECT_EQ(CurrentNumber, 1);
}

TEST_F(EndToEndTest, TheLevelOneScriptPlaysTheSpaToItsEndAndNextLeadsOn) {
    std::ifstream in(TOVANI_SOURCE_DIR "/tests/app/scripts/level1_spa.txt");
    ASSERT_TRUE(in);
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_EQ(play(script.str()), 0) << error_;

    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 8) << "one sparkle per finished step";
    // Next starts level 2, mommy care.
    EXPECT_TRUE(logged("log Print 2"));
    EXPECT_TRUE(logged("log1"));
    const auto scenes = sceneChanges();
    EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(),
                            [](const auto& s) { return s.first == "fade-begin MommyCare"; }));
    EXPECT_EQ(CurrentNumber, 2);
    for (const char* shot :
         {"spa_01_story.png", "spa_06_mid_way.png", "spa_07_done_next_pulsing.png"}) {
        EXPECT_TRUE(fs::exists(shotsDir_ / shot)) << shot;
    }
}

TEST_F(EndToEndTest, ALevelStartedDirectlyShowsItsStoryAsFromTheLevelScreen) {
    ASSERT_EQ(play("wait 2\n", 1), 0) << error_;
    const auto scenes = sceneChanges();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].first, "fade-begin MommySpa");
    EXPECT_TRUE(logged("log0"));
    EXPECT_EQ(CurrentNumber, 1);
}

}  // namespace
}  // namespace app
