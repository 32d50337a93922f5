// The whole game from launch to bedtime, as the demo plays it: every level is finished in
// order, both mini games are played from the play room, and the baby falls asleep.
#include <gtest/gtest.h>

#include <map>

#include "app/demo_script.h"
#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

TEST_F(ScriptTest, TheWholeGamePlaysFromLaunchToBedtime) {
    const std::string script = readScript("whole_game.txt");
    ASSERT_EQ(demoScript(), script) << "the demo plays the whole-game script as built";
    ASSERT_EQ(play(script), 0) << error_;

    std::vector<std::string> started;
    for (const auto& [change, at] : sceneChanges()) {
        if (change.rfind("start ", 0) == 0) started.push_back(change.substr(6));
    }
    const std::vector<std::string> expected = {
        "SplashScreen", "MainScreen",    "LevelScreen",  "MommySpa",        "MommyCare",
        "MommyCheckup", "MummyDressup",  "BabyCareView", "BabyCheckupView", "BabyFoodView",
        "BabyPlayRoom", "MiniGame2View", "BabyPlayRoom", "MiniGameColor",   "BabyPlayRoom",
        "BabyBathView", "BabyDressup",   "SleepingView",
    };
    EXPECT_EQ(started, expected);

    // Every level ends once with its celebration: ten activities and the play room.
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 11);
    for (const char* line :
         {"log0", "log1", "log2", "log3", "log4", "log5", "log6", "log7", "log8", "log Print 11"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    EXPECT_EQ(MiniGame[1], 1);
    EXPECT_EQ(MiniGame[2], 1);
    EXPECT_EQ(CurrentNumber, 11);
    bool lullaby = false;
    for (const json& e : events_) {
        lullaby |= e["event"] == "audio" && e["call"] == "playBackgroundMusic" &&
                   e["file"] == "rhymes_Sleeping.mp3";
    }
    EXPECT_TRUE(lullaby);
    expectOnlyWhatThePackHas();
    // A screenshot of every screen on the way.
    for (const char* shot :
         {"00_splash.png", "00_title.png", "00_level_screen.png", "01_spa_07_done_next_pulsing.png",
          "07_done_next_pulsing.png", "08_playroom_03_shapes.png", "08_playroom_06_colours.png",
          "11_sleeping_06_asleep.png"}) {
        EXPECT_TRUE(fs::exists(shotsDir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
