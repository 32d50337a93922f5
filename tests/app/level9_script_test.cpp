// Level 9 played by its driver script: toys, shampoo, rinse, soap, rinse and towel to Next.
#include <gtest/gtest.h>

#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

TEST_F(ScriptTest, TheBathScriptPlaysTheBathToThePulsingNext) {
    ASSERT_EQ(play(readScript("level9_bath.txt"), 9), 0) << error_;
    EXPECT_TRUE(logged("log8"));
    // Two toys and three tool steps sparkle; the body rinse only bursts.
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 5);
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    // Next leads on to level 10.
    EXPECT_TRUE(logged("log Print 10"));
    for (const char* shot : {"bath_03_toys.png", "bath_06_done.png"}) {
        EXPECT_TRUE(fs::exists(shotsDir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
