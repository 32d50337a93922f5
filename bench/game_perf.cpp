// Whole-game figures a benchmark loop cannot give: scripted runs in simulated time (how many
// simulated seconds a wall second buys, with and without drawing), their peak memory, the long
// bedtime run's memory over an hour, and the time from launch to the first drawn frame.
//
//   game_perf script [--draw] [--size WxH] FILE[:LEVEL]...
//   game_perf bedtime [--minutes N] FILE[:LEVEL]
//   game_perf startup [--since EPOCH_NS]
//   game_perf launch
//
// The game's own allocator setting (app/memory_setup.h) is made first, as tovani's main does.
// "launch" starts "game_perf startup" as a new program and reports from just before the start
// (the exec) to its first drawn frame.
//
// A script starts at the level named by ":LEVEL", else at the level its opening comment
// starts it with ("--level N"), else at the splash screen. Screenshot lines are skipped.
// Each figure is one "key=value" line, for scripts/bench.sh to gather.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/memory_setup.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t epochNanos() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Resident memory from /proc, in MiB: "VmRSS" now, "VmHWM" the peak.
double procMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
    }
    return 0;
}

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Script {
    std::string path;
    std::optional<int> level;
    std::vector<app::ScriptCommand> commands;
    double simulatedSeconds = 0;
};

// "FILE" or "FILE:LEVEL"; the level, when not given, from the script's own opening comment.
std::optional<Script> loadScript(const std::string& arg, std::string& error) {
    Script s;
    s.path = arg;
    if (const size_t colon = arg.rfind(':'); colon != std::string::npos) {
        const std::string number = arg.substr(colon + 1);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
            s.path = arg.substr(0, colon);
            s.level = std::stoi(number);
        }
    }
    std::string text;
    if (!engine::FileUtils::readFile(s.path, text)) {
        error = "cannot read " + s.path;
        return std::nullopt;
    }
    if (!s.level) {
        std::istringstream in(text);
        static const std::regex kStartedAt(R"(--level (\d+))");
        for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;) {
            std::smatch m;
            if (std::regex_search(line, m, kStartedAt)) {
                s.level = std::stoi(m[1]);
                break;
            }
        }
    }
    auto commands = app::parseScript(text, error);
    if (!commands) {
        error = s.path + ": " + error;
        return std::nullopt;
    }
    for (app::ScriptCommand& c : *commands) {
        if (c.kind != app::ScriptCommand::Kind::Shot) s.commands.push_back(std::move(c));
    }
    return s;
}

struct Run {
    bool ok = false;
    double simulated = 0;
    double wall = 0;
};

// Plays one script in a fresh game, as `tovani --headless` plays it; `after` runs on at the end
// (the bedtime watch).
template <typename After>
Run playScript(const Script& script, const app::HeadlessSettings& base, After after) {
    game::resetGlobals();
    game::resetSceneFlow();
    NullBuffer sink;
    std::ostream events(&sink);
    app::HeadlessSettings settings = base;
    if (script.level) settings.start.level = *script.level;
    Run run;
    const auto start = Clock::now();
    {
        app::HeadlessDriver driver(settings, events);
        game::AppDelegate game;
        if (!driver.launch(game)) {
            std::cerr << "game_perf: " << script.path << ": the game could not start\n";
            return run;
        }
        std::string error;
        if (driver.play(script.commands, error) != 0) {
            std::cerr << "game_perf: " << script.path << ": " << error << "\n";
            return run;
        }
        run.simulated = driver.time();
        run.wall = std::chrono::duration<double>(Clock::now() - start).count();
        after(driver);
    }
    run.ok = true;
    return run;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int scriptMode(const std::vector<std::string>& args) {
    app::HeadlessSettings settings;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--draw") {
            settings.drawEveryFrame = true;
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            std::sscanf(args[++i].c_str(), "%dx%d", &settings.width, &settings.height);
        } else {
            files.push_back(args[i]);
        }
    }
    double simulated = 0, wall = 0;
    for (const std::string& f : files) {
        std::string error;
        const auto script = loadScript(f, error);
        if (!script) {
            std::cerr << "game_perf: " << error << "\n";
            return 2;
        }
        const Run run = playScript(*script, settings, [](app::HeadlessDriver&) {});
        if (!run.ok) return 1;
        simulated += run.simulated;
        wall += run.wall;
        std::printf("script=%s draw=%d sim_s=%.1f wall_s=%.3f ratio=%.1f\n",
                    baseName(script->path).c_str(), settings.drawEveryFrame ? 1 : 0, run.simulated,
                    run.wall, run.simulated / run.wall);
    }
    std::printf("total draw=%d sim_s=%.1f wall_s=%.3f ratio=%.0f peak_rss_mb=%.1f\n",
                settings.drawEveryFrame ? 1 : 0, simulated, wall, simulated / wall,
                procMiB("VmHWM"));
    return 0;
}

