// The monkey: toddler gestures from a seed, the run over the screens, the stuck and gate watch.
#include "app/monkey.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/scene_flow.h"

#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace app {
namespace fs = std::filesystem;

namespace {

// Plays seeded random input on the game in simulated time and tallies what goes wrong. MonkeyInput
// turns random draws into short lists of steps, and MonkeyRunner plays them on a HeadlessDriver.
// The driver calls back after its frames (watch) and with event lines (heard), and these fill the
// summary. A stuck verdict sets a flag that the loops poll, so a slice can end in the middle of a
// gesture. Each launch first tears down the old driver and application, then resets the game's
// globals. runMonkeyMode turns the summary into an exit code.
constexpr double kFrame = HeadlessDriver::kFrame;

// How often each gesture comes, by MonkeyGesture: a small child mostly taps.
constexpr std::array<int, kMonkeyGestureCount> kGestureWeights = {
    40,  // Tap
    14,  // Burst
    16,  // Drag
    8,   // LongPress
    7,   // TwoFingers
    6,   // Back
    1,   // Home
    8,   // Pause
};

// Fingers land a little beyond the screen's edges too.
constexpr float kEdgeMargin = 12;
// Applied to each axis on its own, so a burst fills a square of 100 by 100 points around its spot.
constexpr float kBurstRadius = 50;
constexpr int kBurstTapsMin = 3, kBurstTapsMax = 8;
constexpr double kDragSecondsMin = 0.15, kDragSecondsMax = 1.5;
constexpr float kDragJitter = 6;
constexpr double kLongPressSecondsMin = 1.0, kLongPressSecondsMax = 3.0;
constexpr int kWobbleEveryFrames = 10;
constexpr float kWobble = 3;
constexpr int kTwoFingerFramesMin = 10, kTwoFingerFramesMax = 60;
constexpr double kPauseSecondsMin = 0.5, kPauseSecondsMax = 4.0;
constexpr double kAwaySecondsMin = 0.5, kAwaySecondsMax = 3.0;

// The grown-up waits for the gate to settle, then sometimes types its code.
constexpr double kGateSettleSeconds = 0.7;
// Drawn once per turn of the slice loop while the gate is settled, so on average three gestures
// reach an open gate before the code is typed.
constexpr int kGrownUpOneIn = 4;
constexpr int kEraseTaps = 4;
// The index is the digit, so the order matters. typeGateCode compares whole words, capitals
// included.
constexpr const char* kDigitWords[] = {"Zero", "One", "Two",   "Three", "Four",
                                       "Five", "Six", "Seven", "Eight", "Nine"};

}  // namespace

// --- the gestures ---

MonkeyInput::MonkeyInput(uint32_t seed, engine::Size area) : random_(seed), area_(area) {}

// Uses exactly one random draw, whatever the range. With a frame of 1/60 s, 0.5 to 1.5 s gives 30
// to 90 frames.
int MonkeyInput::framesBetween(double lo, double hi) {
    const double seconds = lo + (hi - lo) * random_.uniformReal(0, 1);
    return std::max(0, static_cast<int>(std::lround(seconds / kFrame)));
}

// The braces fix the order of the two draws, x before y. Arguments in parentheses could be
// evaluated in either order, and one seed could then give different points on different compilers.
engine::Vec2 MonkeyInput::anywhere() {
    return {random_.uniformReal(-kEdgeMargin, area_.width + kEdgeMargin),
            random_.uniformReal(-kEdgeMargin, area_.height + kEdgeMargin)};
}

// Clamped to the same bounds as anywhere(): x = -10 moved by -50 would be -60 and becomes -12.
// Each axis always takes its draw, so clamping does not shift the random sequence.
engine::Vec2 MonkeyInput::near(engine::Vec2 p, float radius) {
    const float x = p.x + random_.uniformReal(-radius, radius);
    const float y = p.y + random_.uniformReal(-radius, radius);
    return {std::clamp(x, -kEdgeMargin, area_.width + kEdgeMargin),
            std::clamp(y, -kEdgeMargin, area_.height + kEdgeMargin)};
}

