// The underwater scenery the front screens share: the rippling backdrop, bubbles and fish.
#pragma once

#include <string>

#include "engine/action.h"
#include "engine/grid_node.h"
#include "engine/sprite.h"

namespace game {

// A still copy of the backdrop, and a second copy inside a grid node that waves for ever.
struct WavingBackdrop {
    engine::Sprite* backdrop = nullptr;
    engine::GridNode* waveGrid = nullptr;
    engine::Sprite* wavingBackdrop = nullptr;
};
WavingBackdrop addWavingBackdrop(engine::Node* layer, const std::string& file);

// The rising bubbles at the bottom centre.
void addBubbles(engine::Node* layer);

// The endless wiggle of the swimming fish: -10, 0, 10, 0 degrees, 0.5 s each.
engine::ActionPtr fishWiggle();

constexpr int kFishCount = 4;
// The four fish of the title and level screens ("fish[1]".."fish[4]"), swimming back and forth
// for ever and mirrored on the way back; fish 1 to 3 wiggle.
void addSwimmingFish(engine::Node* layer, engine::Sprite* (&fish)[kFishCount]);

// "name[index]", the name of an element of a field array.
std::string indexedName(const char* field, int index);

}  // namespace game
