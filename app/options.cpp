// Flag parsing for `tovani`, and its help text.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

constexpr int kMaxSide = 16384;
constexpr double kMaxMinutes = 1e6;

bool parseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

bool parseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), kMaxSide, w) ||
        !parseUnsigned(text.substr(x + 1), kMaxSide, h)) {
        return false;
    }
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool headless = false, checkAssets = false, help = false, version = false;
    bool scriptGiven = false;
    bool minutesGiven = false;
    std::vector<std::string> headlessOnly;
    std::vector<std::string> windowOnly;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (flag.rfind("--", 0) == 0) {
            if (const size_t eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
        }
        // The value of a flag that takes one: after '=' or the next argument.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = flag + " needs a value";
                return false;
            }
            if (out.empty()) {
                error = flag + " needs a value";
                return false;
            }
            return true;
        };
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };

        std::string v;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return std::nullopt;
            help = true;
        } else if (flag == "--version") {
            if (!noValue()) return std::nullopt;
            version = true;
        } else if (flag == "--headless") {
            if (!noValue()) return std::nullopt;
            headless = true;
        } else if (flag == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"" + v + "\"";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (flag == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t seed = 0;
            if (!parseUnsigned(v, UINT32_MAX, seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(seed);
        } else if (flag == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (flag == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
            scriptGiven = true;
            headlessOnly.push_back(flag);
        } else if (flag == "--demo") {
            if (!noValue()) return std::nullopt;
            o.demo = true;
            headlessOnly.push_back(flag);
        } else if (flag == "--shots") {
            if (!value(o.shotsDir)) return std::nullopt;
            headlessOnly.push_back(flag);
        } else if (flag == "--events") {
            if (!value(o.eventsFile)) return std::nullopt;
            headlessOnly.push_back(flag);
        } else if (flag == "--monkey") {
            if (!value(v)) return std::nullopt;
            uint64_t seed = 0;
            if (!parseUnsigned(v, UINT32_MAX, seed)) {
                error = "--monkey wants a seed from 0 to 4294967295, not \"" + v + "\"";
                return std::nullopt;
            }
            o.monkeySeed = static_cast<uint32_t>(seed);
            headlessOnly.push_back(flag);
        } else if (flag == "--minutes") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const double m = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !std::isfinite(m) || m <= 0 ||
                m > kMaxMinutes) {
                error = "--minutes wants simulated minutes above 0, not \"" + v + "\"";
                return std::nullopt;
            }
            o.minutes = m;
            minutesGiven = true;
            headlessOnly.push_back(flag);
        } else if (flag == "--draw") {
            if (!noValue()) return std::nullopt;
            o.draw = true;
            headlessOnly.push_back(flag);
        } else if (flag == "--check-assets") {
            checkAssets = true;
            if (inlineValue) {
                o.checkAssetsDir = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
                o.checkAssetsDir = args[++i];
            }
        } else if (flag == "--level") {
            if (!value(v)) return std::nullopt;
            uint64_t level = 0;
            if (!parseUnsigned(v, 1000, level)) {
                error = "--level wants a level number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.level = static_cast<int>(level);
        } else if (flag == "--screen") {
            if (!value(o.screen)) return std::nullopt;
        } else if (flag == "--fullscreen") {
            if (!noValue()) return std::nullopt;
            o.fullscreen = true;
            windowOnly.push_back(flag);
        } else if (flag == "--no-cursor") {
            if (!noValue()) return std::nullopt;
            o.hideCursor = true;
            windowOnly.push_back(flag);
        } else if (flag == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
            windowOnly.push_back(flag);
        } else if (flag == "--store-url") {
            if (!value(v)) return std::nullopt;
            o.storeUrl = v;
        } else if (flag == "--privacy-url") {
            if (!value(v)) return std::nullopt;
            o.privacyUrl = v;
        } else if (flag == "--more-games-url") {
            if (!value(v)) return std::nullopt;
            o.moreGamesUrl = v;
        } else {
            error = "unknown argument \"" + args[i] + "\" (see --help)";
            return std::nullopt;
        }
    }

    if (help) {
        o.mode = Mode::Help;
        return o;
    }
    if (version) {
        o.mode = Mode::Version;
        return o;
    }
    if (checkAssets && headless) {
        error = "--check-assets and --headless cannot be combined";
        return std::nullopt;
    }
    if (checkAssets) {
        o.mode = Mode::CheckAssets;
        return o;
    }
    if (o.level && !o.screen.empty()) {
        error = "--level and --screen cannot be combined";
        return std::nullopt;
    }
    // A record starts from a first run, as its replay does, so it keeps no data folder.
    if (!o.recordFile.empty() && !o.dataDir.empty()) {
        error = "--record starts from a fresh data folder and cannot be combined with --data";
        return std::nullopt;
    }
    if (headless && !windowOnly.empty()) {
        error = windowOnly.front() + " is for the window, not --headless";
        return std::nullopt;
    }
    if (!headless) {
        if (!headlessOnly.empty()) {
            error = headlessOnly.front() + " needs --headless";
            return std::nullopt;
        }
        o.mode = Mode::Window;
        return o;
    }
    if (minutesGiven && !o.monkeySeed) {
        error = "--minutes needs --monkey SEED";
        return std::nullopt;
    }
    if (o.draw && !o.monkeySeed) {
        error = "--draw needs --monkey SEED";
        return std::nullopt;
    }
    if (o.monkeySeed) {
        if (scriptGiven || o.demo || !o.shotsDir.empty()) {
            error = "--monkey plays without --script, --demo or --shots";
            return std::nullopt;
        }
        o.mode = Mode::Headless;
        return o;
    }
    if (scriptGiven == o.demo) {
        error = "--headless needs exactly one of --script FILE, --demo or --monkey SEED";
        return std::nullopt;
    }
    o.mode = Mode::Headless;
    return o;
}

std::string usageText() {
    return R"(Usage: tovani [OPTION]...
  or:  tovani --headless (--script FILE | --demo) [OPTION]...
  or:  tovani --headless --monkey SEED [--minutes M] [--draw] [OPTION]...
  or:  tovani --check-assets [DIR]
  or:  tovani --help | --version

Tovani Care opens in a window. Without a display (no DISPLAY or WAYLAND_DISPLAY, or no
video device) it plays the headless demo instead.

Window:
  --size WxH          window size in pixels, taken as it is (default: the size the window
                      was last left at, else 1136x640, made smaller at its shape to fit the
                      display); any ratio works, the game fits itself to the window's pixel
                      size at launch
  --data DIR          folder for the settings and the saved picture (default: the user's
                      data folder, $XDG_DATA_HOME/tovani-care or ~/.local/share/tovani-care)
  --assets DIR        asset pack to play from (default: the bundled pack: assets beside
                      the program, else ../share/tovani-care/assets from its folder, else
                      the pack it was built from)
  --seed N            seed of the game's random numbers (default: unpredictable; headless 1)
  --level N           after the normal start-up, start level N's activity as the level
                      screen starts it (a level that is not in the game: exit code 2 and the
                      list of the valid ones, nothing is run)
  --screen NAME       after the normal start-up, start any screen by its class name
                      (MainScreen, LevelScreen, MommySpa, ...; an unknown name: exit code 2)
  --fullscreen        open full screen (letterboxed to the display)
  --no-cursor         hide the mouse pointer (for touch screens)
  --record FILE       write what the player does as a driver script: touches in design
                      points, waits in frames, back keys, background and foreground, with
                      the seed, size and start flags in its first line. Replayed with
                      --headless --script FILE and those flags it gives the same scene,
                      audio, store, url and host events. A record starts from a fresh data
                      folder (a first run), so it takes no --data
  The window resizes and maximises, the frame letterboxed into it; its last size is kept
  in window.txt in the data folder. Keys: F11 full screen (letterboxed) and Escape leaves
  it; Backspace, and Escape in a window, are the back key. The mouse is one finger; touch
  screens work too. Minimising or leaving the window sends the game to the background.

Link flags (also read from the environment when the flag is absent):
  --store-url URL       the game's store page        (TOVANI_STORE_URL)
  --privacy-url URL     the privacy policy page      (TOVANI_PRIVACY_URL)
  --more-games-url URL  the maker's more-games page  (TOVANI_MORE_GAMES_URL)
  A saved picture is copied into the pictures folder (XDG_PICTURES_DIR, else ~/Pictures)
  as "Tovani Care N.png", never over an older one.

Headless driver:
  --headless          no window, no sound device: simulated time at a fixed 60 frames
                      per second, as fast as the machine allows
  --script FILE       the script to play (see below)
  --demo              play the built-in demo script and write its screenshots
  --shots DIR         folder for shot and dump files with relative names (default: the
                      current folder; out/shots for --demo)
  --events FILE       write the event stream there (default: standard output)
  --size, --seed, --data, --assets, --level, --screen
                      as above (--data defaults to a new temporary folder); the script
                      starts once the level or screen has been started
  --monkey SEED       instead of a script, a toddler's random input drawn from SEED: taps,
                      bursts, drags, long presses, two fingers, back and home keys. Without
                      --level or --screen every screen of the game gets its share in turn,
                      each started afresh after the normal start-up (a game that quits is
                      started again). Prints one JSON line: events, screens, stuck, minutes,
                      frames, drawn, drawFailures, launches, quits, gates (opened, passed,
                      outcomes, bypasses), stuckAt. Stuck: input off over 5 s with no scene
                      change pending, or nothing on screen listening for 5 s. Exit code 0
                      only when nothing was stuck, every gated outcome followed a right code
                      and every frame asked to be drawn was (1 otherwise)
  --minutes M         simulated minutes of the monkey run (default 1)
  --draw              the monkey's every frame drawn through the software renderer at the
                      --size given, as the window would draw it (slower; without it only
                      the game's logic runs)

Script lines ('#' starts a comment; X Y are design points in the layer's space, as the
game's screens place things, converted through the fit so one script works at every size;
S is seconds of simulated time):
  wait S                    advance S seconds
  tap X Y                   touch down, one frame, touch up
  down X Y | move X Y | up X Y   one touch event, then one frame
  down2 X Y | move2 X Y | up2 X Y
                            the same for a second finger (the game follows one finger
                            at a time: the other is ignored until the first is up)
  drag X1 Y1 X2 Y2 S        down, a move every frame along the line for S seconds, up
  tapnode NAME              tap the centre of the named node's box (first in draw order)
  dragnode NAME X Y S       drag from the named node's centre to X Y in S seconds
  key back                  the back key (pressed and released)
  background | foreground   the app leaves / comes back
  shot FILE                 write the current frame as PNG
  dump [FILE]               the running scene as JSON (to FILE, else into the event stream)
A bad line stops the run before it starts, naming its line number (exit code 2); a tapnode
or dragnode whose node is not in the running scene stops the run there (exit code 2). A
finished script exits with 0, as does a game that quits (the lines after it are skipped).

Events:
  One JSON object per line, each with "t" (simulated seconds) and "event" (its kind):

  scene   {"name", "phase": "start" | "fade-begin" | "fade-end", "duration", "color"}
  log     {"line"}                 every engine log line
  audio   {"call", arguments...}   every call on the audio engine
  url     {"url"}                  a web address the game opens
  host    {"call", arguments...}   the host bridge: more games, gallery, photo notice
  store   {"key", "value"}         every setting written
  input   {"enabled"}              the game's input switch changed
  shot    {"file"}                 a screenshot was written
  dump    {"scene"}                a dump without a file
  quit    {}                       the game ended itself

Assets:
  --check-assets [DIR]  check the asset pack (default: the bundled one) and report
)";
}

}  // namespace app
