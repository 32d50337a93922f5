// Where the scene flow finds each screen it can start: the activities by level number, and
// the screens it returns to.
#pragma once

#include "engine/scene.h"
#include "game/core/scene_flow.h"

namespace game {

// The activity of a level, or null while that activity is not in the game yet.
SceneFactory levelFactory(int number);
engine::Scene* createLevelScreenScene();
engine::Scene* createPlayRoomScene();
// The title screen.
engine::Scene* createTitleScene();

// For tests: a lookup asked before the game's own activities (null restores the game's).
using LevelLookup = SceneFactory (*)(int number);
void setTestLevels(LevelLookup lookup);

}  // namespace game
