// A second finger on every screen, and an event file that keeps each line as it is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/scene_flow.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(SecondFingerScript, ReadsTheSecondFingersLines) {
    std::string error;
    const auto script = parseScript("down2 1 2\nmove2 3 4\nup2 5 6\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[0].kind, ScriptCommand::Kind::Down2);
    EXPECT_EQ((*script)[1].kind, ScriptCommand::Kind::Move2);
    EXPECT_EQ((*script)[2].kind, ScriptCommand::Kind::Up2);
    EXPECT_EQ((*script)[2].numbers, (std::vector<double>{5, 6}));
    EXPECT_FALSE(parseScript("down2 1\n", error));
    EXPECT_EQ(error, "line 1: expected \"down2 X Y\"");
}

// One run on `screen` from a fresh start: after 2.5 s finger 1 goes down at `hold` and stays
// for 42 frames, during which finger 2 (when `second`) goes down, drags over most of the
// screen and comes up; then finger 1 comes up. Returns the event lines; `followed` says
// whether the game followed finger 1.
std::vector<std::string> eventsOf(const std::string& screen, engine::Vec2 hold, bool second,
                                  const fs::path& data, bool& followed) {
    game::resetGlobals();
    game::resetSceneFlow();
    std::error_code ec;
    fs::remove_all(data, ec);
    std::ostringstream stream;
    {
        HeadlessSettings settings;
        settings.dataDir = data.string();
        settings.start.screen = screen;
        HeadlessDriver driver(settings, stream);
        game::AppDelegate game;
        EXPECT_TRUE(driver.launch(game));
        driver.advance(2.5);
        driver.touchDown(1, hold);
        followed = engine::Director::get().eventDispatcher().hasActiveTouch();
        if (second) {
            driver.touchDown(2, {60, 600});
            for (int i = 1; i <= 40; ++i) {
                driver.touchMove(
                    2, {60.0f + static_cast<float>(i) * 26, 600.0f - static_cast<float>(i) * 14});
            }
            driver.touchUp(2, {1100, 40});
        } else {
            for (int i = 0; i < 42; ++i) driver.frame();
        }
        driver.touchUp(1, hold);
        driver.advance(1.5);
    }
    std::vector<std::string> lines;
    std::istringstream in(stream.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// While one finger is followed the game hears no other: a second finger dragged over the
// tools and buttons at the same time changes nothing, on any screen.
TEST(SecondFinger, IsIgnoredWhileTheFirstIsFollowedOnEveryScreen) {
    const fs::path data =
        fs::temp_directory_path() / ("tovani-finger2-" + std::to_string(::getpid()));
    // Spots to rest finger 1 on, tried in turn until the screen follows it.
    const engine::Vec2 holds[] = {{568, 320}, {568, 4}, {300, 200}, {900, 450}, {150, 500}};
    for (const game::ScreenEntry& e : game::screenTable()) {
        bool followed = false;
        for (engine::Vec2 hold : holds) {
            const auto alone = eventsOf(e.className, hold, false, data, followed);
            if (!followed) continue;
            bool again = false;
            const auto withSecond = eventsOf(e.className, hold, true, data, again);
            EXPECT_TRUE(again);
            EXPECT_EQ(alone, withSecond) << e.className;
            break;
        }
        EXPECT_TRUE(followed) << e.className << " followed no finger";
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

TEST(EventFile, EachLineReachesTheFileAsItIsWritten) {
    const fs::path dir = fs::temp_directory_path() / ("tovani-flush-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "events.jsonl";
    for (bool flushEachLine : {false, true}) {
        game::resetGlobals();
        game::resetSceneFlow();
        std::ofstream out(file);
        HeadlessSettings settings;
        settings.dataDir = (dir / "data").string();
        settings.flushEachLine = flushEachLine;
        HeadlessDriver driver(settings, out);
        game::AppDelegate game;
        ASSERT_TRUE(driver.launch(game));
        driver.advance(1.25);
        // Read while the run is still going, as after a crash.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (flushEachLine) {
            EXPECT_NE(text.str().find("\"event\":\"scene\""), std::string::npos);
            EXPECT_EQ(text.str().back(), '\n');
        } else {
            EXPECT_EQ(text.str(), "") << "the file buffer kept the lines: the check shows nothing";
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace app
