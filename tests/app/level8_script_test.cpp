// Level 8 end to end: the real game, started as `tovani --level 8` starts it, plays both mini
// games from the play room to their popups and comes back to a completed room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/globals.h"
#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

class Level8ScriptTest : public ScriptTest {};

TEST_F(Level8ScriptTest, BothMiniGamesSolvedFromTheRoomCompleteTheLevel) {
    ASSERT_EQ(play(readScript("level8_play_room.txt"), 8), 0) << error_;

    // The script's moves rest on the deal it read from the dump.
    const std::vector<int> dealt = {8, 2, 9, 5, 3, 7, 1, 4, 6};
    const json* dump = lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    for (size_t slot = 0; slot < dealt.size(); ++slot) {
        const json* piece = findNode(*dump, "pieces[" + std::to_string(slot) + "]");
        ASSERT_NE(piece, nullptr) << slot;
        EXPECT_EQ((*piece)["tag"], dealt[slot]) << slot;
    }

    std::vector<std::string> started;
    for (const auto& [change, at] : sceneChanges()) {
        if (change.rfind("start ", 0) == 0) started.push_back(change.substr(6));
    }
    const std::vector<std::string> expected = {"SplashScreen", "BabyPlayRoom",  "MiniGame2View",
                                               "BabyPlayRoom", "MiniGameColor", "BabyPlayRoom"};
    ASSERT_GE(started.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 6), expected);

    int shapes = 0, colours = 0;
    for (const json& e : events_) {
        if (e["event"] != "log") continue;
        const std::string line = e["line"];
        shapes += line.rfind("Shape No ", 0) == 0;
        colours += line.rfind("truee,", 0) == 0;
    }
    EXPECT_EQ(shapes, 9);
    EXPECT_EQ(colours, 6);
    EXPECT_EQ(MiniGame[1], 1);
    EXPECT_EQ(MiniGame[2], 1);
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1) << "announced on the last return only";
    // Next leads on to level 9, whether or not its activity is in the game yet.
    EXPECT_TRUE(logged("log Print 9"));
    for (const char* shot :
         {"playroom_03_shapes.png", "playroom_06_colours.png", "playroom_08_complete.png"}) {
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app::testing
