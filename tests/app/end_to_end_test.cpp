// The real game played through the headless driver: launch to the spa, checked on the event
// stream's scene changes and their times.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"
#include "tests/app/script_fixture.h"

namespace app {
namespace {

using EndToEndTest = testing::ScriptTest;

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
