// One asset at a time deleted, cut in half, garbled or zeroed in a copy of the pack, then every
// screen built and played briefly by the monkey, its last frame drawn: the game goes on, and
// the file is named in the log wherever the intact pack's short run reads it. Pictures,
// particles, skeletons, their atlases and the fonts are covered, and the run says how many of
// each it damaged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/monkey.h"
#include "engine/audio/sdl/sdl_mixer_audio.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "game/core/level_registry.h"

namespace app {
namespace {

namespace fs = std::filesystem;

enum class Damage { Delete, Halve, Garble, Zero };
constexpr const char* kDamageNames[] = {"deleted", "cut in half", "garbled", "zeroed"};
// Simulated seconds on each screen: enough to build it and see a few taps.
constexpr double kSecondsPerScreen = 1.5;
constexpr int kParallelRuns = 4;
// Of the pictures, every this many is damaged (all of them with TOVANI_DAMAGE_ALL=1).
constexpr size_t kPictureSample = 36;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void damage(const fs::path& p, Damage how) {
    std::string bytes = readBytes(p);
    switch (how) {
        case Damage::Delete:
            fs::remove(p);
            return;
        case Damage::Halve:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::Garble: {
            // The middle third, overwritten by a fixed pseudo-random pattern.
            uint32_t x = 2463534242u;
            for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                bytes[i] = static_cast<char>(x);
            }
            break;
        }
        case Damage::Zero:
            bytes.assign(bytes.size(), '\0');
            break;
    }
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Target {
    ManifestEntry entry;
    Damage how;
    std::vector<std::string> screens;  // empty: every screen
};

// The log of one run: each line with the screen it was written on.
using ScreenLog = std::vector<std::pair<std::string, std::string>>;

ScreenLog readLog(const fs::path& p) {
    ScreenLog out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return out;
}

std::set<std::string> screensNaming(const ScreenLog& log, const std::string& file) {
    std::set<std::string> out;
    for (const auto& [screen, line] : log) {
        if (line.find(file) != std::string::npos) out.insert(screen);
    }
    return out;
}

class DamagedAssets : public ::testing::Test {
  protected:
    DamagedAssets() {
        dir_ = fs::temp_directory_path() / ("tovani-damaged-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        for (int slot = 0; slot < kParallelRuns; ++slot) {
            fs::copy(source(), dir_ / ("pack" + std::to_string(slot)), fs::copy_options::recursive);
        }
    }
    ~DamagedAssets() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static fs::path source() { return fs::path(TOVANI_SOURCE_DIR) / "assets"; }
    fs::path logOf(size_t run) const { return dir_ / ("run" + std::to_string(run) + ".log"); }

    // In a child process, on its own copy of the pack: damages the target's file (none for a
    // null target), runs the screens and writes the log lines to `logFile`, then puts the
    // file back. The exit status is the verdict on crashes, sanitizer reports and freezes.
    pid_t start(int slot, const Target* target, const fs::path& logFile) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const fs::path pack = dir_ / ("pack" + std::to_string(slot));
        fs::path file, original;
        if (target) {
            const std::string rel =
                assetFolderForKind(target->entry.kind) + "/" + target->entry.file;
            file = pack / rel;
            original = source() / rel;
            damage(file, target->how);
        }
        std::ostringstream events;
        MonkeyRun run;
        run.seed = 11;
        if (target) run.screens = target->screens;
        const size_t screens =
            run.screens.empty() ? game::screenTable().size() : run.screens.size();
        run.minutes = kSecondsPerScreen * static_cast<double>(screens) / 60;
        run.assetsDir = pack.string();
        run.events = &events;
        run.drawLastFrame = true;
        const MonkeySummary summary = runMonkey(run);
        std::ofstream log(logFile);
        std::istringstream in(events.str());
        std::string screen;
        for (std::string line; std::getline(in, line);) {
            const auto e = Json::parse(line);
            const std::string kind = e.value("event", "");
            if (kind == "monkey" && e.contains("start")) screen = e.value("start", "");
            if (kind == "log") log << screen << "\t" << e.value("line", "") << "\n";
        }
        log.flush();
        std::error_code ec;
        if (target) fs::copy_file(original, file, fs::copy_options::overwrite_existing, ec);
        std::_Exit(summary.clean() ? 0 : 3);
    }