// Weighted choice: subtracts the weights in turn until the draw falls below zero. The weights add
// up to 100, so a draw of 55 goes to 15 after Tap, 1 after Burst and -15 after Drag, which is
// picked. The table must keep the order of MonkeyGesture.
MonkeyGesture MonkeyInput::pick() {
    int total = 0;
    for (int w : kGestureWeights) total += w;
    int r = random_.uniformInt(0, total - 1);
    for (int g = 0; g < kMonkeyGestureCount; ++g) {
        r -= kGestureWeights[static_cast<size_t>(g)];
        if (r < 0) return static_cast<MonkeyGesture>(g);
    }
    return MonkeyGesture::Tap;
}

// At least one idle frame follows the lift, so the taps of a burst do not all fall between the
// same two frames.
void MonkeyInput::tap(std::vector<MonkeyStep>& out, engine::Vec2 p) {
    using K = MonkeyStep::Kind;
    out.push_back({K::Down, 1, p, random_.uniformInt(0, 5)});
    out.push_back({K::Up, 1, p, random_.uniformInt(1, 8)});
}

void MonkeyInput::drag(std::vector<MonkeyStep>& out) {
    using K = MonkeyStep::Kind;
    const engine::Vec2 from = anywhere();
    const engine::Vec2 to = anywhere();
    // At least one step, as the loop divides by this number.
    const int steps = std::max(1, framesBetween(kDragSecondsMin, kDragSecondsMax));
    out.push_back({K::Down, 1, from, 0});
    engine::Vec2 p = from;
    for (int i = 1; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        // The jitter is added to the point on the straight line, not to the last position, so it
        // does not build up. p is kept for the lift, which happens where the last move left the
        // finger.
        p = near(from + (to - from) * k, kDragJitter);
        out.push_back({K::Move, 1, p, 0});
    }
    out.push_back({K::Up, 1, p, framesBetween(0.1, 0.6)});
}

void MonkeyInput::longPress(std::vector<MonkeyStep>& out) {
    using K = MonkeyStep::Kind;
    const engine::Vec2 at = anywhere();
    out.push_back({K::Down, 1, at, 0});
    const int hold = framesBetween(kLongPressSecondsMin, kLongPressSecondsMax);
    // Counts each move and its nine idle frames as ten frames, and rounds the hold up: 65 frames
    // give seven moves. Each wobble is taken around the first point, so the finger does not wander
    // off.
    for (int held = 0; held < hold; held += kWobbleEveryFrames) {
        out.push_back({K::Move, 1, near(at, kWobble), kWobbleEveryFrames - 1});
    }
    out.push_back({K::Up, 1, near(at, kWobble), framesBetween(0.1, 0.5)});
}

void MonkeyInput::twoFingers(std::vector<MonkeyStep>& out) {
    using K = MonkeyStep::Kind;
    const int first = random_.uniformInt(1, 2);
    // Turns 1 into 2 and 2 into 1.
    const int second = 3 - first;
    // Slot 0 is a filler, so that finger numbers 1 and 2 index the arrays directly.
    engine::Vec2 at[3] = {{}, anywhere(), anywhere()};
    const engine::Vec2 target[3] = {{}, anywhere(), anywhere()};
    out.push_back({K::Down, first, at[first], random_.uniformInt(0, 3)});
    out.push_back({K::Down, second, at[second], 0});
    const int frames = random_.uniformInt(kTwoFingerFramesMin, kTwoFingerFramesMax);
    for (int i = 0; i < frames; ++i) {
        // The fingers take turns, finger 1 on even turns and finger 2 on odd ones.
        const int f = 1 + (i % 2);
        // Covers a tenth of the remaining way, so the finger slows down as it nears its target. In
        // 60 turns each finger moves 30 times and has about 4% of the way left; in 10 turns, about
        // 59%.
        at[f] = at[f] + (target[f] - at[f]) * 0.1f;
        out.push_back({K::Move, f, at[f], 0});
    }
    // Drawn apart from the order in which the fingers went down, so either may lift first.
    const int liftFirst = random_.uniformInt(1, 2);
    out.push_back({K::Up, liftFirst, at[liftFirst], random_.uniformInt(0, 3)});
    out.push_back({K::Up, 3 - liftFirst, at[3 - liftFirst], framesBetween(0.1, 0.5)});
}

