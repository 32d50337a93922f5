// Level 7, baby food, played end to end by its script: the food it taps before each meal is
// the one the dump just before shows in the thought cloud, five meals finish the level, and
// Next leads on.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/script_fixture.h"

namespace app {
namespace {

using Level7Script = testing::ScriptTest;
using json = nlohmann::json;

// The foods the script taps, in order (button k holds food k + 1).
std::vector<int> tappedFoods(const std::string& script) {
    std::vector<int> foods;
    const std::regex tap(R"(^tapnode foodButtons\[(\d)\])");
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, tap)) foods.push_back(std::stoi(m[1]) + 1);
    }
    return foods;
}

TEST_F(Level7Script, EachMealTapsTheFoodTheCloudShowsAndTheFifthFinishesTheLevel) {
    const std::string script = readScript("level7_food.txt");
    ASSERT_FALSE(script.empty());
    ASSERT_EQ(play(script, 7), 0) << error_;

    std::vector<int> wanted;
    for (const json& e : events_) {
        if (e["event"] != "dump") continue;
        const json* picture = findNode(e["scene"], "wantedPicture");
        ASSERT_NE(picture, nullptr);
        wanted.push_back((*picture)["tag"].get<int>());
    }
    EXPECT_EQ(tappedFoods(script), wanted) << "each tap follows the dump before it";
    ASSERT_EQ(wanted.size(), 5u);

    EXPECT_EQ(effectsPlayed("EatBabySound.mp3") + effectsPlayed("drinkJuies.mp3"), 5)
        << "every meal reached the mouth";
    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1);
    EXPECT_TRUE(logged("log6"));
    EXPECT_FALSE(logged("Wrong Iteam"));
    // Next asks for level 8, whether or not that level is in the game yet.
    EXPECT_TRUE(logged("log Print 8"));
    for (const char* shot :
         {"food_01_thinking.png", "food_02_served.png", "food_04_done_next_pulsing.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir_ / shot)) << shot;
    }
}

}  // namespace
}  // namespace app
