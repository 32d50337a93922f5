// The monkey: its gestures, the gate ledger, the stuck watch, and a short run over every screen.
#include "app/monkey.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/scene.h"
#include "game/core/activity.h"
#include "game/core/level_registry.h"

namespace app {
namespace {

using K = MonkeyStep::Kind;
constexpr engine::Size kArea{1136, 640};

TEST(MonkeyInput, TheSameSeedGivesTheSameGesturesAndEveryFingerComesUp) {
    // a and b share a seed and are compared step by step; c has another seed and shows that the
    // seed matters at all.
    MonkeyInput a(42, kArea), b(42, kArea), c(43, kArea);
    std::array<int, kMonkeyGestureCount> seen{};
    bool differs = false;
    for (int g = 0; g < 5000; ++g) {
        const auto steps = a.next();
        const auto same = b.next();
        const auto other = c.next();
        ASSERT_EQ(steps.size(), same.size());
        // Compares only the number of steps, so one gesture of another length among the 5000 is
        // enough.
        differs = differs || steps.size() != other.size();
        // The gesture kind is used as an index, so its values must run from 0 to
        // kMonkeyGestureCount - 1.
        ++seen[static_cast<size_t>(a.lastGesture())];
        // Indexed by finger number, 1 or 2, so place 0 stays unused. It starts afresh for each
        // gesture, which must therefore lift whatever it puts down.
        bool down[3] = {};
        for (size_t i = 0; i < steps.size(); ++i) {
            const MonkeyStep& s = steps[i];
            ASSERT_EQ(s.kind, same[i].kind);
            ASSERT_EQ(s.point.x, same[i].point.x);
            ASSERT_EQ(s.idleFrames, same[i].idleFrames);
            ASSERT_GE(s.idleFrames, 0);
            if (s.kind == K::Down || s.kind == K::Move || s.kind == K::Up) {
                ASSERT_TRUE(s.finger == 1 || s.finger == 2);
                // Points may miss the area by up to 12 on each side: x from -12 to 1148, y from
                // -12 to 652.
                ASSERT_GE(s.point.x, -12);
                ASSERT_LE(s.point.x, kArea.width + 12);
                ASSERT_GE(s.point.y, -12);
                ASSERT_LE(s.point.y, kArea.height + 12);
            }
            if (s.kind == K::Down) {
                ASSERT_FALSE(down[s.finger]) << "a finger went down twice";
                down[s.finger] = true;
            }
            if (s.kind == K::Move) {
                ASSERT_TRUE(down[s.finger]) << "a move without a finger down";
            }
            if (s.kind == K::Up) down[s.finger] = false;
        }
        ASSERT_FALSE(down[1] || down[2]) << "a gesture left a finger down";
    }
    EXPECT_TRUE(differs);
    // A toddler: taps come most often, and every kind of gesture turns up.
    for (int g = 0; g < kMonkeyGestureCount; ++g) EXPECT_GT(seen[static_cast<size_t>(g)], 0) << g;
    // Compares counts, not positions, so another kind may tie with Tap but not exceed it.
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()),
              seen[static_cast<size_t>(MonkeyGesture::Tap)]);
}

Json logLine(const char* text) {
    return {{"event", "log"}, {"line", text}};
}
Json urlOpened() {
    return {{"event", "url"}, {"url", "https://example.org"}};
}
Json hostCall(const char* call) {
    return {{"event", "host"}, {"call", call}};
}

