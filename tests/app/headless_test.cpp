// The headless driver: script parsing, the event stream a script produces, node taps and dumps.
#include "app/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/texture.h"
#include "game/core/globals.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptCommand::Kind;
using nlohmann::json;

// Checks the script parser and the headless driver in two layers. The parser tests compare
// commands, line numbers and error texts with fixed tables. The driver tests play a script on a
// tiny game: DriverTest::run parses it, launches the game, plays it, takes a scene dump and turns
// the JSON lines the driver wrote into events_, which the tests filter by kind. The stream keeps
// growing across runs within a test, so a test that runs twice empties it in between. Driver and
// game last for one run, so the scene is captured before run returns.
std::vector<ScriptCommand> parsed(const std::string& text) {
    std::string error;
    auto script = parseScript(text, error);
    EXPECT_TRUE(script) << error;
    // A failed parse has already been recorded as a failure above; the empty list keeps the
    // optional from being dereferenced and lets the caller's size check stop the test.
    return script ? *script : std::vector<ScriptCommand>{};
}

TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndSkipsComments) {
    const auto script = parsed(
        "# a comment line\n"
        "\n"
        "wait 1.5   # trailing comment\n"
        "tap 10 20\n"
        "down 1 2\n"
        "move -3 4.25\n"
        "up 5 6\n"
        "drag 1 2 3 4 0.5\n"
        "tapnode playButton\n"
        "dragnode soap bar 100 200 1\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "shot a/b.png\n"
        "dump\n"
        "dump scene.json\n");
    const struct {
        Kind kind;
        int line;
        std::vector<double> numbers;
        std::string text;
    } expected[] = {
        {Kind::Wait, 3, {1.5}, ""},
        {Kind::Tap, 4, {10, 20}, ""},
        {Kind::Down, 5, {1, 2}, ""},
        {Kind::Move, 6, {-3, 4.25}, ""},
        {Kind::Up, 7, {5, 6}, ""},
        {Kind::Drag, 8, {1, 2, 3, 4, 0.5}, ""},
        {Kind::TapNode, 9, {}, "playButton"},
        {Kind::DragNode, 10, {100, 200, 1}, "soap bar"},
        {Kind::KeyBack, 11, {}, ""},
        {Kind::Background, 12, {}, ""},
        {Kind::Foreground, 13, {}, ""},
        {Kind::Shot, 14, {}, "a/b.png"},
        {Kind::Dump, 15, {}, ""},
        {Kind::Dump, 16, {}, "scene.json"},
    };
    // The loop below indexes expected by the script's length, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(script.size(), std::size(expected));
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE(expected[i].line);
        EXPECT_EQ(script[i].kind, expected[i].kind);
        EXPECT_EQ(script[i].line, expected[i].line);
        EXPECT_EQ(script[i].numbers, expected[i].numbers);
        EXPECT_EQ(script[i].text, expected[i].text);
    }
}

