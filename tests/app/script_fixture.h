// The real game driven through the headless driver from a script, for end-to-end tests: the
// event stream it wrote, read back as JSON.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "game/core/app_delegate.h"
#include "game/core/direct_start.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"

namespace app::testing {

namespace fs = std::filesystem;
using json = nlohmann::json;

class ScriptTest : public ::testing::Test {
  protected:
    ScriptTest() {
        game::resetGlobals();
        game::resetSceneFlow();
        dir_ = fs::temp_directory_path() / ("tovani-e2e-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~ScriptTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Plays `script` after the normal launch; with `level`, the level is started first as
    // `tovani --level N` starts it.
    int play(const std::string& script, std::optional<int> level = std::nullopt) {
        std::string error;
        const auto commands = parseScript(script, error);
        EXPECT_TRUE(commands) << error;
        HeadlessSettings settings;
        // TOVANI_TEST_SHOTS keeps the screenshots somewhere to look at them.
        const char* keep = std::getenv("TOVANI_TEST_SHOTS");
        shotsDir_ = keep ? fs::path(keep) : dir_;
        settings.shotsDir = shotsDir_.string();
        settings.dataDir = (dir_ / "data").string();
        settings.width = width_;
        settings.height = height_;
        int code = -1;
        {
            HeadlessDriver driver(settings, stream_);
            game::AppDelegate game;
            EXPECT_TRUE(driver.launch(game));
            std::string startError;
            if (level) {
                EXPECT_TRUE(game::startLevelDirectly(*level, startError)) << startError;
            }
            code = driver.play(commands ? *commands : std::vector<ScriptCommand>{}, error_);
        }
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);) events_.push_back(json::parse(line));
        return code;
    }

    // The scene events as "phase name" with their times.
    std::vector<std::pair<std::string, double>> sceneChanges() const {
        std::vector<std::pair<std::string, double>> out;
        for (const json& e : events_) {
            if (e["event"] != "scene") continue;
            out.emplace_back(e["phase"].get<std::string>() + " " + e["name"].get<std::string>(),
                             e["t"].get<double>());
        }
        return out;
    }

    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const json& e : events_) {
            n += e["event"] == "audio" && e["call"] == "playEffect" && e["file"] == file;
        }
        return n;
    }

    bool logged(const std::string& line) const {
        for (const json& e : events_) {
            if (e["event"] == "log" && e["line"] == line) return true;
        }
        return false;
    }

    // The first node of `name` in a dumped tree, or null.
    static const json* findNode(const json& node, const std::string& name) {
        if (node.contains("name") && node["name"] == name) return &node;
        if (!node.contains("children")) return nullptr;
        for (const json& child : node["children"]) {
            if (const json* found = findNode(child, name)) return found;
        }
        return nullptr;
    }

    // The scene of the last tree the script dumped, or null when it dumped none.
    const json* lastDumpedScene() const {
        const json* scene = nullptr;
        for (const json& e : events_) {
            if (e["event"] == "dump") scene = &e["scene"];
        }
        return scene;
    }

    // Whatever the run played is in the asset pack, and nothing it drew was logged missing;
    // the pacifier praise's sixth voice, which the game names without a file, stays silence.
    void expectOnlyWhatThePackHas() const {
        std::set<std::string> pack;
        std::ifstream in(TOVANI_ASSET_DIR "/manifest.tsv");
        for (std::string line; std::getline(in, line);)
            pack.insert(line.substr(0, line.find('\t')));
        ASSERT_FALSE(pack.empty());
        const std::set<std::string> silentByDesign = {"Vocal_S_6.mp3"};
        for (const json& e : events_) {
            if (e["event"] == "audio" && e.contains("file")) {
                const std::string file = e["file"];
                EXPECT_TRUE(pack.count(file) || silentByDesign.count(file))
                    << "played " << file << " at " << e["t"];
            }
            if (e["event"] == "log") {
                const std::string line = e["line"];
                EXPECT_EQ(line.find("missing"), std::string::npos) << line << " at " << e["t"];
            }
        }
    }

    // A script from tests/app/scripts.
    static std::string readScript(const std::string& name) {
        std::ifstream in(std::string(TOVANI_SOURCE_DIR "/tests/app/scripts/") + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int width_ = 1136;  // the window the script is played in, in pixels
    int height_ = 640;
    fs::path dir_;
    fs::path shotsDir_;
    std::ostringstream stream_;
    std::vector<json> events_;
    std::string error_;
};

}  // namespace app::testing
