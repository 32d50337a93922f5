// Flag parsing for `tovani`, and its help text.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// Turns the command line into an `Options` in two stages. `readFlag` looks each argument up in the
// `kFlags` table and runs that entry's `apply`, which writes into one shared `Parsed`; the first
// flag it cannot read ends the parse. Only when every argument has been read does `settle` judge
// the combination and pick the mode, so flags that depend on each other may come in any order. A
// repeated flag is applied again, so its last value stands.
constexpr int kMaxSide = 16384;
constexpr double kMaxMinutes = 1e6;

// Accepts the text only when all of it is one decimal number of at most `max`. `from_chars` skips
// no spaces and takes no sign, so " 5", "+5" and "-5" fail. `out` is written only on success, so
// callers keep their old value after a refusal.
bool parseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three separate refusals: no digits or a number too big for 64 bits (`ec`), characters left
    // over (for "12px" `end` stops at the 'p'), and a number above `max`.
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

// Splits at the first x of either case: "1136x640" gives "1136" and "640". A second x stays in the
// height, so "800x600x2" fails on "600x2", and a missing side fails as empty text. Both sides are
// checked before either is stored, so a bad size leaves `width` and `height` as they were.
bool parseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), kMaxSide, w) ||
        !parseUnsigned(text.substr(x + 1), kMaxSide, h)) {
        return false;
    }
    // `parseUnsigned` has only an upper bound, so a zero side has to be refused here.
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// What the flags have said so far, before the mode is settled.
struct Parsed {
    Options o;
    // Requests for a mode, kept apart from `o.mode` because several may be given at once; `settle`
    // decides which wins or clashes.
    bool headless = false, checkAssets = false, help = false, version = false;
    bool scriptGiven = false;
    // Needed because `o.minutes` starts at 1, so its value cannot show whether --minutes was used.
    bool minutesGiven = false;
    bool valueGiven = false;  // whether the flag being read came with a value
    // Flag names as typed, without their values and in command-line order, so that `settle` can
    // name the first offender in its message.
    std::vector<std::string> headlessOnly;
    std::vector<std::string> windowOnly;
};

// Decides whether the following argument is consumed. `Value` takes whatever comes next, while
// `OptionalPath` leaves an argument that starts with a dash to be read as a flag.
enum class Takes { Nothing, Value, OptionalPath };
// Only noted while flags are read, since --headless may come after a flag that needs it; `settle`
// enforces it.
enum class Scope { Any, HeadlessOnly, WindowOnly };

// One flag: its spellings, what follows it, where it may be used and what it sets; `apply`
// returns false, with the reason in `error`, for a value it cannot take.
struct Flag {
    const char* name;
    // Null when the flag has a single spelling.
    const char* alias;
    Takes takes;
    Scope scope;
    // A plain function pointer, so the table's lambdas can capture nothing: whatever an entry sets
    // has to go through `p`.
    bool (*apply)(Parsed& p, const std::string& value, std::string& error);
};

// Wraps `parseUnsigned` with a message built from `wants` and the rejected text: --seed abc gives
// `--seed wants a whole number from 0 to 4294967295, not "abc"`.
bool wantUnsigned(const std::string& v, uint64_t max, uint64_t& out, std::string& error,
                  const char* wants) {
    if (parseUnsigned(v, max, out)) return true;
    error = std::string(wants) + ", not \"" + v + "\"";
    return false;
}

using P = Parsed;
using E = std::string;
constexpr auto kAny = Scope::Any;
constexpr auto kHeadless = Scope::HeadlessOnly;
constexpr auto kWindow = Scope::WindowOnly;

