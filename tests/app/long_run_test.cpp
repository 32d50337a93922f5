// An hour at the end of bedtime (the baby asleep) and of the feeding, each level played to its
// end by its script first: what the screens keep repeating there (twinkles, the pulsing Next,
// idle animations) must not pile up nodes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"

namespace app {
namespace {

namespace fs = std::filesystem;

size_t nodesUnder(const engine::Node* n) {
    size_t count = 1;
    for (const engine::Node* c : n->getChildren()) count += nodesUnder(c);
    return count;
}

TEST(LongRun, AnHourOnBedtimeOrFeedingKeepsTheNodeCountBounded) {
    constexpr int kMinutes = 60;
    constexpr int kEarlyMinutes = 5;
    // A few nodes more than the first minutes held: a sparkle or hint in flight.
    constexpr size_t kSlack = 20;
    constexpr int kStepsPerSecond = 5;
    const fs::path shots =
        fs::temp_directory_path() / ("tovani-long-" + std::to_string(::getpid()));
    const struct {
        int level;
        const char* script;
    } ends[] = {{11, "level11_sleeping.txt"}, {7, "level7_food.txt"}};
    for (const auto& end : ends) {
        const char* screen = end.script;
        SCOPED_TRACE(screen);
        game::resetGlobals();
        game::resetSceneFlow();
        std::ostringstream events;
        HeadlessSettings settings;
        settings.start.level = end.level;
        settings.shotsDir = shots.string();
        HeadlessDriver driver(settings, events);
        game::AppDelegate game;
        ASSERT_TRUE(driver.launch(game));
        std::ifstream in(std::string(TOVANI_SOURCE_DIR "/tests/app/scripts/") + end.script);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto script = parseScript(text.str(), error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(driver.play(*script, error), 0) << error;
        size_t early = 0, most = 0;
        std::string name;
        for (int minute = 1; minute <= kMinutes && !driver.hasQuit(); ++minute) {
            for (int s = 0; s < 60; ++s) {
                // Coarse steps (five to the second) keep the hour short to run; what repeats
                // on these screens repeats every few seconds.
                for (int step = 0; step < kStepsPerSecond; ++step) {
                    engine::Director::get().mainLoop(1.0 / kStepsPerSecond);
                }
                engine::Scene* running = engine::Director::get().getRunningScene();
                ASSERT_NE(running, nullptr);
                const size_t n = nodesUnder(running);
                if (minute <= kEarlyMinutes) early = std::max(early, n);
                most = std::max(most, n);
                name = running->getName();
            }
        }
        EXPECT_FALSE(driver.hasQuit());
        EXPECT_LE(most, early + kSlack) << "on " << name << " after an hour";
        std::cout << screen << " played, then an hour: " << early << " nodes at most in the first "
                  << kEarlyMinutes << " minutes, " << most << " in the hour (ended on " << name
                  << ")\n";
    }
    std::error_code ec;
    fs::remove_all(shots, ec);
}

}  // namespace
}  // namespace app