TEST(ScriptParser, ABadLineIsAnErrorNamingItsLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"jump 1 2", "line 1: unknown command \"jump\""},
        {"wait 1\n\n  Tap 1 2", "line 3: unknown command \"Tap\""},
        {"wait", "line 1: expected \"wait S\""},
        {"tap 10", "line 1: expected \"tap X Y\""},
        {"tap 10 20 30", "line 1: expected \"tap X Y\""},
        {"drag 1 2 3 4", "line 1: expected \"drag X1 Y1 X2 Y2 S\""},
        {"tapnode", "line 1: expected \"tapnode NAME\""},
        {"dragnode 1 2 3", "line 1: expected \"dragnode NAME X Y S\""},
        {"shot", "line 1: expected \"shot FILE\""},
        {"shot a b", "line 1: expected \"shot FILE\" (a file name cannot hold blanks)"},
        {"key", "line 1: expected \"key back\""},
        {"key home", "line 1: unknown key \"home\" (expected \"key back\")"},
        {"wait soon", "line 1: \"soon\" is not a number (expected \"wait S\")"},
        {"tap 1 2x", "line 1: \"2x\" is not a number (expected \"tap X Y\")"},
        {"wait nan", "line 1: \"nan\" is not a number (expected \"wait S\")"},
        {"wait -1", "line 1: a time cannot be negative (expected \"wait S\")"},
        {"wait 1\nwait 2\ndragnode x 1 2 -3",
         "line 3: a time cannot be negative (expected \"dragnode NAME X Y S\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        // Scripts are all or nothing: in the last case two good waits precede the bad line, and
        // still no command list comes back.
        EXPECT_FALSE(parseScript(c.script, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptParser, TheDemoScriptParses) {
    std::string error;
    const auto script = parseScript(demoScript(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->empty());
}

// A tiny game: "First" runs at launch; a touch on its button logs, plays, stores, switches
// input off and fades to "Second"; the back key ends the app.
class TinyApp : public engine::Application {
  public:
    // Builds the smallest scene the driver tests need. The names set here are the ones that
    // `tapnode`, the scene events and the dumps refer to, so renaming a node breaks those tests.
    bool applicationDidFinishLaunching() override {
        engine::Director& d = engine::Director::get();
        d.setDesignResolutionSize({1136, 640});
        engine::Scene* first = engine::Node::create<engine::Scene>();
        first->setName("First");
        button = engine::Sprite::createEmpty({100, 100});
        button->setName("button");
        button->setPosition(200, 300);
        first->addChild(button);
        engine::TouchListener l;
        l.onTouchBegan = [this](engine::Touch& t) {
            // The 100 x 100 button is centred on (200, 300), so it covers x 150 to 250 and y 250
            // to 350. A touch at x 100 is declined here, before anything is logged.
            if (!button->getWorldBoundingBox().containsPoint(t.getLocation())) return false;
            engine::log("tapped at %.0f,%.0f", t.getLocation().x, t.getLocation().y);
            engine::audio().playEffect("tap.mp3", false, 1.0f, 0.0f, 1.0f);
            engine::settingsStore().setInt("taps", 1);
            // Switching the dispatcher off is what yields the input event. The log, audio and
            // store calls above it happen in the same touch, so their events belong to the same
            // frame.
            engine::Director::get().eventDispatcher().setEnabled(false);
            engine::Scene* second = engine::Node::create<engine::Scene>();
            second->setName("Second");
            engine::Director::get().replaceScene(second, {0.5, engine::Color3B::white()});
            return true;
        };
        d.eventDispatcher().addTouchListener(first, l);
        engine::KeyListener k;
        k.onKeyReleased = [](engine::KeyCode key) {
            if (key == engine::KeyCode::Back) engine::Director::get().end();
        };
        d.eventDispatcher().addKeyListener(first, k);
        d.runWithScene(first);
        return true;
    }
    // The two volumes differ so that the audio events show which of the two callbacks ran, and
    // when.
    void applicationDidEnterBackground() override { engine::audio().setEffectsVolume(0.0001f); }
    void applicationWillEnterForeground() override { engine::audio().setEffectsVolume(1.0f); }

    engine::Sprite* button = nullptr;
};

class DriverTest : public ::testing::Test {
  protected:
    DriverTest() {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the path, which the destructor has emptied by then.
        dir_ = fs::temp_directory_path() / ("tovani-driver-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~DriverTest() override {
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, which inside a
        // destructor would end the whole test program.
        fs::remove_all(dir_, ec);
    }

    // Runs `script` on a TinyApp and returns the exit code; the events land in events_.
    int run(const std::string& script, int width = 1136, int height = 640) {
        std::string error;
        const auto commands = parseScript(script, error);
        EXPECT_TRUE(commands) << error;
        HeadlessSettings settings;
        settings.width = width;
        settings.height = height;
        settings.shotsDir = dir_.string();
        // Saved data goes below the temporary folder as well, so a run neither reads nor changes a
        // real player's data.
        settings.dataDir = (dir_ / "data").string();
        HeadlessDriver driver(settings, stream_);
        TinyApp app;
        EXPECT_TRUE(driver.launch(app));
        const int code = driver.play(commands ? *commands : std::vector<ScriptCommand>{}, error_);
        // The dump has to be taken while the driver is alive: its end resets the engine, and the
        // running scene goes with it.
        dump_ = driver.dumpScene();
        parseEvents();
        return code;
    }

    // Rebuilds events_ from the entire stream, one JSON object per line. A line that isn't valid
    // JSON makes json::parse throw, which fails the test.
    void parseEvents() {
        events_.clear();
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);) events_.push_back(json::parse(line));
    }

    // Returns copies in stream order, so index 0 is the earliest event of that kind. Each event
    // must have an "event" key, because operator[] on a const json object requires the key to
    // exist.
    std::vector<json> ofKind(const std::string& kind) const {
        std::vector<json> out;
        for (const json& e : events_) {
            if (e["event"] == kind) out.push_back(e);
        }
        return out;
    }

    fs::path dir_;
    std::ostringstream stream_;
    std::vector<json> events_;
    std::string error_;
    // Kept after the driver is gone, so a test can look at the scene the script ended on.
    nlohmann::ordered_json dump_;
};

TEST_F(DriverTest, AShortScriptStreamsSceneLogAudioStoreAndInputEventsAtTheirTimes) {
    ASSERT_EQ(run("wait 1\ntap 200 300\nwait 1\n"), 0);

    const auto scenes = ofKind("scene");
    ASSERT_EQ(scenes.size(), 4u);
    // Times are frame counts at 60 frames a second, rounded to four decimals: the touch is frame
    // 61 (61 / 60 = 1.0167) and the change frame 62 (1.0333). The fade's first frame counts, so
    // its 30 frames end on frame 91, at 1.5167. The tolerance of 1e-9 holds only because the
    // stream rounds the same way.
    const struct {
        const char* name;
        const char* phase;
        double t;
    } expectedScenes[] = {
        {"First", "start", 0.0},
        {"Second", "fade-begin",
         1.0333},  // the touch lands at 1.0167; the change starts a frame later
        {"Second", "start", 1.0333},
        {"Second", "fade-end", 1.5167},
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenes[i]["name"], expectedScenes[i].name);
        EXPECT_EQ(scenes[i]["phase"], expectedScenes[i].phase);
        EXPECT_NEAR(scenes[i]["t"].get<double>(), expectedScenes[i].t, 1e-9);
    }
    EXPECT_EQ(scenes[1]["duration"], 0.5);
    // A brace list of plain numbers builds a JSON array, here red, green and blue.
    EXPECT_EQ(scenes[1]["color"], (json{255, 255, 255}));

    const auto logs = ofKind("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["line"], "tapped at 200,300");
    EXPECT_NEAR(logs[0]["t"].get<double>(), 1.0167, 1e-9);

    const auto audio = ofKind("audio");
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0]["call"], "playEffect");
    EXPECT_EQ(audio[0]["file"], "tap.mp3");
    EXPECT_EQ(audio[0]["loop"], false);
    EXPECT_EQ(audio[0]["gain"], 1.0);
    EXPECT_EQ(audio[0]["id"], 1);

    const auto store = ofKind("store");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["key"], "taps");
    // The game stored an integer, but the event carries the value as text.
    EXPECT_EQ(store[0]["value"], "1");

    const auto input = ofKind("input");
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0]["enabled"], false);
    EXPECT_NEAR(input[0]["t"].get<double>(), 1.0167, 1e-9);

    EXPECT_TRUE(ofKind("quit").empty());
    // The script goes on for about a second after the touch, well past the end of the fade, so the
    // dump shows the new scene alone.
    EXPECT_EQ(dump_["name"], "Second");
}

