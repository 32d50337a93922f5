// Every level's script played end to end at every window shape: each reaches its celebration
// and leads on (levels 1 to 10 through Next to the next level, level 11 to the lullaby), plays
// and draws only what the pack has, and passes its level's own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/globals.h"
#include "tests/app/script_fixture.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

// Plays a table of level scripts at five window sizes through one parameterized test body. The
// body first lets the fixture set the window size and run the script to its end, and then judges
// what the run left behind: the recorded events, the screenshots and the game's globals.
// Expectations shared by the levels come first, followed by the function named in the table row,
// which checks what is particular to that level. Those functions are free functions that see the
// fixture only as const, so they read results and must be called after the play.
class LevelScriptTest;
using LevelChecks = void (*)(const LevelScriptTest&);

// The level number serves twice: it picks how the play starts, and the test body adds 1 to it for
// the line that Next must log.
struct LevelScript {
    const char* file;
    int level;               // started as `--level N` starts it; level 1 plays from the launch
    const char* nextScreen;  // what Next leads to; null for bedtime, which ends in the lullaby
    LevelChecks checks;      // the level's own
};

struct Window {
    int width;
    int height;
};

// GoogleTest finds this overload by the type's own namespace, so it must stay beside LevelScript.
// Without it a failing case would show the row as raw bytes, pointers included.
void PrintTo(const LevelScript& row, std::ostream* out) {
    *out << row.file;
}
// Gives the same form as the test names, for example 1136x640.
void PrintTo(const Window& window, std::ostream* out) {
    *out << window.width << "x" << window.height;
}

// The game's own 1136x640 shape, the widest phone it is drawn for, a 32:9 monitor, a tablet and a
// portrait tablet.
constexpr Window kWindows[] = {{1136, 640}, {2340, 1080}, {3840, 1080}, {1024, 768}, {800, 1280}};

// ScriptTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base. The leading :: on testing is needed because
// app::testing would otherwise be found first. The using-declarations make the inherited helpers
// public for the check functions, which are not members.
class LevelScriptTest : public ScriptTest,
                        public ::testing::WithParamInterface<std::tuple<LevelScript, Window>> {
  public:
    using ScriptTest::effectsPlayed;
    using ScriptTest::findNode;
    using ScriptTest::lastDumpedScene;
    using ScriptTest::logged;
    using ScriptTest::sceneChanges;

    // Hands out a reference to the fixture's own list, in recorded order; it is good only as long
    // as the fixture lives.
    const std::vector<json>& events() const { return events_; }
    // Tests only that the file exists in the shots directory, not what the picture shows.
    bool shotTaken(const char* file) const { return fs::exists(shotsDir_ / file); }
    const std::string& script() const { return script_; }
    // The screens started, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const auto& [change, at] : sceneChanges()) {
            // rfind with position 0 matches only at the beginning, so "fade-begin MommyCare" is
            // passed over while "start MommyCare" gives "MommyCare" once the six characters of the
            // prefix are cut.
            if (change.rfind("start ", 0) == 0) names.push_back(change.substr(6));
        }
        return names;
    }

  protected:
    // An ASSERT in here returns from this helper only, so the caller has to ask HasFatalFailure
    // before it goes on.
    void playTheScript() {
        const auto& [row, window] = GetParam();
        // The size has to be in the fixture before play runs, as the play takes no window
        // argument.
        width_ = window.width;
        height_ = window.height;
        script_ = readScript(row.file);
        ASSERT_FALSE(script_.empty()) << row.file;
        const int code = row.level == 1 ? play(script_) : play(script_, row.level);
        ASSERT_EQ(code, 0) << error_;
    }

    std::string script_;
};

