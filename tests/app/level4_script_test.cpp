// Level 4 end to end: the driver script dresses the mother and reaches the pulsing Next.
#include <gtest/gtest.h>

#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

class Level4ScriptTest : public ScriptTest {};

TEST_F(Level4ScriptTest, TheScriptDressesTheMotherAndReachesThePulsingNext) {
    ASSERT_EQ(play(readScript("level4_dressup.txt"), 4), 0) << error_;

    EXPECT_TRUE(logged("log3"));
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 4) << "one sparkle per chosen item";
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    for (const char* worn : {"item tag 102", "item tag 203", "item tag 302", "item tag 402"}) {
        EXPECT_TRUE(logged(worn)) << worn;
    }

    const json* dump = lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    const json* next = findNode(*dump, "nextItem");
    ASSERT_NE(next, nullptr);
    EXPECT_GE((*next)["actions"].get<int>(), 1) << "Next pulses";
    const json* hair = findNode(*dump, "wornHair");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ((*hair)["texture"], "MDressUPHairUse2.png");

    // Next leads on to level 5, whichever screen is there.
    EXPECT_TRUE(logged("log Print 5"));
    EXPECT_TRUE(fs::exists(dir_ / "dressup4_04_dressed.png"));
}

}  // namespace
}  // namespace app::testing