TEST_F(DriverTest, LayerPointsGoThroughTheFitSoOneScriptWorksOnAWideScreen) {
    // A touch outside the button in design points, but on it once the wide screen's layer
    // scale (mrXscale 0.8192 at 2340x1080) is applied: 568 + (100 - 568) * 0.8192 = 184.6.
    const std::string script = "wait 0.1\ntap 100 300\n";
    ASSERT_EQ(run(script), 0);
    EXPECT_TRUE(ofKind("log").empty()) << "at the design ratio x 100 misses the button";

    // Drops the first run's events so that the counts below belong to the wide-screen run.
    stream_.str("");
    {
        std::string error;
        HeadlessSettings settings;
        settings.width = 2340;
        settings.height = 1080;
        settings.dataDir = (dir_ / "data").string();
        // This run is spelled out instead of using run() because the scale has to be set between
        // launch and play.
        HeadlessDriver driver(settings, stream_);
        TinyApp app;
        ASSERT_TRUE(driver.launch(app));
        mrXscale = 0.8192f;  // what the game's launch sets for 2340x1080
        EXPECT_NEAR(driver.layerToWorld({100, 300}).x, 568 + (100 - 568) * 0.8192f, 1e-3);
        ASSERT_EQ(driver.play(*parseScript(script, error), error), 0);
    }
    parseEvents();
    ASSERT_EQ(ofKind("log").size(), 1u);
    // The x of 184.6 is printed without decimals, hence 185. The y stays 300, since the scale
    // applies to x.
    EXPECT_EQ(ofKind("log")[0]["line"], "tapped at 185,300");
    // The scale is a global that outlives the driver, so it is put back for the tests that follow.
    game::resetGlobals();
}

