// Level 11 played by its driver script: the baby falls asleep to the lullaby.
#include <gtest/gtest.h>

#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

TEST_F(ScriptTest, TheBedtimeScriptPutsTheBabyToSleep) {
    ASSERT_EQ(play(readScript("level11_sleeping.txt"), 11), 0) << error_;
    EXPECT_TRUE(logged("log8"));
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    EXPECT_EQ(effectsPlayed("drinkJuies.mp3"), 1);
    bool lullaby = false;
    for (const json& e : events_) {
        lullaby |= e["event"] == "audio" && e["call"] == "playBackgroundMusic" &&
                   e["file"] == "rhymes_Sleeping.mp3";
    }
    EXPECT_TRUE(lullaby);
    for (const char* shot : {"sleeping_02_start.png", "sleeping_06_asleep.png"}) {
        EXPECT_TRUE(fs::exists(shotsDir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