std::vector<MonkeyStep> MonkeyInput::next() {
    using K = MonkeyStep::Kind;
    std::vector<MonkeyStep> out;
    last_ = pick();
    switch (last_) {
        case MonkeyGesture::Tap:
            tap(out, anywhere());
            break;
        case MonkeyGesture::Burst: {
            const engine::Vec2 spot = anywhere();
            const int taps = random_.uniformInt(kBurstTapsMin, kBurstTapsMax);
            // Scattered around the first spot and not the previous tap, so a burst stays in place.
            for (int i = 0; i < taps; ++i) tap(out, near(spot, kBurstRadius));
            break;
        }
        case MonkeyGesture::Drag:
            drag(out);
            break;
        case MonkeyGesture::LongPress:
            longPress(out);
            break;
        case MonkeyGesture::TwoFingers:
            twoFingers(out);
            break;
        case MonkeyGesture::Back:
            out.push_back({K::Back, 1, {}, random_.uniformInt(2, 10)});
            if (random_.uniformInt(0, 2) == 0) out.push_back({K::Back, 1, {}, 0});
            // The long wait goes to whichever press is last. When a second press follows, one time
            // in three, just the 2 to 10 frames drawn above lie between the two.
            out.back().idleFrames += framesBetween(0.2, 1.5);
            break;
        case MonkeyGesture::Home:
            // Both steps are in one gesture, so the next gesture does not start with the game
            // still in the background.
            out.push_back({K::Background, 1, {}, framesBetween(kAwaySecondsMin, kAwaySecondsMax)});
            out.push_back({K::Foreground, 1, {}, framesBetween(0.2, 0.5)});
            break;
        case MonkeyGesture::Pause:
            out.push_back({K::Idle, 1, {}, framesBetween(kPauseSecondsMin, kPauseSecondsMax)});
            break;
    }
    return out;
}

// --- the gate ledger ---

void GateLedger::gateOpen(bool open) {
    // Counts the change from closed to open, so a gate that stays up for 200 frames is one
    // opening.
    if (open && !open_) ++opened;
    open_ = open;
}

void GateLedger::event(const Json& line) {
    const auto kind = line.find("event");
    if (kind == line.end()) return;
    // The two ways out that the gate guards: a web address, or the host's more-games page.
    const bool outcome =
        *kind == "url" || (*kind == "host" && line.value("call", "") == "openMoreGames");
    if (*kind == "log" && line.value("line", "") == "Right") {
        ++passed;
        ++unused_;
    } else if (outcome) {
        ++outcomes;
        // Each "Right" is a credit that one later outcome uses up. "Right", url, url gives one
        // pass, two outcomes and one bypass, as the second url finds no credit left.
        if (unused_ > 0)
            --unused_;
        else
            ++bypasses;
    }
}

// --- the summary ---

Json MonkeySummary::toJson() const {
    Json stuckAt = Json::array();
    for (const MonkeyStuck& s : stuck) {
        stuckAt.push_back({{"screen", s.screen}, {"why", s.why}, {"t", tidy(s.t, 3)}});
    }
    // "stuck" is a count, while "stuckAt" holds the entries themselves.
    return Json{{"events", events},
                {"screens", screens},
                {"stuck", stuck.size()},
                {"minutes", tidy(minutes, 3)},
                {"frames", frames},
                {"drawn", framesDrawn},
                {"drawFailures", drawFailures},
                {"launches", launches},
                {"quits", quits},
                {"nodes", {{"firstFiveMinutes", nodesEarly}, {"most", nodesMost}}},
                {"gates",
                 {{"opened", gates.opened},
                  {"passed", gates.passed},
                  {"outcomes", gates.outcomes},
                  {"bypasses", gates.bypasses}}},
                {"stuckAt", std::move(stuckAt)},
                {"clean", clean()}};
}

// --- the run ---

namespace {

// Plays one whole run. It keeps a reference to the MonkeyRun, which must outlive it, and its
// summary adds up over the launches, so each run needs a new runner.
class MonkeyRunner {
  public:
    explicit MonkeyRunner(const MonkeyRun& run)
        : run_(run), nowhere_(nullptr), out_(run.events ? *run.events : nowhere_) {
        dataDir_ = run.dataDir;
        if (dataDir_.empty()) {
            // mkdtemp writes the folder's real name over the X's, so it needs a buffer of its own
            // that can be changed.
            std::string pattern = (fs::temp_directory_path() / "tovani-monkey-XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                dataDir_ = pattern;
                ownsDataDir_ = true;
            }
        }
    }

