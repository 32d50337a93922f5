// The activities that are in the game, by level number, and the screens the flow returns to.
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/scene_flow.h"

namespace game {

SceneFactory levelFactory(int number) {
    switch (number) {
        default: return nullptr;
    }
}

engine::Scene* createLevelScreenScene() {
    engine::log("level screen is not in the game yet");
    return nullptr;
}

engine::Scene* createPlayRoomScene() {
    engine::log("play room is not in the game yet");
    return nullptr;
}

}  // namespace game
