// The window's launch size and its remembered size: fitting, the one-line file, the tracker.
#include "app/window_size.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace app {
namespace {

// Shrinks a window size to fit an area, tracks the size worth keeping, and stores it as one line
// of text. loadWindowSize passes the file's text to parseWindowSize, and saveWindowSize writes
// what formatWindowSize returns, so the parser and the formatter must change together. The tracker
// does no file work; its state is a single WindowSize.
constexpr int kLargestSide = 16384;
constexpr std::string_view kMaximisedWord = "maximised";

// The number must fill the whole text, so "640px" and an empty side both fail; out is written only
// on success.
bool parseSide(std::string_view text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kLargestSide) {
        return false;
    }
    out = value;
    return true;
}

std::string fileIn(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder + kWindowFileName;
    return folder + "/" + kWindowFileName;
}

}  // namespace

WindowSize fitInto(WindowSize wanted, int areaWidth, int areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    if (wanted.width <= areaWidth && wanted.height <= areaHeight) return wanted;
    // The smaller ratio makes both sides fit: 2000x1000 into 1000x800 takes 0.5, not 0.8, and
    // gives 1000x500.
    const double scale = std::min(static_cast<double>(areaWidth) / wanted.width,
                                  static_cast<double>(areaHeight) / wanted.height);
    // Rounded down, so the fitted window never pokes a pixel past the area.
    wanted.width = std::max(1, static_cast<int>(std::floor(wanted.width * scale)));
    wanted.height = std::max(1, static_cast<int>(std::floor(wanted.height * scale)));
    return wanted;
}

std::optional<WindowSize> parseWindowSize(std::string_view text) {
    // saveWindowSize ends the line with a newline, which parseSide would refuse as part of the
    // height.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    WindowSize size;
    if (const size_t space = text.find(' '); space != std::string_view::npos) {
        if (text.substr(space + 1) != kMaximisedWord) return std::nullopt;
        size.maximised = true;
        text = text.substr(0, space);
    }
    const size_t x = text.find('x');
    if (x == std::string_view::npos || !parseSide(text.substr(0, x), size.width) ||
        !parseSide(text.substr(x + 1), size.height)) {
        return std::nullopt;
    }
    return size;
}

std::string formatWindowSize(const WindowSize& size) {
    std::string line = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.maximised) line += " " + std::string(kMaximisedWord);
    return line;
}

std::optional<WindowSize> loadWindowSize(const std::string& folder) {
    const std::string file = fileIn(folder);
    std::ifstream in(file);
    // A file that cannot be opened is normal on a first launch, so this returns without logging.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<WindowSize> size = parseWindowSize(text.str());
    if (!size)
        engine::log("tovani: %s does not hold a window size; the default is used", file.c_str());
    return size;
}

bool saveWindowSize(const std::string& folder, const WindowSize& size) {
    const std::string file = fileIn(folder);
    std::error_code ec;
    // With ec this reports failure without throwing; a folder that could not be made shows up when
    // the file fails to open.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::trunc);
    out << formatWindowSize(size) << "\n";
    // Closing flushes the buffered text, so a late write error is caught by the check below.
    out.close();
    if (!out) {
        engine::log("tovani: cannot keep the window size in %s", file.c_str());
        return false;
    }
    return true;
}

void WindowMemory::observe(int width, int height, bool fullscreen, bool maximised) {
    // Full screen says nothing about the window the player wants back next time.
    if (fullscreen) return;
    size_.maximised = maximised;
    // A maximised window changes only the flag: 1136x640 then maximised at 1920x1080 still
    // remembers 1136x640.
    if (!maximised && width > 0 && height > 0) {
        size_.width = width;
        size_.height = height;
    }
}

}  // namespace app