    // The game goes before its folder does. A folder named by the caller is left alone, and the
    // error code keeps a failed removal from throwing out of the destructor.
    ~MonkeyRunner() {
        tearDown();
        if (ownsDataDir_) {
            std::error_code ec;
            fs::remove_all(dataDir_, ec);
        }
    }

    MonkeySummary run() {
        const double total = run_.minutes * 60;
        if (!run_.start.empty()) {
            slice(run_.start, total,
                  run_.start.level ? "level " + std::to_string(*run_.start.level)
                                   : run_.start.screen);
        } else {
            std::vector<std::string> names = run_.screens;
            if (names.empty()) {
                for (const game::ScreenEntry& e : game::screenTable()) names.push_back(e.className);
            }
            // Screens share the time equally: 10 minutes over 20 screens is 30 s each.
            const double each = total / static_cast<double>(names.size());
            for (const std::string& name : names) slice({std::nullopt, name}, each, name);
        }
        // Adds the last launch's minutes before the summary is returned. The destructor's own call
        // then finds no driver and adds nothing.
        tearDown();
        return summary_;
    }

  private:
    void tearDown() {
        if (driver_) summary_.minutes += driver_->time() / 60;
        driver_.reset();  // scenes go before the application they belong to
        app_.reset();
    }

    // Starts a new game from a known state: the old one is torn down, the globals are reset, and
    // the driver is built before the application. A failed start is recorded as stuck, so the run
    // is not clean.
    bool launch(const StartPoint& start, const std::string& label) {
        tearDown();
        game::resetGlobals();
        game::resetSceneFlow();
        HeadlessSettings settings;
        settings.width = run_.width;
        settings.height = run_.height;
        // Each screen's share depends on the seed and the screen alone, not on the screens
        // played before it.
        const uint32_t seed = seedFor(label) + static_cast<uint32_t>(launchesHere_++);
        // The launch count moves the seed on, so a game started again after quitting meets other
        // gestures than those that ended it.
        settings.seed = seed;
        settings.assetsDir = run_.assetsDir;
        settings.dataDir = dataDir_;
        settings.start = start;
        settings.flushEachLine = run_.events != nullptr;
        ++summary_.launches;
        driver_ = std::make_unique<HeadlessDriver>(settings, out_);
        // Set before the launch, so that the first scene's start is heard too.
        driver_->events().setListener([this](const Json& line) { heard(line); });
        driver_->setFrameObserver([this] { watch(); });
        app_ = std::make_unique<game::AppDelegate>();
        offSeconds_ = deafSeconds_ = 0;
        stuckNow_ = false;
        gateSince_.reset();
        // stuck() falls back on this label when no scene is running, as may be the case after a
        // failed start.
        label_ = label;
        driver_->events().emit("monkey", {{"start", label}});
        const bool ok = driver_->launch(*app_);
        input_.emplace(seed, engine::Director::get().getWinSize());
        if (!ok) stuck("cannot start");
        return ok;
    }

    // Written out here because std::hash may differ between libraries, and a seed should replay
    // the same run everywhere. The unsigned product wraps by design.
    uint32_t seedFor(const std::string& label) const {
        uint32_t h = 2166136261u;  // FNV-1a
        for (unsigned char c : label) h = (h ^ c) * 16777619u;
        return run_.seed ^ h;
    }

    // Plays one start point for the given simulated seconds, starting the game again whenever it
    // quits. Time is checked between gestures, so a slice may overrun by the rest of one.
    void slice(const StartPoint& start, double seconds, const std::string& label) {
        launchesHere_ = 0;
        if (!launch(start, label)) return;
        double spent = 0;
        // The clock belongs to the current driver, so earlier launches are carried in spent: a
        // quit at 12 s of a 30 s slice leaves 18 s for the next launch.
        auto left = [&] { return spent + driver_->time() < seconds; };
        while (left() && !stuckNow_) {
            if (driver_->hasQuit()) {
                ++summary_.quits;
                // Read before launch(), which destroys this driver.
                spent += driver_->time();
                if (!launch(start, label)) return;
                continue;
            }
            // The draw comes last in the condition, so it uses up a random number just when the
            // gate has settled.
            if (run_.grownUp && gateSettled() &&
                input_->random().uniformInt(1, kGrownUpOneIn) == 1) {
                typeGateCode();
                continue;
            }
            for (const MonkeyStep& step : input_->next()) {
                // Checked before each step, as the one before may have ended the game or found it
                // stuck.
                if (driver_->hasQuit() || stuckNow_) break;
                play(step);
            }
        }
        // With every frame drawn, the last one already has been.
        if (run_.drawLastFrame && !run_.drawEveryFrame && !driver_->hasQuit()) driver_->drawFrame();
    }

