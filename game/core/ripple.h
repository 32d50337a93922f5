// The rippling backdrop: a grid node whose pictures sway in slow waves for ever, built here once
// for every screen that has one (and for the element tables' rippling grid).
#pragma once

#include <string>

#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/node.h"

namespace game {

// A grid node named `name` at `at` in `parent`, over a 30 x 30 grid, waving for ever: 5 waves of
// amplitude 5 every 15 s. What is added to it ripples.
engine::GridNode* addRipplingGrid(engine::Node* parent, const std::string& name,
                                  engine::Vec2 at = {}, int z = 0);

}  // namespace game
