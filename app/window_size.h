// The desktop window's size: the launch size fitted to the display, and the last size the
// player left the window at, kept in a small file of the front end's own beside the settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct WindowSize {
    int width = 0;  // in the window system's units (what SDL_CreateWindow takes)
    int height = 0;
    bool maximised = false;

    bool operator==(const WindowSize&) const = default;
};

// The file in the data folder; the game's settings never see it.
inline constexpr const char* kWindowFileName = "window.txt";
// Small enough for any display, large enough that the corner buttons stay buttons.
inline constexpr int kMinWindowWidth = 284;
inline constexpr int kMinWindowHeight = 160;

// `wanted` made smaller, keeping its ratio, until it fits in `area`; never made larger. An
// empty area leaves it as it is.
WindowSize fitInto(WindowSize wanted, int areaWidth, int areaHeight);

// "1136x640", or "1136x640 maximised", one line; nullopt for anything else (sides 1 to 16384).
std::optional<WindowSize> parseWindowSize(std::string_view text);
std::string formatWindowSize(const WindowSize& size);

// The size kept in `folder`; nullopt when there is none (a damaged file is logged and ignored).
std::optional<WindowSize> loadWindowSize(const std::string& folder);
// Keeps `size` in `folder`; false (logged) when the file cannot be written.
bool saveWindowSize(const std::string& folder, const WindowSize& size);

// Follows the window through the run: the size of its last plain state (neither full screen
// nor maximised), and whether it was maximised, for the next launch.
class WindowMemory {
  public:
    explicit WindowMemory(WindowSize start) : size_(start) {}
    // The window as it is now (called after every window event).
    void observe(int width, int height, bool fullscreen, bool maximised);
    const WindowSize& size() const { return size_; }

  private:
    WindowSize size_;
};

}  // namespace app
