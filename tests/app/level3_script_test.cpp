// Level 3 played end to end from its script, started directly as `tovani --level 3` does.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/script_fixture.h"

namespace app {
namespace {

using Level3ScriptTest = testing::ScriptTest;
namespace fs = std::filesystem;

TEST_F(Level3ScriptTest, TheScriptPlaysTheCheckupFromItsEntryToThePulsingNextAndNextLeadsOn) {
    const std::string script = readScript("level3_checkup.txt");
    ASSERT_FALSE(script.empty());
    ASSERT_EQ(play(script, 3), 0) << error_;

    EXPECT_TRUE(logged("log2"));
    // Thermometer, fever, tissue, cream, ultrasound and pressure end with a sparkle.
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 6);
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    EXPECT_EQ(effectsPlayed("item_back_to_place.mp3"), 11) << "every button brought its tool";
    // Next asks for level 4, whether or not it is in the game yet.
    EXPECT_TRUE(logged("log Print 4"));
    for (const char* shot : {"checkup_02_list_at_top.png", "checkup_07_ultrasound.png",
                             "checkup_09_done_next_pulsing.png"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app
