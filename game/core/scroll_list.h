// The vertical lists the activities scroll with a finger: bounce and touch on, no scroll bar,
// built here once for every screen that has one.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/scroll_view.h"

namespace game {

// Where a new list stands: as built, at its bottom or at its top.
enum class ListStart { AsBuilt, Bottom, Top };

struct ScrollList {
    std::string name;
    engine::Vec2 corner;      // lower-left, in the parent's space
    engine::Size view;        // what shows of it
    engine::Size inner = {};  // its content (none: as the list makes it)
    int z = 0;
    ListStart start = ListStart::Bottom;
};

engine::ScrollView* addScrollList(engine::Node* parent, const ScrollList& list);

}  // namespace game
