// The activities that are in the game, by level number, and the screens the flow returns to.
#include "game/core/level_registry.h"

#include "engine/log.h"
#include "game/activities/mommy/mommy_spa.h"
#include "game/screens/level_screen.h"
#include "game/screens/main_screen.h"

namespace game {

namespace {
LevelLookup g_testLevels = nullptr;
}  // namespace

void setTestLevels(LevelLookup lookup) {
    g_testLevels = lookup;
}

SceneFactory levelFactory(int number) {
    if (g_testLevels) {
        if (SceneFactory create = g_testLevels(number)) return create;
    }
    switch (number) {
        case 1:
            return &MommySpa::createScene;
        default:
            return nullptr;
    }
}

engine::Scene* createLevelScreenScene() {
    return LevelScreen::createScene();
}

engine::Scene* createPlayRoomScene() {
    engine::log("play room is not in the game yet");
    return nullptr;
}

engine::Scene* createTitleScene() {
    return MainScreen::createScene();
}

}  // namespace game