// One right code pays for one outcome. With two links on one code, the first link uses the code up
// and the second finds none, which gives 1 passed, 2 outcomes and 1 bypass.
TEST(GateLedger, EveryOutcomeNeedsARightCodeOfItsOwn) {
    const struct {
        const char* what;
        std::vector<Json> events;
        int passed, outcomes, bypasses;
    } cases[] = {
        {"a link after the right code", {logLine("Right"), urlOpened()}, 1, 1, 0},
        {"more games after the right code", {logLine("Right"), hostCall("openMoreGames")}, 1, 1, 0},
        {"a link without a code", {urlOpened()}, 0, 1, 1},
        {"a link after a wrong code", {logLine("Wrong"), urlOpened()}, 0, 1, 1},
        {"two links on one code", {logLine("Right"), urlOpened(), urlOpened()}, 1, 2, 1},
        {"more games without a code", {hostCall("openMoreGames")}, 0, 1, 1},
        {"the photo notice is not gated", {hostCall("showPhotoNotice")}, 0, 0, 0},
        {"a right code left unused", {logLine("Right")}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // A new ledger for each case, so an unused code cannot pay for an outcome in the next one.
        GateLedger ledger;
        for (const Json& e : c.events) ledger.event(e);
        EXPECT_EQ(ledger.passed, c.passed) << c.what;
        EXPECT_EQ(ledger.outcomes, c.outcomes) << c.what;
        EXPECT_EQ(ledger.bypasses, c.bypasses) << c.what;
    }
    GateLedger ledger;
    // Reports the gate's state, not its changes: false, true, true, false, true holds two turns
    // from closed to open, and the repeated true adds nothing.
    for (bool open : {false, true, true, false, true}) ledger.gateOpen(open);
    EXPECT_EQ(ledger.opened, 2);
}

// Stand-in levels for the stuck watch: one that switches input off for a while, one where
// nothing listens.
double g_inputOffSeconds = 0;

engine::Scene* inputOffLevel() {
    auto* scene = engine::Node::create<engine::Scene>();
    scene->setName("InputOffLevel");
    // The key and touch listeners keep this screen from being reported like deafLevel, so that
    // only the switched-off input can make it stuck.
    engine::Director::get().eventDispatcher().addKeyListener(scene, {});
    engine::Director::get().eventDispatcher().addTouchListener(
        scene, {.onTouchBegan = [](engine::Touch&) { return true; }});
    // Input goes off 1 s after the action starts and comes back g_inputOffSeconds later. The delay
    // is read when the scene is built, so a later change has no effect on it.
    scene->runAction(engine::seq(engine::delay(1.0), engine::call([] { game::Disable_Touch(); }),
                                 engine::delay(g_inputOffSeconds),
                                 engine::call([] { game::Enable_Touch(); })));
    return scene;
}
engine::Scene* deafLevel() {
    auto* scene = engine::Node::create<engine::Scene>();
    scene->setName("DeafLevel");
    return scene;
}
game::SceneFactory standIns(int number) {
    return number == 3 ? &inputOffLevel : number == 4 ? &deafLevel : nullptr;
}

class MonkeyRunTest : public ::testing::Test {
  protected:
    MonkeyRunTest() { game::setTestLevels(&standIns); }
    ~MonkeyRunTest() override { game::setTestLevels(nullptr); }

    static MonkeySummary runOn(int level, double minutes) {
        MonkeyRun run;
        run.seed = 5;
        run.minutes = minutes;
        run.start.level = level;
        return runMonkey(run);
    }
};

TEST_F(MonkeyRunTest, InputOffOverFiveSecondsWithNoSceneChangeIsStuck) {
    // 4.9 s stays just under the limit, 5.15 s goes just over it, and 1e6 s outlasts the
    // half-minute run.
    const struct {
        double off;
        bool stuck;
    } cases[] = {{4.9, false}, {5.15, true}, {1e6, true}};
    for (const auto& c : cases) {
        g_inputOffSeconds = c.off;
        const MonkeySummary s = runOn(3, 0.5);
        // One entry even when input never comes back during the run: a single stretch is not
        // reported again and again.
        ASSERT_EQ(s.stuck.size(), c.stuck ? 1u : 0u) << c.off;
        EXPECT_EQ(s.clean(), !c.stuck);
        if (!c.stuck) continue;
        EXPECT_EQ(s.stuck[0].screen, "InputOffLevel");
        EXPECT_EQ(s.stuck[0].why, "input off");
        // The level runs from the start of its fade and switches input off 1 s in.
        EXPECT_GT(s.stuck[0].t, 1.0 + kStuckSeconds);
        // With a limit of 5 s, the report has to fall between 6.0 and 6.1 s.
        EXPECT_LT(s.stuck[0].t, 1.0 + kStuckSeconds + 0.1);
    }
}

TEST_F(MonkeyRunTest, AScreenOnWhichNothingListensIsStuck) {
    const MonkeySummary s = runOn(4, 0.5);
    ASSERT_EQ(s.stuck.size(), 1u);
    EXPECT_EQ(s.stuck[0].screen, "DeafLevel");
    EXPECT_EQ(s.stuck[0].why, "no way out");
    EXPECT_FALSE(s.clean());
}

// The CI-sized run: every screen of the game in turn, a grown-up now and then at the gate.
TEST(MonkeyRun, EveryScreenTakesAToddlerWithoutCrashFreezeOrGateBypass) {
    MonkeyRun run;
    run.seed = 1;
    run.minutes = 8;
    const MonkeySummary s = runMonkey(run);
    EXPECT_TRUE(s.clean()) << s.toJson().dump();
    EXPECT_GE(s.minutes, run.minutes);
    EXPECT_GT(s.events, 4000u);
    // Goes by the game's own table, so a newly added screen must also be reached within these
    // eight minutes.
    for (const game::ScreenEntry& e : game::screenTable()) {
        EXPECT_NE(std::find(s.screens.begin(), s.screens.end(), e.className), s.screens.end())
            << e.className << " was not visited";
    }
    EXPECT_GT(s.gates.opened, 0);
    EXPECT_GT(s.gates.outcomes, 0) << "the grown-up never got through: the outcomes went untried";
    EXPECT_EQ(s.gates.bypasses, 0);
    // Not an equality, because a right code may be entered without an outcome following it.
    EXPECT_LE(s.gates.outcomes, s.gates.passed);
}

TEST(MonkeyRun, WithoutTheGrownUpNoGatedOutcomeHappens) {
    int opened = 0;
    // Several seeds, as one short run might never open the gate; the sum of openings is checked
    // after the loop.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        MonkeyRun run;
        run.seed = seed;
        run.minutes = 1;
        run.start.screen = "MainScreen";
        run.grownUp = false;
        const MonkeySummary s = runMonkey(run);
        EXPECT_TRUE(s.clean()) << s.toJson().dump();
        // Compared with passed and not with zero, so a right code hit by chance, with its outcome,
        // does not fail the run.
        EXPECT_EQ(s.gates.outcomes, s.gates.passed) << s.toJson().dump();
        opened += s.gates.opened;
    }
    EXPECT_GT(opened, 0) << "the toddler never opened the gate: nothing was tried";
}

