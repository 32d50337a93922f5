// The desktop front end: the game in an SDL window, with sound, mouse, touch and keys.
#pragma once

#include <optional>

#include "app/options.h"
#include "engine/math.h"

namespace app {

// Whether a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool hasDisplay();

// Runs the game in a window until it ends or the window is closed; returns the exit code.
// Returns nullopt, having started nothing, when there is no display to open a window on.
std::optional<int> runDesktop(const Options& options);

// Where a frame of `frame` pixels sits, letterboxed and centred, in an output of `output`
// pixels: the largest rectangle of the frame's shape that fits.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect letterbox(engine::Size frame, engine::Size output);

// An output pixel as a pixel of the frame drawn into `box` (for mouse and touch input).
engine::Vec2 outputToFrame(engine::Vec2 outputPixel, const PixelRect& box, engine::Size frame);

}  // namespace app