    void play(const MonkeyStep& step) {
        using K = MonkeyStep::Kind;
        switch (step.kind) {
            case K::Down:
                driver_->touchDown(step.finger, step.point);
                break;
            case K::Move:
                driver_->touchMove(step.finger, step.point);
                break;
            case K::Up:
                driver_->touchUp(step.finger, step.point);
                break;
            case K::Back:
                driver_->pressBack();
                break;
            case K::Background:
                driver_->enterBackground();
                break;
            case K::Foreground:
                driver_->enterForeground();
                break;
            case K::Idle:
                break;
        }
        if (step.kind != K::Idle) ++summary_.events;
        // watch() runs after each of these frames and may set stuckNow_, which ends the wait at
        // once.
        for (int i = 0; i < step.idleFrames && !driver_->hasQuit() && !stuckNow_; ++i) {
            driver_->frame();
        }
    }

    engine::Node* inScene(const std::string& name) const {
        engine::Scene* s = engine::Director::get().getRunningScene();
        return s ? s->findByName(name) : nullptr;
    }

    // Lets the gate stay up for 0.7 s, so its keys are not tapped as soon as it appears.
    bool gateSettled() const {
        return gateSince_ && driver_->time() - *gateSince_ >= kGateSettleSeconds;
    }

    // Finds the node anew for each tap, so the tap lands where the node is now. A name that is not
    // in the scene is skipped, as when the gate closes halfway through the code.
    void tapNode(const std::string& name) {
        engine::Node* n = inScene(name);
        if (!n) return;
        const engine::Vec2 at = n->getWorldBoundingBox().center();
        play({MonkeyStep::Kind::Down, 1, at, 0});
        play({MonkeyStep::Kind::Up, 1, at, 1});
    }

    // What a parent does: clears what the child typed and enters the four digits shown.
    void typeGateCode() {
        // Null both when the node is missing and when it is not a label.
        auto* words = dynamic_cast<engine::Label*>(inScene("codeWords"));
        if (!words) return;
        std::vector<int> digits;
        // The added comma ends the last word like the others: "Three,One,Four,Nine," gives 3, 1,
        // 4, 9.
        std::string text = words->getString() + ",";
        for (size_t start = 0, comma; (comma = text.find(',', start)) != std::string::npos;
             start = comma + 1) {
            const std::string word = text.substr(start, comma - start);
            for (int d = 0; d < 10; ++d) {
                if (word == kDigitWords[d]) digits.push_back(d);
            }
        }
        for (int i = 0; i < kEraseTaps; ++i) tapNode("eraseKey");
        for (int d : digits) tapNode("keys[" + std::to_string(d) + "]");
        // Gives the game time to act on the code before the next gesture. The wait comes from the
        // same generator, so the run can still be replayed.
        play({MonkeyStep::Kind::Idle, 1, {}, input_->framesBetween(0.5, 1.5)});
    }

    // Every line goes to the gate ledger first; after that, scene starts alone matter. The linear
    // search keeps the screens in order of first visit, without repeats.
    void heard(const Json& line) {
        summary_.gates.event(line);
        if (line.value("event", "") != "scene" || line.value("phase", "") != "start") return;
        const std::string name = line.value("name", "");
        if (std::find(summary_.screens.begin(), summary_.screens.end(), name) ==
            summary_.screens.end()) {
            summary_.screens.push_back(name);
        }
    }

    // The first reason wins, so a launch adds at most one entry. The flag stays set until the next
    // launch clears it.
    void stuck(const std::string& why) {
        if (stuckNow_) return;
        stuckNow_ = true;
        engine::Scene* s = engine::Director::get().getRunningScene();
        summary_.stuck.push_back({s ? s->getName() : label_, why, driver_ ? driver_->time() : 0});
        if (driver_) driver_->events().emit("monkey", {{"stuck", why}});
    }

