// Level 5, baby care, played end to end by its script from a direct start to Next.
#include <gtest/gtest.h>

#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

TEST_F(ScriptTest, TheLevelFiveScriptPlaysTheBabyCareToItsEndAndNextLeadsOn) {
    const std::string script = readScript("level5_baby_care.txt");
    ASSERT_FALSE(script.empty());
    ASSERT_EQ(play(script, 5), 0) << error_;

    EXPECT_TRUE(logged("log4"));
    EXPECT_TRUE(logged("pow count 20"));
    EXPECT_EQ(effectsPlayed("drinkJuies.mp3"), 1);
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    // Lotion, powder and milk, then two pacifier choices with two sparkles each.
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 3 + 2 * 2);
    EXPECT_TRUE(logged("item tag 203"));
    // Level 6 may or may not be in the game yet; Next asks for it either way.
    EXPECT_TRUE(logged("log Print 6"));
    for (const char* shot : {"care_01_story.png", "care_04_powdering.png",
                             "care_06_done_next_pulsing.png", "care_06_done.json"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
