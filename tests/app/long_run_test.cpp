// An hour on one screen: bedtime left to run, and the feeding screen left waiting. What the
// screens keep repeating (twinkles, hints, idle animations) must not pile up nodes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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
    for (const char* screen : {"SleepingView", "BabyFoodView"}) {
        SCOPED_TRACE(screen);
        game::resetGlobals();
        game::resetSceneFlow();
        std::ostringstream events;
        HeadlessSettings settings;
        settings.start.screen = screen;
        HeadlessDriver driver(settings, events);
        game::AppDelegate game;
        ASSERT_TRUE(driver.launch(game));
        size_t early = 0, most = 0;
        std::string name;
        for (int minute = 1; minute <= kMinutes && !driver.hasQuit(); ++minute) {
            for (int s = 0; s < 60; ++s) {
                driver.advance(1.0);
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
        std::cout << screen << ": " << early << " nodes at most in the first " << kEarlyMinutes
                  << " minutes, " << most << " in the hour (ended on " << name << ")\n";
    }
}

}  // namespace
}  // namespace app