int countNodes(engine::Node* n) {
    int count = 1;
    for (engine::Node* c : n->getChildren()) count += countNodes(c);
    return count;
}

// The bedtime level's script, then the baby left asleep: resident memory and the scene's node
// count sampled every simulated minute must not climb.
int bedtimeMode(const std::vector<std::string>& args) {
    int minutes = 60;
    std::string file;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--minutes" && i + 1 < args.size()) {
            minutes = std::atoi(args[++i].c_str());
        } else {
            file = args[i];
        }
    }
    std::string error;
    const auto script = loadScript(file, error);
    if (!script) {
        std::cerr << "game_perf: " << error << "\n";
        return 2;
    }
    double rssFirst = 0, rssLast = 0, rssMost = 0;
    int nodesFirst = 0, nodesLast = 0, nodesMost = 0;
    double wall = 0;
    const Run run = playScript(*script, {}, [&](app::HeadlessDriver& driver) {
        const auto start = Clock::now();
        for (int m = 0; m <= minutes; ++m) {
            if (m > 0) driver.advance(60.0);
            engine::Scene* scene = engine::Director::get().getRunningScene();
            const int nodes = scene ? countNodes(scene) : 0;
            const double rss = procMiB("VmRSS");
            if (m == 0) {
                rssFirst = rss;
                nodesFirst = nodes;
            }
            rssLast = rss;
            nodesLast = nodes;
            rssMost = std::max(rssMost, rss);
            nodesMost = std::max(nodesMost, nodes);
        }
        wall = std::chrono::duration<double>(Clock::now() - start).count();
    });
    if (!run.ok) return 1;
    std::printf(
        "bedtime minutes=%d wall_s=%.2f rss_start_mb=%.1f rss_end_mb=%.1f rss_max_mb=%.1f "
        "nodes_start=%d nodes_end=%d nodes_max=%d\n",
        minutes, wall, rssFirst, rssLast, rssMost, nodesFirst, nodesLast, nodesMost);
    return 0;
}

// From `since` (taken by the caller just before it started this program) or from main() to the
// first frame drawn, on the path `tovani --headless` takes.
int startupMode(const std::vector<std::string>& args, int64_t atMain) {
    int64_t since = 0;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--since") since = std::atoll(args[i + 1].c_str());
    }
    NullBuffer sink;
    std::ostream events(&sink);
    app::HeadlessDriver driver({}, events);
    game::AppDelegate game;
    if (!driver.launch(game)) return 1;
    driver.frame();
    driver.drawFrame();
    const int64_t drawn = epochNanos();
    std::printf("startup in_process_ms=%.2f", static_cast<double>(drawn - atMain) / 1e6);
    if (since > 0) std::printf(" from_exec_ms=%.2f", static_cast<double>(drawn - since) / 1e6);
    std::printf("\n");
    return 0;
}

// Starts this program again in startup mode, handing it the time taken just before the exec.
int launchMode(const char* self) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        const std::string since = std::to_string(epochNanos());
        execl(self, self, "startup", "--since", since.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t atMain = epochNanos();
    app::keepLargeBlocksInHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string mode = args.empty() ? "" : args.front();
    if (!args.empty()) args.erase(args.begin());
    if (mode == "script") return scriptMode(args);
    if (mode == "bedtime") return bedtimeMode(args);
    if (mode == "startup") return startupMode(args, atMain);
    if (mode == "launch") return launchMode("/proc/self/exe");
    std::cerr << "usage: game_perf script [--draw] [--size WxH] FILE[:LEVEL]...\n"
                 "       game_perf bedtime [--minutes N] FILE[:LEVEL]\n"
                 "       game_perf startup [--since EPOCH_NS]\n"
                 "       game_perf launch\n";
    return 2;
}