    // Runs every target, kParallelRuns at a time; returns each one's wait status.
    std::vector<int> runAll(const std::vector<Target>& targets, size_t firstLog) {
        std::vector<int> status(targets.size(), -1);
        std::vector<int> freeSlots;
        for (int slot = 0; slot < kParallelRuns; ++slot) freeSlots.push_back(slot);
        std::map<pid_t, std::pair<size_t, int>> running;  // run, slot
        for (size_t next = 0; next < targets.size() || !running.empty();) {
            if (next < targets.size() && !freeSlots.empty()) {
                const int slot = freeSlots.back();
                freeSlots.pop_back();
                running[start(slot, &targets[next], logOf(firstLog + next))] = {next, slot};
                ++next;
                continue;
            }
            int st = 0;
            const pid_t done = ::wait(&st);
            if (done <= 0) break;
            status[running[done].first] = st;
            freeSlots.push_back(running[done].second);
            running.erase(done);
        }
        return status;
    }

    fs::path dir_;
};

// Each screen's lines, whatever order the screens were visited in.
std::map<std::string, std::vector<std::string>> byScreen(const ScreenLog& log) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [screen, line] : log) out[screen].push_back(line);
    return out;
}

// The first screen whose lines differ, and its lines in both runs, for a failure message.
std::string firstDifference(const ScreenLog& damaged, const ScreenLog& intact) {
    auto d = byScreen(damaged), i = byScreen(intact);
    for (const auto& [screen, lines] : i) d.try_emplace(screen);
    for (const auto& [screen, lines] : d) {
        if (i[screen] == lines) continue;
        std::string out = screen + ", damaged:";
        for (const std::string& l : lines) out += "\n  " + l;
        out += "\nintact:";
        for (const std::string& l : i[screen]) out += "\n  " + l;
        return out;
    }
    return "";
}

std::string describe(const Target& t) {
    return t.entry.file + " " + kDamageNames[static_cast<int>(t.how)];
}

bool isReadWhole(const std::string& kind) {
    return kind == "atlas" || kind == "font";
}

bool cleanExit(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DamagedAssets, EachOneAloneIsLoggedByNameAndTheGameGoesOn) {
    const bool all = std::getenv("TOVANI_DAMAGE_ALL") != nullptr;
    const char* only = std::getenv("TOVANI_DAMAGE_ONLY");  // one file, to look at it closely
    int st = -1;
    ASSERT_GT(::waitpid(start(0, nullptr, dir_ / "baseline.log"), &st, 0), 0);
    ASSERT_TRUE(cleanExit(st)) << "the intact pack's run failed";
    const ScreenLog baseline = readLog(dir_ / "baseline.log");
    auto baselineOf = [&](const std::set<std::string>& screens) {
        ScreenLog out;
        for (const auto& entry : baseline) {
            if (screens.count(entry.first)) out.push_back(entry);
        }
        return out;
    };

    // First each file deleted, on every screen: where the game reads it shows in the log.
    // Sounds are not opened by the headless driver; the pictures are sampled.
    std::vector<Target> deleted;
    size_t pictures = 0;
    for (const ManifestEntry& e : readManifest(source().string())) {
        if (e.kind == "sound" || e.kind == "music") continue;
        if (only && e.file != only) continue;
        if (e.kind == "image" && !all && !only && pictures++ % kPictureSample != 0) continue;
        deleted.push_back({e, Damage::Delete, {}});
    }
    const std::vector<int> deletedStatus = runAll(deleted, 0);

    // Then cut, garbled and zeroed on the screens that read it.
    std::vector<Target> damaged;
    int unread = 0;
    for (size_t i = 0; i < deleted.size(); ++i) {
        EXPECT_TRUE(cleanExit(deletedStatus[i])) << describe(deleted[i]) << ": the run failed";
        const std::set<std::string> screens =
            screensNaming(readLog(logOf(i)), deleted[i].entry.file);
        if (screens.empty()) {
            ++unread;
            continue;
        }
        for (Damage how : {Damage::Halve, Damage::Garble, Damage::Zero}) {
            damaged.push_back({deleted[i].entry, how, {screens.begin(), screens.end()}});
        }
    }
    const std::vector<int> damagedStatus = runAll(damaged, deleted.size());

    int named = 0, harmless = 0;
    std::map<std::string, std::pair<int, int>> byKind;  // damaged runs, named runs
    for (size_t i = 0; i < damaged.size(); ++i) {
        const Target& t = damaged[i];
        EXPECT_TRUE(cleanExit(damagedStatus[i])) << describe(t) << ": the run failed";
        const ScreenLog log = readLog(logOf(deleted.size() + i));
        const bool isNamed = !screensNaming(log, t.entry.file).empty();
        named += isNamed;
        byKind[t.entry.kind].first += 1;
        byKind[t.entry.kind].second += isNamed;
        // A zeroed file has lost even its header: whoever reads it must say so. An atlas or a
        // font is read whole where it is loaded, so whatever its damage, it is said there
        // (a cut atlas keeps its region names; a garbled font still opens).
        if (t.how == Damage::Zero || isReadWhole(t.entry.kind)) {
            EXPECT_TRUE(isNamed) << describe(t) << ": nothing says so";
        }
        // Whatever the damage changes in the game's log, a line names the file. (A picture
        // cut short keeps its header and is only decoded when drawn, so it may pass unseen.)
        const std::set<std::string> screens(t.screens.begin(), t.screens.end());
        // The screens may be visited in another order than in the intact run.
        if (byScreen(log) != byScreen(baselineOf(screens))) {
            EXPECT_TRUE(isNamed) << describe(t) << ": the log changed but names no file\n"
                                 << firstDifference(log, baselineOf(screens));
        } else {
            ++harmless;
        }
    }
    std::cout << deleted.size() << " files deleted one at a time (" << unread
              << " not read in the short runs), then " << damaged.size()
              << " damaged runs: " << named << " named the file, " << harmless
              << " changed nothing in the log\n";
    for (const auto& [kind, counts] : byKind) {
        std::cout << "  " << kind << ": " << counts.first << " damaged runs, " << counts.second
                  << " named the file\n";
    }
    EXPECT_GT(damaged.size(), 0u);
    if (!only) {
        for (const char* kind : {"atlas", "font", "skeleton", "particle", "image"}) {
            EXPECT_GT(byKind[kind].first, 0) << "no " << kind << " was damaged";
        }
    }
}

