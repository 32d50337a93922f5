// The monkey: a toddler's random input, drawn from a seed, played on every screen of the game
// in simulated time, watching for a game that freezes or leaves through the parental gate
// without the right code.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/event_stream.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/math.h"
#include "engine/random.h"

namespace app {

// One input event of a gesture, followed by `idleFrames` frames without input.
struct MonkeyStep {
    enum class Kind { Down, Move, Up, Back, Background, Foreground, Idle };
    Kind kind = Kind::Idle;
    int finger = 1;      // 1 or 2
    engine::Vec2 point;  // world design points
    int idleFrames = 0;
};

// What a toddler does, in proportion: many taps, bursts of taps on one spot, drags across
// the screen, long presses, a second finger, the back key, the home key and pauses.
enum class MonkeyGesture { Tap, Burst, Drag, LongPress, TwoFingers, Back, Home, Pause };
inline constexpr int kMonkeyGestureCount = 8;

// Draws gestures from a seed: the same seed gives the same gestures. Every finger that goes
// down comes up within its gesture; points lie within the area, give or take a small margin
// beyond its edges (small fingers land on the bezel too).
class MonkeyInput {
  public:
    MonkeyInput(uint32_t seed, engine::Size area);

    std::vector<MonkeyStep> next();
    MonkeyGesture lastGesture() const { return last_; }
    // A frame count drawn in [lo, hi] seconds.
    int framesBetween(double lo, double hi);
    engine::Random& random() { return random_; }

  private:
    engine::Vec2 anywhere();
    engine::Vec2 near(engine::Vec2 p, float radius);
    MonkeyGesture pick();
    void tap(std::vector<MonkeyStep>& out, engine::Vec2 p);
    void drag(std::vector<MonkeyStep>& out);
    void longPress(std::vector<MonkeyStep>& out);
    void twoFingers(std::vector<MonkeyStep>& out);

    engine::Random random_;
    engine::Size area_;
    MonkeyGesture last_ = MonkeyGesture::Pause;
};

// Parental gate outcomes against the right codes typed: each outcome (a web address opened,
// the more-games page) must follow a "Right" that no earlier outcome used.
class GateLedger {
  public:
    // The gate is seen open or closed this frame; counts each opening.
    void gateOpen(bool open);
    // An event line of the stream.
    void event(const Json& line);

    int opened = 0;
    int passed = 0;
    int outcomes = 0;
    int bypasses = 0;

  private:
    bool open_ = false;
    int unused_ = 0;
};

struct MonkeyRun {
    uint32_t seed = 1;
    double minutes = 1;
    StartPoint start;                  // empty: every screen of the table in turn
    std::vector<std::string> screens;  // with no start point: these screens only (empty: all)
    std::string assetsDir;             // empty: the bundled pack
    std::string dataDir;               // empty: a new temporary folder for the whole run
    std::ostream* events = nullptr;    // the drivers' event streams, or nowhere
    bool grownUp = true;               // now and then a grown-up types the gate's code
    // The last frame on each screen is drawn, so every picture on it is decoded (the driver
    // draws nothing otherwise).
    bool drawLastFrame = false;
    // Every frame drawn through the software renderer, as the window would (--draw).
    bool drawEveryFrame = false;
    int width = 1136;
    int height = 640;
};

struct MonkeyStuck {
    std::string screen;
    std::string why;  // "input off" or "no way out"
    double t = 0;     // simulated seconds into that launch
};

struct MonkeySummary {
    uint64_t events = 0;               // input events sent
    std::vector<std::string> screens;  // every scene that started, in order of first visit
    std::vector<MonkeyStuck> stuck;
    double minutes = 0;  // simulated
    uint64_t frames = 0;
    // With drawEveryFrame: the frames the software renderer drew, and those it could not.
    uint64_t framesDrawn = 0;
    uint64_t drawFailures = 0;
    int launches = 0;
    int quits = 0;  // the game ended itself (the exit question's yes); it was started again
    // Nodes in the running scene, counted each simulated second: the most seen in the first
    // five minutes of a launch, and the most seen at all (a leak shows as the second growing).
    size_t nodesEarly = 0;
    size_t nodesMost = 0;
    GateLedger gates;

    bool clean() const { return stuck.empty() && gates.bypasses == 0 && drawFailures == 0; }
    Json toJson() const;
};

// A game that keeps input off this long, with no scene change pending, is stuck; so is a
// screen on which nothing listens for this long.
inline constexpr double kStuckSeconds = 5.0;

MonkeySummary runMonkey(const MonkeyRun& run);

// `tovani --headless --monkey SEED --minutes M ...`: prints the summary line on stdout; 0
// when clean, 1 when stuck or the gate was bypassed.
int runMonkeyMode(const Options& options);

}  // namespace app