void spaChecks(const LevelScriptTest& t) {
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 8) << "one sparkle per finished step";
    EXPECT_TRUE(t.logged("log1"));
    // The global keeps its value after the play, so this sees the state at the script's end: 2
    // after level 1, where careChecks expects 3 after level 2.
    EXPECT_EQ(::CurrentNumber, 2);
    for (const char* shot :
         {"spa_01_story.png", "spa_06_mid_way.png", "spa_07_done_next_pulsing.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

void careChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log1"));
    const auto scenes = t.sceneChanges();
    // Guards the index below. The fade into MommyCare must be the second recorded change, not just
    // occur somewhere.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].first, "fade-begin MommyCare");
    // One sparkle per category (tablets, juice, food), then the end of the activity once.
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 3);
    EXPECT_EQ(t.effectsPlayed("drinkJuies.mp3"), 1);
    EXPECT_EQ(t.effectsPlayed("EatFood.mp3"), 3);
    // Only a lower bound, unlike the exact counts above, so further plays of this sound do not
    // fail the level.
    EXPECT_GE(t.effectsPlayed("towel.mp3"), 2);
    EXPECT_EQ(::CurrentNumber, 3);
    for (const char* shot : {"care_01_story.png", "care_05_juice_page2.png",
                             "care_09_done_next_pulsing.png", "care_09_done.json"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

void mommyCheckupChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log2"));
    // Thermometer, fever, tissue, cream, ultrasound and pressure end with a sparkle.
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 6);
    EXPECT_EQ(t.effectsPlayed("item_back_to_place.mp3"), 11) << "every button brought its tool";
    for (const char* shot : {"checkup_02_list_at_top.png", "checkup_07_ultrasound.png",
                             "checkup_09_done_next_pulsing.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

void mommyDressupChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log3"));
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 4) << "one sparkle per chosen item";
    for (const char* worn : {"item tag 102", "item tag 203", "item tag 302", "item tag 402"}) {
        EXPECT_TRUE(t.logged(worn)) << worn;
    }
    // Next has led to another screen by the time the checks run, so the dressed state is read from
    // the script's last dump. Both the dump and a node looked up in it can be null, hence an
    // ASSERT before each dereference.
    const json* dump = t.lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    const json* next = LevelScriptTest::findNode(*dump, "nextItem");
    ASSERT_NE(next, nullptr);
    // A running action on the node is what counts as pulsing here; the kind of action is not
    // looked at.
    EXPECT_GE((*next)["actions"].get<int>(), 1) << "Next pulses";
    const json* hair = LevelScriptTest::findNode(*dump, "wornHair");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ((*hair)["texture"], "MDressUPHairUse2.png");
    EXPECT_TRUE(t.shotTaken("dressup4_04_dressed.png"));
}

void babyCareChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log4"));
    EXPECT_TRUE(t.logged("pow count 20"));
    EXPECT_EQ(t.effectsPlayed("drinkJuies.mp3"), 1);
    // Lotion, powder and milk, then two pacifier choices with two sparkles each.
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 3 + 2 * 2);
    EXPECT_TRUE(t.logged("item tag 203"));
    for (const char* shot : {"care_01_story.png", "care_04_powdering.png",
                             "care_06_done_next_pulsing.png", "care_06_done.json"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

void babyCheckupChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log5"));
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 6)
        << "one sparkle per step before the last";
    EXPECT_EQ(t.effectsPlayed("heartcabelamchin.mp3"), 3);
    EXPECT_EQ(t.effectsPlayed("Bip1.mp3"), 1);
    EXPECT_TRUE(t.logged("dropcount 5"));
    EXPECT_TRUE(t.logged("true")) << "the tablet reached the mouth";
    for (const char* shot : {"checkup_01_story.png", "checkup_03_heart_rate.png",
                             "checkup_06_done_next_pulsing.png", "checkup_07_celebration.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

// The foods the script taps, in order (button k holds food k + 1).
std::vector<int> tappedFoods(const std::string& script) {
    std::vector<int> foods;
    // The anchor leaves out lines where the command is not at the very start, and the index is a
    // single digit. "tapnode foodButtons[3]" gives food 4.
    const std::regex tap(R"(^tapnode foodButtons\[(\d)\])");
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // The match points into line, so it is used before the next getline overwrites that
        // string.
        if (std::regex_search(line, m, tap)) foods.push_back(std::stoi(m[1]) + 1);
    }
    return foods;
}

// Each meal taps the food the dump just before shows in the thought cloud; the fifth finishes.
void foodChecks(const LevelScriptTest& t) {
    std::vector<int> wanted;
    for (const json& e : t.events()) {
        // Other events are passed over, but each dump has to hold the thought cloud's picture; a
        // dump taken on a screen without it fails the level.
        if (e["event"] != "dump") continue;
        const json* picture = LevelScriptTest::findNode(e["scene"], "wantedPicture");
        ASSERT_NE(picture, nullptr);
        wanted.push_back((*picture)["tag"].get<int>());
    }
    // Equal vectors mean the same length and order, so the k-th tap is paired with the k-th dump.
    // A dump showing tag 4 needs a tap on foodButtons[3], and an extra dump without a tap fails.
    EXPECT_EQ(tappedFoods(t.script()), wanted) << "each tap follows the dump before it";
    ASSERT_EQ(wanted.size(), 5u);
    // Two sounds can mark a meal, so their sum is checked and the split between them is left open.
    EXPECT_EQ(t.effectsPlayed("EatBabySound.mp3") + t.effectsPlayed("drinkJuies.mp3"), 5)
        << "every meal reached the mouth";
    EXPECT_TRUE(t.logged("log6"));
    EXPECT_FALSE(t.logged("Wrong Iteam"));
    for (const char* shot :
         {"food_01_thinking.png", "food_02_served.png", "food_04_done_next_pulsing.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

// Both mini games opened from the room and solved complete the level.
void playRoomChecks(const LevelScriptTest& t) {
    // The script's moves rest on the deal it read from the dump.
    const std::vector<int> dealt = {8, 2, 9, 5, 3, 7, 1, 4, 6};
    const json* dump = t.lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    for (size_t slot = 0; slot < dealt.size(); ++slot) {
        // Builds the names pieces[0] to pieces[8]; slot 0 must hold tag 8 and slot 8 tag 6. The
        // script's last dump therefore has to be one that shows these pieces.
        const json* piece =
            LevelScriptTest::findNode(*dump, "pieces[" + std::to_string(slot) + "]");
        ASSERT_NE(piece, nullptr) << slot;
        EXPECT_EQ((*piece)["tag"], dealt[slot]) << slot;
    }
    const std::vector<std::string> started = t.started();
    const std::vector<std::string> expected = {"SplashScreen", "BabyPlayRoom",  "MiniGame2View",
                                               "BabyPlayRoom", "MiniGameColor", "BabyPlayRoom"};
    // Without at least six starts, begin() + 6 below would run past the end. Starts after the
    // sixth are left to the test body, which looks at the last one.
    ASSERT_GE(started.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 6), expected);
    int shapes = 0, colours = 0;
    for (const json& e : t.events()) {
        if (e["event"] != "log") continue;
        const std::string line = e["line"];
        // The comparison adds 1 for a line that begins with the prefix and 0 otherwise; the same
        // text further along in a line does not count.
        shapes += line.rfind("Shape No ", 0) == 0;
        colours += line.rfind("truee,", 0) == 0;
    }
    EXPECT_EQ(shapes, 9);
    EXPECT_EQ(colours, 6);
    EXPECT_EQ(::MiniGame[1], 1);
    EXPECT_EQ(::MiniGame[2], 1);
    for (const char* shot :
         {"playroom_03_shapes.png", "playroom_06_colours.png", "playroom_08_complete.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

void bathChecks(const LevelScriptTest& t) {
    // Levels 9, 10 and 11 all expect this same line, so it does not tell them apart; the screen or
    // music that follows does.
    EXPECT_TRUE(t.logged("log8"));
    // Two toys and three tool steps sparkle; the body rinse only bursts.
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 5);
    for (const char* shot : {"bath_03_toys.png", "bath_06_done.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

// The picture is saved before the host hears of it.
void babyDressupChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log8"));
    EXPECT_EQ(t.effectsPlayed("object_End_sparkle.mp3"), 3) << "one sparkle per chosen item";
    // Keeps the host calls in recorded order, so that the indices below prove the sequence and not
    // just the presence of both calls.
    std::vector<json> calls;
    for (const json& e : t.events()) {
        if (e["event"] == "host") calls.push_back(e);
    }
    // Exactly two: a repeated save or notice fails, and the indexing below stays in range.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["call"], "saveImageToGallery");
    EXPECT_EQ(calls[0]["file"], "Image_Save.png");
    EXPECT_EQ(calls[0]["exists"], true);
    EXPECT_EQ(calls[1]["call"], "showPhotoNotice");
    const json* dump = t.lastDumpedScene();
    ASSERT_NE(dump, nullptr);
    const json* next = LevelScriptTest::findNode(*dump, "nextItem");
    ASSERT_NE(next, nullptr);
    EXPECT_GE((*next)["actions"].get<int>(), 1) << "Next pulses";
    const json* glasses = LevelScriptTest::findNode(*dump, "wornSunglasses");
    ASSERT_NE(glasses, nullptr);
    // Checked apart from the texture, since a hidden node can still carry the right picture.
    EXPECT_EQ((*glasses)["visible"], true);
    EXPECT_EQ((*glasses)["texture"], "Dressup_SunGlassesUSE1.png");
    for (const char* shot : {"dressup10_04_dressed.png", "dressup10_05_saved.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

// The lullaby itself is checked in the test body, through the row's null nextScreen.
void bedtimeChecks(const LevelScriptTest& t) {
    EXPECT_TRUE(t.logged("log8"));
    EXPECT_EQ(t.effectsPlayed("drinkJuies.mp3"), 1);
    for (const char* shot : {"sleeping_02_start.png", "sleeping_06_asleep.png"}) {
        EXPECT_TRUE(t.shotTaken(shot)) << shot;
    }
}

// The file name also becomes part of the test name, so its stem must be unique and hold only
// letters, digits and underscores.
const LevelScript kLevelScripts[] = {
    {"level1_spa.txt", 1, "MommyCare", spaChecks},
    {"level2_care.txt", 2, "MommyCheckup", careChecks},
    {"level3_checkup.txt", 3, "MummyDressup", mommyCheckupChecks},
    {"level4_dressup.txt", 4, "BabyCareView", mommyDressupChecks},
    {"level5_baby_care.txt", 5, "BabyCheckupView", babyCareChecks},
    {"level6_checkup.txt", 6, "BabyFoodView", babyCheckupChecks},
    {"level7_food.txt", 7, "BabyPlayRoom", foodChecks},
    {"level8_play_room.txt", 8, "BabyBathView", playRoomChecks},
    {"level9_bath.txt", 9, "BabyDressup", bathChecks},
    {"level10_dressup.txt", 10, "SleepingView", babyDressupChecks},
    {"level11_sleeping.txt", 11, nullptr, bedtimeChecks},
};

TEST_P(LevelScriptTest, ReachesItsCelebrationAndLeadsOnWithNothingMissing) {
    playTheScript();
    // If the play failed there may be no events or dumps worth judging, and going on would bury
    // the real cause under further failures.
    if (HasFatalFailure()) return;
    const LevelScript& row = std::get<0>(GetParam());

    EXPECT_EQ(effectsPlayed("FinalPartical.mp3"), 1) << "the celebration, once";
    if (row.nextScreen) {
        // Level 4, for example, must log "log Print 5".
        EXPECT_TRUE(logged("log Print " + std::to_string(row.level + 1)));
        const std::vector<std::string> screens = started();
        ASSERT_FALSE(screens.empty());
        EXPECT_EQ(screens.back(), row.nextScreen) << "Next leads to the next level";
    } else {
        bool lullaby = false;
        for (const json& e : events()) {
            // The order of the tests matters: reading an absent key from a const json is not
            // allowed, so call is read only on audio events and file only on music calls.
            lullaby |= e["event"] == "audio" && e["call"] == "playBackgroundMusic" &&
                       e["file"] == "rhymes_Sleeping.mp3";
        }
        EXPECT_TRUE(lullaby);
    }

    expectOnlyWhatThePackHas();
    // Comes last because an ASSERT inside a check function ends that function only and would not
    // stop anything placed after it here.
    row.checks(*this);
}

// GoogleTest allows no dot in a test name, so the stem drops the extension: level1_spa.txt at 1136
// by 640 becomes level1_spa_1136x640.
std::string caseName(const ::testing::TestParamInfo<std::tuple<LevelScript, Window>>& info) {
    const auto& [row, window] = info.param;
    return fs::path(row.file).stem().string() + "_" + std::to_string(window.width) + "x" +
           std::to_string(window.height);
}

// Crosses the 11 scripts with the 5 windows into 55 cases; a new row adds five.
INSTANTIATE_TEST_SUITE_P(Scripts, LevelScriptTest,
                         ::testing::Combine(::testing::ValuesIn(kLevelScripts),
                                            ::testing::ValuesIn(kWindows)),
                         caseName);

}  // namespace
}  // namespace app::testing