TEST_F(DriverTest, TapnodeHitsTheCentreOfTheNamedNodeAndAMissingNodeStopsTheRun) {
    ASSERT_EQ(run("tapnode button\n"), 0);
    ASSERT_EQ(ofKind("log").size(), 1u);
    EXPECT_EQ(ofKind("log")[0]["line"], "tapped at 200,300");

    stream_.str("");
    // Exit code 2 reports a script that parsed but could not be carried out. The wait before the
    // tap shows that the error names the script's line, and the shot after it that later commands
    // are dropped.
    EXPECT_EQ(run("wait 0.5\ntapnode nothing\nshot never.png\n"), 2);
    EXPECT_EQ(error_, "line 2: no node named \"nothing\" in the running scene");
    EXPECT_FALSE(fs::exists(dir_ / "never.png"));
}

TEST_F(DriverTest, TheBackKeyEndingTheGameEmitsQuitAndEndsTheScriptWithZero) {
    EXPECT_EQ(run("wait 0.5\nkey back\nwait 5\nshot after.png\n"), 0);
    const auto quit = ofKind("quit");
    ASSERT_EQ(quit.size(), 1u);
    // Half a second is 30 frames; the key is handled on the next one, 31 / 60 = 0.5167.
    EXPECT_NEAR(quit[0]["t"].get<double>(), 0.5167, 1e-9);
    EXPECT_FALSE(fs::exists(dir_ / "after.png")) << "nothing runs after the game has quit";
    EXPECT_EQ(events_.back()["event"], "quit");
}

TEST_F(DriverTest, TimeRunsOnInTheBackgroundWhileTheGameStands) {
    ASSERT_EQ(run("wait 1\nbackground\nwait 2\nforeground\nwait 0.5\ndump\n"), 0);
    const auto audio = ofKind("audio");
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[0]["call"], "setEffectsVolume");
    // The game passes a float, which is not exactly the double 0.0001, so this equality relies on
    // the stream writing a rounded number.
    EXPECT_EQ(audio[0]["volume"], 0.0001);
    EXPECT_NEAR(audio[0]["t"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(audio[1]["volume"], 1.0);
    // The two seconds in the background count in the event times: 1 + 2 = 3.0 here, and 3.5 for
    // the dump after another half second.
    EXPECT_NEAR(audio[1]["t"].get<double>(), 3.0, 1e-9);
    const auto dump = ofKind("dump");
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_NEAR(dump[0]["t"].get<double>(), 3.5, 1e-9);
    // By now run() has returned and its driver is destroyed, so the clock reads zero instead of
    // the time played.
    EXPECT_NEAR(engine::Director::get().getTotalTime(), 0.0, 1e-9)
        << "the driver has reset the engine";
}

TEST_F(DriverTest, ShotsAndDumpsGoIntoTheShotsFolder) {
    // Nothing in the test creates the frames folder, so taking the shot has to. The small size
    // shows that a picture has the configured pixels, not the 1136 x 640 of the design area.
    ASSERT_EQ(run("wait 0.1\nshot frames/one.png\ndump scene.json\n", 320, 180), 0);
    ASSERT_TRUE(fs::exists(dir_ / "frames" / "one.png"));
    int w = 0, h = 0;
    ASSERT_TRUE(engine::readImageSize((dir_ / "frames" / "one.png").string(), w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    ASSERT_EQ(ofKind("shot").size(), 1u);

    std::string text;
    ASSERT_TRUE(engine::FileUtils::readFile((dir_ / "scene.json").string(), text));
    const json scene = json::parse(text);
    EXPECT_EQ(scene["name"], "First");
    EXPECT_EQ(scene["type"], "Scene");
    ASSERT_EQ(scene["children"].size(), 1u);
    const json& button = scene["children"][0];
    EXPECT_EQ(button["name"], "button");
    EXPECT_EQ(button["type"], "Sprite");
    EXPECT_EQ(button["texture"], "");
    EXPECT_EQ(button["position"], (json{200.0, 300.0}));
    // The box is corner and size: 200 - 50 and 300 - 50, then 100 x 100. It stays in design points
    // although the frame is just 320 x 180.
    EXPECT_EQ(button["box"], (json{150.0, 250.0, 100.0, 100.0}));
    EXPECT_EQ(button["scale"], (json{1.0, 1.0}));
    // For these keys the test asks merely that they are present, so their values may change
    // without breaking it.
    for (const char* key : {"rotation", "opacity", "visible", "tag", "z", "actions", "children"}) {
        EXPECT_TRUE(button.contains(key)) << key;
    }
}

}  // namespace
}  // namespace app