// clang-format off
constexpr Flag kFlags[] = {
    {"--help", "-h", Takes::Nothing, kAny, [](P& p, const E&, E&) { return p.help = true; }},
    {"--version", nullptr, Takes::Nothing, kAny,
     [](P& p, const E&, E&) { return p.version = true; }},
    {"--headless", nullptr, Takes::Nothing, kAny,
     [](P& p, const E&, E&) { return p.headless = true; }},
    {"--size", nullptr, Takes::Value, kAny, [](P& p, const E& v, E& error) {
         if (!parseSize(v, p.o.width, p.o.height)) {
             error = "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"" + v + "\"";
             return false;
         }
         // The assignment itself yields true, so this marks the flag as given and reports success
         // in one expression. Other entries use the same form.
         return p.o.sizeGiven = true;
     }},
    {"--seed", nullptr, Takes::Value, kAny, [](P& p, const E& v, E& error) {
         // Read as 64 bits and checked against the 32-bit limit before the cast, so 4294967296 is
         // refused instead of wrapping round to 0.
         uint64_t seed = 0;
         if (!wantUnsigned(v, UINT32_MAX, seed, error,
                           "--seed wants a whole number from 0 to 4294967295")) {
             return false;
         }
         p.o.seed = static_cast<uint32_t>(seed);
         return true;
     }},
    {"--data", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.dataDir = v; return true; }},
    {"--assets", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.assetsDir = v; return true; }},
    {"--script", nullptr, Takes::Value, kHeadless,
     [](P& p, const E& v, E&) { p.o.scriptFile = v; return p.scriptGiven = true; }},
    {"--demo", nullptr, Takes::Nothing, kHeadless,
     [](P& p, const E&, E&) { return p.o.demo = true; }},
    {"--shots", nullptr, Takes::Value, kHeadless,
     [](P& p, const E& v, E&) { p.o.shotsDir = v; return true; }},
    {"--events", nullptr, Takes::Value, kHeadless,
     [](P& p, const E& v, E&) { p.o.eventsFile = v; return true; }},
    {"--monkey", nullptr, Takes::Value, kHeadless, [](P& p, const E& v, E& error) {
         uint64_t seed = 0;
         if (!wantUnsigned(v, UINT32_MAX, seed, error,
                           "--monkey wants a seed from 0 to 4294967295")) {
             return false;
         }
         // The field is an optional, so seed 0 still counts as given when `settle` tests for its
         // presence.
         p.o.monkeySeed = static_cast<uint32_t>(seed);
         return true;
     }},
    {"--minutes", nullptr, Takes::Value, kHeadless, [](P& p, const E& v, E& error) {
         char* end = nullptr;
         const double m = std::strtod(v.c_str(), &end);
         // `end` at the start means no number was found, and anything but the terminator there
         // means trailing text, as in "2m". `strtod` also reads "nan", which compares false with
         // both bounds, so the finite test is what stops it.
         if (end == v.c_str() || *end != '\0' || !std::isfinite(m) || m <= 0 ||
             m > kMaxMinutes) {
             error = "--minutes wants simulated minutes above 0, not \"" + v + "\"";
             return false;
         }
         p.o.minutes = m;
         return p.minutesGiven = true;
     }},
    {"--draw", nullptr, Takes::Nothing, kHeadless,
     [](P& p, const E&, E&) { return p.o.draw = true; }},
    {"--check-assets", nullptr, Takes::OptionalPath, kAny,
     [](P& p, const E& v, E&) {
         // Without a path the field is left alone; empty there means the assets in use.
         if (p.valueGiven) p.o.checkAssetsDir = v;
         return p.checkAssets = true;
     }},
    {"--level", nullptr, Takes::Value, kAny, [](P& p, const E& v, E& error) {
         uint64_t level = 0;
         // The limit of 1000 only bounds the number so that it fits an int. Whether the game has
         // such a level is not decided here.
         if (!wantUnsigned(v, 1000, level, error, "--level wants a level number")) return false;
         p.o.level = static_cast<int>(level);
         return true;
     }},
    {"--screen", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.screen = v; return true; }},
    {"--fullscreen", nullptr, Takes::Nothing, kWindow,
     [](P& p, const E&, E&) { return p.o.fullscreen = true; }},
    {"--no-cursor", nullptr, Takes::Nothing, kWindow,
     [](P& p, const E&, E&) { return p.o.hideCursor = true; }},
    {"--record", nullptr, Takes::Value, kWindow,
     [](P& p, const E& v, E&) { p.o.recordFile = v; return true; }},
    {"--store-url", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.storeUrl = v; return true; }},
    {"--privacy-url", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.privacyUrl = v; return true; }},
    {"--more-games-url", nullptr, Takes::Value, kAny,
     [](P& p, const E& v, E&) { p.o.moreGamesUrl = v; return true; }},
};
// clang-format on

const Flag* findFlag(const std::string& spelled) {
    // Spellings have to match exactly; a shortened flag such as "--head" is not found. The pointer
    // returned refers to the static table, so it stays valid for the whole run.
    for (const Flag& f : kFlags) {
        // The null test comes first because comparing a string with a null pointer is undefined.
        if (spelled == f.name || (f.alias && spelled == f.alias)) return &f;
    }
    return nullptr;
}

