// The game's random picks of numbered files: each draws every number of its family and no
// other, and every file it can name is in the asset pack, but for the one the game names
// without a file (the pacifier praise's sixth voice, which stays silence).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/baby/baby_care.h"
#include "game/activities/baby/baby_checkup.h"
#include "game/activities/dressup_play_sleep/dressup_kit.h"
#include "game/activities/dressup_play_sleep/sleeping_view.h"
#include "game/activities/mommy/mommy_checkup.h"
#include "game/core/feel.h"
#include "game/minigames/mini_game_common.h"

namespace game::testing {
namespace {

std::set<std::string> packFiles() {
    std::set<std::string> files;
    std::ifstream in(TOVANI_SOURCE_DIR "/assets/manifest.tsv");
    for (std::string line; std::getline(in, line);) files.insert(line.substr(0, line.find('\t')));
    return files;
}

struct Pick {
    const char* what;
    int (*draw)(engine::Random&);
    const char* file;
    int first, last;
    int silent;  // a number whose file the game leaves out, 0: none
};

const Pick kPicks[] = {
    {"pacifier praise", [](engine::Random& r) { return praiseVoice(kBabyCarePraise, r); },
     "Vocal_S_%d.mp3", 1, 7, 6},
    {"dress-up praise", [](engine::Random& r) { return praiseVoice(kDressupPraise, r); },
     "Vocal_S_%d.mp3", 1, 5, 0},
    {"mini-game praise", [](engine::Random& r) { return praiseVoice(kMiniGamePraise, r); },
     "Vocal_S_%d.mp3", 1, 3, 0},
    {"mother's thermometer read-out", checkup::readingPicture, "TempImg%d.png", 1, 8, 0},
    {"baby's thermometer read-out", baby_checkup::readingPicture, "TempImg%d.png", 1, 8, 0},
    {"bedtime notes", sleeping::notePicture, "SleepingNodes%d.png", 1, 7, 0},
};

TEST(RandomPicks, EachDrawsEveryNumberOfItsFamilyAndOnlyFilesThePackHas) {
    const std::set<std::string> pack = packFiles();
    ASSERT_FALSE(pack.empty());
    for (const Pick& pick : kPicks) {
        SCOPED_TRACE(pick.what);
        engine::Random random(1);
        std::set<int> drawn;
        for (int k = 0; k < 2000; ++k) drawn.insert(pick.draw(random));
        std::set<int> expected;
        for (int n = pick.first; n <= pick.last; ++n) expected.insert(n);
        EXPECT_EQ(drawn, expected);
        for (int n : drawn) {
            const std::string file = engine::formatString(pick.file, n);
            EXPECT_EQ(pack.count(file) == 1, n != pick.silent) << file;
        }
    }
}

}  // namespace
}  // namespace game::testing
