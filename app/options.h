// The command line of `tovani`: what each flag sets, and the help text that documents them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Mode { Window, Headless, CheckAssets, Help, Version };

struct Options {
    Mode mode = Mode::Window;
    int width = 1136;  // the window or headless frame, in pixels
    int height = 640;
    bool sizeGiven = false;  // --size: the window takes it as it stands, over the remembered size
    std::optional<uint32_t> seed;  // absent: 1 headless, unpredictable in the window
    std::string dataDir;           // empty: the user's data folder (XDG)
    std::string assetsDir;         // empty: the bundled pack
    std::string scriptFile;
    bool demo = false;
    std::string shotsDir;        // empty: the default of the mode
    std::string eventsFile;      // empty: stdout
    std::string checkAssetsDir;  // empty: the assets in use
    std::optional<std::string> storeUrl;
    std::optional<std::string> privacyUrl;
    std::optional<std::string> moreGamesUrl;
    // Where the game begins after its normal start-up (at most one of the two).
    std::optional<int> level;  // --level N: that level's activity
    std::string screen;        // --screen NAME: that screen, by class name
    // --monkey SEED --minutes M: random toddler input instead of a script.
    std::optional<uint32_t> monkeySeed;
    double minutes = 1;
    bool draw = false;  // --draw: the monkey's every frame drawn, as the window would
    // The window only.
    bool fullscreen = false;
    bool hideCursor = false;  // a touch screen shows no mouse pointer
    std::string recordFile;   // --record FILE: what the player does, as a driver script
};

// Reads the arguments after the program name. Returns nullopt and sets `error` to a
// one-line reason on a bad command line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The full --help text.
std::string usageText();

}  // namespace app
