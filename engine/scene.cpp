// Scenes and layers.
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

// Both constructors size the node to the director's window size and set a centred anchor that is
// ignored when positioning.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().getWinSize());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().getWinSize());
}

}  // namespace engine