// Reads the flag at args[i] (and its value, moving i past it); false with `error` set when
// the flag is unknown or its value is missing, unwanted or wrong.
bool readFlag(const std::vector<std::string>& args, size_t& i, Parsed& p, std::string& error) {
    // A copy, since the value is cut off it below while the unknown-argument message still quotes
    // `args[i]` whole.
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only arguments starting with "--" are split, and at the first '=': "--data=a=b" gives the
    // flag "--data" and the value "a=b". "-h=1" is looked up whole and is unknown.
    if (flag.rfind("--", 0) == 0) {
        if (const size_t eq = flag.find('='); eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
    }
    const Flag* f = findFlag(flag);
    if (!f) {
        error = "unknown argument \"" + args[i] + "\" (see --help)";
        return false;
    }
    std::string value;
    // Set afresh for every flag, so that one flag's value is not mistaken for the next one's.
    p.valueGiven = inlineValue.has_value();
    switch (f->takes) {
        case Takes::Nothing:
            // Tests for presence, not content, so "--demo=" is refused as well as "--demo=1".
            if (inlineValue) {
                error = flag + " takes no value";
                return false;
            }
            break;
        case Takes::Value:
            // After '=' or the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // `i` is the caller's loop index, so moving it here keeps the value from being
                // read as a flag in the next round.
                value = args[++i];
            }
            // Covers a flag at the end of the line, "--data=" and an empty next argument. Because
            // no empty value gets through, `settle` can take an empty `dataDir`, `screen`,
            // `shotsDir` or `recordFile` to mean the flag was not given.
            if (value.empty()) {
                error = flag + " needs a value";
                return false;
            }
            break;
        case Takes::OptionalPath:
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
                value = args[++i];
                p.valueGiven = true;
            }
            break;
    }
    if (!f->apply(p, value, error)) return false;
    if (f->scope == Scope::HeadlessOnly) p.headlessOnly.push_back(flag);
    if (f->scope == Scope::WindowOnly) p.windowOnly.push_back(flag);
    return true;
}

// The mode the flags ask for, or none with `error` set when they do not go together.
std::optional<Options> settle(Parsed& p, std::string& error) {
    Options& o = p.o;
    // Sets the message and returns `nullopt`, so each refusal below is a single return statement.
    auto refuse = [&error](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    // Comes before the combination checks, so "--help --demo" shows the help though --demo lacks
    // --headless. Help wins over version.
    if (p.help || p.version) {
        o.mode = p.help ? Mode::Help : Mode::Version;
        return o;
    }
    if (p.checkAssets && p.headless)
        return refuse("--check-assets and --headless cannot be combined");
    // Returns before the window and headless rules, so those are not applied to an asset check.
    if (p.checkAssets) {
        o.mode = Mode::CheckAssets;
        return o;
    }
    // `o.level` tests whether a level was given, so level 0 counts too.
    if (o.level && !o.screen.empty()) return refuse("--level and --screen cannot be combined");
    // A record starts from a first run, as its replay does, so it keeps no data folder.
    if (!o.recordFile.empty() && !o.dataDir.empty()) {
        return refuse(
            "--record starts from a fresh data folder and cannot be combined with --data");
    }
    if (p.headless && !p.windowOnly.empty()) {
        return refuse(p.windowOnly.front() + " is for the window, not --headless");
    }
    // From here on the run is either a window, settled in this block, or headless, settled by the
    // checks after it.
    if (!p.headless) {
        if (!p.headlessOnly.empty()) return refuse(p.headlessOnly.front() + " needs --headless");
        o.mode = Mode::Window;
        return o;
    }
    if (p.minutesGiven && !o.monkeySeed) return refuse("--minutes needs --monkey SEED");
    if (o.draw && !o.monkeySeed) return refuse("--draw needs --monkey SEED");
    // The monkey is an input source of its own, so it excludes the other two, and the screenshot
    // folder with them.
    if (o.monkeySeed && (p.scriptGiven || o.demo || !o.shotsDir.empty())) {
        return refuse("--monkey plays without --script, --demo or --shots");
    }
    // The two flags are equal when both or neither were given; either way there is not exactly one
    // script to play.
    if (!o.monkeySeed && p.scriptGiven == o.demo) {
        return refuse("--headless needs exactly one of --script FILE, --demo or --monkey SEED");
    }
    o.mode = Mode::Headless;
    return o;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        // Stops at the first bad argument, so a --help after it is not reached. With no arguments
        // at all, `settle` sees the defaults and picks the window.
        if (!readFlag(args, i, p, error)) return std::nullopt;
    }
    return settle(p, error);
}

// Returned exactly as laid out in the raw string, which ends at the first closing parenthesis
// followed by a double quote, so the text cannot contain that pair. Flags, limits and defaults are
// written out by hand here; a change to `kFlags` or to the defaults in `Options` has to be
// repeated in it.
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
