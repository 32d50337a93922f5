// Level 6 played end to end by its driver script, from `--level 6` to Next.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/script_fixture.h"

namespace app {
namespace {

using Level6ScriptTest = testing::ScriptTest;
namespace fs = std::filesystem;

TEST_F(Level6ScriptTest, TheScriptPlaysTheCheckupToItsEndAndNextLeadsOn) {
    ASSERT_EQ(play(readScript("level6_checkup.txt"), 6), 0) << error_;

    EXPECT_TRUE(logged("log5"));
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 6) << "one sparkle per step before the last";
    EXPECT_EQ(effectsPlayed("heartcabelamchin.mp3"), 3);
    EXPECT_EQ(effectsPlayed("Bip1.mp3"), 1);
    EXPECT_TRUE(logged("dropcount 5"));
    EXPECT_TRUE(logged("true")) << "the tablet reached the mouth";
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    // Next asks for level 7, whether or not that level is in the game yet.
    EXPECT_TRUE(logged("log Print 7"));
    for (const char* shot : {"checkup_01_story.png", "checkup_03_heart_rate.png",
                             "checkup_06_done_next_pulsing.png", "checkup_07_celebration.png"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app