// The headless runs above play no sound files, so the sounds get their own run through the
// real mixer on SDL's silent device: each one deleted, cut, garbled and zeroed in turn, played
// as an effect (decoded whole at once) and as the music track. Nothing crashes; a file that
// cannot play is named in the log, and a zeroed or deleted one always is.
TEST(DamagedSounds, EachOneAloneIsSilenceLoggedByName) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir =
        fs::temp_directory_path() / ("tovani-sounds-" + std::to_string(::getpid()));
    const fs::path source = fs::path(TOVANI_SOURCE_DIR) / "assets" / "sounds";
    fs::create_directories(dir);
    const std::vector<std::string> savedPaths = engine::fileUtils().searchPaths();
    engine::fileUtils().setSearchPaths({dir.string()});
    std::vector<std::string> lines;
    engine::LogSink previous =
        engine::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });

    std::vector<std::string> sounds;
    for (const ManifestEntry& e : readManifest((fs::path(TOVANI_SOURCE_DIR) / "assets").string())) {
        // A file missing from the pack itself is the pack check's business.
        if ((e.kind == "sound" || e.kind == "music") && fs::exists(source / e.file)) {
            sounds.push_back(e.file);
        }
    }
    int played = 0, logged = 0;
    for (Damage how : {Damage::Delete, Damage::Halve, Damage::Garble, Damage::Zero}) {
        // One mixer for each kind of damage: it names a file that cannot load only once.
        engine::SdlMixerAudio audio;
        ASSERT_TRUE(audio.open()) << "SDL's dummy audio driver must open";
        for (const std::string& file : sounds) {
            SCOPED_TRACE(file + " " + kDamageNames[static_cast<int>(how)]);
            fs::copy_file(source / file, dir / file, fs::copy_options::overwrite_existing);
            damage(dir / file, how);
            lines.clear();
            audio.playEffect(file);
            audio.playBackgroundMusic(file, true);
            audio.stopBackgroundMusic(true);
            audio.stopAllEffects();
            bool named = false;
            for (const std::string& line : lines) {
                named = named || line.find(file) != std::string::npos;
            }
            if (how == Damage::Delete || how == Damage::Zero) {
                EXPECT_TRUE(named) << "nothing says so";
            }
            named ? ++logged : ++played;
            std::error_code ec;
            fs::remove(dir / file, ec);
        }
        audio.end();
    }
    engine::setLogSink(std::move(previous));
    engine::fileUtils().setSearchPaths(savedPaths);
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::cout << logged << " damaged sounds named in the log, " << played
              << " still played (a cut or garbled file is often still sound)\n";
    EXPECT_GT(logged, 0);
}

}  // namespace
}  // namespace app
