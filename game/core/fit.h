// The arithmetic that keeps the 1136 x 640 design area undistorted on any screen.
#pragma once

#include "engine/math.h"

namespace engine {
class Node;
}

namespace game {

// What a screen of a given pixel size needs: the scale every screen layer applies to itself to
// undo the exact-fit stretch, and the design points visible beyond the design area's edges.
struct Fit {
    float xScale = 1.0f;
    float yScale = 1.0f;
    float xMaxGap = 0.0f;
    float yMaxGap = 0.0f;
    float xGap = 0.0f;  // xMaxGap less 90 screen pixels, or xMaxGap when that leaves no room
};

// Works out the fit for a screen of `screen` pixels, in single precision. A screen without a
// usable size (zero or negative) is logged and fitted as if it were the design size.
Fit computeFit(engine::Size screen);

// Where `node`, a child of a screen layer, waits out of sight beyond the right edge: at
// `spot`, its usual place, wherever the window does not reach it, else moved right until
// its box is just past the window's edge, so a very wide window neither shows it nor lets a
// finger reach it. Reads the fit in the globals.
engine::Vec2 outOfSightRight(const engine::Node* node, engine::Vec2 spot);
// The same beyond the left edge.
engine::Vec2 outOfSightLeft(const engine::Node* node, engine::Vec2 spot);

// What a spot is measured from: the design area as written; the right edge of a window wider
// than the design (the spot moves right by the gap beyond the design area); or a top corner
// (moved out to that side and up by the gaps beyond the design area). Reads the fit in the
// globals.
enum class Pin { Design, RightEdge, TopLeft, TopRight };
engine::Vec2 pinned(engine::Vec2 at, Pin pin);

// Copies a fit into the globals mrXscale, mrYscale, mrXMaxGap, mrYMaxGap and mrXGap.
void applyFit(const Fit& fit);

}  // namespace game
