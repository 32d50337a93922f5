// Level 2 played end to end by its script: from the story to the pulsing Next, then Next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/globals.h"
#include "tests/app/script_fixture.h"

namespace app {
namespace {

using Level2ScriptTest = testing::ScriptTest;
namespace fs = std::filesystem;

TEST_F(Level2ScriptTest, TheScriptPlaysMommyCareToItsEndAndNextLeadsOn) {
    ASSERT_EQ(play(readScript("level2_care.txt"), 2), 0) << error_;

    EXPECT_TRUE(logged("log1"));
    const auto scenes = sceneChanges();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].first, "fade-begin MommyCare");

    // One sparkle per category (tablets, juice, food), then the end of the activity once.
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 3);
    EXPECT_EQ(effectsPlayed("drinkJuies.mp3"), 1);
    EXPECT_EQ(effectsPlayed("EatFood.mp3"), 3);
    EXPECT_GE(effectsPlayed("towel.mp3"), 2);
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);

    // Next asks for level 3, which either starts or is not in the game yet.
    EXPECT_TRUE(logged("log Print 3"));
    EXPECT_TRUE(CurrentNumber == 3 || logged("level 3 starts nothing")) << CurrentNumber;
    for (const char* shot : {"care_01_story.png", "care_05_juice_page2.png",
                             "care_09_done_next_pulsing.png", "care_09_done.json"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app
