// Starting a level or screen from the command line, the driver's frame arithmetic, and a
// session recorded in the window replayed by the headless driver to the same events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "app/recorder.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A directory of its own for a test, made on construction and removed with all its contents on
// destruction. The process id in the name keeps test processes that run side by side apart; two
// live objects with the same stem in one process would share the directory, and the first one
// destroyed would empty it for both.
class TempDir {
  public:
    explicit TempDir(const std::string& stem)
        : path(fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~TempDir() {
        // With an error code `remove_all` reports a failure instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Reads one JSON value per line. A line that isn't JSON throws and so fails the calling test;
// empty text gives an empty list, and the newline at the end adds no extra entry.
std::vector<json> parseLines(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// --- the command line ---

TEST(DirectStart, ALevelOrScreenNotInTheGameExitsWithTwoAndRunsNothing) {
    TempDir dir("tovani-start-flags");
    const struct {
        std::string flags;
        std::string listing;  // what the one line lists
    } cases[] = {
        {"--level 12", "levels: "},
        {"--headless --demo --screen Nope", "screens: "},
    };
    // Runs the real executable through the shell once per case. `2>` truncates the file, so the
    // second case doesn't count the first one's message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const fs::path err = dir.path / "stderr.txt";
        const fs::path events = dir.path / "events.jsonl";
        // True just when the flags begin with `--headless`; that case alone is given `--shots` and
        // `--events`.
        const bool headless = c.flags.find("--headless") == 0;
        const std::string command =
            std::string(TOVANI_EXE) + " " + c.flags +
            (headless ? " --shots " + dir.path.string() + " --events " + events.string() : "") +
            " >/dev/null 2>" + err.string();
        const int status = std::system(command.c_str());
        // `std::system` returns a wait status, not the exit code. It must be known to be a normal
        // exit before WEXITSTATUS means anything.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::string message;
        ASSERT_TRUE(engine::FileUtils::readFile(err.string(), message));
        // One newline in all: the message is a single, finished line.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(c.listing), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(events)) << "nothing was run";
        EXPECT_FALSE(fs::exists(dir.path / "00_splash.png"));
    }
}

// Runs of the whole game with the caller's settings. The globals and the scene flow live for the
// whole process, so they are reset before each test, or a test would start from what the last one
// left.
class StartTest : public ::testing::Test {
  protected:
    StartTest() {
        game::resetGlobals();
        game::resetSceneFlow();
    }
    // Parses the script, launches the game, plays the commands and returns the driver's exit code,
    // leaving the events in `events_`. `stream_` is not cleared, so a second call in one test
    // would find the first run's events ahead of its own.
    int play(const std::string& script, HeadlessSettings settings) {
        std::string error;
        const auto commands = parseScript(script, error);
        EXPECT_TRUE(commands) << error;
        // Stays -1 unless the script was played, so it can't be mistaken for success.
        int code = -1;
        {
            // The game is declared after the driver and so is destroyed before it. Both are gone
            // when the stream is read below, so anything they write on the way out is in it.
            HeadlessDriver driver(settings, stream_);
            game::AppDelegate game;
            EXPECT_TRUE(driver.launch(game));
            code = driver.play(*commands, error_);
        }
        events_ = parseLines(stream_.str());
        return code;
    }
    std::vector<std::string> sceneChanges() const {
        std::vector<std::string> out;
        for (const json& e : events_) {
            if (e["event"] == "scene")
                out.push_back(e["phase"].get<std::string>() + " " + e["name"].get<std::string>());
        }
        return out;
    }

    std::ostringstream stream_;
    std::vector<json> events_;
    std::string error_;
};

// Depth-first search of a dumped tree that stops at the first match. It reads `name` and
// `children` without looking whether they exist, so a node needs both.
bool hasNode(const json& node, const std::string& name) {
    if (node["name"] == name) return true;
    for (const json& child : node["children"]) {
        if (hasNode(child, name)) return true;
    }
    return false;
}

TEST_F(StartTest, LevelOneStartsTheSpaWithItsStoryCardRightAfterTheLaunch) {
    HeadlessSettings settings;
    settings.start.level = 1;
    ASSERT_EQ(play("wait 2.5\ndump\n", settings), 0) << error_;
    EXPECT_EQ(sceneChanges(), (std::vector<std::string>{"start SplashScreen", "fade-begin MommySpa",
                                                        "start MommySpa", "fade-end MommySpa"}));
    bool musicStarted = false, settingsWritten = false;
    for (const json& e : events_) {
        // `&&` stops at the kind of event, so `call` is looked up on audio events alone; other
        // kinds need not have it.
        musicStarted |= e["event"] == "audio" && e["call"] == "playBackgroundMusic";
        settingsWritten |= e["event"] == "store";
    }
    EXPECT_TRUE(musicStarted) << "the normal start-up ran first";
    EXPECT_TRUE(settingsWritten) << "the first run writes its settings";
    EXPECT_EQ(CurrentNumber, 1);
    const auto dumped = std::find_if(events_.begin(), events_.end(),
                                     [](const json& e) { return e["event"] == "dump"; });
    ASSERT_NE(dumped, events_.end());
    const json& dump = *dumped;
    EXPECT_EQ(dump["scene"]["name"], "MommySpa");
    // The shade, label and skip button show the story card still up after 2.5 s, and the tool icon
    // shows the spa itself is already built.
    for (const char* name : {"storyShade", "storyLabel", "skipButton", "toolIcons[0]"}) {
        EXPECT_TRUE(hasNode(dump["scene"], name)) << name;
    }
}

// --- the driver's frames ---

// Logs every touch with its phase and point.
class TouchLogApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        engine::Director& d = engine::Director::get();
        d.setDesignResolutionSize({1136, 640});
        engine::Scene* scene = engine::Node::create<engine::Scene>();
        engine::TouchListener l;
        // Captured by copy in the handlers below: they run long after this function has returned,
        // when a reference to the local would dangle.
        auto say = [](const char* phase, engine::Touch& t) {
            engine::log("%s %.2f %.2f", phase, t.getLocation().x, t.getLocation().y);
        };
        l.onTouchBegan = [say](engine::Touch& t) {
            say("began", t);
            return true;
        };
        l.onTouchMoved = [say](engine::Touch& t) { say("moved", t); };
        l.onTouchEnded = [say](engine::Touch& t) { say("ended", t); };
        d.eventDispatcher().addTouchListener(scene, l);
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class DriverFramesTest : public ::testing::Test {
  protected:
    // Plays the script on a fresh driver and touch log, and returns the whole event stream, not
    // just the touches.
    std::vector<json> run(const std::string& script) {
        std::ostringstream stream;
        std::string error;
        {
            HeadlessSettings settings;
            HeadlessDriver driver(settings, stream);
            TouchLogApp app;
            EXPECT_TRUE(driver.launch(app));
            EXPECT_EQ(driver.play(*parseScript(script, error), error), 0) << error;
        }
        return parseLines(stream.str());
    }
};

TEST_F(DriverFramesTest, AWaitRunsTheNearestWholeNumberOfFrames) {
    // At 60 frames a second 0.024 s is 1.44 frames and gives 1, 0.025 s is exactly 1.5 and goes up
    // to 2, 0.0249 s is 1.494 and gives 1, and 0.99 s is 59.4 and gives 59.
    const struct {
        const char* wait;
        int frames;
    } cases[] = {{"0.024", 1}, {"0.025", 2}, {"0.0249", 1}, {"0.1", 6}, {"0.99", 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        const std::vector<json> events = run(std::string("wait ") + c.wait + "\ndump\n");
        ASSERT_FALSE(events.empty());
        // The dump is the last event, so its time is the length of the wait. The tolerance is far
        // below a frame's 0.0167 s, so one frame too many or too few fails.
        EXPECT_NEAR(events.back()["t"].get<double>(), c.frames / 60.0, 1e-4);
    }
}

TEST_F(DriverFramesTest, ADragMovesEveryFrameAndItsLastMoveReachesTheEnd) {
    // 0.05 s is 3 frames: moves a third, two thirds and all the way, then up at the end.
    std::vector<std::string> lines;
    for (const json& e : run("drag 100 300 400 600 0.05\n")) {
        if (e["event"] == "log") lines.push_back(e["line"]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"began 100.00 300.00", "moved 200.00 400.00",
                                               "moved 300.00 500.00", "moved 400.00 600.00",
                                               "ended 400.00 600.00"}));
}

// --- record and replay ---

TEST(ScriptRecorder, WaitsAreWholeFramesTheReplayReadsBack) {
    for (uint64_t frames : {1u, 2u, 3u, 7u, 59u, 61u, 36031u, 3600007u}) {
        // The text must keep enough decimals at any length: 3600007 frames is over 60000 s, yet an
        // error of half a frame, about 0.008 s, would round to a neighbouring frame.
        const double s = std::stod(ScriptRecorder::seconds(frames));
        EXPECT_EQ(std::lround(s * 60.0), static_cast<long>(frames)) << frames;
    }
    ScriptRecorder r("first\nsecond");
    // The last argument is the frame counted from the start, not a delay; the recorder writes the
    // differences. A touch line uses up a frame in the replay, so from the up at 31 to the
    // background at 40 is 9 frames less 1: 8 / 60 = 0.1333. Background and foreground use none, so
    // 40 to 100 is the full 60 frames, `wait 1`.
    r.touch(ScriptRecorder::Touch::Down, {10.5f, 20}, 30);
    r.touch(ScriptRecorder::Touch::Up, {10.5f, 20}, 31);  // the very next frame: no wait
    r.background(40);
    r.foreground(40);
    r.keyBack(100);
    EXPECT_EQ(r.text(),
              "# first\n# second\nwait 0.5\ndown 10.5 20\nup 10.5 20\nwait 0.1333\n"
              "background\nforeground\nwait 1\nkey back\n");
}

// Plays a session in a real window while recording it, then replays the record headless. The
// director is shared by the whole process too, so it is reset along with the globals.
class RecordReplayTest : public ::testing::Test {
  protected:
    RecordReplayTest() : dir_("tovani-record") {
        game::resetGlobals();
        game::resetSceneFlow();
        engine::Director::get().reset();
    }

    // The events that say what the game did to the world, with their times.
    static std::vector<json> worldEvents(const std::string& stream) {
        // Kinds not listed, such as `log` and `dump`, stay out of the comparison.
        static const std::set<std::string> kKinds{"scene", "audio", "store", "url", "host"};
        std::vector<json> out;
        for (json& e : parseLines(stream)) {
            if (kKinds.count(e["event"].get<std::string>())) out.push_back(std::move(e));
        }
        return out;
    }

    TempDir dir_;
};

TEST_F(RecordReplayTest, ASessionInTheWindowReplaysHeadlessToTheSameEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    constexpr int kWidth = 2340, kHeight = 1080;  // a wide phone: the layer's fit is not 1
    // Hidden window and software renderer: the test shows nothing on screen and needs no graphics
    // card.
    SDL_Window* window = SDL_CreateWindow("record", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.seed = 7;
    options.level = 1;
    options.recordFile = (dir_.path / "session.txt").string();
    std::ostringstream windowEvents;
    {
        // The inner scope ends the game before the renderer and window it was given are destroyed.
        DesktopGame game(options, window, renderer, &windowEvents);
        ASSERT_TRUE(game.launch());
        auto steps = [&game](int n) {
            for (int i = 0; i < n; ++i) game.step();
        };
        // A design point of the running scene as a window pixel.
        auto pixel = [](engine::Vec2 world) {
            return engine::Director::get().designToScreen(world);
        };
        // Looks the node up in the scene running at the moment of the call, so the steps that
        // bring it up must come first. A missing node fails the test and gives the zero point
        // rather than a null access.
        auto centreOf = [&](const std::string& name) {
            engine::Node* n = engine::Director::get().getRunningScene()->findByName(name);
            EXPECT_NE(n, nullptr) << name;
            return n ? pixel(n->getWorldBoundingBox().center()) : engine::Vec2{};
        };
        auto mouse = [&game](Uint32 type, engine::Vec2 p) {
            SDL_Event e{};
            e.type = type;
            // SDL_Event is a union: motion and button events keep their position in different
            // members, so the one that matches the type has to be filled.
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = static_cast<int>(p.x);
                e.motion.y = static_cast<int>(p.y);
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(p.x);
                e.button.y = static_cast<int>(p.y);
            }
            game.handle(e);
        };
        auto windowEvent = [&game](Uint8 what) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            game.handle(e);
        };
        auto key = [&game](Uint32 type, SDL_Keycode k) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = k;
            game.handle(e);
        };

        steps(150);  // the spa and its story card
        // Worked out once before the press, so the release hits the same pixel even if the button
        // has moved or gone by then.
        const engine::Vec2 skip = centreOf("skipButton");
        mouse(SDL_MOUSEBUTTONDOWN, skip);
        steps(5);
        mouse(SDL_MOUSEBUTTONUP, skip);
        steps(80);
        // The face mask dragged over the face, two mouse moves in some frames.
        const engine::Vec2 from = centreOf("toolIcons[0]");
        const engine::Vec2 to = pixel(layerPointToWorld({900, 430}));
        mouse(SDL_MOUSEBUTTONDOWN, from);
        steps(1);
        for (int i = 1; i <= 150; ++i) {
            mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 150.0f));
            // No step after each third move, so it shares a frame with the next one: moves 3 and 4
            // fall together, then 6 and 7. The 150 moves take 100 frames, and the last one shares
            // its frame with the button release.
            if (i % 3 != 0) steps(1);
        }
        mouse(SDL_MOUSEBUTTONUP, to);
        steps(40);
        // Losing and regaining the focus must come out as the record's `background` and
        // `foreground` lines, and Escape below as `key back`.
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        steps(33);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        steps(20);
        key(SDL_KEYDOWN, SDLK_ESCAPE);
        steps(4);
        key(SDL_KEYUP, SDLK_ESCAPE);
        steps(60);
        EXPECT_EQ(game.finish(), 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);

