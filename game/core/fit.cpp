// The screen fit, kept apart from the start-up so it can be checked on its own.
#include "game/core/fit.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/globals.h"
#include "game/core/shared.h"

namespace game {
namespace {

// The level screen keeps this many screen pixels free at the edge of a wide screen.
constexpr float kEdgeReservePixels = 90.0f;
// Room kept between a parked thing and the window's edge, for its glow and a finger's rounding.
constexpr float kOutOfSightMargin = 10.0f;

}  // namespace

Fit computeFit(engine::Size screen) {
    Fit fit;
    if (!(screen.width > 0 && screen.height > 0)) {
        engine::log("screen size %.0f x %.0f is unusable: fitted as %.0f x %.0f", screen.width,
                    screen.height, kDesignWidth, kDesignHeight);
        return fit;
    }
    const float w = screen.width;
    const float h = screen.height;
    fit.xScale = (kDesignWidth * h) / (kDesignHeight * w);
    if (fit.xScale > 1.0f) {
        fit.yScale = 1.0f / fit.xScale;
        fit.xScale = 1.0f;
    }
    fit.xMaxGap = kDesignWidth * (1.0f / fit.xScale - 1.0f) * 0.5f;
    fit.yMaxGap = kDesignHeight * (1.0f / fit.yScale - 1.0f) * 0.5f;
    if (fit.xMaxGap != 0.0f) {
        fit.xGap = fit.xMaxGap - kEdgeReservePixels * (kDesignWidth + 2.0f * fit.xMaxGap) / w;
        if (fit.xGap > fit.xMaxGap || fit.xGap < 0.0f) fit.xGap = fit.xMaxGap;
    }
    return fit;
}

engine::Vec2 outOfSightRight(const engine::Node* node, engine::Vec2 spot) {
    const float reachLeft = node->getPositionX() - node->getBoundingBox().minX();
    const float leftmost = kDesignWidth + mrXMaxGap + kOutOfSightMargin + reachLeft;
    return {std::max(spot.x, leftmost), spot.y};
}

engine::Vec2 outOfSightLeft(const engine::Node* node, engine::Vec2 spot) {
    const float reachRight = node->getBoundingBox().maxX() - node->getPositionX();
    const float rightmost = -mrXMaxGap - kOutOfSightMargin - reachRight;
    return {std::min(spot.x, rightmost), spot.y};
}

engine::Vec2 pinned(engine::Vec2 at, Pin pin) {
    switch (pin) {
        case Pin::Design:
            break;
        case Pin::RightEdge:
            return {at.x + mrXMaxGap, at.y};
        case Pin::TopLeft:
            return {at.x - mrXMaxGap, at.y + mrYMaxGap};
        case Pin::TopRight:
            return {at.x + mrXMaxGap, at.y + mrYMaxGap};
    }
    return at;
}

void applyFit(const Fit& fit) {
    mrXscale = fit.xScale;
    mrYscale = fit.yScale;
    mrXMaxGap = fit.xMaxGap;
    mrYMaxGap = fit.yMaxGap;
    mrXGap = fit.xGap;
}

}  // namespace game