    static size_t nodesUnder(const engine::Node* n) {
        size_t count = 1;
        for (const engine::Node* c : n->getChildren()) count += nodesUnder(c);
        return count;
    }

    void countNodes() {
        engine::Scene* s = engine::Director::get().getRunningScene();
        if (!s) return;
        const size_t n = nodesUnder(s);
        constexpr double kEarlySeconds = 300;
        // Measured on the current launch's clock. nodesMost covers these minutes as well, so the
        // two stay equal unless a later count is higher.
        if (driver_->time() < kEarlySeconds) summary_.nodesEarly = std::max(summary_.nodesEarly, n);
        summary_.nodesMost = std::max(summary_.nodesMost, n);
    }

    // After every frame: the input switch, whether anything listens, the gate.
    void watch() {
        engine::Director& d = engine::Director::get();
        engine::EventDispatcher& input = d.eventDispatcher();
        // Input may rightly be off while scenes change, in the background or at the end. The
        // timers go back to zero instead of pausing, so just an unbroken stretch counts towards
        // stuck.
        const bool changing = d.isChangePending() || d.isTransitionRunning();
        if (d.isInBackground() || changing || d.isEnding()) {
            offSeconds_ = deafSeconds_ = 0;
        } else {
            offSeconds_ = input.isEnabled() ? 0 : offSeconds_ + kFrame;
            // Grows while input is on but nobody listens, so the two timers never run together. At
            // 1/60 s a frame, either needs about 300 frames in a row.
            deafSeconds_ =
                input.isEnabled() && input.liveListenerCount() == 0 ? deafSeconds_ + kFrame : 0;
        }
        if (offSeconds_ > kStuckSeconds) stuck("input off");
        if (deafSeconds_ > kStuckSeconds) stuck("no way out");

        ++summary_.frames;
        // The choice inside the brackets yields one of the two counters, and the increment applies
        // to that one.
        if (run_.drawEveryFrame)
            ++(driver_->drawFrame() ? summary_.framesDrawn : summary_.drawFailures);
        // Counting walks the whole scene tree, so it is done on one frame in 60.
        if (++frames_ % 60 == 0) countNodes();

        const bool gate = inScene("gateFrame") != nullptr;
        summary_.gates.gateOpen(gate);
        if (!gate)
            gateSince_.reset();
        else if (!gateSince_)
            gateSince_ = driver_->time();
    }

    const MonkeyRun& run_;
    // A stream without a buffer: what is written to it is dropped, so the driver can be given a
    // stream even when no events are wanted.
    std::ostream nowhere_;
    std::ostream& out_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    // Left to themselves, members are destroyed in reverse order, the application before the
    // driver. tearDown() resets them the other way round, so the destructor calls it first.
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<game::AppDelegate> app_;
    std::optional<MonkeyInput> input_;
    MonkeySummary summary_;
    std::string label_;
    int launchesHere_ = 0;
    uint64_t frames_ = 0;
    double offSeconds_ = 0;
    double deafSeconds_ = 0;
    bool stuckNow_ = false;
    std::optional<double> gateSince_;
};

}  // namespace

MonkeySummary runMonkey(const MonkeyRun& run) {
    MonkeyRunner runner(run);
    return runner.run();
}

// Needs monkeySeed to be set, which main checks before the call. Returns 2 when the events file
// cannot be opened, before any game is started.
int runMonkeyMode(const Options& options) {
    MonkeyRun run;
    run.seed = *options.monkeySeed;
    run.minutes = options.minutes;
    run.start = startPointOf(options);
    run.assetsDir = assetDirFor(options);
    run.dataDir = options.dataDir;
    run.width = options.width;
    run.height = options.height;
    run.drawEveryFrame = options.draw;
    // Declared outside the if because run.events points to it until runMonkey returns.
    std::ofstream eventsFile;
    if (!options.eventsFile.empty()) {
        if (!openEventsFile(options.eventsFile, eventsFile)) return 2;
        run.events = &eventsFile;
    }
    const MonkeySummary summary = runMonkey(run);
    std::cout << summary.toJson().dump() << std::endl;
    return summary.clean() ? 0 : 1;
}

}  // namespace app