    std::string record;
    ASSERT_TRUE(engine::FileUtils::readFile(options.recordFile, record));
    // The record carries the command line that replays it, with the seed, size and level of this
    // session.
    EXPECT_NE(record.find("tovani --headless --seed 7 --size 2340x1080 --level 1 --script"),
              std::string::npos)
        << record;
    // The leading newline pins each match to the start of a line; `move` has no closing one
    // because its coordinates follow.
    for (const char* line : {"\nbackground\n", "\nforeground\n", "\nkey back\n", "\nmove "}) {
        EXPECT_NE(record.find(line), std::string::npos) << line;
    }

    std::ostringstream replayEvents;
    {
        // The window session has changed the globals since the constructor reset them, and the
        // replay must start from the same state as it did.
        game::resetGlobals();
        game::resetSceneFlow();
        HeadlessSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        // Seed, size and level repeat the window's options; the replay takes them from here, not
        // from the record's header.
        settings.seed = 7;
        settings.start.level = 1;
        std::string error;
        const auto script = parseScript(record, error);
        ASSERT_TRUE(script) << error;
        HeadlessDriver driver(settings, replayEvents);
        game::AppDelegate game;
        ASSERT_TRUE(driver.launch(game));
        ASSERT_EQ(driver.play(*script, error), 0) << error;
    }

    const std::vector<json> recorded = worldEvents(windowEvents.str());
    const std::vector<json> replayed = worldEvents(replayEvents.str());
    int effects = 0;
    for (const json& e : recorded) effects += e["event"] == "audio" && e["call"] == "playEffect";
    // Two sessions in which nothing happened would also match, so some sound effects are required
    // first.
    EXPECT_GT(effects, 2) << "the session did something";
    // Fatal on a mismatch, since the loop indexes both lists by the length of one.
    ASSERT_EQ(recorded.size(), replayed.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // Compares the whole event, time included, so the same action a frame late fails.
        EXPECT_EQ(recorded[i], replayed[i]) << i;
    }
}

}  // namespace
}  // namespace app