struct ProgramRun {
    // Stays -1 if the pipe cannot be opened, which the callers' exit checks then turn into a
    // failure.
    int status = -1;
    std::string text;  // what it printed on stdout
};

// Runs the built program with `arguments` and waits for it.
ProgramRun runProgram(const std::string& arguments) {
    ProgramRun run;
    // The command goes through the shell, which splits the arguments at spaces. Only stdout is
    // captured.
    FILE* out = ::popen((std::string(TOVANI_EXE) + " " + arguments).c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) run.text.append(buffer, n);
    // The output has been read to its end by now. pclose waits for the child and returns a wait
    // status, not the bare exit code, so callers decode it with WIFEXITED and WEXITSTATUS.
    run.status = ::pclose(out);
    return run;
}

// The command line: one JSON line on stdout with the figures, exit code 0 when clean.
TEST(MonkeyMode, PrintsOneSummaryLineAndExitsCleanly) {
    const auto [status, text] =
        runProgram("--headless --monkey 4 --minutes 0.75 --screen MommySpa");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    ASSERT_FALSE(text.empty());
    // The first newline must also be the last character, which rules out a second line as well as
    // a missing line end.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    const Json summary = Json::parse(text);
    for (const char* key : {"events", "screens", "stuck", "minutes", "gates"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
    EXPECT_GT(summary["events"].get<int>(), 0);
    EXPECT_EQ(summary["stuck"], 0);
    EXPECT_GE(summary["minutes"].get<double>(), 0.75);
}

// --draw: each frame goes through the software renderer at the size asked, and says so.
TEST(MonkeyMode, WithDrawEveryFrameIsDrawn) {
    for (const bool draw : {false, true}) {
        SCOPED_TRACE(draw ? "--draw" : "without --draw");
        const auto [status, text] =
            runProgram(std::string("--headless --monkey 2 --minutes 0.1 --size 320x180") +
                       " --screen BabyPlayRoom" + (draw ? " --draw" : ""));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        const Json summary = Json::parse(text);
        // 0.1 minutes is 6 s, and 360 frames over that time makes 60 a second.
        EXPECT_GE(summary["frames"].get<int>(), 360);
        // With --draw the two counts must be equal; without it nothing may be drawn.
        EXPECT_EQ(summary["drawn"], draw ? summary["frames"] : Json(0));
        EXPECT_EQ(summary["drawFailures"], 0);
    }
}

}  // namespace
}  // namespace app
