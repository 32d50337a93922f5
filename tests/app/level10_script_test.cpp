// Level 10 end to end: the driver script dresses the baby, saves the picture for the gallery
// and reaches the pulsing Next.
#include <gtest/gtest.h>

#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

// Plays the level 10 script through the shared ScriptTest fixture and checks what it left behind:
// events, the last scene dump and files on disk. The one addition is hostCalls(), which picks the
// calls to the host out of the event stream in order, so the test can tell that the picture was
// saved before the notice appeared.
class Level10ScriptTest : public ScriptTest {
  protected:
    std::vector<json> hostCalls() const {
        std::vector<json> calls;
        for (const json& e : events_) {
            if (e["event"] == "host") calls.push_back(e);
        }
        return calls;
    }
};

TEST_F(Level10ScriptTest, TheScriptDressesTheBabySavesThePictureAndReachesThePulsingNext) {
    ASSERT_EQ(play(readScript("level10_dressup.txt"), 10), 0) << error_;

    EXPECT_TRUE(logged("log8"));
    EXPECT_EQ(effectsPlayed("object_End_sparkle.mp3"), 3) << "one sparkle per chosen item";
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);

    const auto calls = hostCalls();
    // The checks below index both calls, so a wrong count has to stop the test here.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["call"], "saveImageToGallery");
    EXPECT_EQ(calls[0]["file"], "Image_Save.png");
    EXPECT_EQ(calls[0]["exists"], true) << "the picture is written before the host hears of it";
    EXPECT_EQ(calls[1]["call"], "showPhotoNotice");
    EXPECT_TRUE(fs::exists(dir_ / "data" / "Image_Save.png"));

    const json* dump = lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    const json* next = findNode(*dump, "nextItem");
    ASSERT_NE(next, nullptr);
    // The pulse is an action running on the node, so a count of zero would mean Next stands still.
    EXPECT_GE((*next)["actions"].get<int>(), 1) << "Next pulses";
    const json* glasses = findNode(*dump, "wornSunglasses");
    ASSERT_NE(glasses, nullptr);
    EXPECT_EQ((*glasses)["visible"], true);
    EXPECT_EQ((*glasses)["texture"], "Dressup_SunGlassesUSE1.png");

    // Next leads on to level 11, whichever screen is there.
    EXPECT_TRUE(logged("log Print 11"));
    for (const char* shot : {"dressup10_04_dressed.png", "dressup10_05_saved.png"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
