// The rippling grid every rippling backdrop is built on.
#include "game/core/ripple.h"

#include "engine/action.h"
#include "game/core/shared.h"

namespace game {

// Builds a named grid, adds it to `parent` and sets it waving, then returns it so the caller can
// add pictures.
engine::GridNode* addRipplingGrid(engine::Node* parent, const std::string& name, engine::Vec2 at,
                                  int z) {
    engine::GridNode* grid = engine::GridNode::create();
    grid->setName(name);
    // The waves action below is given the same cell counts, so the two have to change together.
    grid->setGridSize(kWaveGridCells, kWaveGridCells);
    grid->setPosition(at);
    parent->addChild(grid, z);
    grid->runAction(
        engine::repeatForever(engine::waves(kWavePeriodSeconds, kWaveGridCells, kWaveGridCells,
                                            kWaveCount, kWaveAmplitude, true, true)));
    return grid;
}

}  // namespace game
